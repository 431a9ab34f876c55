#include "host/routines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/deferred_strings.h"
#include "host/host_columns.h"
#include "season/engine_error.h"
#include "season/league.h"

namespace gridstat::host {
namespace {

// What a scenario shows its team doing, by what it proves (reach, miss) and
// goal (division, playoffs, first seed).
constexpr std::array<std::array<std::string_view, 3>, 2> kGoalVerbs{{
    {"wins the division", "makes the playoffs", "takes the first seed"},
    {"does not win the division", "misses the playoffs", "misses the first seed"},
}};

// The games of one scenario: teams, the home side's outcome (1 win, 0 tie,
// -1 loss) and whether the line tells the game (empty: it tells every game).
struct ScenarioGames {
  std::span<const int> away, home, result, needed;
};

// Writes the lines of the scenarios one after another into one text, every
// line ending at its offset in ends(): a call words many scenarios of many
// clauses each, and R's strings are made from the text in one pass.
class LineWriter {
 public:
  explicit LineWriter(std::vector<std::string> names) : names_(std::move(names)) {}

  // The line of one scenario: what the team reaches or misses, if its own
  // results and then those of the other games, grouped by team: each time
  // the team with the most games not yet told (the lowest id among equals),
  // so that a few clauses cover them. Only the needed games are told.
  void line(int team, int goal, int proves, bool coin_toss, const ScenarioGames& games) {
    index_games(games);
    count_untold(games);
    text_.append(names_[team]).append(" ").append(kGoalVerbs[proves][goal]);
    clauses_ = 0;
    if (untold_[team] > 0) tell(team, "it", games);
    for (int pick = next_pick(); pick >= 0; pick = next_pick()) tell(pick, names_[pick], games);
    // "if a", "if a and b", "if a, b and c".
    if (clauses_ == 0) text_ += " however the games end";
    if (clauses_ > 1) text_.replace(last_comma_, 2, " and ");
    if (coin_toss) {
      text_ +=
          proves == 0 ? ", with a coin toss going its way" : ", with a coin toss going against it";
    }
    ends_.push_back(text_.size());
  }

  const std::string& text() const { return text_; }
  std::span<const std::size_t> ends() const { return ends_; }
  void clear() {
    text_.clear();
    ends_.clear();
  }

 private:
  // The games of every team in their order, by a counting sort: team t's
  // games are by_team_[first_[t]] up to by_team_[first_[t + 1]]. The
  // scenarios of a season play the same games, indexed once.
  void index_games(const ScenarioGames& games) {
    if (std::ranges::equal(games.away, away_) && std::ranges::equal(games.home, home_)) return;
    away_.assign(games.away.begin(), games.away.end());
    home_.assign(games.home.begin(), games.home.end());
    const std::size_t n = games.away.size();
    by_team_.resize(2 * n);
    first_.fill(0);
    for (std::size_t g = 0; g < n; ++g) {
      ++first_[games.away[g] + 1];
      ++first_[games.home[g] + 1];
    }
    for (int t = 0; t < kTeams; ++t) first_[t + 1] += first_[t];
    std::array<int, kTeams> next{};
    std::copy_n(first_.begin(), kTeams, next.begin());
    for (std::size_t g = 0; g < n; ++g) {
      by_team_[next[games.away[g]]++] = static_cast<int>(g);
      by_team_[next[games.home[g]]++] = static_cast<int>(g);
    }
  }

  // Every team's needed games, and the teams by that count: the next team
  // told is the lowest of the highest count, which only ever falls.
  void count_untold(const ScenarioGames& games) {
    const std::size_t n = games.away.size();
    told_.resize(n);
    untold_.fill(0);
    for (std::size_t g = 0; g < n; ++g) {
      told_[g] = !games.needed.empty() && games.needed[g] == 0;
      if (told_[g]) continue;
      ++untold_[games.away[g]];
      ++untold_[games.home[g]];
    }
    top_ = *std::max_element(untold_.begin(), untold_.end());
    by_untold_.assign(static_cast<std::size_t>(top_) + 1, 0);
    for (int t = 0; t < kTeams; ++t) by_untold_[untold_[t]] |= 1u << t;
  }

  int next_pick() {
    while (top_ > 0 && by_untold_[top_] == 0) --top_;
    return top_ > 0 ? std::countr_zero(by_untold_[top_]) : -1;
  }

  // The clause of `team`'s games not yet told, which are told from then on.
  void tell(int team, std::string_view subject, const ScenarioGames& games) {
    add_clause(team, subject, games);
    for (int k = first_[team]; k < first_[team + 1]; ++k) {
      const int g = by_team_[k];
      if (told_[g]) continue;
      told_[g] = 1;
      for (const int side : {games.away[g], games.home[g]}) {
        const std::uint32_t bit = 1u << side;
        by_untold_[untold_[side]] &= ~bit;
        by_untold_[--untold_[side]] |= bit;
      }
    }
  }

