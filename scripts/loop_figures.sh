#!/usr/bin/env bash
# Figures of the loop stages (tests/e2e/loop_stages.h: the hand-made and hostile stages whose
# characters loop or hold long flows), each played by one build's qvplay headless with
# --no-pix under a 4 GB address-space limit (ulimit -v 4194304). Not run by CI: it prints
# figures, it does not judge them.
#
#   scripts/loop_figures.sh [--stages-from BUILD] [--frames N] [--idiom] PLAYER_BUILD [CASE...]
#
# The stages are written by the e2e tests of --stages-from (default: this checkout's build/,
# which must hold these tests; PLAYER_BUILD may be any other build, e.g. one of an older
# commit). CASE names a stage (the hostile ones unless given; `kinds` stands for every
# kind_<name>, a crowd looping one command kind of the kinds' table); --frames N plays each N
# frames (600; the Coin stage 3,600 unless given). --idiom adds a run of the twenty
# "ループ 9999 × 2" definitions to play frame 100,000 (step 100,000 at the Meadow's one step a
# frame), with the counts each must show then, worked out by hand.
#
# Each row: exit status; peak RSS (the player's largest resident size, /usr/bin/time -v); wall
# time; boxes shown (message boxes, answered "ok" by a dialog script; headless without one they
# go to stderr as "[caption] text"); the time from the program's start to its first frame and
# to its first play frame (the files are read, the stage loaded and its characters set up
# within these); the longest frame, the time between two trace lines (the trace is written and
# flushed once a presented frame, so a frame's logic, drawing and trace line), with its frame
# and play frame; the last play frame reached; the resident size every 600 frames (past 6,000
# frames, every tenth of the run); how the run ended (the trace's last line, the player's last
# line on stderr); the report log's lines about commands, and the boxes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
stages_from=$root/build
frames=
idiom=0
while [ $# -gt 0 ]; do
  case "$1" in
    --stages-from) stages_from=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --idiom) idiom=1; shift ;;
    -h|--help) sed -n '2,25p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: $0 [--stages-from BUILD] [--frames N] [--idiom] PLAYER_BUILD [CASE...]" >&2; exit 2; }
player=$(cd "$1" && pwd)/tools/qvplay
shift
[ -x "$player" ] || { echo "no qvplay in $player" >&2; exit 1; }
tests=$stages_from/tests/e2e_tests
[ -x "$tests" ] || { echo "no e2e tests in $stages_from (build e2e_tests there)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The interpreter itself, not a launcher that takes its time to start.
python=$(python3 -c 'import sys; print(sys.executable)')
QUORVEX_LOOP_STAGES_DIR=$work SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$tests" --gtest_filter='StageLoopRuns.TheFiguresStagesHoldWhatTheyAreNamedFor' >"$work/stages.log" 2>&1 ||
  { cat "$work/stages.log" >&2; exit 1; }

# Reads the trace from stdin as the player writes it; stamps each line as it comes. Arguments:
# the file the player's /usr/bin/time writes its pid into, and the play frame whose stage
# variables to print ("" none).
clock_program='
import json, re, sys, time
pid_file, want, every = sys.argv[1], sys.argv[2], int(sys.argv[3])
frame_re = re.compile(rb"^\{\"frame\":(\d+)")
play_re = re.compile(rb"\"playFrames\":(\d+)")
def player_pid():
    try:
        parent = open(pid_file).read().strip()
        kids = open(f"/proc/{parent}/task/{parent}/children").read().split()
        return kids[0] if kids else parent
    except OSError:
        return None
def rss_mb(pid):
    try:
        for line in open(f"/proc/{pid}/status"):
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) // 1024
    except OSError:
        pass
    return -1
first = first_play = last = None
longest = (0.0, 0, 0)
play = 0; samples = []; vars_at = None; pid = None; done = "-"
for line in sys.stdin.buffer:
    now = time.time()
    m = frame_re.match(line)
    if not m:
        if line.startswith(b"{\"done\""):
            done = line.decode().strip()
        continue
    frame = int(m.group(1))
    p = play_re.search(line)
    n = int(p.group(1)) if p else 0
    play = max(play, n)
    if n >= 1 and first_play is None:
        first_play = now
    if want and n == int(want) and vars_at is None:
        vars_at = json.loads(line).get("stageVars", {})
    if first is None:
        first = now
    elif now - last > longest[0]:
        longest = (now - last, frame, n)
    last = now
    if frame % every == 0:
        pid = pid or player_pid()
        samples.append(f"{frame}:{rss_mb(pid) if pid else -1}")
