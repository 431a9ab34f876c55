#include "clinching/short_cover.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <set>

#include "clinching/cube_planes.h"

namespace gridstat::clinching {
namespace {

// The exact choice is given up past this many primes or tests of one cube
// within another while cutting them, this many distinct rows or pieces of
// the union, and stops after this many row visits.
constexpr std::size_t kMaxPrimes = 12000;
constexpr std::size_t kMaxChecks = 3'000'000'000;
constexpr std::size_t kMaxRows = 20000;
constexpr std::size_t kMaxPieces = 400000;
constexpr long kMaxSteps = 20'000'000;
// A term costs more than all the conditions any cover can hold: fewest
// terms first, then fewest conditions.
constexpr long long kTermCost = 1 << 24;

long long cost(const Planes& p, const GameSpace& space) { return kTermCost + space.conditions(p); }

// Every maximal cube within `hull` that meets no cube of `off`: each cube
// of `off` cuts the cubes it meets into those that leave out its results in
// one game, and cubes within others are dropped. With `off` and the union
// together the whole week, those are the primes of the union when `hull`
// holds it. Nothing when they grow past kMaxPrimes. Cut in the tree's order,
// neighbouring leaves cut the same cubes and fewer pieces pile up.
std::optional<std::vector<Planes>> primes_outside(const Planes& hull, std::span<const Planes> off,
                                                  const GameSpace& space) {
  std::vector<Planes> primes{hull};
  std::size_t checks = 0;
  for (const Planes& cut : off) {
    std::vector<Planes> kept;
    std::vector<Planes> fresh;
    for (const Planes& p : primes) {
      if (!space.meet(p, cut)) {
        kept.push_back(p);
        continue;
      }
      for (std::uint32_t games = outside(p, cut); games != 0; games &= games - 1) {
        fresh.push_back(without(p, games & (~games + 1), cut));
      }
    }
    // A kept cube lay within no other before, and each fresh cube lies
    // within one that met the cut: only fresh cubes can be within others.
    const std::size_t old = kept.size();
    checks += fresh.size() * (old + fresh.size());
    if (checks > kMaxChecks) return std::nullopt;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      auto holds = [&](const Planes& q) { return within(fresh[i], q); };
      const bool spare = std::any_of(kept.begin(), kept.begin() + old, holds) ||
                         std::any_of(fresh.begin(), fresh.begin() + i, holds) ||
                         std::any_of(fresh.begin() + i + 1, fresh.end(),
                                     [&](const Planes& q) { return holds(q) && !(q == fresh[i]); });
      if (!spare) kept.push_back(fresh[i]);
      if (kept.size() > kMaxPrimes) return std::nullopt;
    }
    primes = std::move(kept);
  }
  return primes;
}

// The primes no other can stand in for: some outcome lies in them alone.
std::vector<bool> essentials(std::span<const Planes> primes, const GameSpace& space) {
  std::vector<bool> out;
  for (const Planes& p : primes) {
    std::vector<Planes> others;
    for (const Planes& q : primes) {
      if (!(q == p) && space.meet(q, p)) others.push_back(q);
    }
    out.push_back(!space.held(p, others));
  }
  return out;
}

// One bit per prime.
using Columns = std::vector<std::uint64_t>;

// What a cover of the union must hold beyond the essential primes: the
// pieces of its cubes that each prime holds whole or misses, as the sets
// of primes that hold them, each set once.
class Atoms {
 public:
  Atoms(std::span<const Planes> primes, const std::vector<bool>& essential, const GameSpace& space)
      : primes_(primes), essential_(essential), space_(space) {}

  // False once the rows or pieces run past their limits.
  bool add(const Planes& cube) {
    std::vector<int> meeting;
    for (std::size_t i = 0; i < primes_.size(); ++i) meeting.push_back(static_cast<int>(i));
    return split(cube, std::move(meeting));
  }
  std::vector<Columns> rows() const { return {rows_.begin(), rows_.end()}; }