  // The results of `team` in its games not yet told, from its side: one
  // game by its opponent; games all alike as "wins out" when they are all
  // its games, else counted ("loses twice"); mixed results as a record.
  void add_clause(int team, std::string_view subject, const ScenarioGames& games) {
    std::array<int, 3> by_outcome{};  // losses, ties, wins
    int count = 0;
    const int all_games = first_[team + 1] - first_[team];
    int opponent = 0;
    int won = 0;
    for (int k = first_[team]; k < first_[team + 1]; ++k) {
      const int g = by_team_[k];
      if (told_[g]) continue;
      const bool at_home = games.home[g] == team;
      won = at_home ? games.result[g] : -games.result[g];
      opponent = at_home ? games.away[g] : games.home[g];
      ++by_outcome[won + 1];
      ++count;
    }
    last_comma_ = text_.size();
    text_ += clauses_++ == 0 ? " if " : ", ";
    text_ += subject;
    if (count == 1) {
      constexpr std::array<std::string_view, 3> verbs{" loses to ", " ties ", " beats "};
      text_.append(verbs[won + 1]).append(names_[opponent]);
    } else if (by_outcome[won + 1] != count) {
      text_ += " goes ";
      append_number(by_outcome[2]);
      text_ += "-";
      append_number(by_outcome[0]);
      if (by_outcome[1] > 0) {
        text_ += "-";
        append_number(by_outcome[1]);
      }
    } else {
      constexpr std::array<std::string_view, 3> verbs{" loses ", " ties ", " wins "};
      text_ += verbs[won + 1];
      if (all_games == count) {
        text_ += "out";
      } else if (count == 2) {
        text_ += "twice";
      } else {
        append_number(count);
        text_ += " times";
      }
    }
  }

  void append_number(int value) {
    std::array<char, 12> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    text_.append(digits.data(), end);
  }

  std::vector<std::string> names_;
  std::vector<char> told_;
  std::vector<int> away_, home_;  // the games indexed
  std::vector<int> by_team_;
  std::array<int, kTeams + 1> first_{};
  std::array<int, kTeams> untold_{};
  // Bit t of entry c: team t has c games untold (entry 0: the teams done).
  std::vector<std::uint32_t> by_untold_;
  int top_ = 0;  // no team has more games untold
  std::string text_;
  std::vector<std::size_t> ends_;
  int clauses_ = 0;
  std::size_t last_comma_ = 0;  // where the last clause's ", " starts
};

// The lines written so far become R's strings lines[first], lines[first + 1]
// and so on, in one pass that R's errors may leave. The text is handed over
// in batches of about kBatchText characters, so that a call of many seasons
// holds its lines only once.
constexpr std::size_t kBatchText = std::size_t{1} << 16;

void store_lines(SEXP lines, std::size_t first, const LineWriter& writer) {
  const std::string& text = writer.text();
  cpp11::unwind_protect([&] {
    auto at = static_cast<R_xlen_t>(first);
    std::size_t begin = 0;
    for (const std::size_t end : writer.ends()) {
      SET_STRING_ELT(lines, at++,
                     Rf_mkCharLenCE(text.data() + begin, static_cast<int>(end - begin), CE_UTF8));
      begin = end;
    }
  });
}

// R's NULL: every game is needed.
std::span<const int> needed_games(SEXP needed) {
  return Rf_isNull(needed) ? std::span<const int>{} : read_logicals(needed);
}

void check_ids(std::span<const int> values, int high, const char* what) {
  for (int v : values) {
    if (v < 0 || v > high) throw EngineError(std::string("Invalid ") + what);
  }
}

// Where each scenario's games start among away and home: at the offset of
// its rows, or where `game_starts` (R's NULL: the offsets) says, so that the
// scenarios of one season can all read that season's games.
std::size_t games_start(std::span<const int> game_starts, std::span<const int> starts,
                        std::size_t s) {
  return static_cast<std::size_t>(game_starts.empty() ? starts[s] : game_starts[s]);
}

std::span<const int> integers_or_empty(SEXP x) {
  return Rf_isNull(x) ? std::span<const int>{} : read_integers(x);
}

// The scenario inputs as views: see scenario_lines for their order.
struct ScenarioInputs {
  explicit ScenarioInputs(SEXP inputs)
      : teams(read_integers(VECTOR_ELT(inputs, 0))),
        goals(read_integers(VECTOR_ELT(inputs, 1))),
        proof(read_integers(VECTOR_ELT(inputs, 2))),
        tosses(read_logicals(VECTOR_ELT(inputs, 3))),
        starts(read_integers(VECTOR_ELT(inputs, 4))),
        all{read_integers(VECTOR_ELT(inputs, 5)), read_integers(VECTOR_ELT(inputs, 6)),
            read_integers(VECTOR_ELT(inputs, 7)), needed_games(VECTOR_ELT(inputs, 8))},
        names(VECTOR_ELT(inputs, 9)),
        game_starts(integers_or_empty(VECTOR_ELT(inputs, 10))) {}

