#!/usr/bin/env bash
# The CI summary tells skipped tests apart from passed ones: ctest_counts_test.sh <ctest_counts.sh>
set -euo pipefail
counts=$1
check() {
  local expected=$1 got
  got=$(printf '%b' "$2" | bash "$counts")
  if [ "$got" != "$expected" ]; then
    echo "expected '$expected', got '$got' for: $2" >&2
    exit 1
  fi
}
check "1 2 1" 'x\n50% tests passed, 2 tests failed out of 4\n\nThe following tests did not run:\n\t  3 - MidiRender.A (Skipped)\n\nThe following tests FAILED:\n\t  1 - X (Failed)\n\t  2 - Y (Failed)\n'
check "5 0 2" '100% tests passed, 0 tests failed out of 7\n\nThe following tests did not run:\n\t 10 - A.b (Skipped)\n\t 11 - A.c (Skipped)\n'
check "1 0 0" '100% tests passed, 0 tests failed out of 1\n'
check "0 0 0" 'No tests were found!!!\n'
echo "ok"
