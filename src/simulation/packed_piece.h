#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "simulation/season_chunk.h"
#include "standings/team_line.h"

namespace gridstat {

// Consecutive seasons of a simulation as they travel from the process that
// played them to the one that collects them.
struct SeasonPiece {
  int first = 1;  // number of the first season
  int seasons = 0;
  std::vector<TeamLine> lines;       // the standings lines, season after season, or none
  std::vector<int> results;          // regular-season margins, season after season, or none
  std::vector<PlayedGame> playoffs;  // playoff games with seasons counted from `first`, or none
};

// Appends the piece to `bytes` as one block: each column of whole numbers
// in the fewest bits its range needs, written little-endian so that any
// machine reads what any other wrote. A line's losses and half-wins are not
// written: they follow from its games, wins and ties. Blocks can be
// concatenated.
void pack_piece(const SeasonPiece& piece, std::vector<unsigned char>& bytes);

// The length of the block at the start of `bytes`, so that concatenated
// blocks can be found without reading them; a block cut short fails.
std::size_t packed_length(std::span<const unsigned char> bytes);

// Reads the block at the start of `bytes` into `piece` and returns its
// length, so that concatenated blocks are read one after another.
std::size_t unpack_piece(std::span<const unsigned char> bytes, SeasonPiece& piece);

}  // namespace gridstat
