#!/usr/bin/env bash
# Reads a CTest log on stdin and prints "<passed> <failed> <skipped>". CTest's own summary
# line counts a skipped test as passed; the skipped ones are listed under "did not run".
set -euo pipefail
log=$(cat)
line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' <<<"$log" | tail -n 1 || true)
if [ -z "$line" ]; then
  echo "0 0 0"
  exit 0
fi
failed=$(sed -E 's/.*passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
total=$(sed -E 's/.*failed out of ([0-9]+).*/\1/' <<<"$line")
skipped=$(grep -cE '^[[:space:]]*[0-9]+ - .*\(Skipped\)[[:space:]]*$' <<<"$log" || true)
echo "$((total - failed - skipped)) $failed $skipped"
