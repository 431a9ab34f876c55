#pragma once

namespace gridstat {

// The weights of the rating model. The defaults are the model's long-standing
// values; other values give the same model with other weights, so a week
// played with the defaults is the same week, bit for bit, however it is
// called.
struct EloModel {
  double home_field = 45;     // rating points the home team gets on a game with home field
  double k = 20;              // update factor: how far one game moves both ratings
  double margin_sd = 13;      // standard deviation of a drawn margin, in points
  double elo_per_point = 25;  // rating points per point of expected margin
  double amplify = 1.2;       // multiplier of the whole rating difference of an amplified game

  bool operator==(const EloModel&) const = default;
};

}  // namespace gridstat
