#!/usr/bin/env python3
"""Writes the settings Sondarix needs for a GNSS receiver (and an echosounder)
on serial devices into its settings file, saved and locked, as the settings
window's "SAVE & LOCK SETTINGS" leaves them.

    receiver_settings.py INI --gnss COM3=/dev/ttyUSB0 [--baud 115200]
                             [--echo COM4=/dev/ttyUSB1] [--echo-baud 9600]
                             --tm "CM LAT0 K0 FE FN"

It sets:
- [SERIAL_DEVICES]: each port given to its device;
- the receiver's port ("Port No"), its baud rate when --baud is given, and its
  raw NMEA log on;
- with --echo the same for the echosounder, switched on; without it the
  echosounder is switched off;
- the local datum WGS 84 with the Transverse Mercator projection of --tm, e.g.
  "27 0 0.9996 500000 0" for UTM zone 35 north;
- the settings saved and locked.
Every other key keeps the file's value. Where the file has none, both port
pages are completed with the values the README's table recommends (9600 baud,
8 data bits, 1 stop bit, no parity, priority Normal, delay 10 ms, raw log on,
no time stamps, DTR and RTS on; an echosounder without a port gets the first
port the receiver does not use), so that no box of either page starts empty,
the page of a switched-off echosounder included; the echosounder format
becomes "Tavmor SMT" and the gyro off. A value Sondarix reads as empty (as
`Baud Rate=""`) counts as none. Sondarix reads the file at start-up: run this
while it is closed.

Only those keys change: the file keeps its other lines as they were, its line
ends, its mode and owner, and a link to it stays a link (settings_file.py).
A file that does not exist yet is made, its folder too (build/sondarix/
before the first build); one that cannot be read, or that its user may not
write, is left alone: one line says why, and the exit status is 1.

Only what Sondarix reads as it is given is taken: numbers as its strict
conversion reads them, the baud rates it opens, ports COM1 to COM20 in ASCII
digits (written as Sondarix names them: COM03 is COM3). Anything else is
refused in one line with exit status 2, and nothing is written.
"""
import argparse
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_settings import DEMO, pairs  # noqa: E402
from settings_file import SettingsFile, SettingsFileError  # noqa: E402

GPS_SECTION = "GPS1 COMUNICATION SETTINGS"
SENSOR_SECTION = "SENSOR COMUNICATION SETTINGS"
# The README's recommended port settings, for the keys a file does not have.
PORT_DEFAULTS = pairs("Baud Rate=9600,Data Width=8,Stop Bits=1,Parity=None,Priority=Normal,Delay=10,"
                      "NMEA LOG=True,Log Time=False,Enable DTR=True,Enable RTS=True")
WGS84 = pairs("SemiMajorAxis=6378137,InverseFlattening=0.0033528106647474,X_Rotation=0,Y_Rotation=0,"
              "Z_Rotation=0,X_Shift=0,Y_Shift=0,Z_Shift=0,Scale_PPM=0,Use DTP=1,Name of Datum=WGS84")
TM_KEYS = ("Central_Meridian", "Reference_Latitude", "Scale_Factor", "False_Easting", "False_Northing")


def replace(settings, section, keys):
    """Sets the keys, whatever values the file held for them."""
    for key, value in keys:
        settings.set(section, key, value)


# What Sondarix reads as a number (its strict StrToFloat): an optional sign,
# digits with at most one point, an optional exponent; no inf, nan, hex or
# digit separators, and only ASCII digits.
DECIMAL = re.compile(r"[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?")
# The rates Sondarix opens a port at; any other (the settings window's 56000,
# 128000 and 256000 among them) opens at 9600.
BAUD_RATES = ("110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "57600", "115200",
              "230400")


def port(text):
    """The port named as Sondarix names it, COM and its number without
    leading zeros (Sondarix reads COM03 as COM3), and the device."""
    name, _, device = text.partition("=")
    number = re.fullmatch(r"COM([0-9]+)", name.strip(), re.IGNORECASE | re.ASCII)
    if not number or not device:
        raise argparse.ArgumentTypeError("expected COMn=DEVICE, e.g. COM3=/dev/ttyUSB0: %r" % text)
    # Sondarix opens COM1 to COM20; a higher number would open COM20.
    if not 1 <= int(number.group(1)) <= 20:
        raise argparse.ArgumentTypeError("the port must be one of COM1 to COM20: %r" % text)
    try:
        device.encode("cp1254")
    except UnicodeEncodeError:
        raise argparse.ArgumentTypeError("Sondarix's settings file holds Windows-1254 text only: %r" % text) from None
    if "\r" in device or "\n" in device:
        raise argparse.ArgumentTypeError("a device path on one line: %r" % text)
    return "COM%d" % int(number.group(1)), device


