#include "clinching/short_cover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "clinching/scenario_cover.h"

namespace gridstat::clinching {
namespace {

// A function of a few games' results, written as the cubes of outcomes it
// holds: one line per cube, one set per game ("a" away win, "t" tie, "h"
// home win, letters together for several results, "-" for any). The cubes
// of `off` are `off_lines`, or else every outcome outside the lines, one by
// one.
struct Function {
  std::string name;
  int games = 0;
  std::vector<std::string> lines;
  std::vector<std::string> off_lines;
};

std::ostream& operator<<(std::ostream& os, const Function& f) { return os << f.name; }

Cube cube_of(const std::string& line) {
  Cube cube;
  std::istringstream words(line);
  for (std::string word; words >> word;) {
    unsigned char set = 0;
    for (char c : word) set |= c == 'a' ? 1 : c == 't' ? 2 : c == 'h' ? 4 : kAnyResult;
    cube.push_back(set);
  }
  return cube;
}

int power(int base, int exponent) { return exponent == 0 ? 1 : base * power(base, exponent - 1); }

// Every outcome of the games (at most three), outcome i at bit i of an
// outcome set.
std::vector<Cube> outcomes(int games) {
  std::vector<Cube> out;
  const int count = power(3, games);
  for (int i = 0; i < count; ++i) {
    Cube outcome;
    for (int g = 0, rest = i; g < games; ++g, rest /= 3) {
      outcome.push_back(static_cast<unsigned char>(1 << (rest % 3)));
    }
    out.push_back(outcome);
  }
  return out;
}

using Outcomes = std::uint64_t;

Outcomes outcomes_in(const Cube& cube, int games) {
  Outcomes set = 0;
  const auto all = outcomes(games);
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (contains(cube, all[i])) set |= Outcomes{1} << i;
  }
  return set;
}

struct Split {
  std::vector<Cube> on;
  std::vector<Cube> off;
  Outcomes function = 0;
};

Split split_of(const Function& f) {
  Split split;
  for (const std::string& line : f.lines) {
    split.on.push_back(cube_of(line));
    split.function |= outcomes_in(split.on.back(), f.games);
  }
  for (const std::string& line : f.off_lines) split.off.push_back(cube_of(line));
  const auto all = outcomes(f.games);
  for (std::size_t i = 0; i < all.size() && f.off_lines.empty(); ++i) {
    if (((split.function >> i) & 1u) == 0) split.off.push_back(all[i]);
  }
  return split;
}

// The fewest terms, then conditions, of any cover by enumeration: every
// cube of the games whose outcomes all lie in the function and that no
// other such cube holds (any cover can be widened to those with no more
// conditions), and the cheapest set of them that holds all its outcomes.
struct Length {
  std::size_t terms = 0;
  int conditions = 0;
  auto operator<=>(const Length&) const = default;
};

Length length_of(const std::vector<Cube>& cover) {
  Length length{cover.size(), 0};
  for (const Cube& c : cover) length.conditions += conditions(c);
  return length;
}

class Enumeration {
 public:
  Enumeration(int games, Outcomes function) : function_(function) {
    std::vector<Implicant> within;
    for (int i = 0; i < power(7, games); ++i) {
      Cube cube;
      for (int g = 0, rest = i; g < games; ++g, rest /= 7) {
        cube.push_back(static_cast<unsigned char>(rest % 7 + 1));
      }
      const Outcomes set = outcomes_in(cube, games);
      if ((set & ~function) == 0) within.push_back({set, conditions(cube)});
    }
    for (const Implicant& c : within) {
      const bool wider = std::any_of(within.begin(), within.end(), [&](const Implicant& d) {
        return d.set != c.set && (c.set & ~d.set) == 0;
      });
      if (!wider) cubes_.push_back(c);
    }
  }

  Length fewest() {
    best_ = {cubes_.size() + 1, 0};
    search(0, {0, 0});
    return best_;
  }

 private:
  struct Implicant {
    Outcomes set;
    int conditions;
  };

  void search(Outcomes held, Length length) {
    if (held == function_) {
      best_ = std::min(best_, length);
      return;
    }
    if (length.terms + 1 > best_.terms) return;
    const Outcomes first = (function_ & ~held) & (~(function_ & ~held) + 1);
    for (const Implicant& c : cubes_) {
      if ((c.set & first) == 0) continue;
      search(held | c.set, {length.terms + 1, length.conditions + c.conditions});
    }
  }

