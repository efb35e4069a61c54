#!/usr/bin/env bash
# Whole-file conversion throughput and memory: tools/geodarix-convert (the
# geodesy program's file converter) beside PROJ cct on the same seeded files,
# in one run: TM forward, back from TM, and a datum shift, on one thread and on
# all cores, against one cct process and against as many cct processes as
# cores, each converting its own part of the file. Every figure is the median
# of RUNS runs; rates are rows per second, memory the peak resident size.
#
#   bench/geodarix_convert_bench.sh [build-dir] [sizes] [runs]
#     defaults: build "2000000 10000000" 3
#   taskset -c 0,1 bench/geodarix_convert_bench.sh ...: the same on two cores
#     (the converter's "all cores" and the count of cct processes both follow
#     the affinity mask).
#   REFERENCE=<another geodarix-convert> bench/geodarix_convert_bench.sh ...:
#     also converts every file once with that build (one of an earlier commit,
#     say) and checks that the outputs on one thread and on all cores are
#     byte for byte its output; the exit status is 1 when one is not.
# The load average is printed before and after each size: other work on the
# machine slows the runs of both tools alike, but not by the same amount.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
sizes="${2:-2000000 10000000}"
runs="${3:-3}"
tool="$build/tools/geodarix-convert"
reference="${REFERENCE:-}"
[ -x "$tool" ] || { echo "missing $tool: build the target geodarix-convert first" >&2; exit 1; }
[ -z "$reference" ] || [ -x "$reference" ] || { echo "missing reference build $reference" >&2; exit 1; }
command -v cct >/dev/null || { echo "missing cct (proj-bin)" >&2; exit 1; }
export LC_ALL=C
cores=$(nproc)
differences=0

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# WGS 84 to International 1924 with a seven-parameter shift; TM on International 1924.
datums="6378137 0.0033528106647474805 0 0 0 0 0 0 0 6378388 0.003367003367003367 -1.32 0.41 -0.23 1.12 -84.003 -102.315 -129.879"
gridDatums="6378388 0.003367003367003367 -1.32 0.41 -0.23 1.12 -84.003 -102.315 -129.879 6378137 0.0033528106647474805 0 0 0 0 0 0 0"
tm="27 0 0.9996 500000 0"
ellipsoids="6378388 0.003367003367003367 6378137 0.0033528106647474805"
helmert="+step +inv +proj=helmert +convention=coordinate_frame +exact +x=-84.003 +y=-102.315 +z=-129.879 +rx=0.41 +ry=-0.23 +rz=1.12 +s=-1.32"
intl="+a=6378388 +f=0.003367003367003367"
tmerc="+step +proj=tmerc +lon_0=27 +k_0=0.9996 +x_0=500000 +y_0=0 $intl"
forwardPipeline="+proj=pipeline +step +proj=cart +ellps=WGS84 $helmert +step +inv +proj=cart $intl $tmerc"
datumPipeline="+proj=pipeline +step +proj=cart +ellps=WGS84 $helmert +step +inv +proj=cart $intl"

median() { python3 -c "import statistics,sys; print(statistics.median(map(float, sys.argv[1:])))" "$@"; }

# one_run <stdin|-> <stdout> <command...>: wall seconds into $one_s, peak KB into $one_kb.
one_run() {
  local in="$1" out="$2"; shift 2
  if [ "$in" = "-" ]; then
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" > "$out" 2>/dev/null
  else
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" < "$in" > "$out" 2>/dev/null
  fi
  read -r one_s one_kb < "$work/time.txt"
}

# parts_run <cct arguments...>: wall seconds of cct on the `cores` parts made
# by split_parts, each part its own process, all at once, into $one_s.
split_parts() {
  rm -f "$work"/part.*
  split -n "l/$cores" -d "$1" "$work/part."
}
parts_run() {
  local parts=("$work"/part.[0-9][0-9]) start end
  start=$(date +%s.%N)
  for p in "${parts[@]}"; do cct "$@" "$p" > "$p.out" & done
  wait
  end=$(date +%s.%N)
  one_s=$(python3 -c "print('%.2f' % ($end - $start))")
}

rate() { python3 -c "import sys; print('%.0f' % (int(sys.argv[1]) / max(float(sys.argv[2]), 0.001)))" "$1" "$2"; }
ratio() { python3 -c "import sys; print('%.2f' % (float(sys.argv[2]) / max(float(sys.argv[1]), 0.001)))" "$1" "$2"; }

echo "geodarix-convert benchmark: $cores cores, median of $runs runs"
for n in $sizes; do
  python3 - "$n" "$work" <<'PY'
