#!/usr/bin/env bash
# Runs the example program: installs the Debian packages that are missing,
# builds the library and the Java classes, compiles examples/ChestClinic.java
# and runs it on the bundled network examples/chest_clinic.xvrk.
#
#   TARSK_BUILD_JOBS  parallel compile jobs (default: the number of cores)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "${TARSK_BUILD_JOBS:-$(nproc)}" --target tarsk tarsk_java

mkdir -p build/examples
javac -encoding UTF-8 -cp build/release/java/tarsk.jar -d build/examples examples/ChestClinic.java
java -Dtarsk.library="$root/build/release/libtarsk.so" -cp build/release/java/tarsk.jar:build/examples \
     ChestClinic examples/chest_clinic.xvrk
