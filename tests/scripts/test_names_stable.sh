#!/usr/bin/env bash
# Test names must not change between two listings of one binary, or ctest's names and every
# tool comparing runs would drift: test_names_stable.sh BINARY...
# Each binary is listed twice in separate processes, the second with address randomisation off
# where the machine allows it and a larger environment, so anything printed from an address or
# from a struct's padding comes out different. A name also fails when it holds a byte that is
# not printable ASCII, or a value printed as the raw bytes of its object.
set -uo pipefail
if [ $# -eq 0 ]; then
  echo "usage: test_names_stable.sh BINARY..." >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fixed=()
if setarch "$(uname -m)" -R true 2>/dev/null; then fixed=(setarch "$(uname -m)" -R); fi
pad=$(printf '%*s' 4099 '' | tr ' ' x)
failed=0
for binary in "$@"; do
  name=$(basename "$binary")
  if ! "$binary" --gtest_list_tests >"$work/first" 2>"$work/err"; then
    echo "$name: listing failed" >&2
    cat "$work/err" >&2
    failed=1
    continue
  fi
  if ! QUORVEX_LISTING_PAD=$pad "${fixed[@]}" "$binary" --gtest_list_tests >"$work/second" \
    2>"$work/err"; then
    echo "$name: second listing failed" >&2
    cat "$work/err" >&2
    failed=1
    continue
  fi
  if ! cmp -s "$work/first" "$work/second"; then
    echo "$name: the two listings differ:" >&2
    diff "$work/first" "$work/second" | head -20 >&2
    failed=1
  fi
  if LC_ALL=C grep -n '[^ -~]' "$work/first" >"$work/bad"; then
    echo "$name: names with bytes that are not printable:" >&2
    head -5 "$work/bad" | LC_ALL=C cat -v >&2
    failed=1
  fi
  if grep -n -- '-byte object <' "$work/first" >"$work/bad"; then
    echo "$name: parameters shown as raw bytes (give them a PrintTo):" >&2
    head -5 "$work/bad" >&2
    failed=1
  fi
  if [ ! -s "$work/first" ]; then
    echo "$name: no tests listed" >&2
    failed=1
  fi
done
if [ "$failed" -ne 0 ]; then exit 1; fi
echo "ok: $# binaries list the same names twice"
