/*
 * Takes the number of outcomes so far as its place in the script, and checks a value before
 * recording it, so both logs stay parallel.
 */
#include "season/scripted_tosses.h"

#include "season/engine_error.h"

namespace gridstat {

int ScriptedTosses::uniform_index(int n) {
  const std::size_t k = outcomes.size();
  const int r = k < script.size() ? script[k] : 0;
  if (r < 0 || r >= n) throw EngineError("Coin toss sequence doesn't fit the procedures");
  outcomes.push_back(r);
  sizes.push_back(n);
  return r;
}

double ScriptedTosses::normal() {
  throw EngineError("The standings procedures don't draw normal numbers");
}

}  // namespace gridstat
