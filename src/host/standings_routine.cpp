#include "host/routines.h"

#include <vector>

#include "host/call_frame.h"
#include "host/host_columns.h"
#include "host/r_random.h"
#include "standings/standings_driver.h"

namespace gridstat::host {
namespace {

// Each engine column is released as soon as its R copy exists, so that the
// table is never held three times over.
cpp11::sexp take(std::vector<int>& column) {
  cpp11::sexp out = write_missing_integers(column);
  std::vector<int>().swap(column);
  return out;
}

cpp11::sexp take(std::vector<double>& column) {
  cpp11::sexp out = write_doubles(column);
  std::vector<double>().swap(column);
  return out;
}

}  // namespace

SEXP standings_cpp(SEXP season_list, SEXP season_status, int ranking, int depth, int seeds) {
  const GamesInput games = read_games(season_list);
  const League league = read_league(season_list);
  const StandingsOptions options{ranking, seeds, depth, read_integers(season_status)};
  StandingsRows rows = [&] {
    RRandom random;
    return compute_standings(games, league, options, random, interrupt_callback());
  }();
  // Written one column at a time, in the table's column order.
  cpp11::sexp sim = take(rows.sim);
  cpp11::sexp team = take(rows.team);
  cpp11::sexp n_games = take(rows.games);
  cpp11::sexp wins = take(rows.wins);
  cpp11::sexp true_wins = take(rows.true_wins);
  cpp11::sexp losses = take(rows.losses);
  cpp11::sexp ties = take(rows.ties);
  cpp11::sexp pf = take(rows.pf);
  cpp11::sexp pa = take(rows.pa);
  cpp11::sexp win_pct = take(rows.win_pct);
  cpp11::sexp div_pct = take(rows.div_pct);
  cpp11::sexp conf_pct = take(rows.conf_pct);
  cpp11::sexp sov = take(rows.sov);
  cpp11::sexp sos = take(rows.sos);
  cpp11::sexp div_rank = take(rows.div_rank);
  cpp11::sexp div_label = take(rows.div_label);
  cpp11::sexp conf_rank = take(rows.conf_rank);
  cpp11::sexp conf_label = take(rows.conf_label);
  cpp11::sexp exit = take(rows.exit);
  cpp11::sexp draft_rank = take(rows.draft_rank);
  cpp11::sexp draft_label = take(rows.draft_label);
  return result_list({{"sim", sim},
                      {"team", team},
                      {"games", n_games},
                      {"wins", wins},
                      {"true_wins", true_wins},
                      {"losses", losses},
                      {"ties", ties},
                      {"pf", pf},
                      {"pa", pa},
                      {"win_pct", win_pct},
                      {"div_pct", div_pct},
                      {"conf_pct", conf_pct},
                      {"sov", sov},
                      {"sos", sos},
                      {"div_rank", div_rank},
                      {"div_label", div_label},
                      {"conf_rank", conf_rank},
                      {"conf_label", conf_label},
                      {"exit", exit},
                      {"draft_rank", draft_rank},
                      {"draft_label", draft_label}});
}

}  // namespace gridstat::host
