#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "tieproof/berth.h"
#include "tieproof/pick_path.h"
#include "tieproof/proof_steps.h"

namespace gridstat {

// The teams a procedure can place first from a tie group, over every
// completion consistent with the context, and the caches of every answer
// built on them. Cached answers hold for one context and one pair of
// switches; changing either clears every cache.
class TiePicks : public ProofSteps {
 public:
  using ProofSteps::ProofSteps;

  void set_context(unsigned above, unsigned tied, unsigned below, unsigned at_most = 0);
  void carry_facts(bool carry, bool joint);
  // Entries held by all five caches together.
  std::size_t cached_answers() const;

  unsigned possible_picks(unsigned group, Procedure procedure);
  // The picks when every one of `facts` holds; `paths`, when given, gets
  // each pick with the facts under which it arises.
  unsigned possible_picks(unsigned group, Procedure procedure, const std::vector<Fact>& facts,
                          std::vector<PickPath>* paths);

 protected:
  std::array<std::unordered_map<std::uint64_t, bool>, 2> side_cache_;
  std::unordered_map<std::uint64_t, Berth> wild_card_cache_;

 private:
  void clear_caches();
  unsigned single_pick(unsigned group, const std::vector<Fact>& facts,
                       std::vector<PickPath>* paths) const;
  unsigned reduced_picks(const StepRanges& r, unsigned kept, const std::vector<Fact>& facts,
                         std::vector<PickPath>* paths);

  std::array<std::unordered_map<unsigned, unsigned>, 2> picks_cache_;
};

}  // namespace gridstat
