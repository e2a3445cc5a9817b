#!/usr/bin/env bash
# Two builds' benchmarks run in turn, old new old new ..., so that a machine whose speed drifts
# slows both alike; prints each benchmark's median over the rounds, old and new, and new / old.
# Not run by CI.
#
#   scripts/bench_interleaved.sh [--rounds N] [--filter REGEX] OLD_BUILD NEW_BUILD [BENCH...]
#
# BENCH names programs of bench/ (default: bench_stage_entry bench_play_frame); --filter is
# passed to each as --benchmark_filter; --rounds (5) is how many runs of each. The figures are
# the benchmarks' own: real and processor time an iteration, and their counters (p50_ms,
# cpu_p50_ms, first_ms, ...). On a shared machine quote the processor-time figures and the
# medians.
set -euo pipefail
rounds=5
filter=
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --filter) filter=$2; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || { echo "usage: $0 [--rounds N] [--filter REGEX] OLD_BUILD NEW_BUILD [BENCH...]" >&2; exit 2; }
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
shift 2
benches=("$@")
[ ${#benches[@]} -gt 0 ] || benches=(bench_stage_entry bench_play_frame)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for bench in "${benches[@]}"; do
  for side in old new; do
    [ -x "${!side}/bench/$bench" ] || { echo "no $bench in ${!side}/bench" >&2; exit 1; }
  done
  for round in $(seq "$rounds"); do
    for side in old new; do
      "${!side}/bench/$bench" ${filter:+--benchmark_filter="$filter"} \
        --benchmark_out="$work/$bench.$side.$round.json" --benchmark_out_format=json \
        >/dev/null 2>&1
    done
  done
done

python3 - "$work" "$rounds" "${benches[@]}" <<'EOF'
import json, statistics, sys
work, rounds, benches = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads",
        "iterations", "time_unit", "family_index", "per_family_instance_index", "aggregate_name"}
for bench in benches:
    figures = {}  # (benchmark, figure) -> side -> values
    for side in ("old", "new"):
        for r in range(1, rounds + 1):
            with open(f"{work}/{bench}.{side}.{r}.json") as f:
                for b in json.load(f)["benchmarks"]:
                    for key, value in b.items():
                        if key in skip or not isinstance(value, (int, float)):
                            continue
                        figures.setdefault((b["name"], key), {}).setdefault(side, []).append(value)
    print(f"{bench}: median of {rounds} interleaved runs each")
    print(f"  {'benchmark':58} {'figure':26} {'old':>10} {'new':>10} {'new/old':>8}")
    for (name, key), sides in sorted(figures.items()):
        o = statistics.median(sides.get("old", [float("nan")]))
        n = statistics.median(sides.get("new", [float("nan")]))
        ratio = n / o if o else float("nan")
        print(f"  {name:58} {key:26} {o:10.4g} {n:10.4g} {ratio:8.3f}")
EOF