 private:
  bool split(const Planes& region, std::vector<int> meeting) {
    std::erase_if(meeting, [&](int i) { return !space_.meet(primes_[i], region); });
    for (int i : meeting) {
      if (essential_[i] && within(region, primes_[i])) return true;
    }
    for (int i : meeting) {
      const std::uint32_t games = outside(region, primes_[i]);
      if (games == 0) continue;
      const std::uint32_t bit = games & (~games + 1);
      return split(narrowed(region, bit, primes_[i]), meeting) &&
             split(without(region, bit, primes_[i]), meeting);
    }
    Columns row((primes_.size() + 63) / 64, 0);
    for (int i : meeting) row[i / 64] |= std::uint64_t{1} << (i % 64);
    rows_.insert(std::move(row));
    return rows_.size() <= kMaxRows && ++pieces_ <= kMaxPieces;
  }

  std::span<const Planes> primes_;
  const std::vector<bool>& essential_;
  const GameSpace& space_;
  std::set<Columns> rows_;
  std::size_t pieces_ = 0;
};

// The cheapest set of columns holding every row, by branch and bound from a
// known cover: the open row with the fewest columns left is held by each of
// them in turn, a column tried once is barred from its later siblings, and a
// branch ends once its cost and that of open rows sharing no column reach
// the best cover found.
class CoverChoice {
 public:
  CoverChoice(const std::vector<Columns>& rows, std::vector<long long> cost, std::vector<int> best)
      : cost_(std::move(cost)),
        columns_(cost_.size()),
        barred_(cost_.size(), false),
        best_(std::move(best)) {
    for (const Columns& row : rows) {
      rows_.emplace_back();
      for (std::size_t w = 0; w < row.size(); ++w) {
        for (std::uint64_t bits = row[w]; bits != 0; bits &= bits - 1) {
          const int c = static_cast<int>(w * 64) + std::countr_zero(bits);
          rows_.back().push_back(c);
          columns_[c].push_back(static_cast<int>(rows_.size() - 1));
        }
      }
    }
    held_.assign(rows_.size(), 0);
    for (int c : best_) best_cost_ += cost_[c];
  }

  // The cheapest cover found, with no column whose rows the others hold.
  std::vector<int> cheapest() {
    branch(0);
    for (int c : best_) take(c, 1);
    std::sort(best_.begin(), best_.end(), [&](int a, int b) { return cost_[a] > cost_[b]; });
    std::erase_if(best_, [&](int c) {
      const bool spare =
          std::all_of(columns_[c].begin(), columns_[c].end(), [&](int r) { return held_[r] > 1; });
      if (spare) take(c, -1);
      return spare;
    });
    return best_;
  }
  // Whether the search ran to its end: no cover is cheaper.
  bool finished() const { return steps_ <= kMaxSteps; }

 private:
  void take(int c, int step) {
    for (int r : columns_[c]) held_[r] += step;
  }

  // What any cover of the open rows adds at least: rows sharing no column
  // each need their cheapest one; nothing when a row has no column left.
  // Also the open row with the fewest columns left, none when all are held.
  std::optional<long long> bound(std::optional<std::size_t>& narrowest) {
    std::vector<std::pair<long, std::size_t>> open;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      if (held_[r] != 0) continue;
      open.push_back(
          {std::count_if(rows_[r].begin(), rows_[r].end(), [&](int c) { return !barred_[c]; }), r});
    }
    steps_ += static_cast<long>(rows_.size());
    if (open.empty()) return 0;
    std::sort(open.begin(), open.end());
    if (open.front().first == 0) return std::nullopt;
    narrowest = open.front().second;
    std::vector<bool> used(cost_.size(), false);
    long long sum = 0;
    for (const auto& [count, r] : open) {
      const auto& cols = rows_[r];
      if (std::any_of(cols.begin(), cols.end(), [&](int c) { return used[c]; })) continue;
      long long cheapest = kTermCost * 2;
      for (int c : cols) {
        used[c] = true;
        if (!barred_[c]) cheapest = std::min(cheapest, cost_[c]);
      }
      sum += cheapest;
    }
    return sum;
  }

