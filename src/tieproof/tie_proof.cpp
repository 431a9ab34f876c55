/*
 * Builds the season tables that the tie proofs work on and keeps the context they are asked under.
 * The constructor splits the schedule into decided games, which include X's own remaining ones,
 * and open games. set_context then turns a partition of the rivals into half-win limits for each
 * team and bounds for each open pair. A changed context or switch empties the caches. The lookups
 * further down supply the step calculations with opponent sets and limits.
 */
#include "tieproof/tie_proof.h"

#include <algorithm>
#include <array>
#include <ranges>

#include "season/engine_error.h"
#include "season/team_mask.h"

namespace gridstat {
namespace {

// The steps the proofs reason about: those a procedure applies at depth 2,
// its record and strength steps.
constexpr int kProofDepth = 2;

constexpr bool proved(ProcedureStep entry) { return entry.depth <= kProofDepth; }

template <TieProcedure procedure>
constexpr auto proof_steps() {
  constexpr std::span<const ProcedureStep> all = procedure_steps(procedure);
  std::array<Step, std::ranges::count_if(all, proved)> steps{};
  auto next = steps.begin();
  for (const ProcedureStep& entry : all) {
    if (proved(entry)) *next++ = entry.step;
  }
  return steps;
}

constexpr auto kDivisionSteps = proof_steps<TieProcedure::kDivision>();
constexpr auto kWildCardSteps = proof_steps<TieProcedure::kWildCard>();

}  // namespace

TieProof::TieProof(const SeasonData& data, std::span<const Game> played,
                   std::span<const Game> remaining, const League& league,
                   const Assumption& assumption)
    : league_(league), team_(assumption.team) {
  for (int i = 0; i < kTeams; ++i) {
    for (int c = 0; c < kTeams; ++c) {
      // Each mask contains the team itself; step_opponents takes that bit out.
      if (league.team_division[i] == league.team_division[c]) division_mates_[i] |= team_bit(c);
      if (league.team_conference[i] == league.team_conference[c]) {
        conference_mates_[i] |= team_bit(c);
      }
    }
  }
  meetings_ = data.games_vs;
  decided_games_ = data.games_vs;
  half_wins_vs_ = data.half_wins_vs;
  for (const Game& g : played) {
    if (g.type != kRegularSeason) continue;
    if (g.result > 0) wins_vs_[g.home][g.away] += 1;
    if (g.result < 0) wins_vs_[g.away][g.home] += 1;
  }
  // X's own remaining games are decided by the assumption; the rest are open.
  for (const Game& g : remaining) {
    const int a = g.away;
    const int h = g.home;
    meetings_[a][h] += 1;
    meetings_[h][a] += 1;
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
  for (int i = 0; i < kTeams; ++i) {
    // Each open pair is listed once, lower team first, while open_opponents_ is filled for both
    // sides.
    for (int j = i + 1; j < kTeams; ++j) {
      if (open_games_[i][j] == 0) continue;
      open_pairs_.push_back({i, j, open_games_[i][j]});
      open_opponents_[i] |= team_bit(j);
      open_opponents_[j] |= team_bit(i);
    }
  }
  for (int i = 0; i < kTeams; ++i) {
    for (int c = 0; c < kTeams; ++c) {
      // Open meetings count too, so the common opponents do not depend on which games have been
      // played.
      if (meetings_[i][c] > 0) opponents_[i] |= team_bit(c);
      open_count_[i] += open_games_[i][c];
    }
  }
  total_games_ = assumption.total_games;
  decided_half_wins_ = assumption.low;
  max_half_wins_ = assumption.high;
  low_ = decided_half_wins_;
  high_ = max_half_wins_;
  for (int i = 0; i < kTeams; ++i) {
    level_[i] = assumption.threshold(i);
    const int v = level_[i].value;
    const bool reachable = decided_half_wins_[i] <= v && v <= max_half_wins_[i];
    // -1 marks a team that cannot end level with X: its threshold is not exact, or lies outside
    // what the team can still reach.
    tie_level_[i] = level_[i].exact && reachable ? v : -1;
  }
}

void TieProof::set_context(unsigned above, unsigned tied, unsigned below) {
  // Asking again for the same partition keeps the bounds and all cached answers.
  if (context_set_ && above == above_ && tied == tied_ && below == below_) return;
  context_set_ = true;
  above_ = above;
  tied_ = tied;
  below_ = below;
  low_ = decided_half_wins_;
  high_ = max_half_wins_;
  for_each_team((above | tied | below) & ~team_bit(team_), [&](int a) {
    if (has_team(tied, a)) {
      // A tied team without a tie level keeps its full range here; ProofSteps::ranges throws if
      // such a team is in its group.
      if (tie_level_[a] != -1) low_[a] = high_[a] = tie_level_[a];
    } else if (has_team(above, a)) {
      low_[a] = std::max(low_[a], level_[a].value + 1);
    } else {
      // With an exact threshold of 20 half-wins, above means at least 21 and below at most 19. If
      // it is not exact, 20 already falls short of X, so below still allows 20.
      high_[a] = std::min(high_[a], level_[a].exact ? level_[a].value - 1 : level_[a].value);
    }
  });
  bounds_ = PairBounds{};
  for (const OpenPair& p : open_pairs_) {
    bounds_.high[p.first][p.second] = static_cast<std::int8_t>(2 * p.games);
    bounds_.high[p.second][p.first] = static_cast<std::int8_t>(2 * p.games);
  }
  // Comes after every team's limits are set, so that the totals applied to the pairs belong to the
  // new context.
  propagate(bounds_, kAllTeams);
  clear_caches();
}

void TieProof::carry_facts(bool carry, bool joint) {
  // Joint checks count only while facts are carried, so carry_facts(false, true) has the same
  // effect as carry_facts(false, false) and does not clear the caches needlessly.
  const bool joint_checks = carry && joint;
  if (carry == carry_ && joint_checks == joint_checks_) return;
  carry_ = carry;
  joint_checks_ = joint_checks;
  clear_caches();
}

void TieProof::clear_caches() {
  for (auto& cache : picks_cache_) cache.clear();
  for (auto& cache : side_cache_) cache.clear();
  wild_card_cache_.clear();
}

std::size_t TieProof::cached_answers() const {
  return picks_cache_[0].size() + picks_cache_[1].size() + side_cache_[0].size() +
         side_cache_[1].size() + wild_card_cache_.size();
}

std::span<const Step> TieProof::steps(Procedure procedure) {
  if (procedure == Procedure::kDivision) return kDivisionSteps;
  return kWildCardSteps;
}

// Gives the opponents whose games form the team's record at `step`. The head-to-head sets depend
// on the group, so they must be fetched again when it shrinks.
unsigned TieProof::step_opponents(Step step, int team, unsigned group, unsigned common) const {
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

// For a pinned team low_in and high_in both return the tie level, which closes its range to one
// value. Pin only teams whose tie level is not -1.
int TieProof::low_in(int team, unsigned pinned) const {
  return has_team(pinned, team) ? tie_level_[team] : low_[team];
}

int TieProof::high_in(int team, unsigned pinned) const {
  return has_team(pinned, team) ? tie_level_[team] : high_[team];
}

bool TieProof::propagates(unsigned group) const {
  // The pair bounds hold the tied teams level with X, so a group with any other rival would
  // contradict them.
  return context_set_ && (group & ~team_bit(team_) & ~tied_) == 0;
}

unsigned TieProof::common_opponents(unsigned group) const {
  // Starting from the full set means that an empty group yields every team.
  unsigned common = kAllTeams;
  for_each_team(group, [&](int t) { common &= opponents_[t]; });
  return common & ~group;
}

int TieProof::outcome_of(const Berth& berth) {
  // Reach alone means always, miss alone never, and both together either. With neither flag set,
  // no case was recorded.
  if (berth.reach) return berth.miss ? kEither : kAlways;
  return berth.miss ? kNever : kNoCase;
}

}  // namespace gridstat
