#!/usr/bin/env bash
# Every command block of the README runs as written, so none can go stale:
#   readme_commands_test.sh SOURCE_DIR BUILD_DIR
# The blocks are read from README.md itself: a new block is run without being listed here. Each
# runs from a copy of the source folder (what it writes stays there) in which build/ stands for
# the built tree BUILD_DIR (links to it, and a copy of its game/ folder), with a timeout, headless
# (dummy SDL drivers), and each of its commands must end with status 0 unless listed below. A
# block that starts an interactive play is started and stopped as a desktop session would stop
# it, and must end cleanly. A block that cannot run here must be listed with the reason.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

# --- What is not run plainly, by the block's (or command's) first line -------------------------

# Blocks not run at all.
declare -A not_run=(
  ["./scripts/play.sh"]="set-up: installs packages as root, builds, and plays until the player quits"
  ["./scripts/test.sh"]="set-up: installs packages and runs every test, this one among them"
)
# Blocks that build: run in a copy of the source folder without build/, which they make (ccache
# makes that a short build).
declare -A builds_its_own=(
  ["./scripts/build.sh normal engine_tests             # one test binary and what it needs"]="builds the test binary it runs"
)
# Blocks that start a play someone plays: started headless, and when FILE (in the copy) has a
# line matching PATTERN the player has started; it is then asked to close (SIGTERM, as a desktop
# session ends it) and the block must end with status 0. "FILE|PATTERN".
declare -A interactive=(
  ["src=\$PWD && game=\$(mktemp -d) && cp -r build/game/. \"\$game\" && \\"]="game/tests/playthrough.qvin|^wait scene 0"
)
# Commands whose documented status is not 0.
declare -A status_of=(
  ["build/tools/qvcode 'C1 = 7 / 0'     # errors: [\"0除算が行われました！(C1 = 7 / 0)\"]"]=1
)
# Commands whose output the README shows: their standard output must match (grep -E).
declare -A output_of=(
  ["build/tools/qvcode 'C1 = 7 / 0'     # errors: [\"0除算が行われました！(C1 = 7 / 0)\"]"]='^ *"0除算が行われました！\(C1 = 7 / 0\)"$'
  ["../tools/qvplay --frames 120 data/stg4/Meadow.stg4_000 | head -3"]='^\{"qvplay":1,'
)

plain_timeout=180
build_timeout=1500
start_timeout=120

# --- Set-up ---------------------------------------------------------------------------------------

for needed in quorvex tools/qvplay tools/qvcode game/default; do
  if [ ! -e "$build_dir/$needed" ]; then
    echo "$build_dir/$needed is missing: build quorvex, qvplay, qvcode and default_game first" >&2
    exit 1
  fi
done

work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# No General MIDI bank to load: the runs take less of the machine, and sound is no matter here.
export QUORVEX_SOUNDFONT=/nonexistent.sf2
unset QUORVEX_DIALOG_SCRIPT QUORVEX_INPUT_SCRIPT QUORVEX_INPUT_RECORD QUORVEX_TRACE
unset QUORVEX_PNG_DIR QUORVEX_FRAME_CLOCK QUORVEX_START_HOLD QUORVEX_MODE

# The extractor itself, on a small file: fenced shell and plain fences are blocks, other fences
# are not; in a list item a block is indented four past the item's text (less is the item's).
mkdir "$work/sample"
cat >"$work/sample.md" <<'EOF'
Text.

```
echo one
```

~~~json
{"not": "a command"}
~~~

1. An item:

       echo two

   its text

    not a block: the item's text

Out of the list.

    echo three
EOF
sample=$(awk -v out="$work/sample" -f "$here/readme_blocks.awk" "$work/sample.md")
if [ "$sample" != $'001 4\n002 13\n003 21' ] ||
   [ "$(cat "$work/sample/001" "$work/sample/002" "$work/sample/003")" != $'echo one\necho two\necho three' ]; then
  echo "the block extractor reads the sample wrongly:" >&2
  echo "$sample" >&2
  exit 1
fi

