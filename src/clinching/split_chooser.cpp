#include "clinching/split_chooser.h"

#include <vector>

#include "clinching/partition_witness.h"
#include "season/team_mask.h"

namespace gridstat {
namespace {

// Partitions tried per answer: past a dozen the rest found no witness the
// first ones missed and each costs a flow per game it leans.
constexpr std::size_t kMostSplits = 12;

// The splits in the order tried: the ahead mates pushed below alone, then
// with each mate below that can end level raised, then with two of them.
std::vector<Split> splits_near(const clinching::Check& check, const Split& s) {
  const unsigned pushed = s.ahead & s.level;
  Split base{s.above, s.level & ~pushed, s.below | pushed, 0};
  std::vector<Split> out;
  if (pushed != 0) out.push_back(base);
  // Any mate below that can end level: keeping only those X has not lost
  // to head to head missed ties that the steps after it break X's way.
  std::vector<int> lifts;
  for_each_team(check.level_teams(s.below), [&](int t) { lifts.push_back(t); });
  for (std::size_t k = 0; k < lifts.size(); ++k) {
    const unsigned b = team_bit(lifts[k]);
    out.push_back({base.above, base.level | b, base.below & ~b, 0});
  }
  for (std::size_t k = 0; k < lifts.size(); ++k) {
    for (std::size_t l = k + 1; l < lifts.size(); ++l) {
      const unsigned b = team_bit(lifts[k]) | team_bit(lifts[l]);
      out.push_back({base.above, base.level | b, base.below & ~b, 0});
    }
  }
  if (out.size() > kMostSplits) out.resize(kMostSplits);
  return out;
}

}  // namespace

Answer split_witness(TeamStatus& status, Goal goal, const Split& nearest, int& runs) {
  const clinching::Check& check = status.check(true);
  for (const Split& s : splits_near(check, nearest)) {
    if (runs <= 0) return {};
    if (!check.exact(s.above, s.level, s.below, status.flow(), nullptr, nullptr)) continue;
    Answer a = partition_witness(status, check, goal, true, s.above, s.level, s.below, runs);
    if (a.kind == Answer::kWitness) return a;
  }
  return {};
}

}  // namespace gridstat
