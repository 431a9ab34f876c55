#include "host/routines.h"

#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/host_columns.h"
#include "season/engine_error.h"
#include "season/league.h"

namespace gridstat::host {
namespace {

// What a scenario shows its team doing, by what it proves (reach, miss) and
// goal (division, playoffs, first seed).
constexpr std::array<std::array<const char*, 3>, 2> kGoalVerbs{{
    {"wins the division", "makes the playoffs", "takes the first seed"},
    {"does not win the division", "misses the playoffs", "misses the first seed"},
}};

// The games of one scenario: teams, the home side's outcome (1 win, 0 tie,
// -1 loss) and whether the line tells the game.
struct ScenarioGames {
  std::span<const int> away, home, result, needed;

  bool plays(std::size_t g, int team) const { return away[g] == team || home[g] == team; }
};

// Writes the lines of the scenarios one after another into buffers kept
// from line to line: a call words many scenarios, each of many clauses.
class LineWriter {
 public:
  explicit LineWriter(std::vector<std::string> names) : names_(std::move(names)) {}

  // The line of one scenario: what the team reaches or misses, if its own
  // results and then those of the other games, grouped by team: each time
  // the team with the most games not yet told (the lowest id among equals),
  // so that a few clauses cover them. Only the needed games are told.
  const std::string& line(int team, int goal, int proves, bool coin_toss,
                          const ScenarioGames& games) {
    const std::size_t n = games.away.size();
    told_.assign(n, 0);
    mine_.assign(n, 0);
    clauses_.clear();
    ends_.clear();
    bool own = false;
    for (std::size_t g = 0; g < n; ++g) {
      mine_[g] = games.needed[g] != 0 && games.plays(g, team);
      own = own || mine_[g];
      told_[g] = mine_[g] || games.needed[g] == 0;
    }
    if (own) add_clause(team, "it", games);
    for (;;) {
      std::array<int, kTeams> untold{};
      for (std::size_t g = 0; g < n; ++g) {
        if (told_[g]) continue;
        ++untold[games.away[g]];
        ++untold[games.home[g]];
      }
      int pick = 0;
      for (int t = 1; t < kTeams; ++t) pick = untold[t] > untold[pick] ? t : pick;
      if (untold[pick] == 0) break;
      for (std::size_t g = 0; g < n; ++g) mine_[g] = !told_[g] && games.plays(g, pick);
      add_clause(pick, names_[pick], games);
      for (std::size_t g = 0; g < n; ++g) told_[g] = told_[g] || mine_[g];
    }
    line_.assign(names_[team]).append(" ").append(kGoalVerbs[proves][goal]);
    if (ends_.empty()) line_ += " however the games end";
    // "a", "a and b", "a, b and c".
    for (std::size_t k = 0; k < ends_.size(); ++k) {
      line_ += k == 0 ? " if " : k + 1 == ends_.size() ? " and " : ", ";
      const std::size_t start = k == 0 ? 0 : ends_[k - 1];
      line_.append(clauses_, start, ends_[k] - start);
    }
    if (coin_toss) {
      line_ += proves == 0 ? ", with a coin toss going its way"
                           : ", with a coin toss going against it";
    }
    return line_;
  }

 private:
  // The results of `team` in the games `mine_` marks, from its side: one
  // game by its opponent; games all alike as "wins out" when they are all
  // its games, else counted ("loses twice"); mixed results as a record.
  void add_clause(int team, const std::string& subject, const ScenarioGames& games) {
    std::array<int, 3> by_outcome{};  // losses, ties, wins
    int count = 0;
    int all_games = 0;
    int opponent = 0;
    int won = 0;
    for (std::size_t g = 0; g < games.away.size(); ++g) {
      if (!games.plays(g, team)) continue;
      ++all_games;
      if (!mine_[g]) continue;
      const bool at_home = games.home[g] == team;
      won = at_home ? games.result[g] : -games.result[g];
      opponent = at_home ? games.away[g] : games.home[g];
      ++by_outcome[won + 1];
      ++count;
    }
    clauses_ += subject;
    if (count == 1) {
      constexpr std::array<const char*, 3> verbs{" loses to ", " ties ", " beats "};
      clauses_.append(verbs[won + 1]).append(names_[opponent]);
    } else if (by_outcome[won + 1] != count) {
      clauses_.append(" goes ").append(std::to_string(by_outcome[2]));
      clauses_.append("-").append(std::to_string(by_outcome[0]));
      if (by_outcome[1] > 0) clauses_.append("-").append(std::to_string(by_outcome[1]));
    } else {
      constexpr std::array<const char*, 3> verbs{" loses ", " ties ", " wins "};
      clauses_ += verbs[won + 1];
      if (all_games == count) {
        clauses_ += "out";
      } else if (count == 2) {
        clauses_ += "twice";
      } else {
        clauses_.append(std::to_string(count)).append(" times");
      }
    }
    ends_.push_back(clauses_.size());
  }

  std::vector<std::string> names_;
  std::vector<char> told_, mine_;
  std::string clauses_, line_;
  std::vector<std::size_t> ends_;
};

void check_ids(std::span<const int> values, int high, const char* what) {
  for (int v : values) {
    if (v < 0 || v > high) throw EngineError(std::string("Invalid ") + what);
  }
}

}  // namespace

SEXP scenario_lines_cpp(SEXP team, SEXP goal, SEXP proves, SEXP coin_toss, SEXP offsets,
                        SEXP away, SEXP home, SEXP result, SEXP needed, SEXP names) {
  const auto teams = read_integers(team);
  const auto goals = read_integers(goal);
  const auto proof = read_integers(proves);
  const auto tosses = read_logicals(coin_toss);
  const auto starts = read_integers(offsets);
  const ScenarioGames all{read_integers(away), read_integers(home), read_integers(result),
                          read_logicals(needed)};
  const std::size_t k = teams.size();
  if (goals.size() != k || proof.size() != k || tosses.size() != k || starts.size() != k + 1 ||
      all.home.size() != all.away.size() || all.result.size() != all.away.size() ||
      all.needed.size() != all.away.size() || TYPEOF(names) != STRSXP ||
      Rf_xlength(names) != kTeams) {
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
        static_cast<std::size_t>(starts[s + 1]) > all.away.size()) {
      throw EngineError("Invalid scenario offsets");
    }
  }
  std::vector<std::string> team_names;
  for (int t = 0; t < kTeams; ++t) {
    team_names.emplace_back(cpp11::safe[Rf_translateCharUTF8](STRING_ELT(names, t)));
  }
  LineWriter writer(std::move(team_names));
  cpp11::sexp lines(cpp11::safe[Rf_allocVector](STRSXP, static_cast<R_xlen_t>(k)));
  for (std::size_t s = 0; s < k; ++s) {
    const auto first = static_cast<std::size_t>(starts[s]);
    const auto count = static_cast<std::size_t>(starts[s + 1]) - first;
    const ScenarioGames games{all.away.subspan(first, count), all.home.subspan(first, count),
                              all.result.subspan(first, count), all.needed.subspan(first, count)};
    const std::string& line = writer.line(teams[s], goals[s], proof[s], tosses[s] == 1, games);
    SET_STRING_ELT(lines, static_cast<R_xlen_t>(s),
                   cpp11::safe[Rf_mkCharLenCE](line.data(), static_cast<int>(line.size()), CE_UTF8));
  }
  return lines;
}

}  // namespace gridstat::host
