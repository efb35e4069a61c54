#!/usr/bin/env bash
# Installs what is missing, builds into build/ the one program it starts, and starts it:
#   ./run.sh            Sondarix
#   ./run.sh demo       Sondarix on a simulated GNSS receiver and echosounder
#   ./run.sh geodarix   Geodarix
# Tests, benchmarks and the command-line tools are built by ./test.sh.
# CMAKE_BUILD_PARALLEL_LEVEL caps the compiler jobs (CMAKE_BUILD_PARALLEL_LEVEL=2 ./run.sh demo);
# without it the build runs one job per core and two more.
set -euo pipefail
cd "$(dirname "$0")"

case "${1:-sondarix}" in
  demo | sondarix) program=sondarix ;;
  geodarix) program=geodarix ;;
  *) echo "usage: ./run.sh [sondarix|demo|geodarix]" >&2; exit 2 ;;
esac

tools/install-packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# No --parallel here: given without a number it would override CMAKE_BUILD_PARALLEL_LEVEL.
cmake --build build --target "$program"

# The demo: tools/vxsim.py replays a generated survey into two pseudo-terminals,
# and Sondarix runs with its own program folder and session root under
# build/demo/, its INI mapping COM1 (GNSS) and COM2 (echosounder) to them.
demo() {
  local dir="$PWD/build/demo"
  local program="$dir/program" ini="$dir/program/sondarix.INI" script="$dir/survey.vxsim"
  mkdir -p "$program" "$dir/VXN"
  [ -s "$script" ] || python3 tools/vxsim.py generate survey --duration 1800 --rate 5 \
    --echo-format "Tavmor SMT" --echo-rate 5 > "$script"
  rm -f "$dir/ports.json"
  python3 tools/vxsim.py run "$script" --ports "$dir/ports.json" --record "$dir/written-back.vxsim" \
    > "$dir/vxsim.out" &
  # Global, not local: the trap runs after demo() has returned.
  simulator=$!
  trap 'kill "$simulator" 2>/dev/null || true' EXIT INT TERM HUP
  for _ in $(seq 100); do [ -s "$dir/ports.json" ] && break; sleep 0.1; done
  [ -s "$dir/ports.json" ] || { echo "the device simulator did not start" >&2; exit 1; }

  # An NTRIP caster on 127.0.0.1 when str2str is there; then the settings the
  # demo needs, [SERIAL_DEVICES] naming this run's pseudo-terminals.
  demo_caster
  python3 tools/demo_settings.py "$ini" "$dir/ports.json" ${caster_port:+"$caster_port"}
  echo "Simulator devices (GNSS on COM1, echosounder on COM2): $(cat "$dir/ports.json")"
  echo "Sondarix opens with the window \"Offsets Essential for Post Processing / Recovery\" in front:"
  echo "press its \"Realtime\" button to confirm the offsets and start the survey. The echogram"
  echo "\"Acoustics Waterfall\" then comes up beside the main window, clear of the menus and \"Stop\"."
  echo "Session files go to $dir/VXN/; File > Exit saves the map and ends the demo"
  echo "(the tool bar's \"Exit\" ends it at once, without saving the map)."
  SONDARIX_PROGRAM_DIR="$program" VXN_ROOT="$dir/VXN" build/sondarix/sondarix
}

# Optional part of the demo: RTKLIB's str2str as an NTRIP caster on 127.0.0.1
# (mount point DEMO, user demo, password demo), fed the checked-in RTCM 3
# frames of a base station (tests/fixtures/rtcm, made by str2str) at about
# the rate of a real 1 Hz stream, over and over. The NTRIP window finds it in [NTRIP] (written by
# tools/demo_settings.py) and connects by itself; after Start the corrections
# go into COM1, which the simulator records in build/demo/written-back.vxsim.
# Without str2str the demo runs without it. Sets caster_port to the caster's
# port, or leaves it empty.
demo_caster() {
  caster_port=
  command -v str2str >/dev/null || { echo "str2str not installed: no NTRIP caster in the demo"; return 0; }
  local feed caster
  read -r feed caster < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*(x.getsockname()[1] for x in s))')
  str2str -in "tcpsvr://:$feed" \
    -out "ntripc://demo:demo@:$caster/DEMO:DEMO;RTCM 3.2;1005(10);2;GPS;DEMO;TUR;41.00;29.00;1;0;sim;none;B;N;0;" \
    > build/demo/str2str.log 2>&1 &
  local server=$!
  python3 - "$feed" tests/fixtures/rtcm/station_a.rtcm3 <<'PY' &
import socket, sys, time
for _ in range(50):
    try:
        link = socket.create_connection(("127.0.0.1", int(sys.argv[1]))); break
    except OSError: time.sleep(0.1)
stream = open(sys.argv[2], "rb").read()
while True:
    for at in range(0, len(stream), 900):
        link.sendall(stream[at:at + 900]); time.sleep(1)
PY
  local feeder=$!
  # Both stop with this script, however it ends.
  ( while kill -0 $$ 2>/dev/null; do sleep 1; done; kill "$server" "$feeder" 2>/dev/null ) &
  caster_port=$caster
  echo "NTRIP caster (str2str) on 127.0.0.1:$caster, mount point DEMO; Sondarix connects to it by itself"
}

case "${1:-sondarix}" in
  demo) demo ;;
  geodarix) exec build/geodarix/geodarix ;;
  sondarix) exec build/sondarix/sondarix ;;
  *) echo "usage: ./run.sh [sondarix|demo|geodarix]" >&2; exit 2 ;;
esac