def tm(text):
    values = text.split()
    if len(values) != 5:
        raise argparse.ArgumentTypeError("expected five numbers \"CM LAT0 K0 FE FN\": %r" % text)
    for value in values:
        if not DECIMAL.fullmatch(value):
            raise argparse.ArgumentTypeError("%r is not a number Sondarix reads: digits with a point, "
                                             "as in \"27 0 0.9996 500000 0\"" % value)
        # Beyond a double the map's grid would be infinite.
        if not math.isfinite(float(value)):
            raise argparse.ArgumentTypeError("%r is too large a number" % value)
    return list(zip(TM_KEYS, values))


def baud(text):
    if text not in BAUD_RATES:
        raise argparse.ArgumentTypeError("%r is not a baud rate Sondarix opens: one of %s"
                                         % (text, ", ".join(BAUD_RATES)))
    return text


class OneLineParser(argparse.ArgumentParser):
    """A refusal is one line, without the usage that argparse puts before it."""

    def error(self, message):
        self.exit(2, "%s: %s\n" % (self.prog, message))


def set_port_page(settings, section, port_name, baud):
    """The port and what the command says; the page's other boxes keep the
    file's values or get the recommended ones."""
    keys = [("Port No", port_name), ("NMEA LOG", "True")]
    if baud is not None:
        keys.append(("Baud Rate", baud))
    replace(settings, section, keys)
    settings.complete(section, PORT_DEFAULTS)


def main(argv=None):
    p = OneLineParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("ini", help="Sondarix's settings file, e.g. build/sondarix/sondarix.INI")
    p.add_argument("--gnss", type=port, required=True, help="the receiver's port and device, COMn=DEVICE")
    p.add_argument("--baud", type=baud, help="the receiver's baud rate (else the file's, or 9600)")
    p.add_argument("--echo", type=port, help="the echosounder's port and device, COMn=DEVICE")
    p.add_argument("--echo-baud", type=baud, help="the echosounder's baud rate (else the file's, or 9600)")
    p.add_argument("--tm", type=tm, required=True, help="Transverse Mercator: central meridian, latitude of "
                   "origin, scale factor, false easting, false northing")
    args = p.parse_args(argv)
    if args.echo and args.echo[0] == args.gnss[0]:
        p.error("the receiver and the echosounder need ports of their own")
    if args.echo_baud is not None and not args.echo:
        p.error("--echo-baud needs --echo")

    try:
        settings = SettingsFile(args.ini)
        devices = [args.gnss] + ([args.echo] if args.echo else [])
        replace(settings, "SERIAL_DEVICES", devices)
        set_port_page(settings, GPS_SECTION, args.gnss[0], args.baud)
        if args.echo:
            set_port_page(settings, SENSOR_SECTION, args.echo[0], args.echo_baud)
        else:
            # Switched off, yet a whole page: Start and "SBES Set" find no empty box.
            free = next("COM%d" % n for n in range(1, 21) if "COM%d" % n != args.gnss[0])
            settings.complete(SENSOR_SECTION, [("Port No", free)] + PORT_DEFAULTS)
        replace(settings, SENSOR_SECTION, [("Sensor Enabled", "1" if args.echo else "0")])
        settings.complete(SENSOR_SECTION,
                          [kv for kv in DEMO[SENSOR_SECTION] if kv[0] in ("cSBESMessage", "eSBESFormat")])
        settings.complete("GYRO", [("Gyro Enabled", "0")])
        replace(settings, "GEODETIC_PARAMETERS",
                WGS84 + args.tm + [("Use Projection", "1"), ("cbUseLCCProjection", "0"), ("cLambert1", "0")])
        replace(settings, "LOCK SETTINGS", [("Lock Settings", "1")])
        made = settings.save()
    except SettingsFileError as error:
        sys.exit("%s: %s" % (os.path.basename(sys.argv[0]), error))
    if made:
        print("made the folder %s for the settings file" % made)


if __name__ == "__main__":
    main()
