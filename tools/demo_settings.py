#!/usr/bin/env python3
"""Writes the settings a demo survey needs into a Sondarix settings file.

    demo_settings.py INI PORTS_JSON [CASTER_PORT]

Every edit the map and the echosounder read (geodesy of both projections, the
echosounder format), the offsets the offsets window confirms, and
[SERIAL_DEVICES] mapping COM1 (GNSS) and COM2 (echosounder) to the device
simulator's pseudo-terminals of PORTS_JSON ({"gnss": path, "echo": path}).
With CASTER_PORT, [NTRIP] names the demo's caster on 127.0.0.1 (mount point
DEMO, user and password demo) and connects at start-up.
Keys the file already holds keep their values (the program stores its own
there); missing or empty ones are set. Lines end CR LF, as the program writes.
"""
import json
import os
import sys


def pairs(text):
    return [tuple(item.split("=", 1)) for item in text.split(",")]


SERIAL = pairs("Baud Rate=115200,Data Width=8,Stop Bits=1,Parity=None,Priority=Normal,Delay=50,"
               "NMEA LOG=True,Log Time=False,Enable DTR=False,Enable RTS=False")
DEMO = {
    "GPS1 COMUNICATION SETTINGS": [("Port No", "COM1")] + SERIAL,
    "SENSOR COMUNICATION SETTINGS": [("Port No", "COM2")] + SERIAL + [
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


def read_sections(path):
    """[(section name, [lines])] in file order; names and keys match in any case."""
    sections = []
    if os.path.exists(path):
        for line in open(path, newline="", encoding="cp1254").read().splitlines():
            if line.strip().startswith("["):
                sections.append((line.strip()[1:-1].strip(), []))
            elif sections and line.strip():
                sections[-1][1].append(line)
    return sections


def section_lines(sections, name):
    for section, lines in sections:
        if section.upper() == name.upper():
            return lines
    sections.append((name, []))
    return sections[-1][1]


def complete(lines, keys):
    """Sets the keys that are missing or empty; the others keep their values."""
    wanted = {key.upper(): (key, value) for key, value in keys}
    kept = []
    for line in lines:
        key, _, value = line.partition("=")
        key = key.strip().upper()
        if key in wanted and not value.strip():
            continue
        wanted.pop(key, None)
        kept.append(line)
    lines[:] = kept + ["%s=%s" % kv for kv in wanted.values()]


def write_sections(ini, sections):
    """Writes the file whole, through a temporary file: never half a settings file."""
    text = "".join("[%s]\r\n" % name + "".join(line + "\r\n" for line in lines) for name, lines in sections)
    with open(ini + ".tmp", "w", newline="", encoding="cp1254") as f:
        f.write(text)
    os.replace(ini + ".tmp", ini)


def main(ini, ports_path, caster_port=None):
    ports = json.load(open(ports_path))
    replaced = {"SERIAL_DEVICES"} | ({"NTRIP"} if caster_port else set())
    sections = [s for s in read_sections(ini) if s[0].upper() not in replaced]
    for name, keys in DEMO.items():
        complete(section_lines(sections, name), keys)
    sections.append(("SERIAL_DEVICES", ["COM1=" + ports["gnss"], "COM2=" + ports["echo"]]))
    if caster_port:
        sections.append(("NTRIP", ["Server=127.0.0.1", "Port=" + caster_port, "Username=demo",
                                   "Password=demo", "MountPoint=DEMO", "AutoConnect=1"]))
    write_sections(ini, sections)


if __name__ == "__main__":
    main(*sys.argv[1:4])
