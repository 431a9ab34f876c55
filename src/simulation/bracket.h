#pragma once

#include <array>
#include <span>
#include <vector>

#include "season/league.h"

namespace gridstat {

// One playoff game of a chunk of seasons; season counts from 0 within the
// chunk.
struct PlayoffGame {
  int season = 0;
  int away = 0;
  int home = 0;
};

// The playoffs of every season of a chunk, played round by round for all
// seasons together. A bracket row is one conference of one season (row 2s
// conference 0, row 2s + 1 conference 1, of season s). With `seeds` teams per
// conference (5 to 8) the first 8 - seeds seeds take a bye, so every round
// halves the field; in each round the best seed still playing hosts the
// worst, the second best the second worst, and so on. Round 4 is the final
// between the two conference winners, the better seed listed at home,
// conference 0 on equal seeds. A margin of 0 counts as an away win.
class Bracket {
 public:
  static constexpr int kRounds = 4;

  Bracket(int seasons, int seeds);

  // Team `team` holds seed `seed` (1-based) of `conference` in `season`.
  void seed(int season, int conference, int seed, int team);

  // The round to play next, 1 to 4; kRounds + 1 once the final is played.
  int round() const { return round_; }
  // The games of that round, bracket row after bracket row.
  std::span<const PlayoffGame> games();
  // The home margins of those games, in order: records the round's exits in
  // `exits` (32 per season: the last round played, 5 for the champion) and
  // moves the winners on. A missing margin (kNaInteger) is an error.
  void finish_round(std::span<const int> margins, std::span<int> exits);

 private:
  // A game of the round by places in its bracket row's field.
  struct Pairing {
    int row;
    int home_seed;
    int away_seed;
  };

  int team_of(int row, int seed) const { return seed_team_[row * 8 + seed - 1]; }
  void pair_round();
  void pair_final();

  int seasons_;
  int seeds_;
  int round_ = 1;
  std::vector<int> seed_team_;  // 8 per bracket row, by seed
  std::vector<int> field_;      // field_size_ seeds per bracket row, best first
  int field_size_;
  std::vector<PlayoffGame> games_;
  std::vector<Pairing> pairings_;
  bool paired_ = false;
};

}  // namespace gridstat
