// The tie proofs against enumeration: small seasons of a few rounds (so that
// records are coarse and ties frequent) with their last games open. Every
// completion is ranked in every coin-toss branch, and every answer of the
// proofs for the partition that the completion realizes must cover it.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "season/scripted_tosses.h"
#include "season/team_mask.h"
#include "standings/tiebreak.h"
#include "support/league_fixture.h"
#include "tieproof/tie_proof.h"

namespace gridstat {
namespace {

constexpr int kSeeds = 6;
constexpr int kRankingLimit = 64;
constexpr int kConferenceTeams = 0xffff;

struct SmallSeason {
  std::vector<Game> played;
  std::vector<Game> remaining;
};

// Every team plays one round per mask (round r pairs t with t xor
// masks[r]); about one game in six is a tie. Up to `open` conference-0 games
// of the last two rounds stay open.
SmallSeason small_season(std::uint32_t seed, const std::vector<int>& masks, int open) {
  const int rounds = static_cast<int>(masks.size());
  std::uint32_t state = seed * 2654435761u + 7u;
  const auto next = [&](std::uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 16) % n;
  };
  SmallSeason s;
  for (int r = 0; r < rounds; ++r) {
    for (int t = 0; t < kTeams; ++t) {
      const int u = t ^ masks[static_cast<std::size_t>(r)];
      if (u < t) continue;
      const int outcome = static_cast<int>(next(6));
      const double margin = outcome == 0 ? 0.0 : (outcome <= 2 ? 3.0 : -3.0);
      const Game g{t, u, kRegularSeason, margin, 0.0, 0.0};
      const bool late = r >= rounds - 2 && u < kTeamsPerConference;
      if (late && static_cast<int>(s.remaining.size()) < open && next(3) != 0) {
        s.remaining.push_back(g);
      } else {
        s.played.push_back(g);
      }
    }
  }
  return s;
}

// `rounds` rounds within the conference, round r pairing t with t xor
// (r + 1), so that each team meets its division first.
SmallSeason small_season(std::uint32_t seed, int rounds, int open) {
  std::vector<int> masks;
  for (int r = 1; r <= rounds; ++r) masks.push_back(r);
  return small_season(seed, masks, open);
}

// What one completion gives: final half-wins and games, and per goal the
// teams that reach or miss it in some ranked coin-toss branch.
struct Outcome {
  std::vector<signed char> completion;
  TeamArray<int> half_wins{};
  TeamArray<int> games{};
  std::array<unsigned, 3> reached{};
  std::array<unsigned, 3> missed{};
  TeamArray<unsigned> ranked_ahead{};  // per team: who ranks ahead of it in its division somewhere
};

template <class F>
void for_each_ranking(const SeasonData& data, const League& league, F&& f) {
  std::vector<std::vector<int>> scripts{{}};
  for (int made = 0; !scripts.empty() && made < kRankingLimit; ++made) {
    const std::vector<int> script = scripts.back();
    scripts.pop_back();
    ScriptedTosses tosses(script);
    const RankResult division = rank_divisions(data, league, 2, tosses);
    const RankResult conference = rank_conferences(data, league, division.rank, kSeeds, 2, tosses);
    f(division, conference);
    for (std::size_t j = script.size(); j < tosses.sizes.size(); ++j) {
      for (int a = 1; a < tosses.sizes[j]; ++a) {
        std::vector<int> branch(tosses.outcomes.begin(), tosses.outcomes.begin() + j);
        branch.push_back(a);
        scripts.push_back(std::move(branch));
      }
    }
  }
}

// Every team that pick_first can place first, over all its coin tosses.
unsigned actual_picks(const SeasonData& data, unsigned group, TieProcedure procedure) {
  TeamSet set;
  for_each_team(group, [&](int t) { set.add(t); });
  unsigned picks = 0;
  std::vector<std::vector<int>> scripts{{}};
  while (!scripts.empty()) {
    const std::vector<int> script = scripts.back();
    scripts.pop_back();
    ScriptedTosses tosses(script);
    picks |= team_bit(pick_first(data, set, procedure, 2, tosses).team);
    for (std::size_t j = script.size(); j < tosses.sizes.size(); ++j) {
      for (int a = 1; a < tosses.sizes[j]; ++a) {
        std::vector<int> branch(tosses.outcomes.begin(), tosses.outcomes.begin() + j);
        branch.push_back(a);
        scripts.push_back(std::move(branch));
      }
    }
  }
  return picks;
}

std::vector<Outcome> enumerate(const SmallSeason& s, const League& league) {
  std::vector<Outcome> out;
  const std::size_t n = s.remaining.size();
  std::vector<signed char> c(n, 0);
  std::vector<Game> games;
  SeasonData data;
  for (;;) {
    games = s.played;
    for (std::size_t k = 0; k < n; ++k) {
      Game g = s.remaining[k];
      g.result = c[k] - 1;
      games.push_back(g);
    }
    data.build(games, league, false, true);
    Outcome o;
    o.completion = c;
    o.half_wins = data.half_wins;
    o.games = data.games;
    for_each_ranking(data, league, [&](const RankResult& division, const RankResult& conference) {
      for (int t = 0; t < kTeams; ++t) {
        for (int u = 0; u < kTeams; ++u) {
          if (division.rank[u] != -1 && division.rank[u] < division.rank[t] &&
              league.team_division[u] == league.team_division[t]) {
            o.ranked_ahead[t] |= team_bit(u);
          }
        }
        const bool goal[3] = {division.rank[t] == 1,
                              conference.rank[t] != -1 && conference.rank[t] <= kSeeds,
                              conference.rank[t] == 1};
        for (int g = 0; g < 3; ++g) (goal[g] ? o.reached[g] : o.missed[g]) |= team_bit(t);
      }
    });
    out.push_back(std::move(o));
    std::size_t k = 0;
    while (k < n && c[k] == 2) c[k++] = 0;
    if (k == n) break;
    ++c[k];
  }
  return out;
}

// Whether X's own remaining games went the way the proof assumes.
bool follows_assumption(const SmallSeason& s, const Outcome& o, int x, bool wins_out) {
  for (std::size_t k = 0; k < s.remaining.size(); ++k) {
    const Game& g = s.remaining[k];
    if (g.home != x && g.away != x) continue;
    const int x_half_wins = g.home == x ? o.completion[k] : 2 - o.completion[k];
    if (x_half_wins != (wins_out ? 2 : 0)) return false;
  }
  return true;
}

struct Partition {
  unsigned above = 0;
  unsigned tied = 0;
  unsigned below = 0;
};

Partition partition(const Outcome& o, int x, unsigned mates) {
  Partition p;
  for_each_team(mates, [&](int t) {
    const int side = compare_fractions(o.half_wins[t], o.games[t], o.half_wins[x], o.games[x]);
    (side > 0 ? p.above : side == 0 ? p.tied : p.below) |= team_bit(t);
  });
  return p;
}

class ProofCheck {
 public:
  ProofCheck(const Outcome& o, int x, std::string where) : o_(o), x_(x), where_(std::move(where)) {}

