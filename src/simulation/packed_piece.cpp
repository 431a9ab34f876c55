#include "simulation/packed_piece.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace gridstat {
namespace {

constexpr int kIntColumns = 21;
constexpr std::array<int TeamLine::*, kIntColumns> kLineInts{
    &TeamLine::team,
    &TeamLine::games,
    &TeamLine::true_wins,
    &TeamLine::losses,
    &TeamLine::ties,
    &TeamLine::half_wins,
    &TeamLine::division_games,
    &TeamLine::division_half_wins,
    &TeamLine::conference_games,
    &TeamLine::conference_half_wins,
    &TeamLine::victory_half_wins,
    &TeamLine::victory_games,
    &TeamLine::schedule_half_wins,
    &TeamLine::schedule_games,
    &TeamLine::div_rank,
    &TeamLine::div_label,
    &TeamLine::conf_rank,
    &TeamLine::conf_label,
    &TeamLine::exit,
    &TeamLine::draft_rank,
    &TeamLine::draft_label,
};
constexpr std::array<double TeamLine::*, 2> kLineDoubles{&TeamLine::points_for,
                                                         &TeamLine::points_against};
constexpr std::array<int PlayedGame::*, 5> kPlayoffInts{&PlayedGame::season, &PlayedGame::round,
                                                        &PlayedGame::away, &PlayedGame::home,
                                                        &PlayedGame::result};

// Whole doubles of the int range travel as ints; a negative zero does not,
// so that every value comes back bit for bit.
bool whole_int(double v) {
  return v == std::trunc(v) && std::fabs(v) <= 2147483647.0 && !(v == 0 && std::signbit(v));
}

class Writer {
 public:
  explicit Writer(std::vector<unsigned char>& bytes) : bytes_(bytes) {}

  void word(std::uint64_t value, int width) {
    for (int b = 0; b < width; ++b) bytes_.push_back(static_cast<unsigned char>(value >> (8 * b)));
  }
  void number(std::int64_t value) { word(static_cast<std::uint64_t>(value), 8); }

  // The values less their smallest, in the width their spread needs (none
  // when all are equal).
  template <class Get>
  void ints(std::size_t n, Get get) {
    std::int64_t low = 0;
    std::int64_t high = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::int64_t v = get(i);
      low = i == 0 ? v : std::min(low, v);
      high = i == 0 ? v : std::max(high, v);
    }
    const auto spread = static_cast<std::uint64_t>(high - low);
    const int width = spread == 0 ? 0 : spread < 256 ? 1 : spread < 65536 ? 2 : 4;
    number(low);
    word(static_cast<std::uint64_t>(width), 1);
    const std::size_t at = bytes_.size();
    bytes_.resize(at + n * width);
    unsigned char* out = bytes_.data() + at;
    for (std::size_t i = 0; i < n; ++i, out += width) {
      const auto v = static_cast<std::uint32_t>(get(i) - low);
      for (int b = 0; b < width; ++b) out[b] = static_cast<unsigned char>(v >> (8 * b));
    }
  }

  template <class Get>
  void doubles(std::size_t n, Get get) {
    bool whole = true;
    for (std::size_t i = 0; i < n && whole; ++i) whole = whole_int(get(i));
    word(whole ? 0 : 1, 1);
    if (whole) {
      ints(n, [&](std::size_t i) { return static_cast<std::int64_t>(get(i)); });
    } else {
      for (std::size_t i = 0; i < n; ++i) word(std::bit_cast<std::uint64_t>(get(i)), 8);
    }
  }

 private:
  std::vector<unsigned char>& bytes_;
};

class Reader {
 public:
  explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  std::uint64_t word(int width) {
    const unsigned char* in = take(static_cast<std::size_t>(width));
    std::uint64_t value = 0;
    for (int b = 0; b < width; ++b) value |= std::uint64_t{in[b]} << (8 * b);
    return value;
  }
  std::int64_t number() { return static_cast<std::int64_t>(word(8)); }
  std::size_t count() {
    const std::int64_t n = number();
    if (n < 0 || n > 2147483647) throw EngineError("Packed seasons are corrupt");
    return static_cast<std::size_t>(n);
  }

