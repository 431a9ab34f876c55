#pragma once

#include <span>
#include <vector>

#include "season/games_input.h"
#include "season/league.h"
#include "season/season_data.h"
#include "standings/step.h"
#include "standings/tie_procedure.h"
#include "tieproof/assumption.h"

namespace gridstat {

// The remaining games between two teams that do not involve X (first < second).
struct OpenPair {
  int first = 0;
  int second = 0;
  int games = 0;
};

// The records the tie proofs reason about, fixed for the life of the object:
// every meeting of the season, with X's own remaining games decided by its
// assumption and every other unplayed game open, and each team's range of
// final half-wins and its level with X.
class ProofRecords {
 public:
  // The division or the wild-card procedure.
  using Procedure = TieProcedure;

  // The records for X under `assumption`, in the season of `data`'s played
  // games and the `remaining` ones. The league must outlive the object.
  ProofRecords(const SeasonData& data, std::span<const Game> played,
               std::span<const Game> remaining, const League& league, const Assumption& assumption);
  ProofRecords(const ProofRecords&) = delete;
  ProofRecords& operator=(const ProofRecords&) = delete;

  // The half-wins at which a team ends exactly level with X, -1 when it
  // cannot.
  int tie_level(int team) const { return tie_level_[team]; }
  Assumption::Threshold level(int team) const { return level_[team]; }
  bool can_end_above_x(int team) const { return level_[team].value < max_half_wins_[team]; }
  bool always_above_x(int team) const { return level_[team].value < decided_half_wins_[team]; }
  int open_games(int team, int opponent) const { return open_games_[team][opponent]; }
  std::span<const OpenPair> open_pairs() const { return open_pairs_; }
  // The opponents whose games a record step of `group` counts for `team`;
  // `common` holds the group's common opponents. Throws EngineError for a
  // strength step.
  unsigned step_opponents(Step step, int team, unsigned group, unsigned common) const;
  unsigned common_opponents(unsigned group) const;
  bool plays_all(int team, unsigned set) const { return (set & ~opponents_[team]) == 0; }
  // The non-empty sets of `teams` outside X's division with at most one
  // team per division.
  std::vector<unsigned> representative_sets(unsigned teams) const;

 protected:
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
};

}  // namespace gridstat