  // A berth outcome must allow what the completion shows.
  void outcome(int code, int goal, const char* what) const {
    const bool reached = has_team(o_.reached[goal], x_);
    const bool missed = has_team(o_.missed[goal], x_);
    const bool fits =
        code == kEither || (code == kAlways && !missed) || (code == kNever && !reached);
    EXPECT_TRUE(fits) << where_ << " " << what << " gave " << code << " but the completion "
                      << (reached ? "reaches" : "") << (missed ? " misses" : "");
  }

  void picks(unsigned claimed, const SeasonData& data, unsigned group, TieProcedure procedure,
             const char* what) const {
    const unsigned actual = actual_picks(data, group, procedure);
    EXPECT_EQ(actual & ~claimed, 0u)
        << where_ << " " << what << " group " << group << " picks " << claimed << " but " << actual;
  }

 private:
  const Outcome& o_;
  int x_;
  std::string where_;
};

std::string describe(std::uint32_t seed, int x, bool wins_out, const Outcome& o) {
  std::ostringstream os;
  os << "seed " << seed << " team " << x << (wins_out ? " wins out" : " loses out")
     << " completion ";
  for (signed char v : o.completion) os << int(v);
  return os.str();
}

bool one_per_division(unsigned group) {
  bool ok = true;
  for_each_team(group, [&](int t) {
    if (team_count(group & (0xfu << (t & ~3))) > 1) ok = false;
  });
  return ok;
}

bool one_division(unsigned group) {
  return team_count(group & (0xfu << (lowest_team(group) & ~3))) == team_count(group);
}

// One proof per way of asking: without context, and with the context of the
// division or the conference under each pair of fact-carrying switches.
struct Proofs {
  Proofs(const SeasonData& played, const SmallSeason& s, const League& league, int x,
         bool wins_out) {
    const Assumption assumption = Assumption::of(played, s.remaining, x, wins_out);
    for (int k = 0; k < 7; ++k)
      proofs[k].emplace(played, s.played, s.remaining, league, assumption);
    for (int k = 0; k < 3; ++k) {
      const bool carry = k > 0;
      const bool joint = k > 1;
      division(k).carry_facts(carry, joint);
      conference(k).carry_facts(carry, joint);
    }
  }
  TieProof& plain() { return *proofs[0]; }
  TieProof& division(int k) { return *proofs[1 + k]; }
  TieProof& conference(int k) { return *proofs[4 + k]; }

