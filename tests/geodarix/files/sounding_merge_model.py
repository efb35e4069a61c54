"""A model of the sounding merge, written apart from the program: GGA lines are
written and read by pynmea2, positions interpolated by numpy.interp over
milliseconds, and each depth searches the GGA lines as the merge's steps say
(from where the last record's search began, the earlier line the last at or
before the depth, the later one the first after it). Writes gga.log and
sensor.log into the folder given and prints one expected record a line:
latitude, longitude (decimal degrees), then elevation, depth, sound velocity
and fix as text.

Undated logs are put on one scale of time by the day rule, read line by line
from their stamps: a log's time never goes back, so a stamp goes on to the
first moment at or after the log's time with its time of day (a stop
overnight is 13 h on, not 11 h back), unless it lies at most a minute before
the log's time (a clock set back a little), where it stays; but when most of
the next eight stamps lie nearer the log's time than to it (before the log has
a time: most of the first half of them nearer the last of them), leaving out
those farther from both than the two lie apart, the stamp is out of line,
moves nothing and goes to the latest time with its time of day not after that
time. The model checks that the rule puts every line that is no stray at the
moment it wrote it, both logs on one scale.

Scenarios (second argument):
  dated          tracks in dated logs across the equator, the prime meridian,
                 the 180 degree meridian, a minute, an hour and midnight (the
                 default);
  stray          undated logs from 13:00, 21,600 fixes a second and 21,598
                 depths between them, one depth stamped 01:00;
  two-depths, three-depths, depths-01-21, two-ggas
                 the same from 10:00, 4 h in: two depths in a row stamped
                 01:00:00.5 and 01:00:01.5; three such; a depth stamped 01:00
                 then one 21:00; two fixes stamped 01:00:00 and 01:00:01;
  first-lines    from 10:00, the first fix stamped 21:00 and the first depth
                 23:30;
  midnight       from 22:00 across midnight, the line after the first fix and
                 the first depth past midnight stamped 22:00;
  pause          from 20:00, both logs pause for 3 h at midnight;
  overnight      from 17:00, 3,600 fixes a second and 14,400 depths every
                 250 ms in each log, then both stop for 13 h and run on from
                 07:00 the next morning as long;
  overnight-depths, overnight-ggas
                 the same with the stop in one log only: the fixes, or the
                 depths, run on through the night until 08:00;
  cuts           undated logs across midnight, with stray stamps, alone and in
                 runs, in both logs at and beside the places where the merge
                 cuts the depth log into pieces of 4096 lines."""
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


def write_dated_logs():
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
    return [(line, read_time(line)) for line in gga], [(line, read_time(line)) for line in sensor]


def undated(port, when, colon, day):
    """A line's stamp behind a port name, and its time in ms on `day`'s date."""
    text = stamp(when, colon).split(" ")[1]
    of_day = (when - datetime.datetime.combine(when.date(), datetime.time())) // datetime.timedelta(milliseconds=1)
    return port + " " + text, day.toordinal() * 86400000 + of_day


def write_undated_logs(start, fixes, depths, depth_offset, gga_strays, sensor_strays, unreadable,
                       gga_pause=(None, None), sensor_pause=(None, None), step=None):
    """Fixes a second from `start`, depths every `step` ms (250 when there are
    more depths than fixes, else 1000) from `depth_offset` ms after it; the
    strays map a line's index to the time of day it is given; a pause (index,
    timedelta) moves the lines from that index on. Each line comes with the
    moment it was written (None for an unreadable stamp) and whether it is a
    stray."""
    rnd = random.Random(20240507)
    gga, sensor = [], []
    lat, lon = 40.5, 29.25
    for i in range(fixes):
        when = start + datetime.timedelta(seconds=i)
        if gga_pause[0] is not None and i >= gga_pause[0]:
            when += gga_pause[1]
        day = when.date()
        if i in gga_strays:
            when = datetime.datetime.combine(day, gga_strays[i])
        line, ms = undated("COM1", when, rnd.random() < 0.5, day)
        gga.append((line + " " + gga_sentence(when, lat, lon, rnd.choice((1, 2, 4, 5))), ms, i in gga_strays))
        lat += rnd.uniform(-0.00002, 0.00002)
        lon += rnd.uniform(-0.00002, 0.00002) + 0.00001
    step = step or (250 if depths > fixes else 1000)
    for i in range(depths):
        when = start + datetime.timedelta(milliseconds=depth_offset + step * i)
        if sensor_pause[0] is not None and i >= sensor_pause[0]:
            when += sensor_pause[1]
        day = when.date()
        if i in sensor_strays:
            when = datetime.datetime.combine(day, sensor_strays[i])
        line, ms = undated("COM2", when, rnd.random() < 0.5, day)
        if i in unreadable:
            line, ms = "2024-05-06T1 " + line.split(" ")[1], None
        sensor.append((line + " $SDDPT,%.2f,0.5*00" % rnd.uniform(0.5, 40), ms, i in sensor_strays))
    return gga, sensor


