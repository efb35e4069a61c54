#!/usr/bin/env bash
# Throughput of GeographicToGrid and GridToGeographic (tools/geodesy-grid-stream,
# one thread, file in, file out) beside PROJ cct running the same 7-parameter +
# Transverse Mercator pipeline on the same seeded points, in one run.
# Prints both rates, their ratio, the largest difference between the two
# results, and the peak memory at 100,000 and at all points.
#
#   bench/geodesy_grid_bench.sh [build-dir] [points]      (defaults: build 1000000)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
points="${2:-1000000}"
tool="$build/tools/geodesy-grid-stream"
[ -x "$tool" ] || { echo "missing $tool: build the target geodesy-grid-stream first" >&2; exit 1; }
command -v cct >/dev/null || { echo "missing cct (proj-bin)" >&2; exit 1; }
export LC_ALL=C

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# WGS 84 positions over a Turkish survey area, projected on International 1924
# (central meridian 27, UTM scale) after a seven-parameter shift.
datums="6378137 0.0033528106647474805 0 0 0 0 0 0 0 6378388 0.003367003367003367 -1.32 0.41 -0.23 1.12 -84.003 -102.315 -129.879"
gridDatums="6378388 0.003367003367003367 -1.32 0.41 -0.23 1.12 -84.003 -102.315 -129.879 6378137 0.0033528106647474805 0 0 0 0 0 0 0"
tm="27 0 0.9996 500000 0"
ellipsoids="6378388 0.003367003367003367 6378137 0.0033528106647474805"
pipeline="+proj=pipeline
  +step +proj=cart +a=6378137 +f=0.0033528106647474805
  +step +inv +proj=helmert +convention=coordinate_frame +exact
        +x=-84.003 +y=-102.315 +z=-129.879 +rx=0.41 +ry=-0.23 +rz=1.12 +s=-1.32
  +step +inv +proj=cart +a=6378388 +f=0.003367003367003367
  +step +proj=tmerc +lon_0=27 +k_0=0.9996 +x_0=500000 +y_0=0 +a=6378388 +f=0.003367003367003367"

python3 - "$points" "$work" <<'PY'
import random, sys
n, work = int(sys.argv[1]), sys.argv[2]
r = random.Random(20261212)
with open(work + "/latlon.txt", "w") as ours, open(work + "/lonlat.txt", "w") as cct:
    for _ in range(n):
        lat, lon = r.uniform(36, 42), r.uniform(24.5, 29.5)
        ours.write("%.9f %.9f\n" % (lat, lon))
        cct.write("%.9f %.9f 0 0\n" % (lon, lat))
PY
head -n 100000 "$work/latlon.txt" > "$work/latlon_small.txt"

# Runs a command with stdin/stdout redirected; sets `seconds` and `peak_kb`.
measure() {
  local in="$1" out="$2"; shift 2
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" < "$in" > "$out"
  read -r seconds peak_kb < "$work/time.txt"
}
rate() { python3 -c "import sys; print('%.0f' % (int(sys.argv[1]) / max(float(sys.argv[2]), 0.01)))" "$points" "$1"; }

measure "$work/latlon.txt" "$work/ours_grid.txt" "$tool" forward "$datums" "$tm" "$ellipsoids"
ours_fwd_s=$seconds; ours_fwd_kb=$peak_kb
measure "$work/lonlat.txt" "$work/cct_grid.txt" cct -d 6 $pipeline
cct_fwd_s=$seconds; cct_fwd_kb=$peak_kb
measure "$work/ours_grid.txt" "$work/ours_geo.txt" "$tool" inverse "$gridDatums" "$tm" "$ellipsoids"
ours_inv_s=$seconds; ours_inv_kb=$peak_kb
awk '{print $1, $2, 0, 0}' "$work/cct_grid.txt" > "$work/cct_grid_in.txt"
measure "$work/cct_grid_in.txt" "$work/cct_geo.txt" cct -I -d 10 $pipeline
cct_inv_s=$seconds; cct_inv_kb=$peak_kb
measure "$work/latlon_small.txt" /dev/null "$tool" forward "$datums" "$tm" "$ellipsoids"
small_kb=$peak_kb

max_grid_mm=$(paste -d' ' "$work/ours_grid.txt" "$work/cct_grid.txt" |
  awk '{d=$1-$3; if(d<0)d=-d; e=$2-$4; if(e<0)e=-e; if(e>d)d=e; if(d>m)m=d} END{printf "%.3f", m*1000}')

echo "geodesy grid benchmark: $points points, one thread"
printf "%-34s %10s s %12s points/s %8s KB peak\n" \
  "GeographicToGrid (ours)" "$ours_fwd_s" "$(rate "$ours_fwd_s")" "$ours_fwd_kb" \
  "cct helmert+tmerc forward" "$cct_fwd_s" "$(rate "$cct_fwd_s")" "$cct_fwd_kb" \
  "GridToGeographic (ours)" "$ours_inv_s" "$(rate "$ours_inv_s")" "$ours_inv_kb" \
  "cct helmert+tmerc inverse" "$cct_inv_s" "$(rate "$cct_inv_s")" "$cct_inv_kb"
python3 -c "import sys; a,b,c,d=map(float,sys.argv[1:]); print('ratio ours/cct (rate): forward %.2f, inverse %.2f' % (b/max(a,0.01), d/max(c,0.01)))" \
  "$ours_fwd_s" "$cct_fwd_s" "$ours_inv_s" "$cct_inv_s"
echo "peak memory of GeographicToGrid: $small_kb KB at 100000 points, $ours_fwd_kb KB at $points points"
echo "largest grid difference ours vs cct (series vs exact TM): $max_grid_mm mm"
