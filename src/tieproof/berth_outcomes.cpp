/*
 * Plays out a tie at X's level and reports whether X always, never or only sometimes gets its
 * division title, a playoff place or the first seed. The playoff and first-seed questions walk
 * through the picks possible_picks allows and gather reach and miss flags in a Berth, which
 * outcome_of turns into the answer. Division titles are settled before wild cards, because a title
 * winner leaves the wild-card race. Wild-card results are cached by group and places left, while
 * the first seed tries picks with their facts before falling back to plain picks.
 */
#include "season/team_mask.h"
#include "tieproof/tie_proof.h"

namespace gridstat {
namespace {

constexpr std::size_t kPathCombinations = 256;
constexpr std::size_t kJointPathCombinations = 65536;

}  // namespace

int TieProof::division_outcome(unsigned above, unsigned tied) {
  const unsigned mates = division_mates_[team_];
  if ((above & mates) != 0) return kNever;
  const unsigned picks = possible_picks((tied & mates) | team_bit(team_), Procedure::kDivision);
  // X as the sole pick means the title is certain, X among several leaves it open, and an empty
  // pick set is reported as kNoCase rather than as a loss.
  if (has_team(picks, team_)) return picks == team_bit(team_) ? kAlways : kEither;
  return picks != 0 ? kNever : kNoCase;
}

int TieProof::playoff_outcome(unsigned above, unsigned tied, int places) {
  // The best team of each division above X may be its winner; the others
  // take wild-card places ahead of X.
  for (unsigned rest = above; rest != 0;) {
    const unsigned block = rest & division_mates_[lowest_team(rest)];
    // A division with three teams above X uses up two places, since one of the three may hold the
    // title. The loop ends because division_mates_ includes the team itself, so each block clears
    // at least one bit.
    places -= team_count(block) - 1;
    rest &= ~block;
  }
  const unsigned group = tied | team_bit(team_);
  unsigned divisions = 0;
  for (unsigned rest = group; rest != 0;) {
    const int t = lowest_team(rest);
    const unsigned block = rest & division_mates_[t];
    // Only a division with nobody above X still has its title to give to the tied teams; its
    // lowest tied team stands for it in the mask.
    if ((above & division_mates_[t]) == 0) divisions |= team_bit(t);
    rest &= ~block;
  }
  Berth b;
  division_titles(divisions, group, places, b);
  return outcome_of(b);
}

void TieProof::division_titles(unsigned divisions, unsigned group, int places, Berth& b) {
  if (divisions == 0) {
    b |= wild_card_picks(group, places);
    return;
  }
  const int t = lowest_team(divisions);
  const unsigned picks = possible_picks(group & division_mates_[t], Procedure::kDivision);
  for_each_team(picks, [&](int w) {
    // X taking a title settles this branch, whatever the remaining divisions do. The flags in b
    // only accumulate across branches.
    if (w == team_) {
      b.reach = true;
    } else {
      // w takes its division title and leaves the wild-card race.
      division_titles(divisions & ~team_bit(t), group & ~team_bit(w), places, b);
    }
  });
}

// Each division's tied teams are first reduced to the one the division
// procedure picks; the wild-card procedure then picks among the survivors,
// and every place taken restarts the process without the team placed.
Berth TieProof::wild_card_picks(unsigned group, int places) {
  if (places < 1) return {false, true};
  // Places is at least 1 here, so the cast cannot spread a sign bit into the key.
  const std::uint64_t key = (static_cast<std::uint64_t>(places) << 32) | group;
  if (const auto found = wild_card_cache_.find(key); found != wild_card_cache_.end()) {
    return found->second;
  }
  std::array<unsigned, kDivisions> survivors{};
  std::size_t blocks = 0;
  for (unsigned rest = group; rest != 0;) {
    const unsigned block = rest & division_mates_[lowest_team(rest)];
    survivors[blocks++] = possible_picks(block, Procedure::kDivision);
    rest &= ~block;
  }
  // Starting from an empty Berth keeps the early exits below independent of what the caller has
  // already found, so the cached result holds for every caller.
  Berth b;
  if (blocks > 0) {
    wild_card_choices(std::span<const unsigned>(survivors.data(), blocks), 0, group, places, b);
  }
  wild_card_cache_.emplace(key, b);
  return b;
}

void TieProof::wild_card_choices(std::span<const unsigned> survivors, unsigned chosen,
                                 unsigned group, int places, Berth& b) {
  if (b.reach && b.miss) return;
  if (survivors.empty()) {
    for_each_team(possible_picks(chosen, Procedure::kWildCard), [&](int p) {
      if (b.reach && b.miss) return;
      if (p == team_) {
        b.reach = true;
      } else {
        // With A and B from one division and A picked first, the next round is played by X and B:
        // B returns although the division procedure had held it back.
        b |= wild_card_picks(group & ~team_bit(p), places - 1);
      }
    });
    return;
  }
  for_each_team(survivors.front(), [&](int w) {
    wild_card_choices(survivors.subspan(1), chosen | team_bit(w), group, places, b);
  });
}

int TieProof::first_seed_outcome(unsigned above, unsigned tied) {
  if (above != 0) return kNever;
  const unsigned mates = division_mates_[team_];
  const unsigned own = possible_picks((tied & mates) | team_bit(team_), Procedure::kDivision);
  Berth b;
  // One mate that can win the division tie is already enough for a miss.
  b.miss = (own & ~team_bit(team_)) != 0;
  if (has_team(own, team_)) {
    unsigned representatives = 0;
    for (unsigned rest = tied & ~mates; rest != 0;) {
      const int t = lowest_team(rest);
      representatives |= team_bit(t);
      rest &= ~division_mates_[t];
    }
    const bool paths_used = context_set_ && carry_ && first_seed_paths(representatives, tied, b);
    // first_seed_paths gives up before it touches b, so this fallback starts from the same flags.
    if (!paths_used) first_seed_picks(representatives, tied, team_bit(team_), b);
  }
  return outcome_of(b);
}

void TieProof::first_seed_picks(unsigned divisions, unsigned group, unsigned chosen, Berth& b) {
  if (b.reach && b.miss) return;
  if (divisions != 0) {
    const int t = lowest_team(divisions);
    const unsigned picks = possible_picks(group & division_mates_[t], Procedure::kDivision);
    for_each_team(picks, [&](int w) {
      first_seed_picks(divisions & ~team_bit(t), group, chosen | team_bit(w), b);
    });
    return;
  }
  const unsigned d = possible_picks(chosen, Procedure::kWildCard);
  if (has_team(d, team_)) b.reach = true;
  if ((d & ~team_bit(team_)) != 0) b.miss = true;
}

// The first seed with the facts under which each division winner is
// picked, so that winners whose conditions contradict each other are not
// combined.
bool TieProof::first_seed_paths(unsigned divisions, unsigned group, Berth& b) {
  const std::size_t limit = joint_checks_ ? kJointPathCombinations : kPathCombinations;
  std::vector<std::vector<PickPath>> lists;
  std::vector<PickPath> own;
  const unsigned mates = division_mates_[team_];
  possible_picks((group & mates) | team_bit(team_), Procedure::kDivision, {}, &own);
  // Picks of other mates were already counted as a miss by first_seed_outcome.
  std::erase_if(own, [&](const PickPath& p) { return p.team != team_; });
  std::size_t count = own.size();
  lists.push_back(std::move(own));
  bool within_limit = true;
  for_each_team(divisions, [&](int t) {
    if (!within_limit) return;
    std::vector<PickPath> paths;
    possible_picks(group & division_mates_[t], Procedure::kDivision, {}, &paths);
    // Lists of 4, 8 and 9 paths make 288 combinations, which is over the limit of 256 but within
    // 65536.
    count *= paths.size();
    lists.push_back(std::move(paths));
    if (count > limit) within_limit = false;
  });
  if (!within_limit) return false;
  std::vector<Fact> facts;
  first_seed_choices(lists, 0, 0, facts, b);
  return true;
}

void TieProof::first_seed_choices(std::span<const std::vector<PickPath>> lists, std::size_t next,
                                  unsigned chosen, std::vector<Fact>& facts, Berth& b) {
  if (b.reach && b.miss) return;
  if (next == lists.size()) {
    const unsigned d = possible_picks(chosen, Procedure::kWildCard, facts, nullptr);
    if (has_team(d, team_)) b.reach = true;
    if ((d & ~team_bit(team_)) != 0) b.miss = true;
    return;
  }
  for (const PickPath& path : lists[next]) {
    if (b.reach && b.miss) return;
    const std::size_t size = facts.size();
    facts.insert(facts.end(), path.facts.begin(), path.facts.end());
    first_seed_choices(lists, next + 1, chosen | team_bit(path.team), facts, b);
    // The facts vector is shared by the whole recursion; cutting it back keeps one path's facts
    // from reaching its siblings.
    facts.resize(size);
  }
}

}  // namespace gridstat