  std::array<std::optional<TieProof>, 7> proofs;
};

void check_completion(Proofs& p, const Outcome& o, const SeasonData& final_data, int x,
                      std::uint64_t sides, const std::string& where) {
  const ProofCheck check(o, x, where);
  const unsigned division = (team_bit(x) ^ (0xfu << (x & ~3))) & kConferenceTeams;
  const unsigned conference = kConferenceTeams & ~team_bit(x);
  const Partition d = partition(o, x, division);
  const Partition c = partition(o, x, conference);
  // Level division rivals on their sides of X.
  const auto ahead = static_cast<unsigned>(sides);
  const auto behind = static_cast<unsigned>(sides >> 32);
  EXPECT_EQ(ahead & d.tied & o.ranked_ahead[x], 0u) << where << " ahead " << ahead;
  for_each_team(behind & d.tied, [&](int r) {
    EXPECT_FALSE(has_team(o.ranked_ahead[r], x)) << where << " behind " << behind;
  });
  check.outcome(p.plain().division_outcome(d.above, d.tied), 0, "division, no context");
  check.outcome(p.plain().playoff_outcome(c.above, c.tied, kSeeds - 4), 1, "playoffs, no context");
  check.outcome(p.plain().first_seed_outcome(c.above, c.tied), 2, "first seed, no context");
  for (int k = 0; k < 3; ++k) {
    TieProof& pd = p.division(k);
    pd.set_context(d.above, d.tied, d.below);
    check.outcome(pd.division_outcome(d.above, d.tied), 0, "division");
    TieProof& pc = p.conference(k);
    pc.set_context(c.above, c.tied, c.below);
    check.outcome(pc.playoff_outcome(c.above, c.tied, kSeeds - 4), 1, "playoffs");
    check.outcome(pc.first_seed_outcome(c.above, c.tied), 2, "first seed");
  }
  // Every group of level teams that a ranking can meet.
  const unsigned level = c.tied | team_bit(x);
  for (unsigned g = level; g != 0; g = (g - 1) & level) {
    if (team_count(g) < 2) continue;
    const bool wild_card = one_per_division(g);
    if (!wild_card && !one_division(g)) continue;
    const TieProcedure procedure = wild_card ? TieProcedure::kWildCard : TieProcedure::kDivision;
    unsigned claimed = p.plain().possible_picks(g, procedure);
    for (int k = 0; k < 3; ++k) claimed &= p.conference(k).possible_picks(g, procedure);
    check.picks(claimed, final_data, g, procedure,
                wild_card ? "wild-card picks" : "division picks");
  }
}

// The first seed over level sets at once: with the conference split in two,
// the teams of one half placed as the completion places them and those of
// the other, level or below in it, left to either side, a completion with
// nobody above X in which X is first must keep the proof from claiming the
// first seed out of reach, without a context and with the halves as one.
void check_level_sets(Proofs& p, const Outcome& o, int x, const std::string& where) {
  const unsigned conference = kConferenceTeams & ~team_bit(x);
  const Partition c = partition(o, x, conference);
  if (c.above != 0 || !has_team(o.reached[2], x)) return;
  for (const unsigned half : {0x00ffu, 0xff00u, 0x5555u}) {
    unsigned either = 0;
    for_each_team((c.tied | c.below) & ~half, [&](int t) {
      if (p.plain().tie_level(t) != -1) either |= team_bit(t);
    });
    const unsigned sure = c.tied & ~either;
    const unsigned below = c.below & ~either;
    EXPECT_FALSE(p.plain().first_seed_never(sure, either)) << where << " half " << half;
    TieProof& relaxed = p.conference(0);
    relaxed.set_context(0, sure, below, either);
    EXPECT_FALSE(relaxed.first_seed_never(sure, either)) << where << " half " << half;
  }
}

// The berth over every partition beneath a node at once: with the
// conference split in two, the teams of one half placed as the completion
// places them and those of the other open on every side they can take, a
// completion in which X gets a berth must keep the node proof from claiming
// the berth out of reach, and the walk of the partitions it leaves to the
// search must meet the completion's own; so too when only the completion's
// own sides are feasible.
void check_berth_nodes(Proofs& p, const Outcome& o, int x, const std::string& where) {
  if (!has_team(o.reached[1], x)) return;
  const unsigned conference = kConferenceTeams & ~team_bit(x);
  const Partition c = partition(o, x, conference);
  const auto any_sides = [](unsigned, unsigned, unsigned) { return true; };
  const auto own_sides = [&](unsigned level, unsigned above, unsigned below) {
    return (level & ~c.tied) == 0 && (above & ~c.above) == 0 && (below & ~c.below) == 0;
  };
  for (const unsigned half : {0x00ffu, 0xff00u, 0x5555u}) {
    TieProof::OpenSides open;
    open.above = open.below = conference & ~half;
    for_each_team(open.above, [&](int t) {
      if (p.plain().tie_level(t) != -1) open.level |= team_bit(t);
    });
    const unsigned above = c.above & half;
    const unsigned level = c.tied & half;
    for (const TieProof::SidesFeasible& feasible :
         {TieProof::SidesFeasible(any_sides), TieProof::SidesFeasible(own_sides)}) {
      EXPECT_FALSE(p.plain().berth_never(above, level, open, kSeeds - 4, feasible))
          << where << " half " << half;
      bool met = false;
      const TieProof::Walk walk = p.plain().berth_partitions(
          above, level, open, kSeeds - 4, feasible, [&](unsigned l, unsigned a, unsigned b) {
            met = met || ((l | level) == c.tied && (a | above) == c.above &&
                          (b | (c.below & half)) == c.below);
            return false;
          });
      EXPECT_TRUE(walk == TieProof::Walk::kTitleOpen || met) << where << " half " << half;
    }
  }
}

// The season as the completion ends it, built into `data` (`games` holds
// its games).
void final_season(const SmallSeason& s, const Outcome& o, const League& league,
                  std::vector<Game>& games, SeasonData& data) {
  games = s.played;
  for (std::size_t k = 0; k < s.remaining.size(); ++k) {
    Game g = s.remaining[k];
    g.result = o.completion[k] - 1;
    games.push_back(g);
  }
  data.build(games, league, false, true);
}

void check_season(std::uint32_t seed, int rounds, int open) {
  const League league = testing::standard_league();
  const SmallSeason s = small_season(seed, rounds, open);
  const std::vector<Outcome> outcomes = enumerate(s, league);
  SeasonData played;
  played.build(s.played, league, false, true);
  std::vector<Game> games;
  SeasonData final_data;
  for (int x = 0; x < kTeamsPerConference; ++x) {
    for (const bool wins_out : {true, false}) {
      Proofs proofs(played, s, league, x, wins_out);
      unsigned level = 0;
      for (int t = 0; t < kTeams; ++t) {
        if (proofs.plain().tie_level(t) != -1) level |= team_bit(t);
      }
      const std::uint64_t sides = proofs.plain().division_sides(level & ~team_bit(x));
      for (const Outcome& o : outcomes) {
        if (!follows_assumption(s, o, x, wins_out)) continue;
        final_season(s, o, league, games, final_data);
        check_completion(proofs, o, final_data, x, sides, describe(seed, x, wins_out, o));
        check_level_sets(proofs, o, x, describe(seed, x, wins_out, o));
        check_berth_nodes(proofs, o, x, describe(seed, x, wins_out, o));
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

// Calls visit(proof, seed, x, levelable) for the proof of every third team x of conference 0
// winning out in six small seasons, with the rivals that can end level with it.
template <class Visit>
void for_each_small_proof(Visit&& visit) {
  const League league = testing::standard_league();
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    const SmallSeason s = small_season(seed, 5, 4);
    SeasonData played;
    played.build(s.played, league, false, true);
    for (int x = 0; x < kTeamsPerConference; x += 3) {
      TieProof proof(played, s.played, s.remaining, league,
                     Assumption::of(played, s.remaining, x, true));
      unsigned levelable = 0;
      for (int t = 0; t < kTeamsPerConference; ++t) {
        if (t != x && proof.tie_level(t) != -1) levelable |= team_bit(t);
      }
      visit(proof, seed, x, levelable);
    }
  }
}

// Without a context, the first seed over a range of level sets is exactly
// what the outcome of each level set in the range gives: the proof over the
// range may not lose what the level sets prove one by one.
TEST(TieProofSoundness, FirstSeedOverLevelSetsMatchesEachLevelSet) {
  int proved = 0;
  for_each_small_proof([&](TieProof& proof, std::uint32_t seed, int x, unsigned levelable) {
    // Every split of the first six level-able rivals into sure and either.
    unsigned rivals = 0;
    for (unsigned rest = levelable; rest != 0 && team_count(rivals) < 6; rest &= rest - 1) {
      rivals |= team_bit(lowest_team(rest));
    }
    for (unsigned either = rivals;; either = (either - 1) & rivals) {
      const unsigned rest = rivals & ~either;
      for (unsigned sure = rest;; sure = (sure - 1) & rest) {
        bool every = true;
        for (unsigned extra = either;; extra = (extra - 1) & either) {
          const int o = proof.first_seed_outcome(0, sure | extra);
          every = every && (o == kNever || o == kNoCase);
          if (extra == 0) break;
        }
        EXPECT_EQ(proof.first_seed_never(sure, either), every)
            << "seed " << seed << " team " << x << " sure " << sure << " either " << either;
        proved += every ? 1 : 0;
        if (sure == 0) break;
      }
      if (either == 0) break;
    }
  });
  EXPECT_GT(proved, 0);
}

// Calls visit(level, above, below) for every partition of the open teams
// that puts each on one of its sides.
template <class Visit>
void for_each_partition(unsigned open, const TieProof::OpenSides& sides, unsigned level,
                        unsigned above, unsigned below, Visit&& visit) {
  if (open == 0) {
    visit(level, above, below);
    return;
  }
  const unsigned b = team_bit(lowest_team(open));
  const unsigned rest = open & ~b;
  if (sides.level & b) for_each_partition(rest, sides, level | b, above, below, visit);
  if (sides.above & b) for_each_partition(rest, sides, level, above | b, below, visit);
  if (sides.below & b) for_each_partition(rest, sides, level, above, below | b, visit);
}

// Without a context, the berth over every partition beneath a node: the
// node proof may claim the berth out of reach only where each partition's
// outcome does, and its walk must meet every partition whose outcome does
// not, for nodes of random sides over the first rivals that can be level.
TEST(TieProofSoundness, BerthOverPartitionsCoversEachPartition) {
  std::uint32_t state = 11;
  const auto next = [&](std::uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 16) % n;
  };
  const auto any_sides = [](unsigned, unsigned, unsigned) { return true; };
  int proved = 0;
  int walked = 0;
  for_each_small_proof([&](TieProof& proof, std::uint32_t seed, int x, unsigned levelable) {
    for (int round = 0; round < 40; ++round) {
      // Every rival placed: the first six level-able ones on one to three
      // random sides, the others above or below.
      TieProof::OpenSides open;
      unsigned above = 0;
      unsigned level = 0;
      unsigned below = 0;
      int taken = 0;
      for (int t = 0; t < kTeamsPerConference; ++t) {
        if (t == x) continue;
        const unsigned b = team_bit(t);
        const bool can_level = has_team(levelable, t);
        const unsigned pattern = can_level && taken < 6 ? 1 + next(7) : 1 + next(2);
        taken += can_level ? 1 : 0;
        const bool to_level = can_level && (pattern & 4) != 0;
        const bool to_above = (pattern & 1) != 0;
        const bool to_below = (pattern & 2) != 0;
        if (int{to_level} + int{to_above} + int{to_below} == 1) {
          (to_level ? level : to_above ? above : below) |= b;
          continue;
        }
        if (to_level) open.level |= b;
        if (to_above) open.above |= b;
        if (to_below) open.below |= b;
      }
      const unsigned open_teams = open.level | open.above | open.below;
      std::ostringstream where;
      where << "seed " << seed << " team " << x << " round " << round;
      std::vector<std::uint64_t> met;
      const TieProof::Walk walk = proof.berth_partitions(
          above, level, open, kSeeds - 4, any_sides, [&](unsigned l, unsigned a, unsigned b) {
            met.push_back((std::uint64_t{l | a} << 32) | (a | b));
            return false;
          });
      bool every = true;
      for_each_partition(open_teams, open, 0, 0, 0, [&](unsigned l, unsigned a, unsigned b) {
        const int o = proof.playoff_outcome(above | a, level | l, kSeeds - 4);
        if (o == kNever || o == kNoCase) return;
        every = false;
        const std::uint64_t key = (std::uint64_t{l | a} << 32) | (a | b);
        EXPECT_TRUE(walk == TieProof::Walk::kTitleOpen ||
                    std::find(met.begin(), met.end(), key) != met.end())
            << where.str() << " level " << l << " above " << a << " below " << b;
      });
      const bool never = proof.berth_never(above, level, open, kSeeds - 4, any_sides);
      EXPECT_TRUE(!never || every) << where.str();
      proved += never ? 1 : 0;
      walked += walk == TieProof::Walk::kWalked && !never ? 1 : 0;
    }
  });
  EXPECT_GT(proved, 0);
  EXPECT_GT(walked, 0);
}

// Whether some ranking of the wild-card tie of `group` places `rival`
// before `x`: every team the procedure can place first, over all its coin
// tosses, and the tie of the rest after each placed team but x.
bool placed_before(const SeasonData& data, unsigned group, int x, int rival) {
  const unsigned picks = actual_picks(data, group, TieProcedure::kWildCard);
  if (has_team(picks, rival)) return true;
  bool before = false;
  for_each_team(picks & ~team_bit(x), [&](int p) {
    before = before || placed_before(data, group & ~team_bit(p), x, rival);
  });
  return before;
}

// What the dominance bound claimed over the completions, and against how
// many it was checked.
struct DominanceCount {
  int berths = 0;
  int out_of_reach = 0;
  int behind = 0;
  int ahead = 0;
};

// Under the completion's conference partition as context, a berth claimed
// by dominance must be the completion's and one claimed out of reach not;
// a rival claimed never ahead of X is placed before it, and X before one
// claimed always ahead, in no wild-card tie of level teams holding both.
void check_dominance(Proofs& p, const Outcome& o, const SeasonData& final_data, int x,
                     const std::string& where, DominanceCount& count) {
  const ProofCheck check(o, x, where);
  const Partition c = partition(o, x, kConferenceTeams & ~team_bit(x));
  TieProof& proof = p.conference(0);
  proof.set_context(c.above, c.tied, c.below);
  if (proof.berth_by_dominance(kSeeds - 4)) {
    ++count.berths;
    check.outcome(kAlways, 1, "berth by dominance");
  }
  if (proof.berth_out_of_reach(kSeeds - 4)) {
    ++count.out_of_reach;
    check.outcome(kNever, 1, "berth out of reach");
  }
  for_each_team(c.tied, [&](int r) {
    const bool behind = proof.never_ahead_of_x(r);
    const bool ahead = proof.always_ahead_of_x(r);
    count.behind += behind ? 1 : 0;
    count.ahead += ahead ? 1 : 0;
    for_each_subset(c.tied & ~team_bit(r), [&](unsigned s) {
      const unsigned group = s | team_bit(x) | team_bit(r);
      if (!one_per_division(group)) return;
      if (behind) {
        EXPECT_FALSE(placed_before(final_data, group, x, r))
            << where << " rival " << r << " behind, group " << group;
      }
      if (ahead) {
        EXPECT_FALSE(placed_before(final_data, group, r, x))
            << where << " rival " << r << " ahead, group " << group;
      }
    });
  });
}

// Seasons of seven rounds, two of them against the other conference, so
// that conference records differ from records and teams meet common
// opponents, with five games open: every completion of every team's
// assumption.
TEST(TieProofSoundness, BerthByDominanceAgainstEveryCompletion) {
  const League league = testing::standard_league();
  DominanceCount count;
  std::vector<Game> games;
  SeasonData final_data;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    const SmallSeason s = small_season(seed, {1, 16, 2, 17, 3, 4, 5}, 5);
    const std::vector<Outcome> outcomes = enumerate(s, league);
    SeasonData played;
    played.build(s.played, league, false, true);
    for (int x = 0; x < kTeamsPerConference; ++x) {
      for (const bool wins_out : {true, false}) {
        Proofs proofs(played, s, league, x, wins_out);
        for (const Outcome& o : outcomes) {
          if (!follows_assumption(s, o, x, wins_out)) continue;
          final_season(s, o, league, games, final_data);
          check_dominance(proofs, o, final_data, x, describe(seed, x, wins_out, o), count);
          if (HasFailure()) return;
        }
      }
    }
  }
  EXPECT_GT(count.berths, 0);
  EXPECT_GT(count.out_of_reach, 0);
  EXPECT_GT(count.behind, 0);
  EXPECT_GT(count.ahead, 0);
}

TEST(TieProofSoundness, SmallSeasonsAgainstEveryCompletion) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    check_season(seed, 5, 4 + static_cast<int>(seed % 2));
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace gridstat
