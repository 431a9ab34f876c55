#pragma once

#include <utility>
#include <vector>

#include "season/season_data.h"
#include "support/league_fixture.h"
#include "support/season_builder.h"
#include "tieproof/tie_picks.h"
#include "tieproof/tie_proof.h"

namespace gridstat::testing {

// A season for the tie proofs on the standard league: the played games and
// the remaining ones (whose results are ignored). Proofs keep a reference to
// the league, so the season must outlive them and stay in place.
struct ProofSeason {
  std::vector<Game> played;
  std::vector<Game> remaining;
  League league = standard_league();
  SeasonData data;

  ProofSeason(std::vector<Game> played_games, std::vector<Game> remaining_games)
      : played(std::move(played_games)), remaining(std::move(remaining_games)) {
    data.build(played, league, false, true);
  }
  ProofSeason(const ProofSeason&) = delete;

  // The proof for `team` winning or losing out, and its possible picks with
  // the records, bounds and steps beneath them.
  TieProof proof(int team, bool wins_out) const {
    return TieProof(data, played, remaining, league, assumption(team, wins_out));
  }
  TiePicks picks(int team, bool wins_out) const {
    return TiePicks(data, played, remaining, league, assumption(team, wins_out));
  }
  Assumption assumption(int team, bool wins_out) const {
    return Assumption::of(data, remaining, team, wins_out);
  }
};

}  // namespace gridstat::testing
