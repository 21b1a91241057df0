#!/usr/bin/env bash
# Installs a finished build into a scratch prefix and checks what a user gets:
# the JNI library, the jar with the version in its manifest, and (when built)
# the API documentation.
#
#   check_install.sh BUILD VERSION            the build as it is
#   check_install.sh BUILD VERSION docs       the same, and the documentation (with its
#                                             doc-files pages) must be there
#   check_install.sh BUILD VERSION after-example SOURCE
#       what scripts/example.sh leaves: a build configured as the example
#       configures it (in a scratch folder, from SOURCE) in which only the
#       library and the jar were built, taken from BUILD; it must install them
#       and nothing it lacks may stop it.
set -euo pipefail
build="$1"
version="$2"
mode="${3:-}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
fail() { echo "install check: $*" >&2; exit 1; }

if [ "$mode" = "after-example" ]; then
  source="${4:?the source folder}"
  generator=()
  command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
  # The configuration of scripts/example.sh; nothing is compiled here.
  cmake -S "$source" -B "$scratch/build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release > "$scratch/configure.log" 2>&1 ||
    { cat "$scratch/configure.log" >&2; fail "the example's configuration failed"; }
  mkdir -p "$scratch/build/java"
  cp "$build/libtarsk.so" "$scratch/build/libtarsk.so"
  cp "$build/java/tarsk.jar" "$scratch/build/java/tarsk.jar"
  build="$scratch/build"
fi

cmake --install "$build" --prefix "$prefix" > "$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
lib=$(find "$prefix" -name libtarsk.so -type f | head -n 1)
[ -n "$lib" ] || fail "libtarsk.so not installed"
jar=$(find "$prefix" -name 'tarsk*.jar' | head -n 1)
[ -n "$jar" ] || fail "tarsk.jar not installed"
manifest=$(python3 -c 'import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).read("META-INF/MANIFEST.MF").decode())' "$jar" | tr -d '\r')
grep -qx "Implementation-Version: $version" <<< "$manifest" || fail "the jar's manifest does not carry version $version"
python3 -c 'import sys, zipfile; sys.exit("tarsk/Network.class" not in zipfile.ZipFile(sys.argv[1]).namelist())' "$jar" ||
  fail "the jar holds no tarsk.Network"
case "$mode" in
  docs)
    [ -f "$(find "$prefix" -path '*api/index.html' | head -n 1)" ] || fail "API documentation not installed"
    # The pages the comments link to for the detail of the file formats and of belief updating.
    for page in reading-and-writing belief-updating; do
      [ -f "$(find "$prefix" -path "*api/tarsk/doc-files/$page.html" | head -n 1)" ] ||
        fail "the documentation page tarsk/doc-files/$page.html not installed"
    done ;;
  after-example)
    [ -z "$(find "$prefix" -path '*api*' | head -n 1)" ] || fail "documentation installed that was never built" ;;
esac
echo "installed: $lib, $jar"
