#!/usr/bin/env bash
# The listing check passes stable names and catches each kind of unstable or unreadable one:
# test_names_stable_test.sh <test_names_stable.sh>
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fake test binary per case: its listing body, as printf would write it.
fake() {
  printf '#!/usr/bin/env bash\nprintf %q\n' "$2" >"$work/$1"
  chmod +x "$work/$1"
}
fake stable 'Suite.\n  A\nCases/Table.\n  Run/0  # GetParam() = power 5 defence 10\n'
# Differs from process to process, as a pointer or padding printed into a name does.
printf '#!/usr/bin/env bash\necho "Cases/Table."\necho "  Run/0  # GetParam() = $$"\n' \
  >"$work/moving"
chmod +x "$work/moving"
fake control 'Cases/Table.\n  Run/0  # GetParam() = a\001b\n'
fake high 'Cases/Table.\n  Run/0  # GetParam() = \303\251\n'
fake raw 'Cases/Table.\n  Run/0  # GetParam() = 8-byte object <01-00 00-00 02-00 00-00>\n'
fake empty ''
printf '#!/usr/bin/env bash\nexit 3\n' >"$work/broken"
chmod +x "$work/broken"

expect() {
  local want=$1
  shift
  local got=0
  bash "$check" "$@" >/dev/null 2>"$work/log" || got=$?
  if [ "$got" != "$want" ]; then
    echo "expected exit $want, got $got for: $*" >&2
    cat "$work/log" >&2
    exit 1
  fi
}
expect 0 "$work/stable"
for bad in moving control high raw empty broken; do
  expect 1 "$work/stable" "$work/$bad"
done
expect 2
echo "ok"
