#pragma once

// The R API and the cpp11 binding library, included as system headers: the
// project builds with -Wall -Wextra -Werror, which the library's own headers
// do not pass.
#pragma GCC system_header

#include <cpp11.hpp>

#include <R_ext/Random.h>
#include <R_ext/Rdynload.h>
