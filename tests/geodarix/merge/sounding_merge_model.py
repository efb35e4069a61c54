"""The records a sounding merge must write, worked out from the true times of
the logs' lines, written apart from the program.

A small generator writes a GGA log and a depth log from a known timeline: a
vessel whose position moves with true time, a GNSS logger writing fixes and a
sounder logger writing depths, each line stamped by its logger's clock (true
time plus the clock's offset, which can step), some stamps garbled (strays),
with dates or with times of day only. numpy works on whole logs at once: the
stamps, the positions, the pairs and the interpolation over milliseconds.
pynmea2 writes and reads back every GGA sentence of a small log and an even
sample of every large one, which must agree with the sentences written here
and with the positions read from them, so that a sentence pynmea2 would not
write or read the same way ends the run.

The expected records follow from the truth alone: a depth line that is no
stray gets a record when the two GGA lines around it in true time (the last at
or before it, the next after it) are no strays, both read whole, lie at most
the limit apart, and, where one clock stamps both logs, have no step of it
between them; its
position lies between theirs at its true time. A depth line without a
readable stamp, when the line with a readable stamp before it is no stray,
lies between that line's true time and the next such line's that is no
stray, as far on as it lies between them in the log; with no such line
after it, it counts with the time of the line before it. Where only times of
day can be read, and the GGA log holds positions for a stretch of depths at
its times of day on another day too, at least half as many as on its own day,
fewer lost than half a day of depths, and in line order with the stretches
beside it, nothing tells which day is right: the merge must refuse, naming
the stretch.

Writes gga.log and sensor.log into the folder given and prints the limit's
interval ("interval N"), then either "refused FIRST|LAST" (the stretch's
first and last stamps as written) or one expected record a line: the depth
line's and the earlier GGA line's index, latitude, longitude (decimal
degrees), then elevation, depth, sound velocity and fix as text.

Scenarios (second argument) are listed in SCENARIOS below."""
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
FIXES = (1, 2, 4, 5)
# GGA sentences that pynmea2 writes and reads back: all of a log up to this
# many, an even sample of this many from a larger one.
PYNMEA2_SAMPLE = 500


class Log:
    """A logger's lines, one array element a line: when it was written (true,
    ms from EPOCH), the stamp its clock gave it (ms from EPOCH), whether that
    stamp can be read, whether it is a stray, and for GGA lines whether the
    sentence is garbled. Made from sessions of lines at a fixed step, a clock
    that can step (true time from which on, offset), strays (line index: a
    function of the line's true time giving its stamp) and unreadable stamps."""

    def __init__(self, sessions, steps=(), strays=None, unreadable=(), dated=False, port="COM1"):
        self.steps = sorted(steps)
        self.dated, self.port = dated, port
        self.set_lines(numpy.concatenate([start + step * numpy.arange(count, dtype=numpy.int64)
                                          for start, count, step in sessions] or [numpy.zeros(0, numpy.int64)]))
        for index, stamp in (strays or {}).items():
            self.stamp[index] = stamp(int(self.true[index]))
            self.stray[index] = True
        self.readable[list(unreadable)] = False

    def set_lines(self, true, readable=None, garbled=None):
        """Lines written at `true`, stamped by the clock."""
        self.true = numpy.asarray(true, dtype=numpy.int64)
        self.stamp = self.true + self.offset(self.true)
        self.readable = numpy.ones(len(self.true), bool) if readable is None else numpy.asarray(readable, bool)
        self.garbled = numpy.zeros(len(self.true), bool) if garbled is None else numpy.asarray(garbled, bool)
        self.stray = numpy.zeros(len(self.true), bool)
        self.texts = None
        self.depths = None  # the depth lines' depths as written

    def offset(self, true):
        """The clock's offset at each of the true times."""
        if not self.steps:
            return numpy.zeros_like(true)
        starts = numpy.array([start for start, _ in self.steps], dtype=numpy.int64)
        values = numpy.array([value for _, value in self.steps], dtype=numpy.int64)
        at = numpy.searchsorted(starts, true, side="right") - 1
        return numpy.where(at >= 0, values[at], 0)


