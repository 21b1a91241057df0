#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each in two steps. First it replays
# every input it keeps: its seeds (fuzz/corpus/<name>) and the inputs that
# once showed a fault (tests/data/robustness/<name>). Then it explores new
# inputs from a seed fixed for each harness, for a fixed number of inputs, so
# that the same commit gets the same verdict on every run; a longer or a
# random exploration is a setting away. A crash, a leak, a hang, an input
# that needs too much memory or a sanitizer report fails the run; the input
# is left in build/fuzz/findings/ and belongs, once mended, in
# tests/data/robustness/<name>/. A harness with a dictionary of its format's
# words (fuzz/dict/<name>.dict) explores with it.
#
#   TARSK_FUZZ_RUNS     inputs each harness explores after the replay
#                       (default 1000)
#   TARSK_FUZZ_SECONDS  explore for this many seconds instead of a number of
#                       inputs (a time-bound run may end at another input on
#                       a busier machine)
#   TARSK_FUZZ_SEED     the seed of the exploration: a number for every
#                       harness, or "random" for a new one each run (printed);
#                       by default each harness has a fixed seed of its own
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
runs="${TARSK_FUZZ_RUNS:-1000}"
seconds="${TARSK_FUZZ_SECONDS:-}"
seed_setting="${TARSK_FUZZ_SEED:-}"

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
# Address-space layout randomisation changes the order in which the engine
# meets some of its objects, and with it the coverage that steers the
# exploration; without it a fixed seed explores the same inputs each run.
fixed_layout=()
setarch "$(uname -m)" -R true >/dev/null 2>&1 && fixed_layout=(setarch "$(uname -m)" -R)
# The exploration's seed of one harness: fixed, from its name, unless the
# settings ask for another.
seed_of() {
  case "$seed_setting" in
    "") printf '%s' "$1" | cksum | cut -d' ' -f1 ;;
    random) od -An -N4 -tu4 /dev/urandom | tr -d ' ' ;;
    *) printf '%s' "$seed_setting" ;;
  esac
}
# One harness: its verdict goes to build/fuzz/logs/<name>.rc, its output to
# <name>.txt. The harnesses run side by side, one per core, and report in order.
run_harness() {
  local program="$1" name="$2"
  local log="build/fuzz/logs/$name.txt"
  local common=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$name-")
  [ -f "fuzz/dict/$name.dict" ] && common+=(-dict="fuzz/dict/$name.dict")
  local kept=()
  for extra in "fuzz/corpus/$name" "tests/data/robustness/$name"; do
    [ -d "$extra" ] && kept+=("$extra")
  done
  # New inputs go to a scratch folder, emptied first so that every run
  # starts from the kept inputs alone; those are only read.
  local scratch="build/fuzz/run/$name"
  rm -rf "$scratch"
  mkdir -p "$scratch"
  local status=0 seed budget
  # libFuzzer shuffles the inputs it starts from by its seed: the seed fixes
  # that order too.
  seed="$(seed_of "$name")"
  common+=(-seed="$seed")
  echo "== replay of the kept inputs" >"$log"
  "${fixed_layout[@]}" "$program" -runs=0 "${common[@]}" "$scratch" "${kept[@]}" >>"$log" 2>&1 || status=$?
  if [ "$status" = 0 ]; then
    budget=(-runs="$runs")
    [ -n "$seconds" ] && budget=(-max_total_time="$seconds")
    echo "== exploration from seed $seed (${budget[*]})" >>"$log"
    "${fixed_layout[@]}" "$program" "${budget[@]}" "${common[@]}" "$scratch" "${kept[@]}" >>"$log" 2>&1 ||
      status=$?
  fi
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
if [ -n "$seconds" ]; then budget_text="${seconds} s"; else budget_text="${runs} inputs"; fi
echo "-- ${#names[@]} harnesses: the kept inputs, then ${budget_text} each, ${jobs_at_once} at a time"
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
    grep -E "^== exploration|^stat::number_of_executed_units" "$log" | tail -n 2 | sed "s/^/   /" || true
  else
    echo "   FAILED: see $log; the input is in build/fuzz/findings/"
    grep -E "^== |ERROR|tarsk fuzz failure|SUMMARY|Test unit written" "$log" | head -n 10 | sed "s/^/   /" || true
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "== fuzzing found faults in: ${failed[*]}"
  exit 1
fi
echo "== fuzzing found nothing"
