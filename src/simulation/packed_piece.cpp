#include "simulation/packed_piece.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace gridstat {
namespace {

// The line's counts that travel; losses and half-wins follow from the
// others (see complete_line). Team comes first: the other columns may be
// written relative to each team's first value.
constexpr std::array<int TeamLine::*, 15> kLineInts{
    &TeamLine::team,
    &TeamLine::games,
    &TeamLine::true_wins,
    &TeamLine::ties,
    &TeamLine::division_games,
    &TeamLine::division_half_wins,
    &TeamLine::conference_games,
    &TeamLine::conference_half_wins,
    &TeamLine::div_rank,
    &TeamLine::div_label,
    &TeamLine::conf_rank,
    &TeamLine::conf_label,
    &TeamLine::exit,
    &TeamLine::draft_rank,
    &TeamLine::draft_label,
};
constexpr std::array<std::int64_t TeamLine::*, 4> kLineWides{
    &TeamLine::victory_half_wins, &TeamLine::victory_games, &TeamLine::schedule_half_wins,
    &TeamLine::schedule_games};
constexpr std::array<double TeamLine::*, 2> kLineDoubles{&TeamLine::points_for,
                                                         &TeamLine::points_against};
constexpr std::array<int PlayedGame::*, 5> kPlayoffInts{&PlayedGame::season, &PlayedGame::round,
                                                        &PlayedGame::away, &PlayedGame::home,
                                                        &PlayedGame::result};

void complete_line(TeamLine& line) {
  line.losses = line.games - line.true_wins - line.ties;
  line.half_wins = 2 * line.true_wins + line.ties;
}

// Whole doubles of the int range travel as ints; a negative zero does not,
// so that every value comes back bit for bit.
bool whole_int(double v) {
  return v == std::trunc(v) && std::fabs(v) <= 2147483647.0 && !(v == 0 && std::signbit(v));
}

// A column of bits ends in this many zero bytes, so that a reader may load
// eight bytes at any value's first byte.
constexpr std::size_t kPadding = 8;

// A value is read from the eight bytes at its first byte, so it spans at
// most 56 bits after the bit it starts at.
constexpr int kWidest = 56;

int bits_for(std::uint64_t spread) {
  const int width = static_cast<int>(std::bit_width(spread));
  if (width > kWidest) throw EngineError("Packed seasons cannot hold so wide a column");
  return width;
}

class Writer {
 public:
  explicit Writer(std::vector<unsigned char>& bytes) : bytes_(bytes) {}

  void word(std::uint64_t value, int width) {
    for (int b = 0; b < width; ++b) bytes_.push_back(static_cast<unsigned char>(value >> (8 * b)));
  }
  void number(std::int64_t value) { word(static_cast<std::uint64_t>(value), 8); }

  // A column of whole numbers: every value less the smallest, in as many
  // bits as their spread needs (none when all are equal). With `team`, a
  // column in which each team's values stay close to its first one (games
  // in a fixed schedule) goes as those first values and the differences.
  template <class Get>
  void ints(std::size_t n, Get get, std::span<const int> team = {}) {
    const Range plain = range(n, get);
    std::array<std::int64_t, kTeams> base{};
    // Walked backwards, each team's first value is the one left.
    for (std::size_t i = team.empty() ? 0 : n; i-- > 0;) base[team[i]] = get(i);
    auto delta = [&](std::size_t i) { return get(i) - base[team[i]]; };
    const Range relative = team.empty() ? plain : range(n, delta);
    const bool use_relative = !team.empty() && relative.width() + 1 < plain.width();
    word(use_relative, 1);
    if (use_relative) {
      bits(
          kTeams, [&](std::size_t t) { return base[t]; },
          range(kTeams, [&](std::size_t t) { return base[t]; }));
      bits(n, delta, relative);
    } else {
      bits(n, get, plain);
    }
  }

