#!/usr/bin/env python3
"""Makes the RTCM 3 fixtures of the report and base-station tests with
RTKLIB's str2str encoder (nobody here wrote it): synthetic u-blox
UBX-RXM-RAWX epochs (GPS L1/L2, GLONASS G1/G2, Galileo E1/E5b) go in,
RTCM 3 frames come out. Two stations are encoded separately and joined, so
the stream switches base station in the middle.

    tools/rtcm_fixtures.py [output folder]   (default tests/fixtures/rtcm)

Writes station_a.rtcm3, station_b.rtcm3 and two_stations.rtcm3. Run once
when the fixtures are made; the output is checked in.
"""
import os
import signal
import struct
import subprocess
import sys
import time

C = 299792458.0
EPOCHS = 30
GPS_WEEK = 2300
START_TOW = 200000.0

# (gnssId, svId, [(sigId, freq Hz)], freqId)
GLO_F1, GLO_F2 = 1602e6, 1246e6
SATELLITES = (
    [(0, sv, [(0, 1575.42e6), (3, 1227.60e6)], 0) for sv in (2, 5, 12, 15, 24, 29)]
    + [(6, sv, [(0, GLO_F1 + k * 0.5625e6), (2, GLO_F2 + k * 0.4375e6)], k + 7)
       for sv, k in ((1, 1), (8, 6), (17, 4), (23, 3))]
    + [(2, sv, [(1, 1575.42e6), (5, 1207.14e6)], 0) for sv in (3, 11, 25)]
)


def ubx(cls, msg_id, payload):
    body = struct.pack("<BBH", cls, msg_id, len(payload)) + payload
    a = b = 0
    for byte in body:
        a = (a + byte) & 0xFF
        b = (b + a) & 0xFF
    return b"\xb5\x62" + body + bytes((a, b))


def rawx(epoch):
    tow = START_TOW + epoch
    meas = b""
    count = 0
    for index, (gnss, sv, signals, freq_id) in enumerate(SATELLITES):
        rng = 20.2e6 + index * 713e3 + epoch * (120.0 + 15 * index)
        for sig, freq in signals:
            lam = C / freq
            meas += struct.pack("<ddfBBBBHBBBBBB", rng, rng / lam, -(120.0 + 15 * index) / lam,
                                gnss, sv, sig, freq_id, 60000, 45, 2, 3, 4, 0x07, 0)
            count += 1
    head = struct.pack("<dHbBBBBB", tow, GPS_WEEK, 18, count, 0x01, 1, 0, 0)
    return ubx(0x02, 0x15, head + meas)


def encode(epochs, out_path, station, lat, lon, hgt, up, antenna, receiver):
    # str2str sends the station messages (1005, 1006, 1008, 1033) on a wall
    # clock cycle, so the epochs are fed through its standard input at ten a
    # second; it stays resident after its input ends and is stopped as its
    # console would stop it (SIGINT).
    proc = subprocess.Popen(
        ["str2str", "-in", "#ubx", "-out", "file://" + out_path + "#rtcm3",
         "-msg", "1004(1),1005(0.5),1006(0.5),1008(0.5),1012(1),1033(0.5),"
                 "1074(1),1077(1),1084(1),1087(1),1094(1),1097(1)",
         "-sta", str(station), "-p", str(lat), str(lon), str(hgt), "-o", "0", "0", str(up),
         "-a", antenna, "-i", receiver],
        stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for epoch in epochs:
        proc.stdin.write(epoch)
        proc.stdin.flush()
        time.sleep(0.1)
    time.sleep(0.5)
    proc.send_signal(signal.SIGINT)
    proc.wait(timeout=10)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "tests", "fixtures", "rtcm")
    os.makedirs(out, exist_ok=True)
    epochs = [rawx(epoch) for epoch in range(EPOCHS)]
    a = os.path.join(out, "station_a.rtcm3")
    b = os.path.join(out, "station_b.rtcm3")
    encode(epochs, a, 2003, 41.0123456789, 29.0234567891, 114.56, 1.2345,
           "TRM57971.00     NONE,1440911917,3", "TRIMBLE NETR9,4.85,5429K12345")
    encode(epochs, b, 17, 40.5, 30.25, 4.56, 0,
           "LEIAR25.R4      LEIT,726123,0", "LEICA GR50,4.31,1900123")
    with open(os.path.join(out, "two_stations.rtcm3"), "wb") as joined:
        for path in (a, b, a):
            with open(path, "rb") as f:
                joined.write(f.read())


if __name__ == "__main__":
    main()
