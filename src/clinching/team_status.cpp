#include "clinching/team_status.h"

#include <algorithm>
#include <bit>

#include "clinching/group_check.h"
#include "season/team_mask.h"

namespace gridstat {
namespace {

// Reaching the first seed implies the division title, which implies a berth.
int strength(Goal goal) {
  switch (goal) {
    case Goal::kPlayoffBerth:
      return 0;
    case Goal::kDivisionTitle:
      return 1;
    case Goal::kFirstSeed:
      return 2;
  }
  return 0;
}

// The kind of goal m's answer that settles goal g's answer in the same
// direction: a witness for a stronger goal is one for g, an impossibility of
// a weaker goal is one for g; for missing, the other way round.
unsigned char implied_kind(Goal g, Goal m, bool reach) {
  const bool stronger = strength(m) > strength(g);
  return stronger == reach ? Answer::kWitness : Answer::kImpossible;
}

}  // namespace

TeamStatus::TeamStatus(const clinching::Season& season_in, int x, MaxFlow& flow_in,
                       ScenarioRunner& runner_in, const SeasonOver& over, bool check_proofs)
    : season(&season_in),
      team(x),
      flow(&flow_in),
      runner(&runner_in),
      season_over(&over),
      wins_out_check(clinching::Check::assume(season_in, x, true)),
      loses_out_check(clinching::Check::assume(season_in, x, false)),
      self_check(check_proofs) {
  const League& league = *season_in.league;
  for (int t = 0; t < kTeams; ++t) {
    if (t == x || season_in.total_games[t] < 1) continue;
    if (league.team_conference[t] != league.team_conference[x]) continue;
    conference_mates |= team_bit(t);
    if (league.team_division[t] == league.team_division[x]) {
      division_mates |= team_bit(t);
    }
    const int d = league.team_division[t];
    if (std::find(divisions.begin(), divisions.begin() + division_count, d) ==
        divisions.begin() + division_count) {
      divisions[division_count++] = d;
    }
  }
  std::sort(divisions.begin(), divisions.begin() + division_count);
  for (int k = 0; k < division_count; ++k) {
    for_each_team(conference_mates, [&](int t) {
      if (league.team_division[t] == divisions[k]) division_members[k] |= team_bit(t);
    });
  }
}

Answer& TeamStatus::stored(Goal g, bool reach) {
  std::optional<Answer>& slot = (reach ? reach_answers : miss_answers)[static_cast<int>(g)];
  if (!slot) {
    if (season_over->complete) {
      slot = season_over->answers[static_cast<int>(g)][team][reach ? 0 : 1];
    } else {
      slot = reach ? reach_answer(g) : miss_answer(g);
    }
  }
  return *slot;
}

Answer TeamStatus::answer(Goal g, bool reach) {
  Answer result = stored(g, reach);
  for (Goal m : {Goal::kFirstSeed, Goal::kDivisionTitle, Goal::kPlayoffBerth}) {
    if (result.kind != Answer::kOpen) break;
    if (m == g) continue;
    const Answer& other = stored(m, reach);
    if (other.kind == implied_kind(g, m, reach)) result = other;
  }
  return result;
}

unsigned TeamStatus::rivals(Goal g) const {
  return g == Goal::kDivisionTitle ? division_mates : conference_mates;
}

int TeamStatus::wild_card_takers(unsigned s) const {
  int takers = 0;
  for (int k = 0; k < division_count; ++k) {
    takers += std::max(0, std::popcount(s & division_members[k]) - 1);
  }
  return takers;
}

bool TeamStatus::settled(Goal goal, bool reach, unsigned above, unsigned level,
                         unsigned open) const {
  if (reach) {
    // X is out when a rival ends above it in every way that matters.
    if (goal == Goal::kFirstSeed) return (above & conference_mates) != 0;
    if ((above & division_mates) == 0) return false;
    if (goal == Goal::kDivisionTitle) return true;
    return wild_card_takers(above) >= season->wild_cards;
  }
  // X is in when too few rivals can end at or above it.
  const unsigned ahead = above | level | open;
  if (goal == Goal::kFirstSeed) return (ahead & conference_mates) == 0;
  if ((ahead & division_mates) == 0) return true;
  if (goal == Goal::kDivisionTitle) return false;
  return wild_card_takers(ahead) < season->wild_cards;
}

bool TeamStatus::check_no(Goal goal, bool reach, int samples, RandomSource& random,
                          const std::function<void()>& interrupt) {
  const clinching::GroupCheck request{
      season,
      reach ? &wins_out_check : &loses_out_check,
      team,
      goal,
      reach,
      goal == Goal::kDivisionTitle ? division_mates : conference_mates,
      [this, goal, reach](unsigned above, unsigned level, unsigned open) {
        return settled(goal, reach, above, level, open);
      },
      flow,
      runner};
  return clinching::check_no(request, samples, random, interrupt);
}

}  // namespace gridstat
