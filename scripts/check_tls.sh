#!/usr/bin/env bash
# Checks that no thread-local data of the shared library is made lazily. The
# virtual machine loads the library late, and the per-thread blocks of a
# library loaded so are, unless it asks for the initial-exec model, made on a
# thread's first touch, from the heap, ending the process when memory is
# exhausted. So:
#   - the library's own per-thread block is laid out with every thread (the
#     STATIC_TLS flag) and stays small (it comes from a reserve of a few
#     hundred bytes shared by every library loaded late);
#   - no library it needs, besides the C library's own, brings a per-thread
#     block of the lazy kind (the C++ runtime is linked in for that reason).
#   check_tls.sh LIBRARY
set -euo pipefail
lib="$1"
max_bytes=128

failed=0
tls_size() {  # the size of a file's PT_TLS segment in bytes, 0 without one
  local hex
  hex=$(readelf -lW "$1" | awk '$1 == "TLS" { print $6 }')
  echo $((${hex:-0}))
}
static_tls() {  # 0 when the file asks for the initial-exec model
  readelf -dW "$1" | grep -q 'STATIC_TLS'
}

size=$(tls_size "$lib")
if [ "$size" -gt 0 ] && ! static_tls "$lib"; then
  echo "$lib: its $size bytes of thread-local data are made lazily (no STATIC_TLS flag)"
  failed=1
fi
if [ "$size" -gt "$max_bytes" ]; then
  echo "$lib: $size bytes of thread-local data, more than the $max_bytes kept to"
  failed=1
fi

# The libraries the loader finds for it.
while read -r name path; do
  case "$name" in
    libc.so.*|libm.so.*|ld-linux*|linux-vdso*|libpthread.so.*|libdl.so.*|librt.so.*) continue ;;
  esac
  [ -f "$path" ] || continue
  needed_size=$(tls_size "$path")
  if [ "$needed_size" -gt 0 ] && ! static_tls "$path"; then
    echo "$lib needs $name, whose $needed_size bytes of thread-local data are made lazily"
    failed=1
  fi
done < <(ldd "$lib" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }')

echo "$lib: $size bytes of thread-local data, laid out with each thread"
exit "$failed"