def at_time_of_day(hours, minutes=0, seconds=0, ms=0, days=0):
    """A stray's stamp: the given time of day on the line's own day (plus days)."""
    of_day = ((hours * 60 + minutes) * 60 + seconds) * 1000 + ms
    return lambda true: (true // DAY + days) * DAY + of_day


def shifted(by):
    """A stray's stamp: the line's own, `by` ms off."""
    return lambda true: true + by


def position(true):
    """The vessel at true times: about 3 m/s north-east, weaving."""
    s = true / 1000
    sin = numpy.array([math.sin(x) for x in (s / 900).tolist()])
    cos = numpy.array([math.cos(x) for x in (s / 700).tolist()])
    return 40.5 + 2.7e-5 * s + 0.0004 * sin, 29.25 + 2.1e-5 * s + 0.0006 * cos


def ddmm(values, digits):
    """Degrees and minutes as a GGA sentence gives them, without the sign."""
    values = numpy.abs(values)
    degrees = numpy.floor(values)
    return ["%0*d%09.6f" % (digits, d, m) for d, m in zip(degrees.astype(numpy.int64).tolist(),
                                                       ((values - degrees) * 60).tolist())]


def read_ddmm(texts, positive):
    """Signed decimal degrees read back from `ddmm` texts as a GGA reader does."""
    values = numpy.array([float(t[:-9]) + float(t[-9:]) / 60 for t in texts])
    return numpy.where(positive, values, -values)


def times_of_day(ms, colon, hundredths=False):
    """hh:mm:ss.sss (colon) or hhmmsssss texts of ms from EPOCH; hhmmss.ss with
    `hundredths`."""
    of_day = ms % DAY
    hours, rest = numpy.divmod(of_day, HOUR)
    minutes, rest = numpy.divmod(rest, MINUTE)
    seconds, ms = numpy.divmod(rest, SECOND)
    parts = zip(hours.tolist(), minutes.tolist(), seconds.tolist(), ms.tolist())
    if hundredths:
        return ["%02d%02d%02d.%02d" % (h, m, s, x // 10) for h, m, s, x in parts]
    formats = ("%02d%02d%02d%03d", "%02d:%02d:%02d.%03d")
    return [formats[c] % part for c, part in zip(colon, parts)]


def stamp_texts(log, colon):
    """Each line's stamp as its logger writes it: date or port, then time;
    an unreadable stamp in place of the date."""
    shown = numpy.where(log.readable, log.stamp, log.true)
    times = times_of_day(shown, colon)
    if log.dated:
        days, inverse = numpy.unique(shown // DAY, return_inverse=True)
        dates = [(EPOCH + datetime.timedelta(days=d)).strftime("%Y-%m-%d") for d in days.tolist()]
        prefixes = [dates[i] for i in inverse.tolist()]
    else:
        prefixes = [log.port] * len(times)
    return [("2024-05-06T1" if not readable else prefix) + " " + time
            for prefix, time, readable in zip(prefixes, times, log.readable.tolist())]


def checksums(bodies):
    """The NMEA checksum of each sentence body (between "$" and "*")."""
    if not bodies:
        return []
    chars = numpy.array(bodies, dtype=bytes)
    return numpy.bitwise_xor.reduce(chars.view(numpy.uint8).reshape(len(bodies), -1), axis=1).tolist()


def gga_fields(true, lat, lon, fix):
    """The data fields of a GGA sentence, worked out line by line."""
    def ddmm_one(value, digits):
        value = abs(value)
        degrees = int(value)
        return "%0*d%09.6f" % (digits, degrees, (value - degrees) * 60)

    when = EPOCH + datetime.timedelta(milliseconds=true)
    return (when.strftime("%H%M%S.") + "%02d" % (when.microsecond // 10000),
            ddmm_one(lat, 2), "N" if lat >= 0 else "S", ddmm_one(lon, 3), "E" if lon >= 0 else "W",
            str(fix), "08", "0.9", "12.5", "M", "35.1", "M", "", "")


def read_with_pynmea2(sentence):
    """Latitude, longitude and fix as pynmea2 reads a sentence; None when it does not read."""
    try:
        msg = pynmea2.parse(sentence)
        return msg.latitude, msg.longitude, int(msg.gps_qual)
    except (pynmea2.ParseError, AttributeError, TypeError, ValueError):
        return None


def write_gga(log, rnd, track):
    """The GGA log's texts, and what each sentence reads as: latitude,
    longitude, fix, and whether it reads at all."""
    colon, fixes = [], []
    for garbled in log.garbled.tolist():
        colon.append(rnd.random() < 0.5)
        fixes.append(0 if garbled else rnd.choice(FIXES))
    lat, lon = track(log.true)
    lat_text, lon_text = ddmm(lat, 2), ddmm(lon, 3)
    north, east = lat >= 0, lon >= 0
    bodies = ["GPGGA,%s,%s,%s,%s,%s,%d,08,0.9,12.5,M,35.1,M,," % fields
              for fields in zip(times_of_day(log.true, colon, True), lat_text, numpy.where(north, "N", "S").tolist(),
                                lon_text, numpy.where(east, "E", "W").tolist(), fixes)]
    sentences = ["$%s*%02X" % (body, checksum) for body, checksum in zip(bodies, checksums(bodies))]
    garbled = log.garbled.tolist()
    sentences = ["$GPGGA,garbled" if g else s for s, g in zip(sentences, garbled)]
    log.texts = [stamp + " " + sentence for stamp, sentence in zip(stamp_texts(log, colon), sentences)]
    read = {"lat": read_ddmm(lat_text, north), "lon": read_ddmm(lon_text, east),
            "fix": numpy.array(fixes), "whole": ~log.garbled}
    # A garbled sentence reads as pynmea2 reads it.
    for g in numpy.flatnonzero(log.garbled).tolist():
        fix = read_with_pynmea2(sentences[g])
        read["whole"][g] = fix is not None
        if fix is not None:
            read["lat"][g], read["lon"][g], read["fix"][g] = fix
    count = len(sentences)
    sample = range(count) if count <= PYNMEA2_SAMPLE else \
        sorted({round(k * (count - 1) / (PYNMEA2_SAMPLE - 1)) for k in range(PYNMEA2_SAMPLE)})
    for g in sample:
        if garbled[g]:
            continue
        written = str(pynmea2.GGA("GP", "GGA", gga_fields(int(log.true[g]), float(lat[g]), float(lon[g]), fixes[g])))
        if written != sentences[g]:
            sys.exit("pynmea2 writes GGA line %d as %s, not %s" % (g, written, sentences[g]))
        if read_with_pynmea2(sentences[g]) != (read["lat"][g], read["lon"][g], fixes[g]):
            sys.exit("pynmea2 reads GGA line %d as %r" % (g, read_with_pynmea2(sentences[g])))
    return read


def write_texts(gga, sensor, rnd, track=position):
    """Both logs' texts, the random choices drawn line by line, the GGA log's
    first; what the GGA sentences read as."""
    read = write_gga(gga, rnd, track)
    colon, sensor.depths = [], []
    for _ in range(len(sensor.true)):
        colon.append(rnd.random() < 0.5)
        sensor.depths.append("%.2f" % rnd.uniform(0.5, 40))
    sensor.texts = [stamp + " $SDDPT," + depth + ",0.5*00"
                    for stamp, depth in zip(stamp_texts(sensor, colon), sensor.depths)]
    return read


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
    fixes, garbled, depths, readable = [], [], [], []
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
            fixes.append(true)
            garbled.append(False)
            if i % 13 == 7:
                fixes.append(true)
                garbled.append(True)
            step = rnd.choice((900, 1000, 1100, 1000, 2500, 3100))
            for offset in sorted(rnd.randint(0, step) for _ in range(3)):
                readable.append(rnd.random() >= 0.05)
                depths.append(true + offset)
            true += step
            lat += rnd.uniform(-0.00002, 0.00002) + 0.00001
            lon += rnd.uniform(-0.00002, 0.00002) + 0.00001
            if lon > 180:
                lon -= 360
    gga.set_lines(fixes, garbled=garbled)
    sensor.set_lines(depths, readable=readable)
    track = lambda true: tuple(numpy.array([places[t][k] for t in true.tolist()]) for k in (0, 1))
    return gga, sensor, 1000, track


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
             "depths-stop-beside-gga-through-the-day", "dated-gga-date-a-day-on", "days-3-8-9-5-10",
             "days-3-8-11-1-4", "days-7-8-10-1-2", "days-7-moving", "days-300-runs", "days-2-sync-hourly",
             "days-through-50", "days-through-66"]


def fixed(value, decimals):
    return str(decimal.Decimal(float(value)).quantize(decimal.Decimal(1).scaleb(-decimals),
                                                      rounding=decimal.ROUND_HALF_UP))


class Truth:
    """Which depths the truth gives positions, and where."""

    def __init__(self, gga, sensor, limit, read):
        self.gga, self.sensor, self.limit, self.read = gga, sensor, limit, read
        self.times = gga.true
        offsets = gga.offset(gga.true)
        # Whether GGA lines g and g + 1 make a pair: no strays, at most the
        # limit apart, and where one clock stamps both logs, no step of it
        # between them (a depth beside it may lie on either side); the
        # sentences measure a step of the GNSS logger's own clock.
        one_clock = gga.steps == sensor.steps
        self.pairs = ~gga.stray[:-1] & ~gga.stray[1:] & (self.times[1:] - self.times[:-1] <= limit) & \
            ((offsets[:-1] == offsets[1:]) | (not one_clock))

    def pair(self, true):
        """For each true time the index of the earlier GGA line of the pair around it, or -1."""
        g = numpy.searchsorted(self.times, true, side="right") - 1
        inside = (g >= 0) & (g + 1 < len(self.times))
        return numpy.where(inside, g, -1) if not len(self.pairs) else \
            numpy.where(inside & self.pairs[numpy.clip(g, 0, len(self.pairs) - 1)], g, -1)

    def depth_times(self):
        """Each depth line's time as the merge must take it (true time of the
        line, or for one without a readable stamp the time between the
        readable lines around it, or of the last one before it where none
        follows), and whether it has one."""
        sensor = self.sensor
        n = len(sensor.true)
        if not n:
            return sensor.true.astype(float), numpy.zeros(0, bool)
        lines = numpy.arange(n)
        last = numpy.maximum.accumulate(numpy.where(sensor.readable, lines, -1))
        has = (last >= 0) & ~sensor.stray[numpy.maximum(last, 0)]
        placed = sensor.readable & ~sensor.stray
        nxt = numpy.minimum.accumulate(numpy.where(placed, lines, n)[::-1])[::-1]
        before = sensor.true[numpy.maximum(last, 0)].astype(float)
        after = sensor.true[numpy.minimum(nxt, n - 1)].astype(float)
        between = (last >= 0) & (nxt < n) & (nxt > last)
        share = numpy.where(between, (lines - last) / numpy.maximum(nxt - last, 1), 0.0)
        return before + share * (after - before), has


def records(truth):
    true, has = truth.depth_times()
    s = numpy.flatnonzero(has)
    g = truth.pair(true[s])
    read = truth.read
    whole = read["whole"]
    keep = g >= 0
    keep[keep] = whole[g[keep]] & whole[g[keep] + 1]
    s, g = s[keep], g[keep]
    if not len(s):
        return []
    true = true[s].astype(float)
    times = truth.times.astype(float)
    f = (true - times[g]) / (times[g + 1] - times[g])
    lat = read["lat"][g] + f * (read["lat"][g + 1] - read["lat"][g])
    # Longitudes the short way round: unwrapped, interpolated, then back into (-180, 180].
    before, after = read["lon"][g], read["lon"][g + 1]
    lon1 = numpy.unwrap(numpy.stack([before, after]), period=360, axis=0)[1]
    lon = 180 - (180 - (before + f * (lon1 - before))) % 360
    velocity = fixed(SV, 3)
    # Depths have two decimals: the few thousand texts repeat.
    values = {}
    for depth in set(truth.sensor.depths[k] for k in s.tolist()):
        elevation = float(TIDE) - float(DRAFT) - float(depth) * float(SV) / 1500
        values[depth] = "%s %s %s" % (fixed(elevation, 3), fixed(float(depth), 3), velocity)
    depths = truth.sensor.depths
    return ["%d %d %.12f %.12f %s %d" % (k, j, a, b, values[depths[k]], q)
            for k, j, a, b, q in zip(s.tolist(), g.tolist(), lat.tolist(), lon.tolist(), read["fix"][g].tolist())]


def stretches(sensor):
    """The depth log's stretches as arrays of line indices: lines written one
    after the other, without a pause over ten minutes or a step of the
    logger's clock, strays left out."""
    kept = numpy.flatnonzero(~sensor.stray & sensor.readable)
    if not len(kept):
        return []
    true, offsets = sensor.true[kept], sensor.offset(sensor.true[kept])
    cuts = numpy.flatnonzero((true[1:] - true[:-1] > 10 * MINUTE) | (offsets[1:] != offsets[:-1])) + 1
    return numpy.split(kept, cuts)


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
    true = truth.sensor.true
    steps = numpy.sort(numpy.diff(true))
    step = int(steps[len(steps) // 2]) if len(steps) else 0

    def covered(part, days):
        if true[part[-1]] + days * DAY < first_fix or true[part[0]] + days * DAY > last_fix:
            return 0
        return int(numpy.count_nonzero(truth.pair(true[part] + days * DAY) >= 0))

    for n, part in enumerate(parts):
        own = covered(part, 0)
        first, last = int(true[part[0]]), int(true[part[-1]])
        for days in (-3, -2, -1, 1, 2, 3):
            if n > 0 and first + days * DAY < true[parts[n - 1][-1]]:
                continue
            if n + 1 < len(parts) and last + days * DAY > true[parts[n + 1][0]]:
                continue
            other = covered(part, days)
            if other > 0 and own == 0:
                sys.exit("the generator made a stretch that times of day put on another day")
            if other > 0 and 2 * other >= own and (own - other) * step < DAY / 2:
                text = lambda i: " ".join(truth.sensor.texts[i].split()[:2])
                return text(part[0]) + "|" + text(part[-1])
    return None


def main():
    folder, name = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "dated"
    rnd = random.Random(20240507)
    if name == "dated":
        gga, sensor, interval, track = dated_tracks()
        read = write_texts(gga, sensor, rnd, track)
    else:
        made = scenario(name)
        if made is None:
            sys.exit("no scenario " + name)
        gga, sensor, interval = made
        read = write_texts(gga, sensor, rnd)
    for file, log in (("gga.log", gga), ("sensor.log", sensor)):
        with open(folder + "/" + file, "w", newline="") as f:
            f.write("".join(text + "\r\n" for text in log.texts))
    truth = Truth(gga, sensor, 3 * interval, read)
    print("interval %d" % interval)
    refusal = refused(truth)
    if refusal:
        print("refused " + refusal)
    else:
        print("\n".join(records(truth)))


if __name__ == "__main__":
    main()
