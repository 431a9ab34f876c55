#pragma once

#include "host/r_api.h"

#include <cstring>
#include <exception>
#include <functional>
#include <new>

namespace gridstat::host {

// Runs one routine body and turns whatever escapes it into R's terms: an R
// unwind (error or interrupt inside an R call) is resumed, any other failure
// becomes one R error with the exception's message and an empty call. Every
// engine object lives inside body, so all of them are destroyed (and R's
// generator state saved) before R takes over.
template <class Body>
SEXP call_frame(Body&& body) noexcept {
  char message[8192] = {};
  bool failed = false;
  SEXP token = R_NilValue;
  SEXP result = R_NilValue;
  try {
    result = body();
  } catch (const cpp11::unwind_exception& e) {
    token = e.token;
  } catch (const std::bad_alloc&) {
    // The standard message names only the exception.
    failed = true;
    std::strncpy(message, "Not enough memory for this call: try fewer seasons at a time",
                 sizeof message - 1);
  } catch (const std::exception& e) {
    failed = true;
    std::strncpy(message, e.what(), sizeof message - 1);
  } catch (...) {
    failed = true;
    std::strncpy(message, "C++ error (unknown cause)", sizeof message - 1);
  }
  if (failed) Rf_errorcall(R_NilValue, "%s", message);
  if (token != R_NilValue) R_ContinueUnwind(token);
  return result;
}

// Scalar conversions of routine arguments. They follow the binding library's
// rules and messages, but reject whole doubles outside the int range instead
// of converting them with undefined behaviour.
int as_int(SEXP x);
bool as_bool(SEXP x);

// Typed vector arguments: the object itself, or the binding library's type
// error naming the expected and the actual R type.
SEXP as_list(SEXP x);
SEXP as_integers(SEXP x);
SEXP as_logicals(SEXP x);

// Checks for a user interrupt; an interrupt unwinds through the engine as a
// cpp11::unwind_exception that call_frame resumes.
std::function<void()> interrupt_callback();

}  // namespace gridstat::host
