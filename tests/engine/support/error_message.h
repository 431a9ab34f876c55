#pragma once

#include <exception>
#include <string>

namespace gridstat::testing {

// The message of the exception that `call` throws, or "" when it throws none.
template <class Call>
std::string error_message(Call call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace gridstat::testing
