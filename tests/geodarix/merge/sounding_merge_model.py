"""The records a sounding merge must write, worked out from the true times of
the logs' lines, written apart from the program.

A small generator writes a GGA log and a depth log from a known timeline: a
vessel whose position moves with true time, a GNSS logger writing fixes and a
sounder logger writing depths, each line stamped by its logger's clock (true
time plus the clock's offset, which can step), some stamps garbled (strays),
with dates or with times of day only. pynmea2 writes the GGA sentences and
reads them back; numpy interpolates the positions over milliseconds.

The expected records follow from the truth alone: a depth line that is no
stray gets a record when the two GGA lines around it in true time (the last at
or before it, the next after it) are no strays, both read whole, lie at most
the limit apart, and have no step of the GNSS logger's clock between them; its
position lies between theirs at its true time. A depth line without a
readable stamp counts with the time of the line before it, when that line is
no stray. Where only times of day can be read, and the GGA log holds positions
for a stretch of depths at its times of day on another day too, at least half
as many as on its own day, fewer lost than half a day of depths, and in line
order with the stretches beside it, nothing tells which day is right: the
merge must refuse, naming the stretch.

Writes gga.log and sensor.log into the folder given and prints the limit's
interval ("interval N"), then either "refused FIRST|LAST" (the stretch's
first and last stamps as written) or one expected record a line: the depth
line's and the earlier GGA line's index, latitude, longitude (decimal
degrees), then elevation, depth, sound velocity and fix as text.

Scenarios (second argument) are listed in SCENARIOS below."""
import bisect
import datetime
import decimal
import math
import random
import sys

import numpy
import pynmea2

TIDE, DRAFT, SV = numpy.float32(0.35), numpy.float32(0.6), numpy.float32(1487.5)
EPOCH = datetime.datetime(2024, 5, 6)
SECOND, MINUTE, HOUR, DAY = 1000, 60000, 3600000, 86400000


class Line:
    """One log line: when it was written (ms from EPOCH), the stamp its clock
    gave it (ms from EPOCH; None: unreadable), whether the stamp is a stray,
    and for GGA lines whether the sentence is garbled."""

    def __init__(self, true, stamp, stray=False, garbled=False):
        self.true, self.stamp, self.stray, self.garbled = true, stamp, stray, garbled
        self.text = None
        self.depth = None  # a depth line's depth as written


class Log:
    """A logger's lines: sessions of lines at a fixed step, a clock that can
    step (true time from which on, offset), strays (line index: a function of
    the line's true time giving its stamp) and unreadable stamps."""

    def __init__(self, sessions, steps=(), strays=None, unreadable=(), dated=False, port="COM1"):
        self.lines = []
        for start, count, step in sessions:
            for i in range(count):
                self.lines.append(Line(start + i * step, None))
        self.steps = sorted(steps)
        self.dated, self.port = dated, port
        for line in self.lines:
            line.stamp = line.true + self.offset(line.true)
        for index, stamp in (strays or {}).items():
            self.lines[index].stamp = stamp(self.lines[index].true)
            self.lines[index].stray = True
        for index in unreadable:
            self.lines[index].stamp = None

    def offset(self, true):
        """The clock's offset at a true time."""
        offset = 0
        for start, value in self.steps:
            if start <= true:
                offset = value
        return offset

    def stepped_between(self, a, b):
        return self.offset(a) != self.offset(b)


