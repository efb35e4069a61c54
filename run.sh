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
  demo_caster "$ini"
  echo "Simulator devices (GNSS on COM1, echosounder on COM2): $(cat "$dir/ports.json")"
  echo "Press Start in the main window; the session files go to $dir/VXN/"
  SONDARIX_PROGRAM_DIR="$program" VXN_ROOT="$dir/VXN" build/sondarix/sondarix
}

# Optional part of the demo: RTKLIB's str2str as an NTRIP caster on 127.0.0.1
# (mount point DEMO, user demo, password demo), fed one block of stand-in
# correction bytes a second. The NTRIP window finds it in [NTRIP] and connects
# by itself; after Start the corrections go into COM1, which the simulator
# records in build/demo/written-back.vxsim. Without str2str the demo runs without it.
demo_caster() {
  local ini=$1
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
  python3 - "$feed" <<'PY' &
import os, socket, sys, time
for _ in range(50):
    try:
        link = socket.create_connection(("127.0.0.1", int(sys.argv[1]))); break
    except OSError: time.sleep(0.1)
while True:
    link.sendall(b"\xd3\x00\x13" + os.urandom(22)); time.sleep(1)
PY
  local feeder=$!
  # Both stop with this script, however it ends.
  ( while kill -0 $$ 2>/dev/null; do sleep 1; done; kill "$server" "$feeder" 2>/dev/null ) &
  python3 - "$ini" "$caster" <<'PY'
import os, sys
ini, port = sys.argv[1], sys.argv[2]
lines, keep = [], True
for line in open(ini, newline="").read().splitlines():
    if line.strip().startswith("["):
        keep = line.strip().upper() != "[NTRIP]"
    if keep:
        lines.append(line)
lines += ["[NTRIP]", "Server=127.0.0.1", "Port=" + port, "Username=demo", "Password=demo",
          "MountPoint=DEMO", "AutoConnect=1"]
open(ini + ".tmp", "w", newline="").write("\r\n".join(lines) + "\r\n")
os.replace(ini + ".tmp", ini)
PY
  echo "NTRIP caster (str2str) on 127.0.0.1:$caster, mount point DEMO; Sondarix connects to it by itself"
}

case "${1:-sondarix}" in
  demo) demo ;;
  geodarix) exec build/geodarix/geodarix ;;
  sondarix) exec build/sondarix/sondarix ;;
  *) echo "usage: ./run.sh [sondarix|demo|geodarix]" >&2; exit 2 ;;
esac
