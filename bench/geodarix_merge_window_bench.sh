#!/usr/bin/env bash
# The sounding merge where the user waits: the geodesy program's merge page,
# driven offscreen from opening the two logs to the written file, beside a
# plain awk time join of the same logs, in one run; and the window-free merge
# code alone beside the same join. Input: 200,000 GGA + 1,000,000 DPT lines
# (about 71 MB, fixed seed). Each measurement is its own process under
# /usr/bin/time (wall seconds, peak resident size); figures are medians of
# RUNS runs; the window's time is also taken by the driver itself, from
# opening the logs to the merged file, as the user waits for it. The window's
# and the plain code's files must be byte-identical.
#
#   bench/geodarix_merge_window_bench.sh [build-dir] [runs]
#     defaults: build 3
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
runs="${2:-3}"
driver="$build/bench/geodarix_merge_window_bench"
[ -x "$driver" ] || { echo "missing $driver: build the target geodarix_merge_window_bench first" >&2; exit 1; }
export LC_ALL=C

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$driver" generate "$work"
log_bytes=$(( $(stat -c %s "$work/run.log") + $(stat -c %s "$work/echo.log") ))

# The peer: a plain awk time join of the two logs.
cp "$here/bench/merge_time_join.awk" "$work/join.awk"

median() { python3 -c "import statistics,sys; print(statistics.median(map(float, sys.argv[1:])))" "$@"; }
ratio() { python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) / max(float(sys.argv[2]), 0.001)))" "$1" "$2"; }

# measure NAME COMMAND...: appends the wall seconds and peak KB of one run.
declare -A secs peaks
opened=""
measure() {
  local name="$1"; shift
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" > "$work/$name.out"
  local s m
  read -r s m < "$work/time.txt"
  secs[$name]+="$s "; peaks[$name]+="$m "
}

echo "sounding merge: 200000 GGA + 1000000 DPT lines, $(python3 -c "print('%.1f' % ($log_bytes / 1e6))") MB of logs; medians of $runs runs, $(nproc) cores"
for _ in $(seq "$runs"); do
  rm -f "$work/run.log+SENSOR.log.csv"
  measure window "$driver" window "$work"
  cat "$work/window.out"
  # The driver's own clock: from opening the logs to the merged file.
  opened+="$(sed -n 's/.*, total \([0-9.]*\) s.*/\1/p' "$work/window.out") "
  measure plain "$driver" plain "$work"
  measure awk awk -f "$work/join.awk" "$work/run.log" "$work/echo.log"
  mv "$work/awk.out" "$work/awk.csv"
done

declare -A sec peak
for name in window plain awk; do
  # shellcheck disable=SC2086
  sec[$name]=$(median ${secs[$name]})
  # shellcheck disable=SC2086
  peak[$name]=$(median ${peaks[$name]})
done
# shellcheck disable=SC2086
opened=$(median $opened)
printf "%-28s %10s %10s %12s\n" "" "seconds" "peak MB" "peak / logs"
for name in window plain awk; do
  printf "%-28s %10.2f %10.0f %12.2f\n" "$name" "${sec[$name]}" "$(python3 -c "print(${peak[$name]} / 1024)")" \
    "$(python3 -c "print(${peak[$name]} * 1024 / $log_bytes)")"
done
echo "window, opening the logs to the merged file: $opened s"
echo "that / awk join time:        $(ratio "$opened" "${sec[awk]}")   (goal <= 1)"
echo "window process / awk join:   $(ratio "${sec[window]}" "${sec[awk]}")   (the program's start and end included)"
echo "window peak / logs:          $(python3 -c "print('%.2f' % (${peak[window]} * 1024 / $log_bytes))")   (goal <= 3)"
echo "awk join time / plain time:  $(ratio "${sec[awk]}" "${sec[plain]}")   (goal >= 3)"
echo "records: window $(($(wc -l < "$work/run.log+SENSOR.log.csv") - 6)), awk $(wc -l < "$work/awk.csv")"
if cmp -s "$work/run.log+SENSOR.log.csv" "$work/plain.csv"; then
  echo "window and plain files identical, sha256 $(sha256sum < "$work/plain.csv" | cut -c1-16)"
else
  echo "window and plain files DIFFER" >&2
  exit 1
fi
