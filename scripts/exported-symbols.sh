#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The shared library's exported interface: the C++ symbols it defines for programs, as nm lists
# them demangled. Inline functions and template instantiations (weak symbols, made again in
# every program that uses them) and the sanitizers' own symbols are left out, so that internal
# changes do not move the list.
#   exported-symbols.sh check  LIBRARY LIST   fails, showing the difference, unless they agree
#   exported-symbols.sh update LIBRARY LIST   writes the library's list (a deliberate change)
set -euo pipefail
mode=$1 library=$2 list=$3

exported() {
  nm -D --defined-only -C "$library" |
    sed -nE 's/^[0-9a-f]+ [TDRB] //p' |
    grep -Ev '^_+(asan|odr_asan|ubsan|sancov)|^(_init|_fini|_edata|_end|__bss_start)$' |
    LC_ALL=C sort -u
}

case $mode in
update)
  exported >"$list"
  echo "$list: $(wc -l <"$list") exported symbols"
  ;;
check)
  if ! difference=$(exported | diff -u "$list" - --label "$list" --label "$(basename "$library")"); then
    echo "$difference"
    echo
    echo "The library's exported symbols differ from $list (+ exported now, - listed)."
    echo "A change of the public interface is deliberate: regenerate the list with"
    echo "  cmake --build <build folder> --target update-exported-symbols"
    echo "and commit it with the change. A symbol that should not be public belongs in an internal"
    echo "(_p.h) header, or in an unnamed namespace."
    exit 1
  fi
  ;;
*)
  echo "usage: $0 check|update LIBRARY LIST" >&2
  exit 2
  ;;
esac
