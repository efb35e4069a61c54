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
there); missing or empty ones are set, and the file keeps its other lines
(settings_file.py). New lines end CR LF, as the program writes.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from settings_file import SettingsFile, SettingsFileError  # noqa: E402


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


def main(ini, ports_path, caster_port=None):
    ports = json.load(open(ports_path))
    try:
        settings = SettingsFile(ini)
        settings.remove_section("SERIAL_DEVICES")
        for name, keys in DEMO.items():
            settings.complete(name, keys)
        for key, value in (("COM1", ports["gnss"]), ("COM2", ports["echo"])):
            settings.set("SERIAL_DEVICES", key, value)
        if caster_port:
            settings.remove_section("NTRIP")
            for key, value in pairs("Server=127.0.0.1,Port=%s,Username=demo,Password=demo,MountPoint=DEMO,"
                                    "AutoConnect=1" % caster_port):
                settings.set("NTRIP", key, value)
        settings.save()
    except SettingsFileError as error:
        sys.exit("%s: %s" % (os.path.basename(sys.argv[0]), error))

if __name__ == "__main__":
    main(*sys.argv[1:4])