# A copy of the source folder, without its build trees and history.
copy_source() {
  local to=$1 entry
  mkdir -p "$to"
  for entry in "$source_dir"/* "$source_dir"/.[!.]*; do
    [ -e "$entry" ] || continue
    case "$(basename "$entry")" in .git) continue ;; esac
    [ -f "$entry/CMakeCache.txt" ] && continue
    [ "$(cd "$entry" 2>/dev/null && pwd)" = "$build_dir" ] && continue
    cp -a "$entry" "$to/"
  done
}

# build/ of a copy: links to the built tree, with a copy of its game folder (plays write there)
# and without its Testing folder (a ctest run in the copy keeps its own).
link_build() {
  local to=$1/build entry
  mkdir -p "$to"
  for entry in "$build_dir"/*; do
    case "$(basename "$entry")" in
      game) cp -a "$entry" "$to/" ;;
      Testing) ;;
      *) ln -s "$entry" "$to/" ;;
    esac
  done
}

# The commands of a block: lines joined while one ends with '\' or bash reads them as unfinished.
split_commands() {
  local file=$1 out=$2 line buffer="" count=0
  while IFS= read -r line || [ -n "$line" ]; do
    if [ -z "$buffer" ] && [[ "$line" =~ ^[[:space:]]*$ ]]; then continue; fi
    buffer+=$line$'\n'
    if [[ "$line" == *\\ ]] || ! bash -n <<<"$buffer" 2>/dev/null; then continue; fi
    count=$((count + 1))
    printf '%s' "$buffer" >"$out/$count"
    buffer=""
  done <"$file"
  if [ -n "$buffer" ]; then
    count=$((count + 1))
    printf '%s' "$buffer" >"$out/$count"
  fi
  echo "$count"
}

# The session (and so the process group) of a process started with setsid: its members named
# `name`, read from /proc.
session_members() {
  local session=$1 name=$2 stat rest pid fields
  for stat in /proc/[0-9]*/stat; do
    rest=$(cat "$stat" 2>/dev/null) || continue
    pid=${rest%% *}
    [ "${rest#*(}" != "$rest" ] || continue
    local comm=${rest#*(}
    comm=${comm%)*}
    read -r -a fields <<<"${rest##*) }"
    # fields: state ppid pgrp session ...
    if [ "${fields[3]}" = "$session" ] && { [ -z "$name" ] || [ "$comm" = "$name" ]; }; then
      echo "$pid"
    fi
  done
}

declare -A used=()
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
show_logs() {
  local file
  for file in "$@"; do
    [ -s "$file" ] || continue
    echo "--- $(basename "$file") (last lines)" >&2
    tail -n 30 "$file" >&2
  done
}

# Runs the block's commands one after the other in one shell, each one's status checked.
run_plain() {
  local block=$1 where=$2 limit=$3 name=$4
  local logs=$work/$name.logs script=$work/$name.sh count n first want status
  mkdir -p "$logs" "$work/$name.commands"
  count=$(split_commands "$block" "$work/$name.commands")
  {
    printf 'cd %q || exit 99\n' "$where"
    printf '__qv_done() { echo "$1" >%q/"$2".status; [ "$1" = "$3" ] || exit 90; }\n' "$logs"
    for ((n = 1; n <= count; n++)); do
      first=$(head -n 1 "$work/$name.commands/$n")
      want=${status_of[$first]:-0}
      printf '{ '
      cat "$work/$name.commands/$n"
      printf '\n} >%q 2>%q; __qv_done $? %d %d\n' "$logs/$n.out" "$logs/$n.err" "$n" "$want"
    done
  } >"$script"
  set +e
  timeout --kill-after=10 "$limit" bash "$script" </dev/null >"$logs/script.out" 2>"$logs/script.err"
  status=$?
  set -e
  for ((n = 1; n <= count; n++)); do
    first=$(head -n 1 "$work/$name.commands/$n")
    want=${status_of[$first]:-0}
    if [ ! -f "$logs/$n.status" ]; then
      if [ "$status" = 124 ] || [ "$status" = 137 ]; then
        fail "timed out after ${limit}s in: $first"
        show_logs "$logs/$n.out" "$logs/$n.err"
      else
        fail "did not run (the block ended with status $status before it): $first"
        show_logs "$logs/script.err"
      fi
      return
    fi
    if [ "$(cat "$logs/$n.status")" != "$want" ]; then
      fail "ended with status $(cat "$logs/$n.status"), not $want: $first"
      show_logs "$logs/$n.out" "$logs/$n.err"
      return
    fi
    # A test command that finds no test (ctest run where no tree is) ends with status 0 all the
    # same: it checked nothing.
    if grep -q "No tests were found" "$logs/$n.out" "$logs/$n.err"; then
      fail "found no test to run: $first"
      show_logs "$logs/$n.out" "$logs/$n.err"
      return
    fi
    if [ -n "${output_of[$first]+x}" ]; then
      if ! grep -Eq -- "${output_of[$first]}" "$logs/$n.out"; then
        fail "its output does not match /${output_of[$first]}/: $first"
        show_logs "$logs/$n.out" "$logs/$n.err"
        return
      fi
    fi
  done
  echo "  ran $count command(s)"
}

