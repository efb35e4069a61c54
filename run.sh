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

  # The settings the demo needs: every edit the map and the echosounder read,
  # the offsets the offsets window confirms, and [SERIAL_DEVICES] rewritten
  # for this run's pseudo-terminals. Keys the file already has keep their
  # values (the program stores its own there); missing or empty ones are set.
  python3 - "$ini" "$dir/ports.json" <<'PY'
import json, os, sys
ini, ports = sys.argv[1], json.load(open(sys.argv[2]))
serial = "Baud Rate=115200,Data Width=8,Stop Bits=1,Parity=None,Priority=Normal,Delay=50," \
         "NMEA LOG=True,Log Time=False,Enable DTR=False,Enable RTS=False"
def pairs(text):
    return [tuple(item.split("=", 1)) for item in text.split(",") if "=" in item]
demo = {
    "GPS1 COMUNICATION SETTINGS": [("Port No", "COM1")] + pairs(serial),
    "SENSOR COMUNICATION SETTINGS": [("Port No", "COM2")] + pairs(serial) + [
        ("Sensor Enabled", "1"), ("cSBESMessage", "Tavmor SMT"), ("eSBESFormat", "%*8s,%lf,%lf")],
    "GYRO": [("Gyro Enabled", "1")],
    "GEODETIC_PARAMETERS": pairs(
        "SemiMajorAxis=6378137,InverseFlattening=0.0033528106647474,X_Rotation=0,Y_Rotation=0,"
        "Z_Rotation=0,X_Shift=0,Y_Shift=0,Z_Shift=0,Scale_PPM=0,Central_Meridian=29,"
        "Reference_Latitude=0,Scale_Factor=1,False_Easting=500000,False_Northing=0,Use Projection=1,"
        "Use DTP=1,Name of Datum=WGS84,eLCCSP1=40,eLCCSP2=42,eLCCCP=41,eLCCM=29,eLCCSF=1,"
        "eLCCFE=500000,eLCCFN=0,cbUseLCCProjection=0,cLambert1=0"),
    "ECHOSOUNDER_OFFSETS": pairs(
        "Offset A=0.5,Offset B=2.8,Offset C=2.3,SV=1500,Tide Height=0,Surveyor=Demo surveyor,"
        "SurveyBoat=Demo boat,SurveyLocation=Demo harbour"),
}
sections, order = {}, []
current = None
for line in (open(ini, newline="").read().splitlines() if os.path.exists(ini) else []):
    if line.strip().startswith("["):
        current = line.strip()[1:-1].strip()
        order.append(current)
        sections[current] = []
    elif current is not None:
        sections[current].append(line)
def find(name):
    return next((s for s in order if s.upper() == name.upper()), None)
for name, keys in demo.items():
    section = find(name)
    if section is None:
        section = name
        order.append(section)
        sections[section] = []
    wanted = {key.upper(): (key, value) for key, value in keys}
    kept = []
    for l in sections[section]:
        key, _, value = l.partition("=")
        if key.strip().upper() in wanted and value.strip():
            del wanted[key.strip().upper()]
        if not (key.strip().upper() in wanted and not value.strip()):
            kept.append(l)
    sections[section] = kept + ["%s=%s" % kv for kv in wanted.values()]
old_devices = find("SERIAL_DEVICES")
if old_devices is not None:
    order.remove(old_devices)
order.append("SERIAL_DEVICES")
sections["SERIAL_DEVICES"] = ["COM1=" + ports["gnss"], "COM2=" + ports["echo"]]
lines = []
for section in order:
    lines += ["[%s]" % section] + [l for l in sections[section] if l.strip()]
open(ini + ".tmp", "w", newline="").write("\r\n".join(lines) + "\r\n")
os.replace(ini + ".tmp", ini)
PY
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