  template <class Get>
  void doubles(std::size_t n, Get get, std::span<const int> team) {
    bool whole = true;
    for (std::size_t i = 0; i < n && whole; ++i) whole = whole_int(get(i));
    word(whole ? 0 : 1, 1);
    if (whole) {
      ints(
          n, [&](std::size_t i) { return static_cast<std::int64_t>(get(i)); }, team);
    } else {
      for (std::size_t i = 0; i < n; ++i) word(std::bit_cast<std::uint64_t>(get(i)), 8);
    }
  }

 private:
  struct Range {
    std::int64_t low = 0;
    std::int64_t high = 0;
    int width() const { return bits_for(static_cast<std::uint64_t>(high - low)); }
  };

  template <class Get>
  static Range range(std::size_t n, Get get) {
    Range r;
    if (n == 0) return r;
    r.low = r.high = get(0);
    for (std::size_t i = 1; i < n; ++i) {
      const std::int64_t v = get(i);
      r.low = std::min(r.low, v);
      r.high = std::max(r.high, v);
    }
    return r;
  }

  // The values in `width` bits each, from the first bit of the room they
  // take, lowest bits first. They are gathered in a word that holds the
  // bits not yet whole bytes: adding each value into memory instead would
  // read back the bytes the value before it had just written.
  template <class Get>
  void bits(std::size_t n, Get get, Range r) {
    const int width = r.width();
    number(r.low);
    word(static_cast<std::uint64_t>(width), 1);
    const std::size_t at = bytes_.size();
    bytes_.resize(at + (n * width + 7) / 8 + kPadding, 0);
    unsigned char* out = bytes_.data() + at;
    std::uint64_t pending = 0;
    int held = 0;
    for (std::size_t i = 0; width > 0 && i < n; ++i) {
      pending |= static_cast<std::uint64_t>(get(i) - r.low) << held;
      held += width;
      store(out, pending);
      const int whole = held / 8;
      out += whole;
      pending >>= 8 * whole;
      held -= 8 * whole;
    }
  }

  // Eight bytes as a little-endian word: one store where the machine is
  // little-endian itself.
  static void store(unsigned char* at, std::uint64_t value) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(at, &value, sizeof value);
    } else {
      for (int b = 0; b < 8; ++b) at[b] = static_cast<unsigned char>(value >> (8 * b));
    }
  }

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
  void ints(std::size_t n, Set set, std::span<const int> team = {}) {
    if (word(1) == 0) return bits(n, set);
    if (team.size() != n) throw EngineError("Packed seasons are corrupt");
    std::array<std::int64_t, kTeams> base{};
    bits(kTeams, [&](std::size_t t, std::int64_t v) { base[t] = v; });
    bits(n, [&](std::size_t i, std::int64_t v) { set(i, v + base[team[i]]); });
  }

  template <class Set>
  void doubles(std::size_t n, Set set, std::span<const int> team) {
    if (word(1) == 0) {
      ints(
          n, [&](std::size_t i, std::int64_t v) { set(i, static_cast<double>(v)); }, team);
    } else {
      for (std::size_t i = 0; i < n; ++i) set(i, std::bit_cast<double>(word(8)));
    }
  }

  std::size_t used() const { return at_; }

 private:
  template <class Set>
  void bits(std::size_t n, Set set) {
    const std::int64_t low = number();
    const int width = static_cast<int>(word(1));
    if (width > kWidest) throw EngineError("Packed seasons are corrupt");
    const unsigned char* in = take((n * width + 7) / 8 + kPadding);
    const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t bit = i * width;
      const std::uint64_t window = load(in + bit / 8);
      set(i, low + static_cast<std::int64_t>((window >> (bit % 8)) & mask));
    }
  }

  // Eight bytes as a little-endian word: one load where the machine is
  // little-endian itself.
  static std::uint64_t load(const unsigned char* at) {
    std::uint64_t window = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&window, at, sizeof window);
    } else {
      for (int b = 0; b < 8; ++b) window |= std::uint64_t{at[b]} << (8 * b);
    }
    return window;
  }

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
  const std::size_t lines = piece.lines.size();
  std::vector<int> team(lines);
  for (std::size_t i = 0; i < lines; ++i) team[i] = piece.lines[i].team;
  out.ints(lines, [&](std::size_t i) { return team[i]; });
  // Each column is gathered first: the writer passes over it several times,
  // and a column is far smaller than the lines it comes from.
  std::vector<std::int64_t> column(lines);
  const auto gathered = [&](std::size_t i) { return column[i]; };
  for (const auto field : std::span(kLineInts).subspan(1)) {
    for (std::size_t i = 0; i < lines; ++i) column[i] = piece.lines[i].*field;
    out.ints(lines, gathered, team);
  }
  for (const auto field : kLineWides) {
    for (std::size_t i = 0; i < lines; ++i) column[i] = piece.lines[i].*field;
    out.ints(lines, gathered, team);
  }
  std::vector<double> reals(lines);
  for (const auto field : kLineDoubles) {
    for (std::size_t i = 0; i < lines; ++i) reals[i] = piece.lines[i].*field;
    out.doubles(
        lines, [&](std::size_t i) { return reals[i]; }, team);
  }
  out.ints(piece.results.size(), [&](std::size_t i) { return piece.results[i]; });
  for (const auto field : kPlayoffInts) {
    out.ints(piece.playoffs.size(), [&](std::size_t i) { return piece.playoffs[i].*field; });
  }
  const std::uint64_t length = bytes.size() - start;
  for (int b = 0; b < 8; ++b) bytes[start + b] = static_cast<unsigned char>(length >> (8 * b));
}

