#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time on its seeds
# (fuzz/corpus/<name>) and on the inputs that once showed a fault
# (tests/data/robustness/<name>). A crash, a leak, a hang, an input that
# needs too much memory or a sanitizer report fails the run; the input is
# left in build/fuzz/findings/ and belongs, once mended, in
# tests/data/robustness/<name>/.
#
#   TARSK_FUZZ_SECONDS  run time of each harness (default 10)
#   TARSK_FUZZ_ONLY     the names of the harnesses to run (default all)
#   TARSK_FUZZ_JOBS     harnesses run at once (default: TARSK_BUILD_JOBS)
#   TARSK_BUILD_JOBS    parallel compile jobs, and tests and harnesses run at
#                       once (default: the number of cores)
#   TARSK_FUZZ_TESTS    1: also build the tests in this build and run them
#                       under both sanitizers before fuzzing (scripts/test.sh
#                       does, so that one clang build serves both)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
seconds="${TARSK_FUZZ_SECONDS:-10}"

# The packages of the normal build (cmake, ninja, GoogleTest, expat, ...),
# then clang and the runtime of libFuzzer and the sanitizers for its version.
bash scripts/deps.sh
install_packages() {
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y --no-install-recommends "$@" ||
    { $sudo apt-get update && $sudo apt-get install -y --no-install-recommends "$@"; }
}
command -v clang++ >/dev/null 2>&1 || install_packages clang
major="$(clang++ -dumpversion | cut -d. -f1)"
dpkg -s "libclang-rt-$major-dev" >/dev/null 2>&1 || install_packages "libclang-rt-$major-dev"

echo "== fuzz build"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
tests=OFF
[ "${TARSK_FUZZ_TESTS:-0}" = 1 ] && tests=ON
cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
      -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1" -DTARSK_FUZZ=ON \
      -DTARSK_BUILD_TESTS="$tests" -DTARSK_BUILD_BENCH=OFF -DTARSK_BUILD_JAVA=OFF >/dev/null
cmake --build build/fuzz -j "${TARSK_BUILD_JOBS:-$(nproc)}"

if [ "$tests" = ON ]; then
  echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  (cd build/fuzz && ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1" \
     UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" ctest -j "${TARSK_BUILD_JOBS:-$(nproc)}" --output-on-failure)
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
mkdir -p build/fuzz/findings build/fuzz/logs
# One harness: its verdict goes to build/fuzz/logs/<name>.rc, its output to
# <name>.txt. The harnesses run side by side, one per core, and report in order.
run_harness() {
  local program="$1" name="$2"
  # New inputs go to a scratch folder; the seeds and found inputs are only read.
  local scratch="build/fuzz/run/$name"
  mkdir -p "$scratch"
  local corpora=("$scratch")
  for extra in "fuzz/corpus/$name" "tests/data/robustness/$name"; do
    [ -d "$extra" ] && corpora+=("$extra")
  done
  local status=0
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/findings/$name-" "${corpora[@]}" >"build/fuzz/logs/$name.txt" 2>&1 || status=$?
  echo "$status" >"build/fuzz/logs/$name.rc"
}
names=()
for program in build/fuzz/fuzz/fuzz_*; do
  name="${program##*/fuzz_}"
  [ "$name" = make_seeds ] && continue
  if [ -n "${TARSK_FUZZ_ONLY:-}" ] && [[ " $TARSK_FUZZ_ONLY " != *" $name "* ]]; then continue; fi
  names+=("$name")
done
jobs_at_once="${TARSK_FUZZ_JOBS:-${TARSK_BUILD_JOBS:-$(nproc)}}"
echo "-- ${#names[@]} harnesses for ${seconds} s each, ${jobs_at_once} at a time"
running=0
for name in "${names[@]}"; do
  rm -f "build/fuzz/logs/$name.rc"
  if [ "$running" -ge "$jobs_at_once" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_harness "build/fuzz/fuzz/fuzz_$name" "$name" &
  running=$((running + 1))
done
wait || true
failed=()
for name in "${names[@]}"; do
  log="build/fuzz/logs/$name.txt"
  echo "-- fuzz_$name"
  if [ "$(cat "build/fuzz/logs/$name.rc" 2>/dev/null)" = 0 ]; then
    grep -E "^stat::number_of_executed_units" "$log" | sed "s/^/   /" || true
  else
    echo "   FAILED: see $log; the input is in build/fuzz/findings/"
    grep -E "ERROR|tarsk fuzz failure|SUMMARY|Test unit written" "$log" | head -n 8 | sed "s/^/   /" || true
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "== fuzzing found faults in: ${failed[*]}"
  exit 1
fi
echo "== fuzzing found nothing"