def four_hours_in(gga_strays, sensor_strays):
    return write_undated_logs(datetime.datetime(2024, 5, 6, 10), 21600, 21598, 500, gga_strays, sensor_strays,
                              set())


def write_logs(folder, scenario):
    time = datetime.time
    dated = False
    if scenario == "stray":
        gga, sensor = write_undated_logs(datetime.datetime(2024, 5, 6, 13), 21600, 21598, 500, {},
                                         {14400: time(1, 0, 0, 500000)}, set())
    elif scenario == "two-depths":
        gga, sensor = four_hours_in({}, {14400: time(1, 0, 0, 500000), 14401: time(1, 0, 1, 500000)})
    elif scenario == "three-depths":
        gga, sensor = four_hours_in({}, {14400: time(1, 0, 0, 500000), 14401: time(1, 0, 1, 500000),
                                         14402: time(1, 0, 2, 500000)})
    elif scenario == "depths-01-21":
        gga, sensor = four_hours_in({}, {14400: time(1, 0), 14401: time(21, 0)})
    elif scenario == "two-ggas":
        gga, sensor = four_hours_in({14400: time(1, 0, 0), 14401: time(1, 0, 1)}, {})
    elif scenario == "first-lines":
        # The depths begin 8.5 s after the fixes and end before them.
        gga, sensor = write_undated_logs(datetime.datetime(2024, 5, 6, 10), 21600, 21590, 8500, {0: time(21, 0)},
                                         {0: time(23, 30)}, set())
    elif scenario == "midnight":
        # Fix 7200 and depth 7200 are the first past midnight.
        gga, sensor = write_undated_logs(datetime.datetime(2024, 5, 6, 22), 21600, 21598, 500, {7201: time(22, 0)},
                                         {7201: time(22, 0, 0, 500000)}, set())
    elif scenario == "pause":
        # No line between midnight and 03:00; the first depth after the pause
        # comes half a second after the first fix.
        gga, sensor = write_undated_logs(datetime.datetime(2024, 5, 6, 20), 21600, 21598, 500, {}, {}, set(),
                                         (14400, datetime.timedelta(hours=3)),
                                         (14399, datetime.timedelta(hours=3, seconds=1)))
    elif scenario.startswith("overnight"):
        # The first line after the stop in each log is the first at 07:00 the next morning.
        fixes = 54000 if scenario == "overnight-depths" else 7200
        depths = 216000 if scenario == "overnight-ggas" else 28800
        stop = datetime.timedelta(hours=13)
        gga, sensor = write_undated_logs(datetime.datetime(2024, 5, 6, 17), fixes, depths, 500, {}, {}, set(),
                                         (3600, stop) if fixes == 7200 else (None, None),
                                         (14400, stop) if depths == 28800 else (None, None), 250)
    elif scenario == "cuts":
        # Depth line 16384, the first of a piece, is the first after midnight.
        start = datetime.datetime(2024, 5, 7) - datetime.timedelta(milliseconds=16384 * 250 - 125 + 1000)
        gga, sensor = write_undated_logs(
            start, 6000, 23000, 1000,
            {1000: time(9, 0), 4096: time(10, 30), 4097: time(10, 30, 1), 4700: time(0, 5)},
            {4095: time(9, 15), 4096: time(9, 15, 0, 250000), 8191: time(13, 0), 8192: time(1, 0),
             12286: time(10, 0), 12287: time(10, 0, 0, 250000), 12289: time(10, 0, 0, 750000), 12300: time(12, 0),
             16385: time(22, 0), 16386: time(22, 0, 0, 250000), 20480: time(13, 0)},
            {12288, 16000, 20481})
    else:
        dated = True
        gga, sensor = write_dated_logs()
        gga = [(line, t, False) for line, t in gga]
        sensor = [(line, t, False) for line, t in sensor]
    for name, lines in (("gga.log", gga), ("sensor.log", sensor)):
        with open(folder + "/" + name, "w", newline="") as f:
            f.write("".join(line + "\r\n" for line, _, _ in lines))
    if not dated:
        gga, sensor = undated_times(gga, sensor)
    return [(line, t) for line, t, _ in gga], [(line, t) for line, t, _ in sensor]


