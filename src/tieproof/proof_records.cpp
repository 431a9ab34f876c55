/*
 * Builds the season's records as the proofs see them under one assumption about X. Played games
 * and X's own remaining games count as decided, and every other remaining game goes into the open
 * tables. The opponent sets, open pairs and open counts are then derived from those tables, so
 * they must be filled first. Last come each team's range of half-wins and the level at which it
 * ties X.
 */
#include "tieproof/proof_records.h"

#include <array>

#include "season/engine_error.h"
#include "season/team_mask.h"

namespace gridstat {

ProofRecords::ProofRecords(const SeasonData& data, std::span<const Game> played,
                           std::span<const Game> remaining, const League& league,
                           const Assumption& assumption)
    : league_(league), team_(assumption.team) {
  // Built per branch of many proofs: each set is gathered once, then handed
  // to its members.
  std::array<unsigned, kDivisions> division{};
  std::array<unsigned, kConferences> conference{};
  for (int t = 0; t < kTeams; ++t) {
    division[league.team_division[t]] |= team_bit(t);
    conference[league.team_conference[t]] |= team_bit(t);
  }
  for (int t = 0; t < kTeams; ++t) {
    division_mates_[t] = division[league.team_division[t]];
    conference_mates_[t] = conference[league.team_conference[t]];
  }
  meetings_ = data.games_vs;
  decided_games_ = data.games_vs;
  half_wins_vs_ = data.half_wins_vs;
  for (const Game& g : played) {
    if (g.type != kRegularSeason) continue;
    // The sign of result names the winner, positive for home. A zero adds a win to neither side,
    // so wins cannot be derived from half-wins alone.
    if (g.result > 0) wins_vs_[g.home][g.away] += 1;
    if (g.result < 0) wins_vs_[g.away][g.home] += 1;
  }
  // X's own remaining games are decided by the assumption; the rest are open.
  for (const Game& g : remaining) {
    const int a = g.away;
    const int h = g.home;
    meetings_[a][h] += 1;
    meetings_[h][a] += 1;
    // X wins all its remaining games or loses all of them; each gives the winner two half-wins and
    // one win.
    if (a == team_ || h == team_) {
      const int o = a == team_ ? h : a;
      decided_games_[team_][o] += 1;
      decided_games_[o][team_] += 1;
      const int winner = assumption.wins_out ? team_ : o;
      const int loser = assumption.wins_out ? o : team_;
      half_wins_vs_[winner][loser] += 2;
      wins_vs_[winner][loser] += 1;
    } else {
      open_games_[a][h] += 1;
      open_games_[h][a] += 1;
    }
  }
  // Both tables are symmetric with an empty diagonal: each pair is read once.
  for (int i = 0; i < kTeams; ++i) {
    // Starting at i + 1 also gives each OpenPair its first < second order.
    for (int j = i + 1; j < kTeams; ++j) {
      if (meetings_[i][j] > 0) {
        opponents_[i] |= team_bit(j);
        opponents_[j] |= team_bit(i);
      }
      const int open = open_games_[i][j];
      if (open == 0) continue;
      open_pairs_.push_back({i, j, open});
      open_opponents_[i] |= team_bit(j);
      open_opponents_[j] |= team_bit(i);
      open_count_[i] += open;
      open_count_[j] += open;
    }
  }
  total_games_ = assumption.total_games;
  decided_half_wins_ = assumption.low;
  max_half_wins_ = assumption.high;
  for (int i = 0; i < kTeams; ++i) {
    level_[i] = assumption.threshold(i);
    const int v = level_[i].value;
    // With an exact level of 20, a range of 14 to 22 ties at 20, while a range of 21 to 25 gives
    // -1.
    const bool reachable = decided_half_wins_[i] <= v && v <= max_half_wins_[i];
    tie_level_[i] = level_[i].exact && reachable ? v : -1;
  }
}

// The team itself is taken out of its group, division or conference, but common is returned as
// given.
unsigned ProofRecords::step_opponents(Step step, int team, unsigned group, unsigned common) const {
  switch (step) {
    case Step::kHeadToHead:
    case Step::kHeadToHeadSweep:
      return group & ~team_bit(team);
    case Step::kDivisionRecord:
      return division_mates_[team] & ~team_bit(team);
    case Step::kCommonGames:
      return common;
    case Step::kConferenceRecord:
      return conference_mates_[team] & ~team_bit(team);
    default:
      throw EngineError("Step has no record");
  }
}

unsigned ProofRecords::common_opponents(unsigned group) const {
  // Opponents include those of games still to be played, so the set does not depend on results. An
  // empty group yields all teams.
  unsigned common = kAllTeams;
  for_each_team(group, [&](int t) { common &= opponents_[t]; });
  return common & ~group;
}

}  // namespace gridstat
