#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "flow/max_flow.h"
#include "season/games_input.h"
#include "season/league.h"
#include "season/season_data.h"
#include "standings/step.h"
#include "standings/tie_procedure.h"
#include "tieproof/assumption.h"
#include "tieproof/berth.h"
#include "tieproof/pair_bounds.h"
#include "tieproof/pair_order.h"
#include "tieproof/passage.h"
#include "tieproof/pick_path.h"
#include "tieproof/record_bound.h"
#include "tieproof/step_ranges.h"

namespace gridstat {

// The remaining games between two teams that do not involve X (first < second).
struct OpenPair {
  int first = 0;
  int second = 0;
  int games = 0;
};

// What the tie-breaking procedures can give team X over every completion of
// the open games, given which teams end above, level with and below X. X's
// own remaining games are fixed for the life of the object (all won or all
// lost), so its final percentage is fixed; every other unplayed game is open.
//
// Every answer over-approximates: the possible picks of a tie group contain
// every team that some consistent completion picks, and may contain more.
// "Always" and "never" therefore hold in every completion.
class TieProof {
 public:
  // The division or the wild-card procedure, reduced to its record and
  // strength steps (see steps).
  using Procedure = TieProcedure;
  using PairBounds = gridstat::PairBounds;
  using HalfWins = gridstat::HalfWins;
  using Fact = gridstat::Fact;
  using EarlierSteps = gridstat::EarlierSteps;
  using Passage = gridstat::Passage;
  using StepRanges = gridstat::StepRanges;
  using RecordBound = gridstat::RecordBound;
  using PickPath = gridstat::PickPath;
  using OwnResults = gridstat::OwnResults;
  using Berth = gridstat::Berth;

  // The proof for X under `assumption`, in the season of `data`'s played
  // games and the `remaining` ones.
  TieProof(const SeasonData& data, std::span<const Game> played, std::span<const Game> remaining,
           const League& league, const Assumption& assumption);
  TieProof(const TieProof&) = delete;
  TieProof& operator=(const TieProof&) = delete;

  // Context and switches. Cached answers hold for one context and one pair
  // of switches; changing either clears every cache.
  void set_context(unsigned above, unsigned tied, unsigned below);
  void carry_facts(bool carry, bool joint);
  void clear_caches();

  static std::span<const Step> steps(Procedure procedure);
  unsigned step_opponents(Step step, int team, unsigned group, unsigned common) const;
  int low_in(int team, unsigned pinned) const;
  int high_in(int team, unsigned pinned) const;
  int needed_low(int team) const { return low_[team] - decided_half_wins_[team]; }
  int needed_high(int team) const { return high_[team] - decided_half_wins_[team]; }
  bool propagates(unsigned group) const;
  bool can_end_above_x(int team) const { return level_[team].value < max_half_wins_[team]; }
  bool always_above_x(int team) const { return level_[team].value < decided_half_wins_[team]; }
  unsigned common_opponents(unsigned group) const;
  bool plays_all(int team, unsigned set) const { return (set & ~opponents_[team]) == 0; }
  static int outcome_of(const Berth& berth);

  int team() const { return team_; }
  int tie_level(int team) const { return tie_level_[team]; }
  Assumption::Threshold level(int team) const { return level_[team]; }
  int low(int team) const { return low_[team]; }
  int high(int team) const { return high_[team]; }
  int open_games(int team, int opponent) const { return open_games_[team][opponent]; }
  const PairBounds& bounds() const { return bounds_; }
  std::span<const OpenPair> open_pairs() const { return open_pairs_; }
  bool context_set() const { return context_set_; }
  bool carries() const { return carry_; }
  bool joint_checks() const { return joint_checks_; }
  // Entries held by all five caches together.
  std::size_t cached_answers() const;

  // Pair bounds and step ranges.
  unsigned tighten(PairBounds& b, int team, unsigned opponents, int need_low, int need_high) const;
  unsigned propagate(PairBounds& b, unsigned teams) const;
  HalfWins bounded_half_wins(const PairBounds& b, int team, unsigned set) const;
  HalfWins half_wins_range(int team, unsigned set, unsigned pinned, const PairBounds* b) const;
  static bool equal_records(unsigned group, TeamArray<HalfWins>& r);
  static bool at_half(unsigned group, TeamArray<HalfWins>& r);
  bool level_records(Step step, unsigned group, TeamArray<HalfWins>& r) const;
  void settle(Passage& p, unsigned group, std::span<const Fact> facts, unsigned changed) const;
  StepRanges ranges(Step step, unsigned group, Procedure procedure, Passage& p,
                    std::span<const Fact> facts) const;
  ValueRange pct_range(int team, unsigned set, unsigned pinned, const PairBounds* b) const;
  ValueRange sweep_range(int team, unsigned group, const PairBounds* b) const;
  ValueRange sos_range(int team, unsigned pinned) const;
  ValueRange sov_range(int team, unsigned pinned) const;

  // Feasibility of records.
  bool records_feasible(const PairBounds& b, std::span<RecordBound> records,
                        bool second_pass) const;
  bool jointly_feasible(const PairBounds& b, std::span<const Fact> first,
                        std::span<const Fact> second) const;

