#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts a program:
#   ./run.sh            Sondarix
#   ./run.sh demo       Sondarix on a simulated GNSS receiver and echosounder
#   ./run.sh geodarix   Geodarix
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel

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

  # The settings the demo needs, [SERIAL_DEVICES] naming this run's pseudo-terminals.
  python3 tools/demo_settings.py "$ini" "$dir/ports.json"
  echo "Simulator devices (GNSS on COM1, echosounder on COM2): $(cat "$dir/ports.json")"
  echo "Sondarix opens with the window \"Offsets Essential for Post Processing / Recovery\" in front:"
  echo "press its \"Realtime\" button to confirm the offsets and start the survey."
  echo "Session files go to $dir/VXN/; File > Exit saves the map and ends the demo."
  SONDARIX_PROGRAM_DIR="$program" VXN_ROOT="$dir/VXN" build/sondarix/sondarix
}

case "${1:-sondarix}" in
  demo) demo ;;
  geodarix) exec build/geodarix/geodarix ;;
  sondarix) exec build/sondarix/sondarix ;;
  *) echo "usage: ./run.sh [sondarix|demo|geodarix]" >&2; exit 2 ;;
esac
