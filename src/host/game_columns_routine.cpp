#include "host/routines.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/host_columns.h"

namespace gridstat::host {
namespace {

// The league's teams as a lookup from a user's value to the engine's team
// id, for the kinds of ids that can be looked up without hashing: whole
// numbers close together (by a table indexed by value), or strings (by the
// address of R's cached string, the same for equal strings of one
// encoding). Any other league is looked up in R.
class TeamIndex {
 public:
  explicit TeamIndex(SEXP teams) {
    // A factor's codes or a date's days are not the values R compares.
    if (Rf_xlength(teams) != kTeams || OBJECT(teams)) return;
    if (TYPEOF(teams) == STRSXP) {
      for (int t = 0; t < kTeams; ++t) strings_[t] = STRING_ELT(teams, t);
      usable_ = true;
      return;
    }
    std::array<double, kTeams> values{};
    for (int t = 0; t < kTeams; ++t) {
      if (TYPEOF(teams) == INTSXP) {
        values[t] = INTEGER_ELT(teams, t) == NA_INTEGER ? NAN : INTEGER_ELT(teams, t);
      } else if (TYPEOF(teams) == REALSXP) {
        values[t] = REAL_ELT(teams, t);
      } else {
        return;
      }
      if (!(std::trunc(values[t]) == values[t])) return;
    }
    double low = values[0];
    double high = values[0];
    for (double v : values) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
    if (high - low >= kMaxSpan) return;
    low_ = static_cast<std::int64_t>(low);
    ids_.assign(static_cast<std::size_t>(high - low) + 1, -1);
    identity_ = low == 0;
    for (int t = 0; t < kTeams; ++t) {
      ids_[static_cast<std::size_t>(values[t] - low)] = t;
      identity_ = identity_ && values[t] == t;
    }
    numeric_ = usable_ = true;
  }

  bool usable() const { return usable_; }

  // The column itself when its values already are engine ids (a league of
  // teams 0 to 31 in order, given as integers), else the ids written anew;
  // R's NULL when a value is missing, unknown or of another kind.
  cpp11::sexp ids(SEXP column) const {
    const auto n = static_cast<std::size_t>(Rf_xlength(column));
    if (identity_ && TYPEOF(column) == INTSXP && !OBJECT(column)) {
      const int* values = INTEGER(column);
      for (std::size_t i = 0; i < n; ++i) {
        if (static_cast<unsigned>(values[i]) >= static_cast<unsigned>(kTeams)) return R_NilValue;
      }
      return column;
    }
    const auto out = new_integers(n);
    if (!map(column, out.values)) return R_NilValue;
    return out.vector;
  }

  // Engine ids of a column of the user's teams, or false when a value is
  // missing, unknown or of another kind, for R to name.
  bool map(SEXP column, std::span<int> out) const {
    const auto n = static_cast<std::size_t>(Rf_xlength(column));
    if (OBJECT(column) || n != out.size()) return false;
    if (numeric_ && TYPEOF(column) == INTSXP) {
      const int* values = INTEGER(column);
      for (std::size_t i = 0; i < n; ++i) {
        if (values[i] == NA_INTEGER || (out[i] = id(values[i])) < 0) return false;
      }
      return true;
    }
    if (numeric_ && TYPEOF(column) == REALSXP) {
      const double* values = REAL(column);
      for (std::size_t i = 0; i < n; ++i) {
        if (!(std::trunc(values[i]) == values[i]) || std::fabs(values[i]) > 4e15 ||
            (out[i] = id(static_cast<std::int64_t>(values[i]))) < 0) {
          return false;
        }
      }
      return true;
    }
    if (!numeric_ && TYPEOF(column) == STRSXP) {
      for (std::size_t i = 0; i < n; ++i) {
        if ((out[i] = string_id(STRING_ELT(column, i))) < 0) return false;
      }
      return true;
    }
    return false;
  }

 private:
  static constexpr double kMaxSpan = 1 << 16;

  int id(std::int64_t value) const {
    const std::uint64_t at = static_cast<std::uint64_t>(value - low_);
    return at < ids_.size() ? ids_[at] : -1;
  }
  int string_id(SEXP value) const {
    if (value == NA_STRING) return -1;
    for (int t = 0; t < kTeams; ++t) {
      if (strings_[t] == value) return t;
    }
    return -1;
  }

