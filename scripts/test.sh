#!/usr/bin/env bash
# Builds and runs every test twice: an optimised build (gcc), then a clang
# build under AddressSanitizer and UndefinedBehaviorSanitizer, which then runs
# each fuzzing harness briefly (scripts/fuzz.sh). Exits non-zero on any failure.
#
#   TARSK_BUILD_JOBS  compile jobs, tests and fuzzing harnesses run at once
#                     (default: the number of cores); scripts/fuzz.sh takes it too
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/deps.sh
jobs="${TARSK_BUILD_JOBS:-$(nproc)}"
export TARSK_BUILD_JOBS="$jobs"

echo "== optimised build"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$jobs"
(cd build/release && ctest -j "$jobs" --output-on-failure)

# One clang build under AddressSanitizer and UndefinedBehaviorSanitizer (with
# the fuzzers' coverage instrumentation) runs the tests, then each fuzzing
# harness briefly: one build serves both.
echo "== sanitizer build and fuzzing"
TARSK_FUZZ_TESTS=1 bash scripts/fuzz.sh
echo "== all tests passed"