start = float(open("start.txt").read())  # when the player started
def since(t):
    return f"{t - start:.2f}" if t is not None else "-"
by_frame = ",".join(samples) or "-"
print(f"first_frame_s={since(first)} first_play_frame_s={since(first_play)} "
      f"longest_frame_ms={longest[0] * 1000:.1f}@frame{longest[1]}/play{longest[2]} "
      f"play_frames={play} rss_mb_by_frame={by_frame}")
print("    end:", done)
if want:
    print("    stage_vars_at_play_frame", want, json.dumps(vars_at, sort_keys=True))
'

# play CASE FRAMES [PLAY_FRAME]: one row of figures.
play() {
  local case=$1 n=$2 want=${3:-}
  local game=$work/$case
  local every=$(( n <= 6000 ? 600 : (n / 6000 + 1) * 600 ))
  [ -d "$game" ] || { echo "$case: no such stage" >&2; return 1; }
  printf 'ok\n%.0s' $(seq 100) >"$game/answers.txt"
  rm -f "$game/answers.txt.transcript" "$game/time.txt" "$game/Report_Game.txt"
  (
    cd "$game"
    sh -c 'echo $$ >pid.txt; ulimit -v 4194304; date +%s.%N >start.txt; exec /usr/bin/time -v -o time.txt "$@"' sh \
      env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QUORVEX_SOUNDFONT=/nonexistent.sf2 \
      QUORVEX_DIALOG_SCRIPT=answers.txt \
      "$player" --frames "$n" --no-pix --trace /dev/stdout data/stg4/Meadow.stg4_000 2>stderr.txt |
      "$python" -c "$clock_program" pid.txt "$want" "$every" >clock.txt
  ) || true
  local rss wall status boxes report
  rss=$(awk -F': ' '/Maximum resident set size/ {printf "%d", $2 / 1024}' "$game/time.txt")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$game/time.txt")
  status=$(awk -F': ' '/Exit status/ {print $2} /Command terminated by signal/ {print "signal " $0}' "$game/time.txt" | tail -1)
  boxes=$(grep -c '^message-box' "$game/answers.txt.transcript" 2>/dev/null || true)
  report=$(grep -ac 'command' "$game/Report_Game.txt" 2>/dev/null || true)
  printf '%-28s frames=%-6s exit=%-3s peak_rss_mb=%-5s wall=%-8s boxes=%-2s %s report_lines_on_commands=%s\n' \
    "$case" "$n" "${status:-?}" "${rss:-?}" "${wall:-?}" "${boxes:-0}" "$(head -1 "$game/clock.txt")" "${report:-0}"
  tail -n +2 "$game/clock.txt"
  [ -s "$game/stderr.txt" ] && tail -1 "$game/stderr.txt" | sed 's/^/    stderr: /'
  grep -a 'command' "$game/Report_Game.txt" 2>/dev/null | sort | uniq -c | head -3 | sed 's/^/    report: /' || true
  grep -a '^message-box' "$game/answers.txt.transcript" 2>/dev/null | sort | uniq -c | head -3 | sed 's/^/    box: /' || true
}

cases=()
for case in "$@"; do
  if [ "$case" = kinds ]; then
    for dir in "$work"/kind_*; do cases+=("$(basename "$dir")"); done
  else
    cases+=("$case")
  fi
done
if [ ${#cases[@]} -eq 0 ]; then
  cases=(twenty_loop_definitions crowd_of_a_loop_definition long_flow_bats coin_flow_changes
         summoned_looping_bats looping_slimes six_nested_loops looping_coin)
fi
echo "player: $player ($(git -C "$(dirname "$player")/.." rev-parse --short HEAD 2>/dev/null || echo '?'))"
for case in "${cases[@]}"; do
  n=${frames:-600}
  [ "$case" = coin_flow_changes ] && [ -z "$frames" ] && n=3600
  play "$case" "$n"
done
if [ "$idiom" = 1 ]; then
  # Play frame 100,000 is step 100,000: 100,000 = 5 x 19,999 + 5, so each definition d has run
  # five whole runs of 9999 x 2 + 1 and 1 2 1 2 1 of the sixth: 3d+1 = 49,998, 3d+2 = 49,997,
  # 3d+3 = 5. The player presents some 90 frames before play.
  echo "expected at play frame 100000: each d in 0..19: 3d+1=49998 3d+2=49997 3d+3=5"
  play twenty_loop_definitions 100100 100000
fi