  // Possible picks of a tie group.
  unsigned possible_picks(unsigned group, Procedure procedure);
  unsigned possible_picks(unsigned group, Procedure procedure, const std::vector<Fact>& facts,
                          std::vector<PickPath>* paths);
  std::uint16_t leads(const StepRanges& r, int i, int j) const;
  LowestDifferences lowest_differences(const StepRanges& r, int i, int j) const;
  Fraction value(Step step, int team, const TeamArray<int>& half_wins_vs, unsigned group,
                 unsigned common) const;
  bool equal_before(const EarlierSteps& e, unsigned group, int i, int j,
                    const OwnResults& own) const;
  std::int64_t linear_strength_difference(const TeamArray<int>& a, const TeamArray<int>& b,
                                          const TeamArray<int>& base, unsigned pinned,
                                          unsigned excluded, const PairBounds* bounds) const;
  bool beaten_head_to_head(int team, unsigned group, const PairBounds* bounds) const;
  bool reduction_facts(const StepRanges& r, unsigned kept, std::vector<Fact>& out) const;
  std::vector<std::vector<Fact>> reduction_cases(const StepRanges& r, unsigned kept,
                                                 const std::vector<Fact>& facts) const;
  bool wins(unsigned group, Procedure procedure);
  bool loses(unsigned group, Procedure procedure);

  // Berth outcomes (codes kAlways .. kNoCase).
  int division_outcome(unsigned above, unsigned tied);
  int playoff_outcome(unsigned above, unsigned tied, int places);
  void division_titles(unsigned divisions, unsigned group, int places, Berth& b);
  Berth wild_card_picks(unsigned group, int places);
  int first_seed_outcome(unsigned above, unsigned tied);
  void first_seed_picks(unsigned divisions, unsigned group, unsigned chosen, Berth& b);
  bool first_seed_paths(unsigned divisions, unsigned group, Berth& b);

  // Sides of level rivals: low 32 bits the rivals X always ranks ahead of
  // when level, high 32 bits those always ranked ahead of X.
  std::uint64_t division_sides(unsigned level);
  std::uint64_t conference_sides(unsigned level, bool playoffs);
  bool ranks_ahead(unsigned group, int rival);
  bool ranks_behind(unsigned group, int rival);
  bool wins_division_ties(unsigned level);
  bool survives_wild_card_reduction(unsigned level);
  bool wins_division_when_level(int team, unsigned level);
  std::vector<unsigned> representative_sets(unsigned teams) const;
  bool never_picked_before_x(int rival, unsigned division_level, std::span<const unsigned> sets,
                             unsigned contenders);
  bool x_never_picked_before(int rival, unsigned division_level, std::span<const unsigned> sets,
                             unsigned level);
  unsigned level_division_winners(unsigned level, unsigned winners, unsigned ahead,
                                  unsigned others);

 private:
  unsigned single_pick(unsigned group, const std::vector<Fact>& facts,
                       std::vector<PickPath>* paths) const;
  unsigned reduced_picks(const StepRanges& r, unsigned kept, const std::vector<Fact>& facts,
                         std::vector<PickPath>* paths);
  void enumerate_own_games(const StepRanges& r, int i, int j, std::span<const OpenPair> games,
                           std::size_t next, OwnResults& own, LowestDifferences& d,
                           bool& accepted) const;
  void score_own_results(const StepRanges& r, int i, int j, const OwnResults& own,
                         LowestDifferences& d, bool& accepted) const;
  HalfWins pinned_half_wins(int team, unsigned set, unsigned pinned) const;
  void wild_card_choices(std::span<const unsigned> survivors, unsigned chosen, unsigned group,
                         int places, Berth& b);
  void first_seed_choices(std::span<const std::vector<PickPath>> lists, std::size_t next,
                          unsigned chosen, std::vector<Fact>& facts, Berth& b);

  const League& league_;
  int team_;
  TeamArray<unsigned> division_mates_{};
  TeamArray<unsigned> conference_mates_{};
  TeamTable<int> meetings_{};
  TeamTable<int> decided_games_{};
  TeamTable<int> half_wins_vs_{};
  TeamTable<int> wins_vs_{};
  TeamTable<int> open_games_{};
  TeamArray<unsigned> opponents_{};
  TeamArray<unsigned> open_opponents_{};
  std::vector<OpenPair> open_pairs_;
  TeamArray<int> total_games_{};
  TeamArray<int> open_count_{};
  TeamArray<int> decided_half_wins_{};
  TeamArray<int> max_half_wins_{};
  TeamArray<int> tie_level_{};
  TeamArray<Assumption::Threshold> level_{};
  TeamArray<int> low_{};
  TeamArray<int> high_{};
  bool context_set_ = false;
  bool carry_ = false;
  bool joint_checks_ = false;
  unsigned above_ = 0;
  unsigned tied_ = 0;
  unsigned below_ = 0;
  PairBounds bounds_;
  mutable MaxFlow flow_;  // scratch of the feasibility test
  std::array<std::unordered_map<unsigned, unsigned>, 2> picks_cache_;
  std::array<std::unordered_map<std::uint64_t, bool>, 2> side_cache_;
  std::unordered_map<std::uint64_t, Berth> wild_card_cache_;
};

}  // namespace gridstat
