"""A model of the sounding merge, written apart from the program: GGA lines are
written and read by pynmea2, positions interpolated by numpy.interp over
milliseconds. Writes gga.log and sensor.log into the folder given and prints
one expected record a line: latitude, longitude (decimal degrees), then
elevation, depth, sound velocity and fix as text."""
import datetime
import decimal
import random
import sys

import numpy
import pynmea2

INTERVAL = 1000
TIDE, DRAFT, SV = numpy.float32(0.35), numpy.float32(0.6), numpy.float32(1487.5)


def stamp(when, colon):
    time = when.strftime("%H:%M:%S.") + "%03d" % (when.microsecond // 1000) if colon else \
        when.strftime("%H%M%S") + "%03d" % (when.microsecond // 1000)
    return when.strftime("%Y-%m-%d") + " " + time


def ddmm(value, digits):
    value = abs(value)
    degrees = int(value)
    return "%0*d%09.6f" % (digits, degrees, (value - degrees) * 60)


def gga_sentence(when, lat, lon, fix):
    msg = pynmea2.GGA("GP", "GGA", (
        when.strftime("%H%M%S.") + "%02d" % (when.microsecond // 10000),
        ddmm(lat, 2), "N" if lat >= 0 else "S", ddmm(lon, 3), "E" if lon >= 0 else "W",
        str(fix), "08", "0.9", "12.5", "M", "35.1", "M", "", ""))
    return str(msg)


def write_logs(folder):
    rnd = random.Random(20240506)
    gga, sensor = [], []
    # Tracks that cross the equator, the prime meridian, the 180 degree
    # meridian, a minute, an hour and midnight; every run has gaps over the limit.
    runs = [(datetime.datetime(2024, 5, 6, 10, 59, 40), -0.0004, -0.0003),
            (datetime.datetime(2024, 5, 6, 23, 59, 45), 41.0, 29.0),
            (datetime.datetime(2024, 5, 7, 0, 0, 50), -33.9, -18.4),
            (datetime.datetime(2024, 5, 7, 0, 2, 0), -16.5, 179.99985)]
    for start, lat0, lon0 in runs:
        when = start
        lat, lon = lat0, lon0
        for i in range(40):
            colon = rnd.random() < 0.5
            gga.append(stamp(when, colon) + " " + gga_sentence(when, lat, lon, rnd.choice((1, 2, 4, 5))))
            if i % 13 == 7:
                gga.append(stamp(when, colon) + " $GPGGA,garbled")
            step = rnd.choice((900, 1000, 1100, 1000, 2500, 3100))
            for offset in sorted(rnd.randint(0, step) for _ in range(3)):
                t = when + datetime.timedelta(milliseconds=offset)
                depth = "%.2f" % rnd.uniform(0.5, 40)
                first = "2024-05-06T1" if rnd.random() < 0.05 else None
                line = (first + " " + stamp(t, colon).split(" ")[1]) if first else stamp(t, colon)
                sensor.append(line + " $SDDPT," + depth + ",0.5*00")
            when += datetime.timedelta(milliseconds=step)
            lat += rnd.uniform(-0.00002, 0.00002) + 0.00001
            lon += rnd.uniform(-0.00002, 0.00002) + 0.00001
            if lon > 180:
                lon -= 360
    for name, lines in (("gga.log", gga), ("sensor.log", sensor)):
        with open(folder + "/" + name, "w", newline="") as f:
            f.write("".join(line + "\r\n" for line in lines))
    return gga, sensor


def read_time(line):
    parts = line.split()
    if len(parts) < 2 or len(parts[0]) > 10:
        return None
    day = datetime.date.fromisoformat(parts[0]).toordinal()
    text = parts[1]
    if ":" in text:
        h, m, s = text.split(":")
        ms = (int(h) * 60 + int(m)) * 60000 + decimal.Decimal(s) * 1000
    else:
        v = int(text)
        ms = ((v // 10000000) * 60 + v // 100000 % 100) * 60000 + v % 100000
    return day * 86400000 + int(ms)


def fixed(value, decimals):
    return str(decimal.Decimal(float(value)).quantize(decimal.Decimal(1).scaleb(-decimals),
                                                      rounding=decimal.ROUND_HALF_UP))


def merge(gga, sensor):
    times, fixes, last = [], [], 0
    for line in gga:
        t = read_time(line)
        last = t if t is not None else last
        times.append(last)
        try:
            msg = pynmea2.parse(line.split(None, 2)[2])
            fixes.append((msg.latitude, msg.longitude, int(msg.gps_qual)))
        except (pynmea2.ParseError, AttributeError, TypeError, ValueError):
            fixes.append(None)
    times = numpy.array(times, dtype=numpy.int64)
    t_last = 0
    for line in sensor:
        t = read_time(line)
        t_last = t if t is not None else t_last
        i = int(numpy.searchsorted(times, t_last, side="right")) - 1
        if i < 0 or i + 1 >= len(times):
            continue
        t0, t1 = times[i], times[i + 1]
        if t1 - t0 > 3 * INTERVAL or fixes[i] is None or fixes[i + 1] is None:
            continue
        lat = numpy.interp(t_last, [t0, t1], [fixes[i][0], fixes[i + 1][0]])
        # Longitudes the short way round: unwrapped, interpolated, then back
        # into (-180, 180].
        lon0, lon1 = numpy.unwrap([fixes[i][1], fixes[i + 1][1]], period=360)
        lon = numpy.interp(t_last, [t0, t1], [lon0, lon1])
        lon = 180 - (180 - lon) % 360
        depth = float(line.split("$SDDPT,")[1].split(",")[0])
        elevation = float(TIDE) - float(DRAFT) - depth * float(SV) / 1500
        print("%.12f %.12f %s %s %s %d" % (lat, lon, fixed(elevation, 3), fixed(depth, 3), fixed(SV, 3),
                                           fixes[i][2]))


if __name__ == "__main__":
    gga_lines, sensor_lines = write_logs(sys.argv[1])
    merge(gga_lines, sensor_lines)
