#!/usr/bin/env bash
# Installs a finished build into a scratch prefix and checks what a user gets:
# the JNI library, the jar with the version in its manifest, and (when built)
# the API documentation.
set -euo pipefail
build="$1"
version="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
fail() { echo "install check: $*" >&2; exit 1; }
lib=$(find "$prefix" -name libtarsk.so -type f | head -n 1)
[ -n "$lib" ] || fail "libtarsk.so not installed"
jar=$(find "$prefix" -name 'tarsk*.jar' | head -n 1)
[ -n "$jar" ] || fail "tarsk.jar not installed"
manifest=$(python3 -c 'import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).read("META-INF/MANIFEST.MF").decode())' "$jar" | tr -d '\r')
grep -qx "Implementation-Version: $version" <<< "$manifest" || fail "the jar's manifest does not carry version $version"
python3 -c 'import sys, zipfile; sys.exit("tarsk/Network.class" not in zipfile.ZipFile(sys.argv[1]).namelist())' "$jar" ||
  fail "the jar holds no tarsk.Network"
if [ "${3:-}" = "docs" ]; then
  [ -f "$(find "$prefix" -path '*api/index.html' | head -n 1)" ] || fail "API documentation not installed"
fi
echo "installed: $lib, $jar"
