#!/usr/bin/env bash
# Checks the dynamic symbols of the shared library against the table of native
# methods: every exported symbol must be a native of the table (JNI_OnLoad is
# also allowed), and every native named in the list of built natives must be
# exported.
#   check_exports.sh LIBRARY NATIVES_TABLE BUILT_LIST
set -euo pipefail
lib="$1"
table="$2"
built="$3"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

nm -D --defined-only "$lib" | awk 'NF >= 3 { sub(/@.*/, "", $3); print $3 }' | sort -u > "$tmp/exported"
grep -v '^#' "$table" | awk -F'\t' 'NR > 1 && $1 != "" { print $1 }' | sort -u > "$tmp/natives"
{ echo JNI_OnLoad; cat "$tmp/natives"; } | sort -u > "$tmp/allowed"
grep -v -e '^#' -e '^[[:space:]]*$' "$built" | sed 's/[[:space:]]*$//' | sort -u > "$tmp/built"

failed=0
report() {  # title, file
  if [ -s "$2" ]; then
    echo "$1:"
    sed 's/^/  /' "$2"
    failed=1
  fi
}
comm -23 "$tmp/exported" "$tmp/allowed" > "$tmp/unexpected"
comm -23 "$tmp/built" "$tmp/natives" > "$tmp/unknown"
comm -23 "$tmp/built" "$tmp/exported" > "$tmp/missing"
report "exported but not a native of $table" "$tmp/unexpected"
report "listed in $built but not a native of $table" "$tmp/unknown"
report "listed in $built but not exported" "$tmp/missing"

echo "$(wc -l < "$tmp/exported") symbols exported, $(wc -l < "$tmp/natives") natives in the table, $(wc -l < "$tmp/built") listed as built"
exit "$failed"