std::size_t packed_length(std::span<const unsigned char> bytes) {
  const std::uint64_t length = Reader(bytes).word(8);
  if (length < 48 || length > bytes.size()) throw EngineError("Packed seasons are cut short");
  return static_cast<std::size_t>(length);
}

std::size_t unpack_piece(std::span<const unsigned char> bytes, SeasonPiece& piece) {
  const std::size_t length = packed_length(bytes);
  Reader block(bytes.first(length));
  block.number();
  piece.first = static_cast<int>(block.count());
  piece.seasons = static_cast<int>(block.count());
  piece.lines.resize(block.count());
  piece.results.resize(block.count());
  piece.playoffs.resize(block.count());
  const std::size_t lines = piece.lines.size();
  std::vector<int> team(lines);
  block.ints(lines, [&](std::size_t i, std::int64_t v) {
    if (v < 0 || v >= kTeams) throw EngineError("Packed seasons are corrupt");
    team[i] = piece.lines[i].team = static_cast<int>(v);
  });
  for (const auto field : std::span(kLineInts).subspan(1)) {
    block.ints(
        lines, [&](std::size_t i, std::int64_t v) { piece.lines[i].*field = static_cast<int>(v); },
        team);
  }
  for (const auto field : kLineWides) {
    block.ints(
        lines, [&](std::size_t i, std::int64_t v) { piece.lines[i].*field = v; }, team);
  }
  for (const auto field : kLineDoubles) {
    block.doubles(
        lines, [&](std::size_t i, double v) { piece.lines[i].*field = v; }, team);
  }
  for (TeamLine& line : piece.lines) complete_line(line);
  block.ints(piece.results.size(),
             [&](std::size_t i, std::int64_t v) { piece.results[i] = static_cast<int>(v); });
  for (const auto field : kPlayoffInts) {
    block.ints(piece.playoffs.size(), [&](std::size_t i, std::int64_t v) {
      piece.playoffs[i].*field = static_cast<int>(v);
    });
  }
  if (block.used() != length) {
    throw EngineError("Packed seasons are corrupt");
  }
  return block.used();
}

}  // namespace gridstat
