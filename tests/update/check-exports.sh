#!/bin/sh
# check-exports.sh PROGRAM EXPECTED
# The program's dynamic symbol table holds the big-integer interface listed in
# EXPECTED, exactly, and nothing else of the program's own: only the C++
# library's template instances and the start-up code's symbols may join it.
set -u
program=$1
expected=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/exports.XXXXXX")
trap 'rm -rf "$work"' EXIT

nm -D --defined-only --format=posix "$program" | awk '{print $1}' > "$work/mangled" || exit 1
c++filt < "$work/mangled" > "$work/demangled"
paste -d '\t' "$work/mangled" "$work/demangled" > "$work/both"

abbreviate='s/std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >/std::string/g'
awk -F '\t' '$2 ~ /(^|[^A-Za-z0-9_])BigInt([^A-Za-z0-9_]|$)/ { print $2 }' "$work/both" | sed "$abbreviate" | LC_ALL=C sort -u > "$work/bigint"
grep -v '^#' "$expected" | LC_ALL=C sort -u > "$work/expected"

status=0
if ! diff -u "$work/expected" "$work/bigint" > "$work/diff"; then
  echo "exported big-integer interface differs from $expected:"
  cat "$work/diff"
  status=1
fi

# The C++ library's own: std and __gnu_cxx instances, operator new and delete.
std='^_Z((TV|TI|TS|GV|TH|TW)?Z?N?K?(St|Sa|Sb|Ss|Si|So|Sd|9__gnu_cxx)|nw|na|dl|da)'
startup='^(_init|_fini|_start|_edata|_end|__bss_start|__data_start|data_start|_IO_stdin_used|__dso_handle)$'
awk -F '\t' -v std="$std" -v startup="$startup" \
  '$2 !~ /(^|[^A-Za-z0-9_])BigInt([^A-Za-z0-9_]|$)/ && $1 !~ std && $1 !~ startup { print $2 }' \
  "$work/both" > "$work/others"
if [ -s "$work/others" ]; then
  echo "symbols exported besides the big-integer class:"
  cat "$work/others"
  status=1
fi
[ $status = 0 ] && echo "$(wc -l < "$work/bigint") big-integer entry points exported, nothing else"
exit $status
