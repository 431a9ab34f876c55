/*
 * Round-trips season pieces through their packed form, measures how small a block gets, and checks
 * that a cut block is refused. pack_piece appends each piece to one shared byte vector;
 * unpack_piece reads the block at the front of the bytes it is given and returns its length, so a
 * reader reaches the next block by adding up those lengths. packed_length has to report the same
 * length without filling a piece.
 */
#include "simulation/packed_piece.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace gridstat {
namespace {

// A piece whose columns span every width: constant, byte, two-byte and
// four-byte ranges, missing ranks, and doubles that are whole, negative,
// fractional, a negative zero or not a number.
SeasonPiece mixed_piece(int first, double points_for) {
  SeasonPiece piece;
  piece.first = first;
  piece.seasons = 2;
  for (int i = 0; i < 64; ++i) {
    TeamLine line;
    line.team = i % 32;
    line.games = 17;
    // true_wins runs 0 to 17 and fits a byte, victory_half_wins reaches 600 and needs two, and the
    // one huge schedule_games at i = 5 stretches its column to four.
    line.true_wins = i % 18;
    line.victory_half_wins = 300 * (i % 3);
    line.schedule_games = i == 5 ? 2147483647 : 280;
    line.div_label = i % 4 == 0 ? kMissing : 22;
    line.points_for = points_for;
    line.points_against = 51.0 - i * 4;
    piece.lines.push_back(line);
  }
  // From -2147483647 to 2147483647 the spread is 4294967294, too large for a signed 32-bit
  // difference but not for an unsigned one.
  piece.results = {3, -7, 0, 45, -2147483647, 2147483647};
  piece.playoffs = {{0, 1, 4, 3, -1}, {1, 4, 16, 0, 12}};
  return piece;
}

void expect_same(const SeasonPiece& a, const SeasonPiece& b) {
  EXPECT_EQ(a.first, b.first);
  EXPECT_EQ(a.seasons, b.seasons);
  ASSERT_EQ(a.lines.size(), b.lines.size());
  for (std::size_t i = 0; i < a.lines.size(); ++i) {
    EXPECT_EQ(a.lines[i].team, b.lines[i].team);
    EXPECT_EQ(a.lines[i].true_wins, b.lines[i].true_wins);
    EXPECT_EQ(a.lines[i].victory_half_wins, b.lines[i].victory_half_wins);
    EXPECT_EQ(a.lines[i].schedule_games, b.lines[i].schedule_games);
    EXPECT_EQ(a.lines[i].div_label, b.lines[i].div_label);
    // Compared as bits, because == takes -0.0 for 0.0 and finds a NaN unequal even to itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.lines[i].points_for),
              std::bit_cast<std::uint64_t>(b.lines[i].points_for));
    EXPECT_EQ(a.lines[i].points_against, b.lines[i].points_against);
  }
  EXPECT_EQ(a.results, b.results);
  EXPECT_EQ(a.playoffs, b.playoffs);
}

TEST(PackedPiece, BlocksComeBackBitForBitOneAfterAnother) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<SeasonPiece> pieces{mixed_piece(1, 51.0), mixed_piece(3, 49.5),
                                        mixed_piece(5, -0.0), mixed_piece(7, nan),
                                        SeasonPiece{9, 4, {}, {}, {}}};
  std::vector<unsigned char> bytes;
  for (const SeasonPiece& piece : pieces) pack_piece(piece, bytes);
  std::size_t at = 0;
  for (const SeasonPiece& piece : pieces) {
    SeasonPiece back;
    const std::span<const unsigned char> rest = std::span<const unsigned char>(bytes).subspan(at);
    const std::size_t length = unpack_piece(rest, back);
    EXPECT_EQ(packed_length(rest), length);
    at += length;
    // A NaN need only come back as some NaN. Copying the original lines over lets expect_same go
    // on to the other members. The empty piece has no first line to look at, hence the 0.0.
    if (std::isnan(piece.lines.empty() ? 0.0 : piece.lines[0].points_for)) {
      EXPECT_TRUE(std::isnan(back.lines[0].points_for));
      back.lines = piece.lines;
    }
    expect_same(back, piece);
  }
  EXPECT_EQ(at, bytes.size());
}

// A column takes the bits its spread needs, and none when each team's
// values stay as they were in its first line.
TEST(PackedPiece, ColumnsTakeTheBitsTheirSpreadNeeds) {
  SeasonPiece piece;
  piece.seasons = 100;
  for (int i = 0; i < 3200; ++i) {
    TeamLine line;
    line.team = i % 32;               // 5 bits
    line.games = 16 + line.team % 2;  // the same for each team
    line.schedule_games = 250 + line.team;
    line.div_rank = (i / 32) % 4 + 1;  // 2 bits
    line.points_for = 3.0 * line.games;
    piece.lines.push_back(line);
  }
  std::vector<unsigned char> bytes;
  pack_piece(piece, bytes);
  // Team and div_rank cost 5 + 2 = 7 bits a line, so 3200 lines take 2800 bytes; everything else
  // in the block must fit in less than 1024 more.
  EXPECT_GT(bytes.size(), 3200u * 7 / 8);
  EXPECT_LT(bytes.size(), 3200u * 7 / 8 + 1024);
  SeasonPiece back;
  unpack_piece(bytes, back);
  EXPECT_EQ(back.lines[33].games, 17);
  EXPECT_EQ(back.lines[33].schedule_games, 251);
  EXPECT_EQ(back.lines[33].points_for, 51.0);
  EXPECT_EQ(back.lines[100].div_rank, 4);
}

TEST(PackedPiece, CutBlocksAreRejected) {
  std::vector<unsigned char> bytes;
  pack_piece(mixed_piece(1, 51.0), bytes);
  SeasonPiece back;
  // Nothing at all, an early cut, and a block one byte short: packed_length too insists on the
  // whole block.
  for (std::size_t keep : {std::size_t{0}, std::size_t{20}, bytes.size() - 1}) {
    const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + keep);
    EXPECT_THROW(unpack_piece(cut, back), EngineError) << keep;
    EXPECT_THROW(packed_length(cut), EngineError) << keep;
  }
}

}  // namespace
}  // namespace gridstat