  bool usable_ = false;
  bool numeric_ = false;
  bool identity_ = false;
  std::int64_t low_ = 0;
  std::vector<int> ids_;
  std::array<SEXP, kTeams> strings_{};
};

// Whether every value of a column of numbers is finite (not NA).
bool all_finite(SEXP column) {
  const auto n = static_cast<std::size_t>(Rf_xlength(column));
  if (OBJECT(column)) return false;
  if (TYPEOF(column) == INTSXP) {
    const int* values = INTEGER(column);
    for (std::size_t i = 0; i < n; ++i) {
      if (values[i] == NA_INTEGER) return false;
    }
    return true;
  }
  if (TYPEOF(column) != REALSXP) return false;
  const double* values = REAL(column);
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

// Game types as the engine reads them, 0 to 4: the column itself when it
// holds integers, whole doubles converted; R's NULL for any other value.
cpp11::sexp game_types(SEXP column) {
  const auto n = static_cast<std::size_t>(Rf_xlength(column));
  const auto type = [](double v) { return v == 0 || v == 1 || v == 2 || v == 3 || v == 4; };
  if (OBJECT(column)) return R_NilValue;
  if (TYPEOF(column) == INTSXP) {
    const int* values = INTEGER(column);
    for (std::size_t i = 0; i < n; ++i) {
      if (static_cast<unsigned>(values[i]) > static_cast<unsigned>(kFinal)) return R_NilValue;
    }
    return column;
  }
  if (TYPEOF(column) != REALSXP) return R_NilValue;
  const double* values = REAL(column);
  const auto out = new_integers(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!type(values[i])) return R_NilValue;
    out.values[i] = static_cast<int>(values[i]);
  }
  return out.vector;
}

// Margins as the engine reads them: doubles.
cpp11::sexp as_margins(SEXP column) {
  if (TYPEOF(column) == REALSXP) return column;
  const auto n = static_cast<std::size_t>(Rf_xlength(column));
  const auto out = new_doubles(n);
  const int* values = INTEGER(column);
  for (std::size_t i = 0; i < n; ++i) out.values[i] = values[i];
  return out.vector;
}

}  // namespace

// The common case of a games table in one pass per column: teams of the
// league, no team playing itself, game types (NULL when the table has none),
// finite margins or scores (neither when both are NULL). Columns that
// already hold what the engine reads come back as they are, so a large
// table is not copied: teams given as engine ids, types as integers,
// margins as doubles, and scores, whose margins the engine derives itself
// (`result` is then NULL). R's NULL when anything is amiss, or of a kind
// read in R, so that R finds the mistake and names it.
SEXP game_columns_cpp(SEXP away, SEXP home, SEXP type, SEXP teams, SEXP result, SEXP away_score,
                      SEXP home_score) {
  const TeamIndex index(teams);
  const auto n = static_cast<std::size_t>(Rf_xlength(away));
  if (!index.usable() || static_cast<std::size_t>(Rf_xlength(home)) != n) return R_NilValue;
  const cpp11::sexp away_ids = index.ids(away);
  if (Rf_isNull(away_ids)) return R_NilValue;
  const cpp11::sexp home_ids = index.ids(home);
  if (Rf_isNull(home_ids)) return R_NilValue;
  const int* away_values = INTEGER(away_ids);
  const int* home_values = INTEGER(home_ids);
  for (std::size_t i = 0; i < n; ++i) {
    if (away_values[i] == home_values[i]) return R_NilValue;
  }
  cpp11::sexp types(R_NilValue);
  if (!Rf_isNull(type)) {
    if (static_cast<std::size_t>(Rf_xlength(type)) != n) return R_NilValue;
    types = game_types(type);
    if (Rf_isNull(types)) return R_NilValue;
  }
  if (Rf_isNull(result) && Rf_isNull(away_score)) {
    return result_list({{"away", away_ids}, {"home", home_ids}, {"type", types}});
  }
  if (Rf_isNull(away_score)) {
    if (!all_finite(result) || static_cast<std::size_t>(Rf_xlength(result)) != n) {
      return R_NilValue;
    }
    return result_list({{"away", away_ids},
                        {"home", home_ids},
                        {"type", types},
                        {"result", as_margins(result)}});
  }
  const bool same_length = static_cast<std::size_t>(Rf_xlength(away_score)) == n &&
                           static_cast<std::size_t>(Rf_xlength(home_score)) == n;
  // The engine reads both scores of one type.
  if (!same_length || TYPEOF(away_score) != TYPEOF(home_score) || !all_finite(away_score) ||
      !all_finite(home_score)) {
    return R_NilValue;
  }
  return result_list({{"away", away_ids},
                      {"home", home_ids},
                      {"type", types},
                      {"result", R_NilValue},
                      {"away_score", away_score},
                      {"home_score", home_score}});
}

}  // namespace gridstat::host
