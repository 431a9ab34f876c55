#include "host/routines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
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
    index_games(games);
    line_.assign(names_[team]).append(" ").append(kGoalVerbs[proves][goal]);
    clauses_ = 0;
    std::array<int, kTeams> untold{};
    std::uint32_t waiting = 0;  // teams with games not yet told
    for (std::size_t g = 0; g < games.away.size(); ++g) {
      told_[g] = games.needed[g] == 0;
      if (told_[g]) continue;
      ++untold[games.away[g]];
      ++untold[games.home[g]];
      waiting |= (1u << games.away[g]) | (1u << games.home[g]);
    }
    if (untold[team] > 0) tell(team, "it", games, untold, waiting);
    while (waiting != 0) {
      int pick = std::countr_zero(waiting);
      for (std::uint32_t rest = waiting & (waiting - 1); rest != 0; rest &= rest - 1) {
        const int t = std::countr_zero(rest);
        pick = untold[t] > untold[pick] ? t : pick;
      }
      tell(pick, names_[pick], games, untold, waiting);
    }
    // "if a", "if a and b", "if a, b and c".
    if (clauses_ == 0) line_ += " however the games end";
    if (clauses_ > 1) line_.replace(last_comma_, 2, " and ");
    if (coin_toss) {
      line_ +=
          proves == 0 ? ", with a coin toss going its way" : ", with a coin toss going against it";
    }
    return line_;
  }

 private:
  // The games of every team in their order, by a counting sort: team t's
  // games are by_team_[first_[t]] up to by_team_[first_[t + 1]].
  void index_games(const ScenarioGames& games) {
    const std::size_t n = games.away.size();
    told_.assign(n, 0);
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

  // The clause of `team`'s games not yet told, which are told from then on.
  void tell(int team, const std::string& subject, const ScenarioGames& games,
            std::array<int, kTeams>& untold, std::uint32_t& waiting) {
    add_clause(team, subject, games);
    for (int k = first_[team]; k < first_[team + 1]; ++k) {
      const int g = by_team_[k];
      if (told_[g]) continue;
      told_[g] = 1;
      for (const int side : {games.away[g], games.home[g]}) {
        if (--untold[side] == 0) waiting &= ~(1u << side);
      }
    }
  }

  // The results of `team` in its games not yet told, from its side: one
  // game by its opponent; games all alike as "wins out" when they are all
  // its games, else counted ("loses twice"); mixed results as a record.
  void add_clause(int team, const std::string& subject, const ScenarioGames& games) {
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
    last_comma_ = line_.size();
    line_ += clauses_++ == 0 ? " if " : ", ";
    line_ += subject;
    if (count == 1) {
      constexpr std::array<const char*, 3> verbs{" loses to ", " ties ", " beats "};
      line_.append(verbs[won + 1]).append(names_[opponent]);
    } else if (by_outcome[won + 1] != count) {
      line_.append(" goes ").append(std::to_string(by_outcome[2]));
      line_.append("-").append(std::to_string(by_outcome[0]));
      if (by_outcome[1] > 0) line_.append("-").append(std::to_string(by_outcome[1]));
    } else {
      constexpr std::array<const char*, 3> verbs{" loses ", " ties ", " wins "};
      line_ += verbs[won + 1];
      if (all_games == count) {
        line_ += "out";
      } else if (count == 2) {
        line_ += "twice";
      } else {
        line_.append(std::to_string(count)).append(" times");
      }
    }
  }

  std::vector<std::string> names_;
  std::vector<char> told_;
  std::vector<int> by_team_;
  std::array<int, kTeams + 1> first_{};
  std::string line_;
  int clauses_ = 0;
  std::size_t last_comma_ = 0;  // where the last clause's ", " starts
};

void check_ids(std::span<const int> values, int high, const char* what) {
  for (int v : values) {
    if (v < 0 || v > high) throw EngineError(std::string("Invalid ") + what);
  }
}

}  // namespace

SEXP scenario_lines_cpp(SEXP team, SEXP goal, SEXP proves, SEXP coin_toss, SEXP offsets, SEXP away,
                        SEXP home, SEXP result, SEXP needed, SEXP names) {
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
    SET_STRING_ELT(
        lines, static_cast<R_xlen_t>(s),
        cpp11::safe[Rf_mkCharLenCE](line.data(), static_cast<int>(line.size()), CE_UTF8));
  }
  return lines;
}

}  // namespace gridstat::host
