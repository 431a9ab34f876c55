#!/bin/sh
# Times ScenarioRunner::run per completion (bench/engine), optimised and
# without sanitizers. Given the root of another checkout, builds its engine
# too and runs the two benches in turn, three times, so that both sets of
# figures come from one run on the same machine load:
#   sh bench/scenario_runner.sh [other_checkout]
set -eu
cd "$(dirname "$0")/.."
cmake -S bench/engine -B build/bench -DENGINE_SRC="$PWD/src" >build/bench_cmake.log 2>&1 ||
  { cat build/bench_cmake.log; exit 1; }
cmake --build build/bench -j4 >/dev/null
if [ $# -ge 1 ]; then
  other=$(cd "$1" && pwd)
  cmake -S bench/engine -B build/bench_other -DENGINE_SRC="$other/src" >build/bench_cmake.log 2>&1 ||
    { cat build/bench_cmake.log; exit 1; }
  cmake --build build/bench_other -j4 >/dev/null
  for round in 1 2 3; do
    echo "== $other (round $round)"
    build/bench_other/scenario_runner_bench
    echo "== this checkout (round $round)"
    build/bench/scenario_runner_bench
  done
else
  build/bench/scenario_runner_bench
fi
