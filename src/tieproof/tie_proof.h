#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "tieproof/berth.h"
#include "tieproof/pick_path.h"
#include "tieproof/tie_picks.h"

namespace gridstat {

// What the tie-breaking procedures can give team X over every completion of
// the open games, given which teams end above, level with and below X. X's
// own remaining games are fixed for the life of the object (all won or all
// lost), so its final percentage is fixed; every other unplayed game is open.
//
// Every answer over-approximates: the possible picks of a tie group contain
// every team that some consistent completion picks, and may contain more.
// "Always" and "never" therefore hold in every completion.
class TieProof : private TiePicks {
 public:
  // The proof for X under `assumption`, in the season of `data`'s played
  // games and the `remaining` ones. The league must outlive the proof.
  using TiePicks::TiePicks;

  // From the layers beneath (see TiePicks and ProofRecords): the context and
  // the switches of fact carrying, the possible picks of a tie group, the
  // entries of the caches and each team's tie level.
  using TiePicks::cached_answers;
  using TiePicks::carry_facts;
  using TiePicks::possible_picks;
  using TiePicks::set_context;
  using TiePicks::tie_level;
  using TiePicks::work;

  // Berth outcomes (codes kAlways .. kNoCase) of X with the teams of `above`
  // above it and those of `tied` level; `places` wild cards are open.
  int division_outcome(unsigned above, unsigned tied);
  int playoff_outcome(unsigned above, unsigned tied, int places);
  int first_seed_outcome(unsigned above, unsigned tied);
  // Whether no tie gives X the first seed when nobody ends above it, the
  // teams of `level` end level with it and each of `optional` (teams that
  // can end level) level or below: first_seed_outcome is kNever or kNoCase
  // for every such tie under the current context, which holds for all of
  // them when it has the teams of `optional` at most level.
  bool first_seed_never(unsigned level, unsigned optional);
  // The sides each team not yet placed can still end on.
  struct OpenSides {
    unsigned above = 0;
    unsigned level = 0;
    unsigned below = 0;
  };
  // Whether no tie gives X a playoff berth when the teams of `above` end
  // above it, those of `level` level with it and each team of `open` on one
  // of its sides, `places` wild cards being open: playoff_outcome without a
  // context is kNever or kNoCase for every such partition that `feasible`
  // does not rule out.
  // `feasible(level, above, below)` tells whether the open teams of `level`
  // can end level with X, those of `above` above it and those of `below`
  // below it, all at once (a condition every partition must meet, so it may
  // answer true where no partition exists).
  using SidesFeasible = std::function<bool(unsigned, unsigned, unsigned)>;
  bool berth_never(unsigned above, unsigned level, const OpenSides& open, int places,
                   const SidesFeasible& feasible);
  // The partitions of the open teams (level, above, below) in which
  // berth_never finds a tie that may give X a wild card, each passed to
  // `visit` (at least once) until it returns true: kStopped then; kWalked
  // when all were; kTitleOpen, none walked, when X may win its division.
  enum class Walk { kTitleOpen, kWalked, kStopped };
  Walk berth_partitions(unsigned above, unsigned level, const OpenSides& open, int places,
                        const SidesFeasible& feasible, const SidesFeasible& visit);

  // Under a context: whether X takes a playoff berth in every completion of
  // the context's partition, counted by the level rivals that can never be
  // placed ahead of it in the wild-card tie (`places` wild cards open), and
  // whether a level rival of another division is one of those. The berth
  // needs a team of X's division above X and none level with it; false
  // claims nothing.
  bool berth_by_dominance(int places);
  bool never_ahead_of_x(int rival);
  // The mirror: whether X misses every berth of the partition, as counted
  // by the rivals above it and the level rivals that always rank ahead of it
  // in the wild-card tie, and whether a level rival is one of those.
  bool berth_out_of_reach(int places);
  bool always_ahead_of_x(int rival);

  // Sides of level rivals: low 32 bits the rivals X always ranks ahead of
  // when level, high 32 bits those always ranked ahead of X.
  std::uint64_t division_sides(unsigned level);
  std::uint64_t conference_sides(unsigned level, bool playoffs);

 private:
  void division_titles(unsigned divisions, unsigned group, int places, Berth& b);
  Berth wild_card_picks(unsigned group, int places);
  void wild_card_choices(std::span<const unsigned> survivors, unsigned chosen, unsigned group,
                         int places, Berth& b);
  void first_seed_picks(unsigned divisions, unsigned group, unsigned chosen, Berth& b);
  // The teams the level teams of one division can send to the conference
  // tie for the first seed, and whether the division can send none.
  struct Entrants {
    unsigned teams = 0;
    bool none = false;
  };
  bool wins_division_for_some(unsigned level, unsigned optional);
  bool first_seed_choice(std::span<const Entrants> divisions, unsigned chosen);
  // One way a division can enter the wild-card tie: the team it sends
  // (kTeams for none), the wild-card places its teams take ahead of X
  // beyond those counted, and its open teams that then end level with X
  // and above it (the others below).
  struct WildCardEntrant {
    int team = kTeams;
    int cost = 0;
    unsigned level = 0;
    unsigned above = 0;
    unsigned below = 0;
  };
  using Entries = std::span<const std::vector<WildCardEntrant>>;
  // False when X can win its division's tie.
  bool wild_card_entrants(unsigned block, unsigned above, unsigned level, const OpenSides& open,
                          int budget, std::vector<WildCardEntrant>& entrants);
  bool wild_card_choice(Entries divisions, std::size_t next, int budget, unsigned chosen,
                        std::vector<std::size_t>& ways, const SidesFeasible& feasible,
                        const SidesFeasible& visit);
  bool first_seed_paths(unsigned divisions, unsigned group, Berth& b);
  void first_seed_choices(std::span<const std::vector<PickPath>> lists, std::size_t next,
                          unsigned chosen, std::vector<Fact>& facts, Berth& b);

  // A level rival and whether it is the one asked to lead.
  struct RivalOrder {
    int rival = 0;
    bool rival_leads = false;
  };
  bool leads_when_level(int rival, bool rival_leads);
  bool leads_in_every_result(RivalOrder order, std::span<const int> games, std::size_t next,
                             int need, TeamArray<int>& half_wins_vs, TeamArray<int>& wins_vs);
  bool leads_in_result(RivalOrder order, const TeamArray<int>& half_wins_vs,
                       const TeamArray<int>& wins_vs);
  bool leads_by_strengths(RivalOrder order, const TeamArray<int>& half_wins_vs,
                          const TeamArray<int>& wins_vs);
  bool sweeps(const TeamArray<int>& half_wins_vs, int team, unsigned group) const;
  // Whether some completion within `b` gives every team its range under
  // the context.
  bool records_hold(const PairBounds& b) const;

  bool ranks_ahead(unsigned group, int rival);
  bool ranks_behind(unsigned group, int rival);
  bool wins_division_ties(unsigned level);
  bool survives_wild_card_reduction(unsigned level);
  bool wins_division_when_level(int team, unsigned level);
  bool never_picked_before_x(int rival, unsigned division_level, std::span<const unsigned> sets,
                             unsigned contenders);
  bool x_never_picked_before(int rival, unsigned division_level, std::span<const unsigned> sets,
                             unsigned level);
  unsigned level_division_winners(unsigned level, unsigned winners, unsigned ahead,
                                  unsigned others);
};

}  // namespace gridstat