import random, sys
n, work = int(sys.argv[1]), sys.argv[2]
r = random.Random(20261212)
with open(work + "/geo.txt", "w") as ours, open(work + "/lonlat.txt", "w") as cct:
    for i in range(n):
        lat, lon, h = r.uniform(36, 42), r.uniform(24.5, 29.5), r.uniform(-20, 500)
        ours.write("P%d %.8f %.8f %.3f\n" % (i, lat, lon, h))
        cct.write("%.8f %.8f %.3f 0\n" % (lon, lat, h))
PY
  echo
  echo "== $n lines (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  printf "%-30s %10s %12s %10s %12s %10s %8s %8s\n" variant "1 thread/s" "rows/s" "all/s" "rows/s" "peak KB" "cct/s" \
    "cct N/s"

  # cct's own grid output is its input back from TM.
  cct -d 4 $forwardPipeline < "$work/lonlat.txt" > "$work/cct_grid.txt"
  awk '{print $1, $2, $3, 0}' "$work/cct_grid.txt" > "$work/cct_grid_in.txt"

  # run_variant <label> <cct input> <conversion> <input> <output> <options...>,
  # with the cct arguments in cct_args. The runs of the four commands take
  # turns, so that a change in the machine's load falls on all of them alike.
  # The converter writes <output> on all cores and <output>.1 on one thread.
  run_variant() {
    local label="$1" cctIn="$2" conversion="$3" input="$4" output="$5"; shift 5
    local c1=() cp=() one=() all=() kb=()
    split_parts "$cctIn"
    for _ in $(seq "$runs"); do
      one_run "$cctIn" /dev/null cct "${cct_args[@]}"; c1+=("$one_s")
      one_run - /dev/null "$tool" "$conversion" "$input" "$output.1" "$@" --threads 1; one+=("$one_s")
      parts_run "${cct_args[@]}"; cp+=("$one_s")
      one_run - /dev/null "$tool" "$conversion" "$input" "$output" "$@" --threads 0; all+=("$one_s")
      kb+=("$one_kb")
    done
    local mc1 mcp mone mall peak
    mc1=$(median "${c1[@]}"); mcp=$(median "${cp[@]}"); mone=$(median "${one[@]}"); mall=$(median "${all[@]}")
    peak=$(median "${kb[@]}")
    printf "%-30s %10s %12s %10s %12s %10s %8s %8s\n" "$label" "$mone" "$(rate "$n" "$mone")" "$mall" \
      "$(rate "$n" "$mall")" "$peak" "$mc1" "$mcp"
    printf "   one thread / cct %s;  all cores / (%s x cct) %s;  all cores / %s cct processes %s\n" \
      "$(ratio "$mone" "$mc1")" "$cores" "$(python3 -c "print('%.2f' % ($mc1 / $mall / $cores))")" "$cores" \
      "$(ratio "$mall" "$mcp")"
    echo "$label: $peak KB" >> "$work/peaks_$n.txt"
    if [ -n "$reference" ]; then
      "$reference" "$conversion" "$input" "$output.reference" "$@" --threads 0 > /dev/null 2>&1
      if cmp -s "$output.reference" "$output" && cmp -s "$output.reference" "$output.1"; then
        echo "   output: the same bytes as the reference build's, on one thread and on all cores"
      else
        echo "   output: NOT the reference build's bytes"
        differences=1
      fi
      rm -f "$output.reference"
    fi
    rm -f "$output.1"
  }
  cct_args=(-d 4 $forwardPipeline)
  run_variant "TM forward" "$work/lonlat.txt" geographic-to-grid "$work/geo.txt" "$work/grid.txt" \
    --datums "$datums" --tm "$tm" --ellipsoids "$ellipsoids" --decimals 4,10
  cct_args=(-I -d 10 $forwardPipeline)
  run_variant "back from TM" "$work/cct_grid_in.txt" grid-to-geographic "$work/grid.txt" "$work/back.txt" \
    --datums "$gridDatums" --tm "$tm" --ellipsoids "$ellipsoids" --decimals 4,10
  cct_args=(-d 10 $datumPipeline)
  run_variant "datum shift" "$work/lonlat.txt" geographic-to-geographic "$work/geo.txt" "$work/shift.txt" \
    --datums "$datums" --decimals 4,10
  rm -f "$work/grid.txt" "$work/back.txt" "$work/shift.txt" "$work"/part.*
  echo "   (load average after $(cut -d' ' -f1-3 /proc/loadavg))"
done

echo
echo "peak memory by size (all cores):"
for n in $sizes; do echo "  $n lines: $(paste -sd';' "$work/peaks_$n.txt")"; done
exit "$differences"