  std::span<const int> teams, goals, proof, tosses, starts;
  ScenarioGames all;
  SEXP names;
  std::span<const int> game_starts;
};

// The lines of the scenarios of `inputs` (see scenario_lines), checked.
SEXP write_lines(SEXP inputs) {
  const ScenarioInputs in(inputs);
  const auto& [teams, goals, proof, tosses, starts, all, names, game_starts] = in;
  std::vector<std::string> team_names;
  for (int t = 0; t < kTeams; ++t) {
    team_names.emplace_back(cpp11::safe[Rf_translateCharUTF8](STRING_ELT(names, t)));
  }
  LineWriter writer(std::move(team_names));
  const std::size_t k = teams.size();
  cpp11::sexp lines(cpp11::safe[Rf_allocVector](STRSXP, static_cast<R_xlen_t>(k)));
  std::size_t stored = 0;
  for (std::size_t s = 0; s < k; ++s) {
    const auto first = static_cast<std::size_t>(starts[s]);
    const auto count = static_cast<std::size_t>(starts[s + 1]) - first;
    const std::size_t game = games_start(game_starts, starts, s);
    const ScenarioGames games{all.away.subspan(game, count), all.home.subspan(game, count),
                              all.result.subspan(first, count),
                              all.needed.empty() ? all.needed : all.needed.subspan(first, count)};
    writer.line(teams[s], goals[s], proof[s], tosses[s] == 1, games);
    if (writer.text().size() >= kBatchText || s + 1 == k) {
      store_lines(lines, stored, writer);
      stored = s + 1;
      writer.clear();
    }
  }
  return lines;
}

}  // namespace

SEXP scenario_lines(SEXP inputs, bool deferred) {
  if (TYPEOF(inputs) != VECSXP || Rf_xlength(inputs) != 11) {
    throw EngineError("Scenario inputs must be a list of 11");
  }
  const auto column = [&](int at) { return VECTOR_ELT(inputs, at); };
  const ScenarioInputs in(inputs);
  const auto& [teams, goals, proof, tosses, starts, all, names, game_starts] = in;
  const std::size_t k = teams.size();
  const bool own_games = Rf_isNull(column(10));
  if (goals.size() != k || proof.size() != k || tosses.size() != k || starts.size() != k + 1 ||
      all.home.size() != all.away.size() ||
      (own_games ? all.result.size() != all.away.size() : game_starts.size() != k) ||
      (!Rf_isNull(column(8)) && all.needed.size() != all.result.size()) ||
      TYPEOF(names) != STRSXP || Rf_xlength(names) != kTeams) {
    throw EngineError("Scenario columns of unequal lengths");
  }
  check_ids(teams, kTeams - 1, "team id");
  check_ids(all.away, kTeams - 1, "team id");
  check_ids(all.home, kTeams - 1, "team id");
  check_ids(goals, 2, "goal");
  check_ids(proof, 1, "proof");
  for (int r : all.result) {
    if (r < -1 || r > 1) throw EngineError("Invalid game outcome");
  }
  for (std::size_t s = 0; s < k; ++s) {
    if (starts[s] < 0 || starts[s] > starts[s + 1] ||
        static_cast<std::size_t>(starts[s + 1]) > all.result.size()) {
      throw EngineError("Invalid scenario offsets");
    }
    const auto count = static_cast<std::size_t>(starts[s + 1] - starts[s]);
    if (!own_games && (game_starts[s] < 0 ||
                       static_cast<std::size_t>(game_starts[s]) + count > all.away.size())) {
      throw EngineError("Invalid scenario offsets");
    }
  }
  if (!deferred) return write_lines(inputs);
  return cpp11::safe[deferred_strings](write_lines, inputs, static_cast<R_xlen_t>(k));
}

SEXP scenario_lines_cpp(SEXP team, SEXP goal, SEXP proves, SEXP coin_toss, SEXP offsets, SEXP away,
                        SEXP home, SEXP result, SEXP needed, SEXP names, bool deferred) {
  cpp11::writable::list inputs(
      {team, goal, proves, coin_toss, offsets, away, home, result, needed, names, R_NilValue});
  return scenario_lines(inputs, deferred);
}

}  // namespace gridstat::host