def at_time_of_day(hours, minutes=0, seconds=0, ms=0, days=0):
    """A stray's stamp: the given time of day on the line's own day (plus days)."""
    of_day = ((hours * 60 + minutes) * 60 + seconds) * 1000 + ms
    return lambda true: (true // DAY + days) * DAY + of_day


def shifted(by):
    """A stray's stamp: the line's own, `by` ms off."""
    return lambda true: true + by


def position(true):
    """The vessel at a true time: about 3 m/s north-east, weaving."""
    s = true / 1000
    return 40.5 + 2.7e-5 * s + 0.0004 * math.sin(s / 900), 29.25 + 2.1e-5 * s + 0.0006 * math.cos(s / 700)


def ddmm(value, digits):
    value = abs(value)
    degrees = int(value)
    return "%0*d%09.6f" % (digits, degrees, (value - degrees) * 60)


def gga_sentence(true, lat, lon, fix):
    when = EPOCH + datetime.timedelta(milliseconds=true)
    msg = pynmea2.GGA("GP", "GGA", (
        when.strftime("%H%M%S.") + "%02d" % (when.microsecond // 10000),
        ddmm(lat, 2), "N" if lat >= 0 else "S", ddmm(lon, 3), "E" if lon >= 0 else "W",
        str(fix), "08", "0.9", "12.5", "M", "35.1", "M", "", ""))
    return str(msg)


def stamp_text(log, stamp, colon):
    day, of_day = divmod(stamp, DAY)
    hours, rest = divmod(of_day, HOUR)
    minutes, rest = divmod(rest, MINUTE)
    seconds, ms = divmod(rest, SECOND)
    time = ("%02d:%02d:%02d.%03d" if colon else "%02d%02d%02d%03d") % (hours, minutes, seconds, ms)
    return ((EPOCH + datetime.timedelta(days=day)).strftime("%Y-%m-%d") if log.dated else log.port) + " " + time


def write_texts(gga, sensor, rnd, track=position):
    for log, kind in ((gga, "gga"), (sensor, "sensor")):
        for line in log.lines:
            colon = rnd.random() < 0.5
            stamp = stamp_text(log, line.stamp if line.stamp is not None else line.true, colon)
            if line.stamp is None:
                stamp = "2024-05-06T1 " + stamp.split(" ")[1]
            if kind == "gga":
                lat, lon = track(line.true)
                body = "$GPGGA,garbled" if line.garbled else gga_sentence(line.true, lat, lon, rnd.choice((1, 2, 4, 5)))
            else:
                line.depth = "%.2f" % rnd.uniform(0.5, 40)
                body = "$SDDPT," + line.depth + ",0.5*00"
            line.text = stamp + " " + body


# The scenarios. Each gives the GGA log, the depth log, the interval of the
# limit (ms) and, for the refusal, the depth log's stretches as line ranges.

def overnight(gga_strays=None, sensor_strays=None):
    """From 17:00 an hour of fixes a second and depths every 250 ms, half a
    second after the fixes; a stop of 13 h; another hour from 07:00."""
    day2 = DAY + 7 * HOUR
    gga = Log([(17 * HOUR, 3600, SECOND), (day2, 3600, SECOND)], strays=gga_strays)
    sensor = Log([(17 * HOUR + 500, 14400, 250), (day2 + 500, 14400, 250)], strays=sensor_strays, port="COM2")
    return gga, sensor, 1000


def four_hours(start, gga_strays=None, sensor_strays=None, unreadable=(), depths=21598, depth_offset=500,
               gga_rate=SECOND, depth_rate=SECOND, interval=1000):
    fixes = 6 * HOUR // gga_rate
    gga = Log([(start, fixes, gga_rate)], strays=gga_strays)
    sensor = Log([(start + depth_offset, depths, depth_rate)], strays=sensor_strays, unreadable=unreadable,
                 port="COM2")
    return gga, sensor, interval


def scenario(name):
    t = at_time_of_day
    if name == "stray":
        return four_hours(13 * HOUR, sensor_strays={14400: t(1, 0, 0, 500)})
    if name == "two-depths":
        return four_hours(10 * HOUR, sensor_strays={14400: t(1, 0, 0, 500), 14401: t(1, 0, 1, 500)})
    if name == "three-depths":
        return four_hours(10 * HOUR, sensor_strays={14400: t(1, 0, 0, 500), 14401: t(1, 0, 1, 500),
                                                    14402: t(1, 0, 2, 500)})
    if name == "depths-01-21":
        return four_hours(10 * HOUR, sensor_strays={14400: t(1), 14401: t(21)})
    if name == "two-ggas":
        return four_hours(10 * HOUR, gga_strays={14400: t(1), 14401: t(1, 0, 1)})
    if name == "first-lines":
        # The depths begin 8.5 s after the fixes and end before them.
        return four_hours(10 * HOUR, gga_strays={0: t(21)}, sensor_strays={0: t(23, 30)}, depths=21590,
                          depth_offset=8500)
    if name == "midnight":
        # Fix 7200 and depth 7200 are the first past midnight.
        return four_hours(22 * HOUR, gga_strays={7201: t(22)}, sensor_strays={7201: t(22, 0, 0, 500)})
    if name == "pause":
        # No line between midnight and 03:00; the first depth after the pause
        # comes half a second after the first fix.
        start = 20 * HOUR
        gga = Log([(start, 14400, SECOND), (start + 14400 * SECOND + 3 * HOUR, 7200, SECOND)])
        sensor = Log([(start + 500, 14399, SECOND), (start + 500 + 14399 * SECOND + 3 * HOUR + SECOND, 7199, SECOND)],
                     port="COM2")
        return gga, sensor, 1000
    if name == "overnight":
        return overnight()
    if name == "overnight-depths":
        # The fixes run on through the night until 08:00.
        gga = Log([(17 * HOUR, 54000, SECOND)])
        sensor = Log([(17 * HOUR + 500, 14400, 250), (DAY + 7 * HOUR + 500, 14400, 250)], port="COM2")
        return gga, sensor, 1000
    if name == "overnight-ggas":
        # The depths run on through the night until 08:00.
        gga = Log([(17 * HOUR, 3600, SECOND), (DAY + 7 * HOUR, 3600, SECOND)])
        sensor = Log([(17 * HOUR + 500, 216000, 250)], port="COM2")
        return gga, sensor, 1000
    if name == "cuts":
        # Undated logs across midnight, with stray stamps, alone and in runs,
        # in both logs at and beside the places where the merge cuts the
        # depth log into pieces of 4096 lines; depth line 16384, the first of
        # a piece, is the first after midnight.
        start = DAY - (16384 * 250 - 125 + 1000)
        gga = Log([(start, 6000, SECOND)],
                  strays={1000: t(9), 4096: t(10, 30), 4097: t(10, 30, 1), 4700: t(0, 5)})
        sensor = Log([(start + 1000, 23000, 250)], port="COM2",
                     strays={4095: t(9, 15), 4096: t(9, 15, 0, 250), 8191: t(13), 8192: t(1), 12286: t(10),
                             12287: t(10, 0, 0, 250), 12289: t(10, 0, 0, 750), 12300: t(12),
                             16385: t(22), 16386: t(22, 0, 0, 250), 20480: t(13)},
                     unreadable=(12288, 16000, 20481))
        return gga, sensor, 1000

    # One stray stamp, or a few, on the first line after an overnight stop.
    day2 = DAY + 7 * HOUR
    if name == "gga-stray-after-stop":
        return overnight(gga_strays={3600: t(8)})
    if name == "gga-strays-after-stop":
        return overnight(gga_strays={3600: t(8), 3601: t(8, 0, 1), 3602: t(8, 0, 2)})
    if name == "gga-10-min-late-after-stop":
        return overnight(gga_strays={3600: shifted(10 * MINUTE)})
    if name == "depth-stray-after-stop":
        return overnight(sensor_strays={14400: t(8, 0, 0, 500)})
    if name == "boot-sync-after-stop":
        # The laptop boots with its clock 3 min fast; 30 s after the GNSS
        # logger starts, time sync sets it right. The sounder logger starts at 07:10.
        gga = Log([(17 * HOUR, 3600, SECOND), (day2, 3600, SECOND)],
                  steps=[(day2 - HOUR, 3 * MINUTE), (day2 + 30 * SECOND + 500, 0)])
        sensor = Log([(17 * HOUR + 500, 14400, 250), (day2 + 10 * MINUTE + 500, 12000, 250)], port="COM2")
        return gga, sensor, 1000
    if name == "boot-sync-morning":
        # The same on a single morning, with no stop.
        gga = Log([(7 * HOUR, 3600, SECOND)], steps=[(0, 3 * MINUTE), (7 * HOUR + 30 * SECOND + 500, 0)])
        sensor = Log([(7 * HOUR + 10 * MINUTE + 500, 12000, 250)], port="COM2")
        return gga, sensor, 1000

    # A run of depth lines stamped some time behind, at 13:00 or 11:00 of a
    # 10:00 to 14:00 log; fixes at 2 Hz, depths at 4 Hz.
    if name.startswith("depths-behind-"):
        behind, at = {"depths-behind-3-min": (3 * MINUTE, 3), "depths-behind-90-s": (90 * SECOND, 3),
                      "depths-behind-3-min-at-11": (3 * MINUTE, 1)}[name]
        first = at * 3600 * 4
        gga = Log([(10 * HOUR, 4 * 3600 * 2, 500)])
        sensor = Log([(10 * HOUR + 125, 4 * 3600 * 4 - 1, 250)], port="COM2",
                     strays={first + i: shifted(-behind) for i in range(5)})
        return gga, sensor, 500
    if name == "strays-13-h-behind":
        # Runs of 5 and 20 depths, and of 5 and 20 fixes, stamped 13 h behind,
        # in two hours from 09:00; fixes at 5 Hz, depths at 10 Hz.
        gga = Log([(9 * HOUR, 2 * 3600 * 5, 200)],
                  strays={**{10000 + i: shifted(-13 * HOUR) for i in range(5)},
                          **{25000 + i: shifted(-13 * HOUR) for i in range(20)}})
        sensor = Log([(9 * HOUR + 50, 2 * 3600 * 10 - 1, 100)], port="COM2",
                     strays={**{15000 + i: shifted(-13 * HOUR) for i in range(5)},
                             **{45000 + i: shifted(-13 * HOUR) for i in range(20)}})
        return gga, sensor, 200

    # Logs that show their own time scale.
    if name == "gga-set-back-2-min-depths-later":
        # The GNSS logger's clock is set back 2 min at 10:00; the sounder
        # logger starts at 10:30 on the right clock.
        gga = Log([(9 * HOUR, 3 * 3600, SECOND)], steps=[(0, 2 * MINUTE), (10 * HOUR + 500, 0)])
        sensor = Log([(10 * HOUR + 30 * MINUTE + 500, 4 * 3600 * 1, 250)], port="COM2")
        return gga, sensor, 1000
    if name == "depths-set-back-2-min-gga-later":
        # The same with the sounder logger's clock set back, and the GNSS logger starting at 10:30.
        gga = Log([(10 * HOUR + 30 * MINUTE, 3600, SECOND)])
        sensor = Log([(9 * HOUR + 500, 2 * 3600 * 4, 250)], steps=[(0, 2 * MINUTE), (10 * HOUR, 0)], port="COM2")
        return gga, sensor, 1000
    if name in ("gga-set-back-5-min-depths-across", "dated-gga-set-back-5-min-depths-across"):
        # The GNSS logger's clock is set back 5 min at 10:00; the sounder
        # logger, on the right clock, logs from 09:30 to 10:30 across it.
        dated = name.startswith("dated-")
        gga = Log([(9 * HOUR, 2 * 3600, SECOND)], steps=[(0, 5 * MINUTE), (10 * HOUR + 500, 0)], dated=dated)
        sensor = Log([(9 * HOUR + 30 * MINUTE + 500, 3600 * 4, 250)], dated=dated, port="COM2")
        return gga, sensor, 1000
    if name == "depths-set-back-5-min-fixes-across":
        # The same with the sounder logger's clock set back, the GNSS logger on the right clock.
        gga = Log([(9 * HOUR + 30 * MINUTE, 3600, SECOND)])
        sensor = Log([(9 * HOUR + 500, 2 * 3600 * 4, 250)], steps=[(0, 5 * MINUTE), (10 * HOUR, 0)], port="COM2")
        return gga, sensor, 1000
    if name == "evening-fixes-morning-depths":
        # Depths 07:00 to 08:00 beside fixes 17:00 to 18:00 and 07:00 to 08:00 the next morning.
        gga = Log([(17 * HOUR, 3600, SECOND), (day2, 3600, SECOND)])
        sensor = Log([(day2 + 500, 14400, 250)], port="COM2")
        return gga, sensor, 1000
    if name == "night-depths":
        # Depths 20:00 to 02:00 beside fixes from 06:00 to 10:00 the next day.
        gga = Log([(6 * HOUR, 28 * 3600, SECOND)])
        sensor = Log([(20 * HOUR + 500, 6 * 3600 * 4, 250)], port="COM2")
        return gga, sensor, 1000
    if name == "set-back-30-s-both":
        # Both loggers' clock set back 30 s at 10:00, from 09:30 to 10:30;
        # fixes at 10 Hz, depths at 20 Hz.
        steps = [(0, 30 * SECOND), (10 * HOUR + 25, 0)]
        gga = Log([(9 * HOUR + 30 * MINUTE, 3600 * 10, 100)], steps=steps)
        sensor = Log([(9 * HOUR + 30 * MINUTE + 20, 3600 * 20, 50)], steps=steps, port="COM2")
        return gga, sensor, 100

    # One PC stamps both logs, and a time-sync tool sets its clock back: the
    # step is in both logs at the same moment.
    if name.startswith("sync-"):
        return one_clock(name)
    if name == "depths-stop-beside-gga-through-the-day":
        # Fixes 08:00 to 18:00 and 08:00 to 10:00 the next day; depths 08:00
        # to 10:00, then 08:00 to 18:00 the next day.
        gga = Log([(8 * HOUR, 10 * 3600, SECOND), (DAY + 8 * HOUR, 2 * 3600, SECOND)])
        sensor = Log([(8 * HOUR + 500, 2 * 3600 * 4, 250), (DAY + 8 * HOUR + 500, 10 * 3600 * 4 - 4, 250)],
                     port="COM2")
        return gga, sensor, 1000
    if name.startswith("days-"):
        return daily(name)

    # The days cannot be told.
    if name == "fixes-through-the-night":
        # Fixes from 09:00 to 12:00 the next day without a stop; depths from
        # 08:00 to 12:00 on the second day.
        gga = Log([(9 * HOUR, 27 * 3600, SECOND)])
        sensor = Log([(DAY + 8 * HOUR + 500, 4 * 3600 * 4, 250)], port="COM2")
        return gga, sensor, 1000
    if name == "sounder-day-off":
        # Fixes for three days; depths 08:00 to 11:00 on the first and the third.
        gga = Log([(0, 3 * 24 * 3600, SECOND)])
        sensor = Log([(8 * HOUR + 500, 3 * 3600 * 4, 250), (2 * DAY + 8 * HOUR + 500, 3 * 3600 * 4, 250)],
                     port="COM2")
        return gga, sensor, 1000
    if name == "sounder-pause-over-a-day":
        # Fixes for 27 h from 10:00; the sounder pauses from 11:00 to 12:00 the next day.
        gga = Log([(10 * HOUR, 27 * 3600, SECOND)])
        sensor = Log([(10 * HOUR + 500, 3600 * 4, 250), (DAY + 12 * HOUR + 500, 3600 * 4 - 4, 250)], port="COM2")
        return gga, sensor, 1000

    if name == "dated-gga-date-a-day-on":
        # The GNSS PC's date is set a day on at 12:00; its time of day goes on,
        # and the sounder PC keeps the right date.
        gga = Log([(11 * HOUR, 2 * 3600, SECOND)], steps=[(12 * HOUR + 250, DAY)], dated=True)
        sensor = Log([(11 * HOUR + 500, 2 * 3600 * 4 - 2, 250)], dated=True, port="COM2")
        return gga, sensor, 1000

    # Dated logs from 11:00 to 13:00: both loggers' clock set back at 12:00, a line
    # stamped ahead at 12:00, or both loggers stopped for exactly a day.
    if name.startswith("dated-"):
        gga_steps = sensor_steps = []
        gga_strays, sensor_strays = {}, {}
        if name == "dated-set-back-1-h":
            gga_steps = sensor_steps = [(0, HOUR), (12 * HOUR + 250, 0)]
        elif name == "dated-set-back-2-min":
            gga_steps = sensor_steps = [(0, 2 * MINUTE), (12 * HOUR + 250, 0)]
        elif name == "dated-depth-3-h-ahead":
            sensor_strays = {3600 * 4: shifted(3 * HOUR)}
        elif name == "dated-fix-3-h-ahead":
            gga_strays = {3600: shifted(3 * HOUR)}
        elif name == "dated-depth-5-min-ahead":
            sensor_strays = {3600 * 4: shifted(5 * MINUTE)}
        elif name == "dated-a-day-stop":
            # Both loggers stop for exactly a day at 12:00:00.
            gga = Log([(11 * HOUR, 3600, SECOND), (DAY + 12 * HOUR, 3600, SECOND)], dated=True)
            sensor = Log([(11 * HOUR + 500, 3600 * 4, 250), (DAY + 12 * HOUR + 500, 3600 * 4, 250)],
                         dated=True, port="COM2")
            return gga, sensor, 1000
        gga = Log([(11 * HOUR, 2 * 3600, SECOND)], steps=gga_steps, strays=gga_strays, dated=True)
        sensor = Log([(11 * HOUR + 500, 2 * 3600 * 4 - 2, 250)], steps=sensor_steps, strays=sensor_strays,
                     dated=True, port="COM2")
        return gga, sensor, 1000
    return None


def one_clock(name):
    """Both logs stamped by one PC whose clock a time-sync tool sets back.
    sync-BACK-at-GGA-DEPTHS: fixes and depths a second (GGA and DEPTHS the
    rates in Hz) from 08:00 to 09:00, the clock set back BACK seconds at
    08:30. sync-BACK-every-MIN-for-H: from 06:00, the clock set back BACK
    seconds every MIN minutes for H hours, at 1 Hz and 4 Hz. sync-30-s-in-
    gga-outage / -gga-off: 10:00 to 12:00, set back 30 s at 11:00 while the
    GGA lines are missing from 10:58 to 11:03, or the GNSS logger is off from
    10:55 to 11:10."""
    parts = name.split("-")
    if name == "sync-evening-fixes-morning-depths":
        # Fixes 17:00 to 18:00 and 07:00 to 08:00 the next morning, depths a
        # second on that morning only; the clock runs 0.8 s fast each time
        # the PC starts and is set right at half past.
        day2 = DAY + 7 * HOUR
        steps = [(0, 800), (17 * HOUR + 30 * MINUTE + 300, 0), (DAY, 800), (day2 + 30 * MINUTE + 300, 0)]
        gga = Log([(17 * HOUR, 3600, SECOND), (day2, 3600, SECOND)], steps=steps)
        sensor = Log([(day2 + 542, 3600 - 1, SECOND)], steps=steps, port="COM2")
        return gga, sensor, 1000
    if parts[2] == "every":
        back, every, hours = float(parts[1]) * SECOND, int(parts[3]) * MINUTE, int(parts[5])
        count = hours * HOUR // every - 1
        steps = [(0, round(back * count))] + [(6 * HOUR + (k + 1) * every + 300, round(back * (count - k - 1)))
                                             for k in range(count)]
        gga = Log([(6 * HOUR, hours * 3600, SECOND)], steps=steps)
        sensor = Log([(6 * HOUR + 125, hours * 3600 * 4 - 2, 250)], steps=steps, port="COM2")
        return gga, sensor, 1000
    if parts[1] == "30" and "gga" in parts:
        steps = [(0, 30 * SECOND), (11 * HOUR + 300, 0)]
        gap = (58 * MINUTE, 3 * MINUTE + 5 * MINUTE) if parts[-1] == "outage" else (55 * MINUTE, 15 * MINUTE)
        before = (gap[0]) // SECOND
        gga = Log([(10 * HOUR, before, SECOND), (10 * HOUR + gap[0] + gap[1], 2 * 3600 - before - gap[1] // SECOND,
                                                   SECOND)], steps=steps)
        sensor = Log([(10 * HOUR + 125, 2 * 3600 * 4 - 2, 250)], steps=steps, port="COM2")
        return gga, sensor, 1000
    back = float(parts[1]) * (HOUR if parts[2] == "h" else SECOND)
    ggas, depths = int(parts[-2]), int(parts[-1])
    steps = [(0, round(back)), (8 * HOUR + 30 * MINUTE + 300, 0)]
    gga = Log([(8 * HOUR, 3600 * ggas, SECOND // ggas)], steps=steps)
    depth_step = SECOND // depths
    sensor = Log([(8 * HOUR + depth_step // 2 + 17, 3600 * depths - depths, depth_step)], steps=steps, port="COM2")
    return gga, sensor, max(1000 // ggas, 100)


def daily(name):
    """Days with daily stops, or loggers running on through days, undated.
    days-N-FROM-TO-GGA-DEPTHS: N days of fixes and depths from FROM to TO
    o'clock (GGA and DEPTHS the rates in Hz); days-N-moving: N days of 3 h
    whose hours move on an hour a day; days-through-H: both loggers running
    H hours from 08:00 without a stop; days-2-sync-hourly: two days 08:00 to
    12:00 with the clock of both set back 2 s every hour; days-300-runs: 300
    runs of 2 to 7 min over 4 days."""
    parts = name.split("-")
    sessions = []
    steps = []
    ggas, depths = 1, 4
    if parts[1] == "through":
        sessions = [(8 * HOUR, int(parts[2]) * HOUR)]
        ggas, depths = 1, 2
    elif parts[2] == "moving":
        sessions = [(d * DAY + (8 + d) * HOUR, 3 * HOUR) for d in range(int(parts[1]))]
    elif parts[2] == "sync":
        sessions = [(d * DAY + 8 * HOUR, 4 * HOUR) for d in range(2)]
        # Each morning the clock is 6 s fast; it is set back 2 s at 09:00, 10:00 and 11:00.
        steps = [(d * DAY + (8 + h) * HOUR + 300 * (h > 0), (3 - h) * 2 * SECOND) for d in range(2) for h in range(4)]
    elif parts[1] == "300":
        rnd = random.Random(300)
        t = 8 * HOUR
        for k in range(300):
            if k % 75 == 0 and k:
                t = (t // DAY + 1) * DAY + 8 * HOUR
            length = rnd.randint(2, 7) * MINUTE
            sessions.append((t, length))
            t += length + rnd.randint(11, 30) * MINUTE
    else:
        count, start, end, ggas, depths = (int(p) for p in parts[1:])
        sessions = [(d * DAY + start * HOUR, (end - start) * HOUR) for d in range(count)]
    gga_step, depth_step = SECOND // ggas, SECOND // depths
    gga = Log([(start, length // gga_step, gga_step) for start, length in sessions], steps=steps)
    sensor = Log([(start + depth_step // 2, length // depth_step - 2, depth_step) for start, length in sessions],
                 steps=steps, port="COM2")
    return gga, sensor, gga_step


def dated_tracks():
    """Tracks that cross the equator, the prime meridian, the 180 degree
    meridian, a minute, an hour and midnight, in dated logs; every run has
    gaps over the limit, garbled GGA lines and depth lines without a
    readable stamp."""
    rnd = random.Random(20240506)
    gga, sensor = Log([], dated=True), Log([], dated=True, port="COM2")
    places = {}
    runs = [(datetime.datetime(2024, 5, 6, 10, 59, 40), -0.0004, -0.0003),
            (datetime.datetime(2024, 5, 6, 23, 59, 45), 41.0, 29.0),
            (datetime.datetime(2024, 5, 7, 0, 0, 50), -33.9, -18.4),
            (datetime.datetime(2024, 5, 7, 0, 2, 0), -16.5, 179.99985)]
    true = 0
    for start, lat, lon in runs:
        # A logger's lines follow one another: a run begins after the one before.
        true = max((start - EPOCH) // datetime.timedelta(milliseconds=1), true + 5000)
        for i in range(40):
            places[true] = (lat, lon)
            gga.lines.append(Line(true, true))
            if i % 13 == 7:
                gga.lines.append(Line(true, true, garbled=True))
            step = rnd.choice((900, 1000, 1100, 1000, 2500, 3100))
            for offset in sorted(rnd.randint(0, step) for _ in range(3)):
                readable = rnd.random() >= 0.05
                sensor.lines.append(Line(true + offset, true + offset if readable else None))
            true += step
            lat += rnd.uniform(-0.00002, 0.00002) + 0.00001
            lon += rnd.uniform(-0.00002, 0.00002) + 0.00001
            if lon > 180:
                lon -= 360
    return gga, sensor, 1000, lambda true: places[true]


SCENARIOS = ["dated", "stray", "two-depths", "three-depths", "depths-01-21", "two-ggas", "first-lines",
             "midnight", "pause", "overnight", "overnight-depths", "overnight-ggas", "cuts",
             "gga-stray-after-stop", "gga-strays-after-stop", "gga-10-min-late-after-stop",
             "depth-stray-after-stop", "boot-sync-after-stop", "boot-sync-morning", "depths-behind-3-min",
             "depths-behind-90-s", "depths-behind-3-min-at-11", "strays-13-h-behind",
             "gga-set-back-2-min-depths-later", "depths-set-back-2-min-gga-later",
             "gga-set-back-5-min-depths-across", "dated-gga-set-back-5-min-depths-across",
             "depths-set-back-5-min-fixes-across", "evening-fixes-morning-depths",
             "night-depths", "set-back-30-s-both", "fixes-through-the-night", "sounder-day-off",
             "sounder-pause-over-a-day", "dated-set-back-1-h", "dated-set-back-2-min", "dated-depth-3-h-ahead",
             "dated-fix-3-h-ahead", "dated-depth-5-min-ahead", "dated-a-day-stop",
             "sync-1.5-s-1-4", "sync-1.2-s-1-20", "sync-1.15-s-5-10", "sync-1.5-s-10-1", "sync-0.8-s-1-4",
             "sync-0.1-s-5-4", "sync-3-h-1-20", "sync-2-every-60-for-12", "sync-10-every-40-for-12",
             "sync-3-every-34-for-12", "sync-0.5-every-2-for-10", "sync-30-s-in-gga-outage", "sync-30-s-gga-off",
             "sync-evening-fixes-morning-depths",
             "depths-stop-beside-gga-through-the-day", "dated-gga-date-a-day-on", "days-3-8-11-5-10",
             "days-3-8-11-1-4", "days-7-8-17-1-2", "days-7-moving", "days-300-runs", "days-2-sync-hourly",
             "days-through-50", "days-through-66"]


def fixed(value, decimals):
    return str(decimal.Decimal(float(value)).quantize(decimal.Decimal(1).scaleb(-decimals),
                                                      rounding=decimal.ROUND_HALF_UP))


class Truth:
    """Which depths the truth gives positions, and where."""

    def __init__(self, gga, sensor, limit):
        self.gga, self.sensor, self.limit = gga, sensor, limit
        self.times = [line.true for line in gga.lines]
        self.fixes = {}

    def fix(self, g):
        """GGA line g read back by pynmea2: latitude, longitude, fix; None when it does not read."""
        if g not in self.fixes:
            try:
                msg = pynmea2.parse(self.gga.lines[g].text.split(None, 2)[2])
                self.fixes[g] = (msg.latitude, msg.longitude, int(msg.gps_qual))
            except (pynmea2.ParseError, AttributeError, TypeError, ValueError):
                self.fixes[g] = None
        return self.fixes[g]

    def pair(self, true):
        """The index of the earlier GGA line of the pair around a true time, or None."""
        g = bisect.bisect_right(self.times, true) - 1
        if g < 0 or g + 1 >= len(self.times):
            return None
        a, b = self.gga.lines[g], self.gga.lines[g + 1]
        if a.stray or b.stray or b.true - a.true > self.limit or self.gga.stepped_between(a.true, b.true):
            return None
        return g

    def depth_times(self):
        """Each depth line's time as the merge must take it, or None."""
        times, last = [], None
        for line in self.sensor.lines:
            if line.stamp is not None:
                last = None if line.stray else line.true
            times.append(last)
        return times


def records(truth):
    rows = []
    for s, true in enumerate(truth.depth_times()):
        if true is None:
            continue
        g = truth.pair(true)
        if g is None or truth.fix(g) is None or truth.fix(g + 1) is None:
            continue
        rows.append((s, g, true, truth.fix(g), truth.fix(g + 1)))
    if not rows:
        return []
    s, g, true, before, after = zip(*rows)
    true, before, after = numpy.array(true, dtype=float), numpy.array(before), numpy.array(after)
    times = numpy.array(truth.times, dtype=float)
    f = (true - times[list(g)]) / (times[[k + 1 for k in g]] - times[list(g)])
    lat = before[:, 0] + f * (after[:, 0] - before[:, 0])
    # Longitudes the short way round: unwrapped, interpolated, then back into (-180, 180].
    lon1 = numpy.unwrap(numpy.stack([before[:, 1], after[:, 1]]), period=360, axis=0)[1]
    lon = 180 - (180 - (before[:, 1] + f * (lon1 - before[:, 1]))) % 360
    velocity = fixed(SV, 3)
    out = []
    for k in range(len(s)):
        depth = truth.sensor.lines[s[k]].depth
        elevation = float(TIDE) - float(DRAFT) - float(depth) * float(SV) / 1500
        out.append("%d %d %.12f %.12f %s %s %s %d" % (s[k], g[k], lat[k], lon[k], fixed(elevation, 3),
                                                      fixed(float(depth), 3), velocity, before[k, 2]))
    return out


def stretches(sensor):
    """The depth log's stretches: lines written one after the other, without
    a pause over ten minutes or a step of the logger's clock, strays left out."""
    out, current = [], []
    for i, line in enumerate(sensor.lines):
        if line.stray or line.stamp is None:
            continue
        if current:
            before = sensor.lines[current[-1]]
            if line.true - before.true > 10 * MINUTE or sensor.stepped_between(before.true, line.true):
                out.append(current)
                current = []
        current.append(i)
    if current:
        out.append(current)
    return out


def refused(truth):
    """The first depth stretch that the GGA log covers at its times of day on
    another day as well, at least half as much, losing less than half a day
    of depths, and in line order with the stretches beside it; None when
    every stretch lies on one day only."""
    if truth.gga.dated and truth.sensor.dated:
        return None
    parts = stretches(truth.sensor)

    first_fix, last_fix = truth.times[0], truth.times[-1]
    # The depth log's usual step: what a count of depths is worth in time.
    true_times = [line.true for line in truth.sensor.lines]
    steps = sorted(b - a for a, b in zip(true_times, true_times[1:]))
    step = steps[len(steps) // 2] if steps else 0

    def covered(part, days):
        if truth.sensor.lines[part[-1]].true + days * DAY < first_fix or \
                truth.sensor.lines[part[0]].true + days * DAY > last_fix:
            return 0
        return sum(truth.pair(truth.sensor.lines[i].true + days * DAY) is not None for i in part)

    for n, part in enumerate(parts):
        own = covered(part, 0)
        first, last = truth.sensor.lines[part[0]].true, truth.sensor.lines[part[-1]].true
        for days in (-3, -2, -1, 1, 2, 3):
            if n > 0 and first + days * DAY < truth.sensor.lines[parts[n - 1][-1]].true:
                continue
            if n + 1 < len(parts) and last + days * DAY > truth.sensor.lines[parts[n + 1][0]].true:
                continue
            other = covered(part, days)
            if other > 0 and own == 0:
                sys.exit("the generator made a stretch that times of day put on another day")
            if other > 0 and 2 * other >= own and (own - other) * step < DAY / 2:
                text = lambda i: " ".join(truth.sensor.lines[i].text.split()[:2])
                return text(part[0]) + "|" + text(part[-1])
    return None


def main():
    folder, name = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "dated"
    rnd = random.Random(20240507)
    if name == "dated":
        gga, sensor, interval, track = dated_tracks()
        write_texts(gga, sensor, rnd, track)
    else:
        made = scenario(name)
        if made is None:
            sys.exit("no scenario " + name)
        gga, sensor, interval = made
        write_texts(gga, sensor, rnd)
    for file, log in (("gga.log", gga), ("sensor.log", sensor)):
        with open(folder + "/" + file, "w", newline="") as f:
            f.write("".join(line.text + "\r\n" for line in log.lines))
    truth = Truth(gga, sensor, 3 * interval)
    print("interval %d" % interval)
    refusal = refused(truth)
    if refusal:
        print("refused " + refusal)
    else:
        print("\n".join(records(truth)))


if __name__ == "__main__":
    main()