  void branch(long long spent) {
    if (steps_ > kMaxSteps) return;
    std::optional<std::size_t> row;
    const auto rest = bound(row);
    if (!rest || spent + *rest >= best_cost_) return;
    if (!row) {
      best_cost_ = spent;
      best_ = chosen_;
      return;
    }
    std::vector<std::pair<long, int>> tries;
    for (int c : rows_[*row]) {
      if (barred_[c]) continue;
      const long gain = std::count_if(columns_[c].begin(), columns_[c].end(),
                                      [&](int r) { return held_[r] == 0; });
      // The column holding the most open rows first, then the cheapest.
      tries.push_back({-gain * kTermCost * 2 + cost_[c], c});
    }
    std::sort(tries.begin(), tries.end());
    for (const auto& [order, c] : tries) {
      chosen_.push_back(c);
      take(c, 1);
      branch(spent + cost_[c]);
      take(c, -1);
      chosen_.pop_back();
      barred_[c] = true;
    }
    for (const auto& [order, c] : tries) barred_[c] = false;
  }

  std::vector<long long> cost_;
  std::vector<std::vector<int>> rows_;
  std::vector<std::vector<int>> columns_;
  std::vector<bool> barred_;
  std::vector<int> held_;
  std::vector<int> best_;
  long long best_cost_ = 0;
  std::vector<int> chosen_;
  long steps_ = 0;
};

}  // namespace

ShortCover short_cover(std::span<const Cube> cover, std::span<const Cube> on,
                       std::span<const Cube> off) {
  ShortCover out{{cover.begin(), cover.end()}, cover.size() < 2};
  if (out.fewest) return out;
  const GameSpace space(cover.front().size());
  // No outcome is left free to either side, so every prime lies within the
  // union and within the smallest cube holding it.
  Planes hull;
  for (const Planes& p : space.planes(on)) {
    for (int k = 0; k < 3; ++k) hull.result[k] |= p.result[k];
  }
  const auto primes = primes_outside(hull, space.planes(off), space);
  if (!primes) return out;
  const std::vector<bool> essential = essentials(*primes, space);
  Atoms atoms(*primes, essential, space);
  for (const Planes& p : space.planes(on)) {
    if (!atoms.add(p)) return out;
  }
  std::vector<long long> costs;
  for (const Planes& p : *primes) costs.push_back(cost(p, space));
  std::vector<int> start;
  for (const Planes& p : space.planes(cover)) {
    const auto at = std::find(primes->begin(), primes->end(), p);
    if (at == primes->end()) return out;
    if (!essential[at - primes->begin()]) start.push_back(static_cast<int>(at - primes->begin()));
  }
  CoverChoice choice(atoms.rows(), costs, std::move(start));
  const std::vector<int> chosen = choice.cheapest();
  out.fewest = choice.finished();
  // The cover given stands, in its order, unless a cheaper one was found.
  long long saved = 0;
  for (const Cube& c : cover) saved += cost(space.planes(c), space);
  for (int c : chosen) saved -= costs[c];
  for (std::size_t c = 0; c < primes->size(); ++c) saved -= essential[c] ? costs[c] : 0;
  if (saved <= 0) return out;
  out.terms.clear();
  for (std::size_t c = 0; c < primes->size(); ++c) {
    if (essential[c]) out.terms.push_back(space.cube((*primes)[c]));
  }
  for (int c : chosen) out.terms.push_back(space.cube((*primes)[c]));
  std::stable_sort(out.terms.begin(), out.terms.end(),
                   [](const Cube& a, const Cube& b) { return conditions(a) < conditions(b); });
  return out;
}

}  // namespace gridstat::clinching