  template <class Set>
  void ints(std::size_t n, Set set) {
    const std::int64_t low = number();
    const int width = static_cast<int>(word(1));
    const unsigned char* in = take(n * width);
    // One loop per width, so that the byte count is known inside it.
    auto read = [&]<int W>() {
      for (std::size_t i = 0; i < n; ++i, in += W) {
        std::uint32_t v = 0;
        for (int b = 0; b < W; ++b) v |= std::uint32_t{in[b]} << (8 * b);
        set(i, static_cast<int>(low + v));
      }
    };
    switch (width) {
      case 0:
        return read.template operator()<0>();
      case 1:
        return read.template operator()<1>();
      case 2:
        return read.template operator()<2>();
      case 4:
        return read.template operator()<4>();
      default:
        throw EngineError("Packed seasons are corrupt");
    }
  }

  template <class Set>
  void doubles(std::size_t n, Set set) {
    if (word(1) == 0) {
      ints(n, [&](std::size_t i, int v) { set(i, static_cast<double>(v)); });
    } else {
      for (std::size_t i = 0; i < n; ++i) set(i, std::bit_cast<double>(word(8)));
    }
  }

  std::size_t used() const { return at_; }

 private:
  const unsigned char* take(std::size_t n) {
    if (bytes_.size() - at_ < n) throw EngineError("Packed seasons are cut short");
    const unsigned char* at = bytes_.data() + at_;
    at_ += n;
    return at;
  }

  std::span<const unsigned char> bytes_;
  std::size_t at_ = 0;
};

}  // namespace

void pack_piece(const SeasonPiece& piece, std::vector<unsigned char>& bytes) {
  const std::size_t start = bytes.size();
  Writer out(bytes);
  out.number(0);  // the block's length, filled in at the end
  out.number(piece.first);
  out.number(piece.seasons);
  out.number(static_cast<std::int64_t>(piece.lines.size()));
  out.number(static_cast<std::int64_t>(piece.results.size()));
  out.number(static_cast<std::int64_t>(piece.playoffs.size()));
  for (const auto field : kLineInts) {
    out.ints(piece.lines.size(), [&](std::size_t i) { return piece.lines[i].*field; });
  }
  for (const auto field : kLineDoubles) {
    out.doubles(piece.lines.size(), [&](std::size_t i) { return piece.lines[i].*field; });
  }
  out.ints(piece.results.size(), [&](std::size_t i) { return piece.results[i]; });
  for (const auto field : kPlayoffInts) {
    out.ints(piece.playoffs.size(), [&](std::size_t i) { return piece.playoffs[i].*field; });
  }
  const std::uint64_t length = bytes.size() - start;
  for (int b = 0; b < 8; ++b) bytes[start + b] = static_cast<unsigned char>(length >> (8 * b));
}

std::size_t unpack_piece(std::span<const unsigned char> bytes, SeasonPiece& piece) {
  Reader in(bytes);
  const std::int64_t length = in.number();
  if (length < 48 || static_cast<std::uint64_t>(length) > bytes.size()) {
    throw EngineError("Packed seasons are cut short");
  }
  Reader block(bytes.first(static_cast<std::size_t>(length)));
  block.number();
  piece.first = static_cast<int>(block.count());
  piece.seasons = static_cast<int>(block.count());
  piece.lines.resize(block.count());
  piece.results.resize(block.count());
  piece.playoffs.resize(block.count());
  for (const auto field : kLineInts) {
    block.ints(piece.lines.size(), [&](std::size_t i, int v) { piece.lines[i].*field = v; });
  }
  for (const auto field : kLineDoubles) {
    block.doubles(piece.lines.size(), [&](std::size_t i, double v) { piece.lines[i].*field = v; });
  }
  block.ints(piece.results.size(), [&](std::size_t i, int v) { piece.results[i] = v; });
  for (const auto field : kPlayoffInts) {
    block.ints(piece.playoffs.size(), [&](std::size_t i, int v) { piece.playoffs[i].*field = v; });
  }
  if (block.used() != static_cast<std::size_t>(length)) {
    throw EngineError("Packed seasons are corrupt");
  }
  return block.used();
}

}  // namespace gridstat