# Starts the block, waits until the play has started, asks the player to close, and checks that
# the block then ends with status 0 and leaves no process behind.
run_interactive() {
  local block=$1 where=$2 sign=$3 name=$4
  local file=${sign%%|*} pattern=${sign#*|} logs=$work/$name.logs script=$work/$name.sh
  local job players waited=0 status
  mkdir -p "$logs"
  { printf 'cd %q || exit 99\n' "$where"; cat "$block"; } >"$script"
  # The sign must be written by this run: the file may be in the sources already.
  touch "$logs/started"
  sleep 0.01
  setsid bash "$script" </dev/null >"$logs/out" 2>"$logs/err" &
  job=$!
  until [ "$where/$file" -nt "$logs/started" ] && grep -Eq -- "$pattern" "$where/$file"; do
    if ! kill -0 "$job" 2>/dev/null; then
      wait "$job" && status=0 || status=$?
      fail "ended (status $status) before $file showed the play had started"
      show_logs "$logs/out" "$logs/err"
      return
    fi
    if [ "$waited" -ge $((start_timeout * 5)) ]; then
      fail "the play did not start within ${start_timeout}s ($file never matched /$pattern/)"
      kill -KILL -- "-$job" 2>/dev/null || true
      wait "$job" || true
      show_logs "$logs/out" "$logs/err"
      return
    fi
    sleep 0.2
    waited=$((waited + 1))
  done
  players=$(session_members "$job" quorvex)
  if [ "$(wc -w <<<"$players")" != 1 ]; then
    fail "expected one player running, found: ${players:-none}"
    kill -KILL -- "-$job" 2>/dev/null || true
    wait "$job" || true
    return
  fi
  kill -TERM "$players"
  waited=0
  while kill -0 "$job" 2>/dev/null && [ "$waited" -lt 150 ]; do
    sleep 0.2
    waited=$((waited + 1))
  done
  if kill -0 "$job" 2>/dev/null; then
    fail "the player did not end within 30 s of being asked to close"
    kill -KILL -- "-$job" 2>/dev/null || true
    wait "$job" || true
    show_logs "$logs/out" "$logs/err"
    return
  fi
  wait "$job" && status=0 || status=$?
  if [ "$status" != 0 ]; then
    fail "ended with status $status after being asked to close (a close ends the play as a quit does)"
    show_logs "$logs/out" "$logs/err"
    return
  fi
  if [ -n "$(session_members "$job" "")" ]; then
    fail "left processes behind: $(session_members "$job" "")"
    kill -KILL -- "-$job" 2>/dev/null || true
    return
  fi
  echo "  started (/$pattern/ in $file), asked to close, ended with status 0"
}

# --- The commands in the text ------------------------------------------------------------------

# A ctest the README names, in a block or in the text, is run from the source folder, where it
# finds no test without --test-dir and still ends with status 0.
while IFS= read -r named; do
  [[ "$named" == *--test-dir* ]] || fail "ctest without --test-dir: README.md:$named"
done < <(grep -noE 'ctest +-[^`#]*' "$source_dir/README.md")

# --- The blocks ------------------------------------------------------------------------------------

mkdir "$work/blocks"
index=$(awk -v out="$work/blocks" -f "$here/readme_blocks.awk" "$source_dir/README.md")
if [ -z "$index" ]; then
  echo "no command block found in $source_dir/README.md" >&2
  exit 1
fi
while read -r id line; do
  block=$work/blocks/$id
  first=$(head -n 1 "$block")
  echo "README line $line: $first"
  if [ -n "${not_run[$first]+x}" ]; then
    used["not_run:$first"]=1
    echo "  not run: ${not_run[$first]}"
    continue
  fi
  where=$work/$id.source
  copy_source "$where"
  mkdir -p "$work/$id.tmp" "$work/$id.run"
  started=$SECONDS
  (
    failures=0
    # mktemp and a second start's lock stay in the test's own folder.
    export TMPDIR=$work/$id.tmp XDG_RUNTIME_DIR=$work/$id.run
    if [ -n "${builds_its_own[$first]+x}" ]; then
      run_plain "$block" "$where" "$build_timeout" "$id"
    elif [ -n "${interactive[$first]+x}" ]; then
      link_build "$where"
      run_interactive "$block" "$where" "${interactive[$first]}" "$id"
    else
      link_build "$where"
      run_plain "$block" "$where" "$plain_timeout" "$id"
    fi
    exit "$failures"
  ) || failures=$((failures + 1))
  used["builds_its_own:$first"]=1
  used["interactive:$first"]=1
  for ((n = 1; n <= $(find "$work/$id.commands" -type f 2>/dev/null | wc -l); n++)); do
    command_first=$(head -n 1 "$work/$id.commands/$n")
    used["status_of:$command_first"]=1
    used["output_of:$command_first"]=1
  done
  echo "  ($((SECONDS - started)) s)"
  rm -rf "$where"
done <<<"$index"

# Every line listed above must still be in the README: a listing that names nothing is stale.
for kind in not_run builds_its_own interactive status_of output_of; do
  declare -n table=$kind
  for key in "${!table[@]}"; do
    if [ -z "${used[$kind:$key]+x}" ]; then
      fail "listed in $kind but no README block or command starts so: $key"
    fi
  done
  unset -n table
done

if [ "$failures" -gt 0 ]; then
  echo "$failures README block(s) failed" >&2
  exit 1
fi
echo "ok"
