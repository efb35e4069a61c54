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
  local dir=build/demo
  local program="$dir/program" ini="$dir/program/sondarix.INI" script="$dir/survey.vxsim"
  mkdir -p "$program" "$dir/VXN"
  [ -s "$script" ] || python3 tools/vxsim.py generate survey --duration 1800 --rate 5 \
    --echo-format "Tavmor SMT" --echo-rate 5 > "$script"
  [ -f "$ini" ] || printf '%s\r\n' \
    '[GPS1 COMUNICATION SETTINGS]' 'Port No        =COM1' 'Baud Rate      =115200' \
    'Data Width     =8' 'Stop Bits      =1' 'Parity         =None' 'Priority       =Normal' \
    'Delay          =50' 'NMEA LOG       =True' 'Log Time       =False' 'Enable DTR     =False' \
    'Enable RTS     =False' \
    '[SENSOR COMUNICATION SETTINGS]' 'Port No         =COM2' 'Baud Rate      =115200' \
    'Data Width     =8' 'Stop Bits      =1' 'Parity         =None' 'Priority       =Normal' \
    'Delay          =50' 'NMEA LOG       =True' 'Log Time       =False' 'Enable DTR     =False' \
    'Enable RTS     =False' 'Sensor Enabled     =1' 'cSBESMessage=Tavmor SMT' \
    'eSBESFormat=%*8s,%lf,%lf' \
    '[GEODETIC_PARAMETERS]' 'SemiMajorAxis=6378137' 'InverseFlattening=0.00335281066474748' \
    'X_Rotation=0' 'Y_Rotation=0' 'Z_Rotation=0' 'X_Shift=0' 'Y_Shift=0' 'Z_Shift=0' 'Scale_PPM=0' \
    'Central_Meridian=29' 'Reference_Latitude=0' 'Scale_Factor=1' 'False_Easting=500000' \
    'False_Northing=0' 'Use Projection=1' 'Use DTP=1' 'Name of Datum=WGS84' > "$ini"

  rm -f "$dir/ports.json"
  python3 tools/vxsim.py run "$script" --ports "$dir/ports.json" --record "$dir/written-back.vxsim" \
    > "$dir/vxsim.out" &
  local simulator=$!
  trap 'kill "$simulator" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -s "$dir/ports.json" ] && break; sleep 0.1; done
  [ -s "$dir/ports.json" ] || { echo "the device simulator did not start" >&2; exit 1; }

  # The pseudo-terminal paths change with every run: rewrite [SERIAL_DEVICES].
  python3 - "$ini" "$dir/ports.json" <<'PY'
import json, sys
ini, ports = sys.argv[1], json.load(open(sys.argv[2]))
lines, keep = [], True
for line in open(ini, newline="").read().splitlines():
    if line.strip().startswith("["):
        keep = line.strip().upper() != "[SERIAL_DEVICES]"
    if keep:
        lines.append(line)
lines += ["[SERIAL_DEVICES]", "COM1=" + ports["gnss"], "COM2=" + ports["echo"]]
open(ini + ".tmp", "w", newline="").write("\r\n".join(lines) + "\r\n")
import os; os.replace(ini + ".tmp", ini)
PY
  echo "Simulator devices (GNSS on COM1, echosounder on COM2): $(cat "$dir/ports.json")"
  echo "Press Start in the main window; the session files go to $dir/VXN/"
  SONDARIX_PROGRAM_DIR="$program" VXN_ROOT="$dir/VXN" build/sondarix/sondarix
}

case "${1:-sondarix}" in
  demo) demo ;;
  geodarix) exec build/geodarix/geodarix ;;
  sondarix) exec build/sondarix/sondarix ;;
  *) echo "usage: ./run.sh [sondarix|demo|geodarix]" >&2; exit 2 ;;
esac
