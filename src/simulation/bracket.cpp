/*
 * Plays the knockout rounds of many seasons in step. The seeds of each row are filled in first;
 * then games() and finish_round() alternate, the caller turning games into margins in between. The
 * field holds seeds rather than teams, so that sorting it is enough to pair the next round, and
 * team ids are looked up only when games are listed. Games, pairings and margins share one order,
 * which is how a margin finds its winner.
 */
#include "simulation/bracket.h"

#include <utility>

#include "rating/team_lookup.h"

namespace gridstat {
namespace {

constexpr int kSeedsPerRow = 8;

// Stable insertion sort of a few seeds, best (lowest) first.
void sort_seeds(std::span<int> seeds) {
  for (std::size_t i = 1; i < seeds.size(); ++i) {
    const int seed = seeds[i];
    std::size_t j = i;
    for (; j > 0 && seed < seeds[j - 1]; --j) seeds[j] = seeds[j - 1];
    seeds[j] = seed;
  }
}

}  // namespace

Bracket::Bracket(int seasons, int seeds)
    : seasons_(seasons),
      seeds_(seeds),
      seed_team_(static_cast<std::size_t>(seasons) * 2 * kSeedsPerRow, -1),
      field_size_(2 * seeds - kSeedsPerRow) {
  if (seeds < 5 || seeds > kSeedsPerRow) throw EngineError("Playoffs need 5 to 8 seeds");
  // The first round's field: the seeds after the byes.
  field_.reserve(static_cast<std::size_t>(seasons) * 2 * field_size_);
  // With 7 seeds the field is 2 to 7, six per row; with 8 it is 1 to 8 and nobody waits.
  for (int row = 0; row < 2 * seasons; ++row) {
    for (int seed = kSeedsPerRow - seeds + 1; seed <= seeds; ++seed) field_.push_back(seed);
  }
}

void Bracket::seed(int season, int conference, int seed, int team) {
  seed_team_[(2 * season + conference) * kSeedsPerRow + seed - 1] = team;
}

std::span<const PlayoffGame> Bracket::games() {
  // Pairs once per round: repeated calls return the same list until finish_round clears the flag,
  // so the seeds must be set before the first call.
  if (!paired_) {
    if (round_ < kRounds) {
      pair_round();
    } else if (round_ == kRounds) {
      pair_final();
    } else {
      games_.clear();
      pairings_.clear();
    }
    paired_ = true;
  }
  return games_;
}

void Bracket::pair_round() {
  games_.clear();
  pairings_.clear();
  const int n = field_size_;
  for (int row = 0; row < 2 * seasons_; ++row) {
    const int* field = &field_[static_cast<std::size_t>(row) * n];
    for (int k = 0; k < n / 2; ++k) {
      const Pairing pairing{row, field[k], field[n - 1 - k]};
      const int home = team_of(row, pairing.home_seed);
      const int away = team_of(row, pairing.away_seed);
      if (home < 0 || away < 0) throw EngineError("A playoff seed has no team");
      pairings_.push_back(pairing);
      games_.push_back({row / 2, away, home});
    }
  }
}

void Bracket::pair_final() {
  games_.clear();
  pairings_.clear();
  for (int s = 0; s < seasons_; ++s) {
    // Three rounds have left one seed per row, so the season's two rows sit side by side.
    const int first = field_[2 * s];
    const int second = field_[2 * s + 1];
    const bool first_home = first <= second;
    const int home = first_home ? team_of(2 * s, first) : team_of(2 * s + 1, second);
    const int away = first_home ? team_of(2 * s + 1, second) : team_of(2 * s, first);
    games_.push_back({s, away, home});
  }
}

void Bracket::finish_round(std::span<const int> margins, std::span<int> exits) {
  const std::span<const PlayoffGame> played = games();
  if (margins.size() != played.size()) throw EngineError("Need one margin per playoff game");
  for (std::size_t i = 0; i < played.size(); ++i) {
    if (margins[i] == kNaInteger) throw EngineError("Missing game result");
    const PlayoffGame& g = played[i];
    exits[g.season * kTeams + g.away] = round_;
    exits[g.season * kTeams + g.home] = round_;
    // Overwrites the 4 just written for the winner; the loser of the final keeps it.
    if (round_ == kRounds) exits[g.season * kTeams + (margins[i] > 0 ? g.home : g.away)] = 5;
  }
  if (round_ < kRounds) {
    // The winners, and after the first round the byes, stay in the field.
    const int byes = round_ == 1 ? kSeedsPerRow - seeds_ : 0;
    // With 7 seeds, 1 bye and 3 winners make 4; later rounds only halve, to 2 and then 1.
    const int next_size = byes + field_size_ / 2;
    std::vector<int> next(static_cast<std::size_t>(2 * seasons_) * next_size);
    for (int row = 0; row < 2 * seasons_; ++row) {
      int* field = &next[static_cast<std::size_t>(row) * next_size];
      for (int b = 0; b < byes; ++b) field[b] = b + 1;
      for (int k = 0; k < field_size_ / 2; ++k) {
        const std::size_t i = static_cast<std::size_t>(row) * (field_size_ / 2) + k;
        field[byes + k] = margins[i] > 0 ? pairings_[i].home_seed : pairings_[i].away_seed;
      }
      // Winners arrive in pairing order, so upsets break the ranking: 1, 7, 3, 5 becomes 1, 3, 5,
      // 7, and seed 1 then hosts 7.
      sort_seeds({field, static_cast<std::size_t>(next_size)});
    }
    field_ = std::move(next);
    field_size_ = next_size;
  }
  ++round_;
  paired_ = false;
}

}  // namespace gridstat
