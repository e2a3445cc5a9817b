#!/usr/bin/env bash
# README command 2: installs what is missing, builds, and runs every test — a normal build,
# one under AddressSanitizer + UndefinedBehaviorSanitizer (with the fuzz targets over their
# seed corpus), and the thread tests under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
jobs=$(nproc)
passed=0
failed=0
skipped=0

run_ctest() {
  local dir=$1; shift
  local log
  log=$(mktemp)
  set +e
  (cd "$dir" && ctest --output-on-failure -j "$jobs" "$@") 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  set -e
  local p f s
  read -r p f s < <(bash "$root/scripts/ctest_counts.sh" <"$log")
  passed=$((passed + p))
  failed=$((failed + f))
  skipped=$((skipped + s))
  rm -f "$log"
  return "$rc"
}

status=0
echo "== formatting (clang-format 14) =="
# One pinned version: another release formats some constructs differently.
if ! git -C "$root" ls-files '*.cpp' '*.h' '*.c' | (cd "$root" && xargs clang-format-14 --dry-run --Werror); then
  echo "formatting differs: run clang-format-14 -i on the files above" >&2
  status=1
fi

# The normal build is made with Unix Makefiles: the sanitizer builds below use Ninja, so one run
# proves the build under both generators without a second normal build (ccache is shared).
echo "== normal build (Unix Makefiles) =="
dir=$("$root/scripts/build.sh" make)
run_ctest "$dir" || status=1

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
dir=$("$root/scripts/build.sh" asan)
run_ctest "$dir" || status=1

echo "== ThreadSanitizer build (thread tests) =="
dir=$("$root/scripts/build.sh" tsan)
if [ -x "$dir/tests/thread_tests" ]; then
  run_ctest "$dir" || status=1
fi

echo "all: $passed passed, $failed failed, $skipped skipped"
exit $status