  Outcomes function_;
  std::vector<Implicant> cubes_;
  Length best_;
};

// The cover holds exactly the function's outcomes; no condition of a term
// can be widened, nor a term dropped, without changing that.
void expect_exact_prime_irredundant(const std::vector<Cube>& cover, const Split& split, int games) {
  Outcomes held = 0;
  for (const Cube& c : cover) held |= outcomes_in(c, games);
  EXPECT_EQ(held, split.function);
  for (std::size_t i = 0; i < cover.size(); ++i) {
    std::vector<Cube> others = cover;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
    EXPECT_FALSE(covered(cover[i], others)) << "term " << i;
    for (std::size_t g = 0; g < cover[i].size(); ++g) {
      for (unsigned char bit = 1; bit < kAnyResult; bit <<= 1) {
        Cube wider = cover[i];
        wider[g] |= bit;
        if (wider == cover[i]) continue;
        EXPECT_NE(outcomes_in(wider, games) & ~split.function, 0u) << "term " << i << " game " << g;
      }
    }
  }
}

struct Covers {
  std::vector<Cube> first;
  ShortCover shortest;
};

Covers covers_of(const Split& split, int games) {
  std::vector<int> order(games);
  std::iota(order.begin(), order.end(), 0);
  Covers c{prime_cover(split.on, split.off, order), {}};
  c.shortest = short_cover(c.first, split.on, split.off);
  return c;
}

class ShortCoverOf : public ::testing::TestWithParam<Function> {};

// The cover is the shortest any cover of the function can be, proved so,
// and no longer than the one widened leaf by leaf.
TEST_P(ShortCoverOf, HasTheFewestTermsThenConditions) {
  const Function& f = GetParam();
  const Split split = split_of(f);
  const Covers c = covers_of(split, f.games);
  expect_exact_prime_irredundant(c.shortest.terms, split, f.games);
  EXPECT_TRUE(c.shortest.fewest);
  EXPECT_EQ(length_of(c.shortest.terms), Enumeration(f.games, split.function).fewest());
  EXPECT_LE(length_of(c.shortest.terms), length_of(c.first));
}

// Seeded functions of three games, each outcome held with a chance drawn
// per function.
std::vector<Function> random_functions(int count) {
  std::vector<Function> out;
  std::mt19937 engine(11);
  for (int k = 0; k < count; ++k) {
    Function f{"random_" + std::to_string(k), 3, {}, {}};
    const double chance = std::uniform_real_distribution<double>(0.2, 0.8)(engine);
    for (const Cube& outcome : outcomes(3)) {
      if (std::bernoulli_distribution(chance)(engine)) {
        std::string line;
        for (unsigned char set : outcome) line += set == 1 ? "a " : set == 2 ? "t " : "h ";
        f.lines.push_back(line);
      }
    }
    if (!f.lines.empty()) out.push_back(f);
  }
  return out;
}

// The leaves of a seeded tree over three games, as the week's trees make
// them: a branch splits on a game into its three results or ends as a leaf
// inside or outside the function.
void grow(std::vector<std::string> branch, int depth, std::mt19937& engine, Function& f) {
  std::vector<int> free;
  for (int g = 0; g < f.games; ++g) {
    if (branch[g] == "-") free.push_back(g);
  }
  if (free.empty() || std::bernoulli_distribution(depth == 0 ? 0.0 : 0.3)(engine)) {
    std::string line;
    for (const std::string& set : branch) line += set + " ";
    (std::bernoulli_distribution(0.5)(engine) ? f.lines : f.off_lines).push_back(line);
    return;
  }
  const int game = free[std::uniform_int_distribution<std::size_t>(0, free.size() - 1)(engine)];
  for (const char* result : {"a", "t", "h"}) {
    branch[game] = result;
    grow(branch, depth + 1, engine, f);
  }
}

std::vector<Function> tree_functions(int count) {
  std::vector<Function> out;
  std::mt19937 engine(23);
  for (int k = 0; k < count; ++k) {
    Function f{"tree_" + std::to_string(k), 3, {}, {}};
    grow({"-", "-", "-"}, 0, engine, f);
    if (!f.lines.empty() && !f.off_lines.empty()) out.push_back(f);
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Named, ShortCoverOf,
    ::testing::Values(Function{"one_game", 3, {"a - -"}, {}},
                      Function{"either_of_two", 3, {"a - -", "- th -"}, {}},
                      Function{"tree_leaves", 3, {"a - -", "t a -", "t th h", "h - at"}, {}},
                      Function{"ties", 3, {"t t -", "- - t", "ah ah a"}, {}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Random, ShortCoverOf, ::testing::ValuesIn(random_functions(60)),
                         [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Trees, ShortCoverOf, ::testing::ValuesIn(tree_functions(40)),
                         [](const auto& info) { return info.param.name; });

// Seven outcomes of three games where widening the outcomes one by one in
// the games' order leaves a term the shortest cover does without.
TEST(ShortCover, DropsATermTheWideningLeftOver) {
  const Function f{"ring", 3, {"a a a", "a h a", "h h a", "h t t", "h h t", "a a h", "t t h"}, {}};
  const Split split = split_of(f);
  const Covers c = covers_of(split, f.games);
  expect_exact_prime_irredundant(c.first, split, f.games);
  EXPECT_LT(c.shortest.terms.size(), c.first.size());
  EXPECT_EQ(length_of(c.shortest.terms), Enumeration(f.games, split.function).fewest());
}

}  // namespace
}  // namespace gridstat::clinching
