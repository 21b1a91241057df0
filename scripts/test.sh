#!/usr/bin/env bash
# Builds and runs every test twice: an optimised build, then a build under
# AddressSanitizer and UndefinedBehaviorSanitizer; then runs each fuzzing
# harness briefly (scripts/fuzz.sh). Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/deps.sh
jobs="$(nproc)"

echo "== optimised build"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$jobs"
(cd build/release && ctest -j "$jobs" --output-on-failure)

echo "== sanitizer build"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
      -DTARSK_SANITIZE=ON -DTARSK_BUILD_BENCH=OFF -DTARSK_BUILD_JAVA=OFF
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd build/asan && ctest -j "$jobs" --output-on-failure)

echo "== fuzzing"
bash scripts/fuzz.sh
echo "== all tests passed"