DAY = 86400000
AHEAD = 8
SET_BACK = 60000


def time_of_day(line):
    """The milliseconds of the day of an undated line's stamp; None when it has none."""
    parts = line.split()
    if len(parts) < 2 or len(parts[0]) > 10:
        return None
    text = parts[1]
    if ":" in text:
        h, m, s = text.split(":")
        return (int(h) * 60 + int(m)) * 60000 + int(decimal.Decimal(s) * 1000)
    v = int(text)
    return ((v // 10000000) * 60 + v // 100000 % 100) * 60000 + v % 100000


def apart(a, b):
    """How far apart two times of day lie, the short way round midnight."""
    d = abs(a - b) % DAY
    return min(d, DAY - d)


def out_of_line(reference, ms, voters):
    """Most of the voters that lie near the reference or the stamp (no farther
    from both than these two lie apart) lie nearer the reference."""
    span = apart(reference, ms)
    near = [v for v in voters if min(apart(v, reference), apart(v, ms)) <= span]
    return 2 * sum(apart(v, reference) < apart(v, ms) for v in near) > len(near)


def by_day_rule(stamps, first_day):
    """The times the day rule gives a log's times of day (None for a line
    without one, which keeps the time before it, 0 before any), and the time
    of day of the log's first stamp in line."""
    readable = [ms for ms in stamps if ms is not None]
    times, log, first, last, k = [], None, None, 0, 0
    for ms in stamps:
        if ms is None:
            times.append(last)
            continue
        ahead = readable[k + 1:k + 1 + AHEAD]
        k += 1
        if log is not None:
            reference, voters = log, ahead
        elif ahead:
            reference, voters = first_day * DAY + ahead[-1], ahead[:len(ahead) // 2]
        else:
            reference, voters = None, []
        if reference is not None and out_of_line(reference, ms, voters):
            last = reference - (reference - ms) % DAY
        elif log is None:
            last = log = first_day * DAY + ms
            first = ms
        else:
            behind = (log - ms) % DAY
            # A clock set back a little stays behind; else the log runs on.
            last = log = log - behind if behind <= SET_BACK else log + (ms - log) % DAY
        times.append(last)
    return times, first


def undated_times(gga, sensor):
    """Both logs' lines with the times the day rule gives them, the depths'
    first day the one that puts the first stamps in line within half a day.
    Every line that is no stray must land on the moment it was written, both
    logs on one scale."""
    gga_times, gga_first = by_day_rule([time_of_day(line) for line, _, _ in gga], 0)
    sensor_stamps = [time_of_day(line) for line, _, _ in sensor]
    _, sensor_first = by_day_rule(sensor_stamps, 0)
    sensor_day = min((-1, 0, 1), key=lambda d: (abs(sensor_first + d * DAY - gga_first), d != 0))
    sensor_times, _ = by_day_rule(sensor_stamps, sensor_day)
    offsets = {written - t for (_, written, stray), t in zip(gga + sensor, gga_times + sensor_times)
               if written is not None and not stray}
    if len(offsets) != 1:
        sys.exit("the day rule moves lines that are no strays: %d offsets" % len(offsets))
    return ([(line, t, stray) for (line, _, stray), t in zip(gga, gga_times)],
            [(line, t, stray) for (line, _, stray), t in zip(sensor, sensor_times)])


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
    for line, t in gga:
        last = t if t is not None else last
        times.append(last)
        try:
            msg = pynmea2.parse(line.split(None, 2)[2])
            fixes.append((msg.latitude, msg.longitude, int(msg.gps_qual)))
        except (pynmea2.ParseError, AttributeError, TypeError, ValueError):
            fixes.append(None)
    start, t_last = 0, 0
    for line, t in sensor:
        t_last = t if t is not None else t_last
        i = None
        for g in range(start, len(times) + 1):
            if g == len(times) or times[g] > t_last:
                break
            i = g
        if i is None or i + 1 >= len(times):
            continue
        t0, t1 = times[i], times[i + 1]
        if t1 - t0 > 3 * INTERVAL:
            continue
        start = i
        if fixes[i] is None or fixes[i + 1] is None:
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
    gga_lines, sensor_lines = write_logs(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "dated")
    merge(gga_lines, sensor_lines)
