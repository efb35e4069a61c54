#!/usr/bin/env python3
"""Device simulator: a GNSS receiver and an echosounder on pseudo-terminals.

Sub-commands:
  run       create raw pseudo-terminal pairs and replay a script into them,
            recording everything written back
  generate  write a script: survey scenario with fix-quality transitions,
            a lawnmower survey, noise sentences, injected defects, echosounder
            telegrams in any of the eight formats, or a 115200-baud flood
  expect-log  print the raw log a receiver writes for one channel of a script
            (NUL bytes removed, lines cut at LF, trimmed, empty lines skipped,
            each ended with CR LF)

Script format (text, one event a line; '#' starts a comment line):
  <seconds> <channel> <kind> <payload>
    seconds  offset from the start of the replay, decimal
    channel  gnss | echo
    kind     L  payload followed by CR LF
             B  payload bytes only (a sentence split across writes, CR-only
                line ends, NUL bytes, garbage without LF)
    payload  the rest of the line; escapes \\\\ \\r \\n \\t \\xHH (a trailing blank
             is written \\x20)
Events sharing one time are written in file order as separate writes.

After the last event a device stays open until its reader has taken every
byte sent to it (closing a pseudo-terminal throws away what is still queued),
within --drain-limit; with --wait-stdin-end until a line on stdin as well.
Exit status 3: a device was closed with bytes its reader had not taken (each
named on stderr).

Example: a ten-minute survey with echosounder, replayed for a program whose
INI maps COM3 and COM4 ([SERIAL_DEVICES] COM3=<gnss path>, COM4=<echo path>):
  tools/vxsim.py generate survey --duration 600 --echo-format "Tavmor SMT" > survey.vxsim
  tools/vxsim.py run survey.vxsim --ports ports.json --record written.vxsim

Standard library only.
"""

import argparse
import fcntl
import json
import math
import os
import random
import select
import struct
import sys
import termios
import time
import tty

CHANNELS = ("gnss", "echo")

# ---------------------------------------------------------------- escaping


# The one-letter escapes of a payload and the characters they stand for.
LETTER_ESCAPES = {"\\": "\\", "r": "\r", "n": "\n", "t": "\t"}
ESCAPE_LETTERS = {c: letter for letter, c in LETTER_ESCAPES.items()}


def escape(data: bytes) -> str:
    out = []
    for i, b in enumerate(data):
        c = chr(b)
        if c in ESCAPE_LETTERS:
            out.append("\\" + ESCAPE_LETTERS[c])
        elif b < 32 or b >= 127 or (c == " " and i == len(data) - 1):
            out.append("\\x%02X" % b)
        else:
            out.append(c)
    return "".join(out)


def unescape(text: str) -> bytes:
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out += c.encode("latin-1")
            i += 1
            continue
        nxt = text[i + 1] if i + 1 < len(text) else ""
        if nxt in LETTER_ESCAPES:
            out.append(ord(LETTER_ESCAPES[nxt]))
            i += 2
        elif nxt == "x":
            out.append(int(text[i + 2:i + 4], 16))
            i += 4
        else:
            raise ValueError("bad escape in payload: %r" % text[i:i + 2])
    return bytes(out)


# ---------------------------------------------------------------- scripts


class Event:
    __slots__ = ("t", "channel", "data")

    def __init__(self, t, channel, data):
        self.t = t
        self.channel = channel
        self.data = data


def read_script(path):
    events = []
    with open(path, "r", encoding="latin-1", newline="") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            parts = line.split(" ", 3)
            if len(parts) < 3:
                raise ValueError("%s:%d: expected '<seconds> <channel> <kind> <payload>'" % (path, number))
            t = float(parts[0])
            channel, kind = parts[1], parts[2]
            payload = parts[3] if len(parts) > 3 else ""
            if channel not in CHANNELS:
                raise ValueError("%s:%d: unknown channel %r" % (path, number, channel))
            data = unescape(payload)
            if kind == "L":
                data += b"\r\n"
            elif kind != "B":
                raise ValueError("%s:%d: unknown kind %r" % (path, number, kind))
            events.append(Event(t, channel, data))
    # generators may place the second half of a split sentence after later
    # events; the replay and the expected log both follow time order
    events.sort(key=lambda e: e.t)
    return events


class ScriptWriter:
    """Collects events and writes them in time order (ties in the order made),
    each after the comments made just before it."""

    def __init__(self, out):
        self.out = out
        self.events = []
        self.comments = []
        self.out.write("# vxsim script: <seconds> <channel> <L|B> <payload>\n")

    def comment(self, text):
        self.comments.append("# %s\n" % text)

    def line(self, t, channel, text):
        self._add(t, "%.3f %s L %s\n" % (t, channel, escape(text.encode("latin-1"))))

    def raw(self, t, channel, data: bytes):
        self._add(t, "%.3f %s B %s\n" % (t, channel, escape(data)))

    def _add(self, t, text):
        self.events.append((round(t, 3), len(self.events), "".join(self.comments) + text))
        self.comments = []

    def close(self):
        for _, _, text in sorted(self.events):
            self.out.write(text)
        for text in self.comments:
            self.out.write(text)


# ---------------------------------------------------------------- NMEA


def checksum(body: str) -> str:
    s = 0
    for ch in body.encode("latin-1"):
        s ^= ch
    return "%02X" % s


def sentence(body: str) -> str:
    return "$%s*%s" % (body, checksum(body))


def nmea_angle(value: float, degree_digits: int, positive: str, negative: str) -> tuple:
    """Degrees then minutes with seven decimals, and the hemisphere letter."""
    hemi = positive if value >= 0 else negative
    a = abs(value)
    d = int(a)
    m = (a - d) * 60.0
    text = "%0*d%010.7f" % (degree_digits, d, m)
    if text[degree_digits:degree_digits + 2] == "60":  # minutes rounded up to 60
        text = "%0*d%010.7f" % (degree_digits, d + 1, 0.0)
    return text, hemi


def nmea_lat(lat: float) -> tuple:
    return nmea_angle(lat, 2, "N", "S")


def nmea_lon(lon: float) -> tuple:
    return nmea_angle(lon, 3, "E", "W")


def utc_text(seconds_of_day: float) -> str:
    total = round(seconds_of_day * 100)
    hh = (total // 360000) % 24
    mm = (total // 6000) % 60
    ss = (total // 100) % 60
    cc = total % 100
    return "%02d%02d%02d.%02d" % (hh, mm, ss, cc)


# ---------------------------------------------------------------- survey path

WGS84_A = 6378137.0
WGS84_F = 1 / 298.257223563


def local_to_geographic(lat0, lon0, east, north):
    """Small offsets (a few km) in a local transverse Mercator zone centred on
    (lat0, lon0) to latitude and longitude; millimetre-level over such areas."""
    e2 = WGS84_F * (2 - WGS84_F)
    phi = math.radians(lat0)
    w = math.sqrt(1 - e2 * math.sin(phi) ** 2)
    m_radius = WGS84_A * (1 - e2) / w ** 3
    n_radius = WGS84_A / w
    lat = lat0 + math.degrees(north / m_radius)
    lon = lon0 + math.degrees(east / (n_radius * math.cos(math.radians(lat))))
    return lat, lon


class Lawnmower:
    """Survey lines running east and west, joined by half-circle turns."""

    def __init__(self, length, spacing):
        self.length = length
        self.radius = spacing / 2.0
        self.turn = math.pi * self.radius
        self.leg = length + self.turn

    def at(self, distance):
        """(east, north, course in degrees, line number) at a distance along the path."""
        k = int(distance // self.leg)
        s = distance - k * self.leg
        north0 = k * 2 * self.radius
        eastward = k % 2 == 0
        if s < self.length:
            east = s if eastward else self.length - s
            return east, north0, (90.0 if eastward else 270.0), k
        a = (s - self.length) / self.radius  # angle turned, 0..pi
        cx = self.length if eastward else 0.0
        cy = north0 + self.radius
        if eastward:
            east = cx + self.radius * math.sin(a)
            course = (90.0 - math.degrees(a)) % 360.0
        else:
            east = cx - self.radius * math.sin(a)
            course = (270.0 + math.degrees(a)) % 360.0
        north = cy - self.radius * math.cos(a)
        return east, north, course, k


# ---------------------------------------------------------------- echosounder

ECHO_FORMATS = ("Tavmor SMT", "NMEA DPT", "NMEA DBT", "Tavmor XDR HI", "Tavmor XDR LO",
                "Tavmor XDR H/L", "ODC HI", "OTHER")


def echo_telegram(fmt, depth_hi, depth_lo, battery, seq, t_of_day):
    """One telegram shaped so that the format's template reads it exactly."""
    if fmt == "Tavmor SMT":       # %*8s,%lf,%lf
        return "$SDSMT,D,%.2f,%.1f" % (depth_hi, battery)
    if fmt == "NMEA DPT":         # %*6s,%lf
        return sentence("SDDPT,%.1f,0.5" % depth_hi)
    if fmt == "NMEA DBT":         # %*6s,%*lf,%*1s,%lf
        feet = depth_hi / 0.3048
        fathoms = depth_hi / 1.8288
        return sentence("SDDBT,%.1f,f,%.1f,M,%.1f,F" % (feet, depth_hi, fathoms))
    if fmt in ("Tavmor XDR HI", "Tavmor XDR LO", "Tavmor XDR H/L"):
        # %*8s,%lf | %*8s,%*lf,%*8s,%lf | %*8s,%lf,%*8s,%lf
        return "$SDXDR,D,%.2f,M,XDHI,D,%.2f,M,XDLO" % (depth_hi, depth_lo)
    if fmt == "ODC HI":           # %*42s,%lf with ",B," in the 42 skipped characters
        head = "$PODC,20261212,%s,B,%05d,FREQ0200K" % (utc_text(t_of_day)[:9], seq % 100000)
        assert len(head) == 42, head
        return "%s,%.2f" % (head, depth_hi)
    if fmt == "OTHER":            # typed by the user, e.g. "DEPTH=%lf"
        return "DEPTH=%.2f" % depth_hi
    raise ValueError("unknown echosounder format %r" % fmt)


def depth_profile(i, n):
    """0 and 0.3 m first (a transducer out of the water, then too shallow),
    then a smooth bottom between 0.5 and 200 m with an occasional lost echo."""
    if i == 0:
        return 0.0
    if i == 1:
        return 0.3
    if i % 97 == 50:
        return 0.0
    x = i / max(n, 2)
    return 0.5 + 199.5 * (0.5 - 0.5 * math.cos(2 * math.pi * x))


# ---------------------------------------------------------------- generation


def parse_silences(items):
    out = []
    for item in items or []:
        start, length = item.split(":")
        out.append((float(start), float(length)))
    return out


def in_silence(t, silences):
    for start, length in silences:
        if start <= t < start + length:
            return True
    return False


def generate(args, out, truth_out):
    rnd = random.Random(args.seed)
    w = ScriptWriter(out)
    w.comment("scenario %s, %g Hz GNSS, %g s, origin %.6f %.6f" % (
        args.scenario, args.rate, args.duration, args.lat0, args.lon0))
    if args.scenario == "flood":
        generate_flood(args, w)
        w.close()
        return
    silences = parse_silences(args.silence)
    path = Lawnmower(args.line_length, args.line_spacing)
    period = 1.0 / args.rate
    epochs = int(round(args.duration * args.rate))
    qualities = [(0, 3.0), (1, 3.0), (2, 3.0), (5, 3.0), (4, None)]
    if truth_out:
        truth_out.write("utc,lat,lon,alt,quality,speed_kn,course,east,north\n")
    distance = 0.0
    line_speed = {}
    seq = 0
    defects = set(args.defects or [])
    garbage_done = False
    for i in range(epochs):
        t = i * period
        tod = args.start_seconds + t
        if in_silence(t, silences):
            continue
        # fix quality by elapsed time: 0 -> 1 -> 2 -> 5 -> 4
        q = 4
        acc = 0.0
        for quality, span in qualities:
            if span is None or t < acc + span:
                q = quality
                break
            acc += span
        east, north, course, k = path.at(distance)
        if k not in line_speed:
            line_speed[k] = rnd.uniform(args.min_knots, args.max_knots)
        knots = line_speed[k]
        lat, lon = local_to_geographic(args.lat0, args.lon0, east, north)
        alt = args.altitude + 0.05 * math.sin(t * 0.7)
        utc = utc_text(tod)
        talker = "GN" if k % 2 else "GP"
        lat_t, ns = nmea_lat(lat)
        lon_t, ew = nmea_lon(lon)
        if q == 0:
            gga = "%sGGA,%s,,,,,0,00,99.99,,M,,M,," % (talker, utc)
            rmc = "%sRMC,%s,V,,,,,,,%s,,,N" % (talker, utc, args.date)
            vtg = None
        else:
            sats = 6 + (i // 7) % 8
            gga = "%sGGA,%s,%s,%s,%s,%s,%d,%02d,0.9,%.3f,M,%.3f,M,%s,%s" % (
                talker, utc, lat_t, ns, lon_t, ew, q, sats, alt, args.geoid,
                "" if q in (1,) else "1.0", "" if q in (1,) else "0001")
            rmc = "%sRMC,%s,A,%s,%s,%s,%s,%.3f,%.2f,%s,,,%s" % (
                talker, utc, lat_t, ns, lon_t, ew, knots, course, args.date,
                {1: "A", 2: "D", 5: "F", 4: "R"}[q])
            vtg = "%sVTG,%.2f,T,%.2f,M,%.3f,N,%.3f,K,%s" % (
                talker, course, (course - 5.2) % 360, knots, knots * 1.852,
                {1: "A", 2: "D", 5: "D", 4: "D"}[q])
        heading = (course + 1.5) % 360
        if truth_out and q != 0:
            truth_out.write("%s,%.12f,%.12f,%.3f,%d,%.3f,%.2f,%.3f,%.3f\n" % (
                utc, lat, lon, alt, q, knots, course, east, north))
        lines = [sentence(gga), sentence(rmc)]
        if vtg:
            lines.append(sentence(vtg))
        lines.append(sentence("HEHDT,%.2f,T" % heading))
        if i % int(max(1, round(args.rate))) == 0:
            lines += noise_sentences(tod, args.date, i)
        dt = 0.0
        for n, text in enumerate(lines):
            dt += emit_with_defect(w, t + dt, text, defects, i, n, rnd)
            dt += 0.002
        if "garbage" in defects and not garbage_done and t >= args.duration * 0.3:
            garbage_done = True
            junk = bytes(rnd.choice(b"ABCDEFGHJKLMNPQRSTUVWXYZabcdefgh0123456789,.#!%&/()=?+-_:;<>~^\x80\x9c\xd6\xfe")
                         for _ in range(args.garbage_length))
            w.comment("garbage run of %d bytes without LF, then CR LF" % len(junk))
            w.raw(t + dt, "gnss", junk)
            w.raw(t + dt + 0.001, "gnss", b"\r\n")
        distance += knots * 0.514444 * period
    if args.echo_format:
        generate_echo(args, w, silences)
    w.close()


def noise_sentences(tod, date, i):
    out = [sentence("GPGSA,A,3,04,05,09,12,24,25,29,31,,,,,1.8,0.9,1.5")]
    sats = [(4, 41, 112, 44), (5, 12, 254, 31), (9, 66, 32, 47), (12, 23, 301, 38),
            (24, 50, 77, 45), (25, 8, 190, 22), (29, 35, 145, 40), (31, 17, 330, 29)]
    for n in range(2):
        body = "GPGSV,2,%d,08" % (n + 1)
        for prn, el, az, snr in sats[n * 4:(n + 1) * 4]:
            body += ",%02d,%02d,%03d,%02d" % (prn, el, az, snr)
        out.append(sentence(body))
    dd, mm, yy = date[0:2], date[2:4], date[4:6]
    out.append(sentence("GPZDA,%s,%s,%s,20%s,00,00" % (utc_text(tod), dd, mm, yy)))
    out.append(sentence("PVXST,%d,OK,12.6" % (i % 1000)))
    return out


def with_fields(text, changes):
    """The sentence `text` with the fields numbered in `changes` (0 is the
    address) replaced and its checksum made to fit again."""
    body = text[1:text.index("*")].split(",")
    for index, value in changes.items():
        body[index] = value
    return sentence(",".join(body))


def emit_with_defect(w, t, text, defects, epoch, index, rnd):
    """Writes one sentence, damaged in the way the defect schedule asks.
    Returns the extra time the writing took (a pause inside a split sentence)."""
    kind = text[3:6]
    slot = epoch % 40
    if "checksum" in defects and kind == "GGA" and slot == 7:
        # line noise inside the sentence: the checksum no longer fits
        damaged = text.replace(",0.9,", ",0.8,", 1)
        if damaged == text:
            damaged = text[:-2] + ("00" if text[-2:] != "00" else "01")
        w.comment("bad checksum")
        w.line(t, "gnss", damaged)
        return 0.0
    if "nochecksum" in defects and kind == "GGA" and slot == 11:
        w.comment("no checksum")
        w.line(t, "gnss", text[:text.index("*")])
        return 0.0
    if "void" in defects and kind == "RMC" and slot == 15:
        w.comment("void RMC with a wild speed and course")
        w.line(t, "gnss", with_fields(text, {2: "V", 7: "99.900", 8: "123.45"}))
        return 0.0
    if "empty" in defects and kind == "GGA" and slot == 19:
        w.comment("GGA with empty quality and satellite fields")
        w.line(t, "gnss", with_fields(text, {6: "", 7: ""}))
        return 0.0
    if "split" in defects and kind == "GGA" and slot == 23:
        cut = len(text) // 2
        w.comment("sentence split across two writes")
        w.raw(t, "gnss", text[:cut].encode("latin-1"))
        w.raw(t + 0.04, "gnss", text[cut:].encode("latin-1") + b"\r\n")
        return 0.04
    if "cr" in defects and kind == "ZDA" and slot == 0 and epoch % 80 == 0:
        w.comment("a line ended by CR alone: joins the next line")
        w.raw(t, "gnss", text.encode("latin-1") + b"\r")
        return 0.0
    if "nul" in defects and kind == "GGA" and slot == 29:
        data = text.encode("latin-1")
        w.comment("NUL bytes inside a sentence and between lines")
        w.raw(t, "gnss", data[:10] + b"\x00\x00" + data[10:] + b"\r\n\x00\x00\x00")
        return 0.0
    w.line(t, "gnss", text)
    return 0.0


def generate_echo(args, w, silences):
    period = 1.0 / args.echo_rate
    n = int(round(args.duration * args.echo_rate))
    formats = ECHO_FORMATS if args.echo_format == "all" else (args.echo_format,)
    for i in range(n):
        t = i * period
        if in_silence(t, silences) and not args.echo_through_silence:
            continue
        hi = depth_profile(i, n)
        lo = hi + 0.4 if hi > 0 else 0.0
        fmt = formats[i % len(formats)]
        w.line(t + 0.001, "echo", echo_telegram(fmt, hi, lo, 12.6 - i * 0.0001, i,
                                                args.start_seconds + t))


def generate_flood(args, w):
    """Sentences back to back at the line rate of the given baud rate
    (10 bits a byte), for throughput and loss measurements."""
    bytes_per_second = args.baud / 10.0
    t = 0.0
    i = 0
    while t < args.duration:
        tod = args.start_seconds + t
        lat, lon = local_to_geographic(args.lat0, args.lon0, i * 0.01, 0.0)
        lat_t, ns = nmea_lat(lat)
        lon_t, ew = nmea_lon(lon)
        text = sentence("GPGGA,%s,%s,%s,%s,%s,4,12,0.8,%.3f,M,36.5,M,1.0,0001" % (
            utc_text(tod), lat_t, ns, lon_t, ew, i % 1000 * 0.001))
        w.line(t, "gnss", text)
        t += (len(text) + 2) / bytes_per_second
        i += 1


# ---------------------------------------------------------------- expected log


def expected_log(events, channel):
    stream = b"".join(e.data for e in events if e.channel == channel).replace(b"\x00", b"")
    out = bytearray()
    for piece in stream.split(b"\n")[:-1]:
        line = trim(piece)
        if line:
            out += line + b"\r\n"
    return bytes(out)


def trim(data: bytes) -> bytes:
    start, end = 0, len(data)
    while start < end and data[start] <= 32:
        start += 1
    while end > start and data[end - 1] <= 32:
        end -= 1
    return data[start:end]


# ---------------------------------------------------------------- replay


def open_pair():
    master, slave = os.openpty()
    tty.setraw(master)
    tty.setraw(slave)
    os.set_blocking(master, False)
    return master, slave, os.ttyname(slave)


# Exit status when a device was closed with bytes its reader had not taken.
UNREAD_AT_CLOSE = 3


def queued_for_reader(slave):
    """Bytes on the port side of a pseudo-terminal that no reader has taken.
    The master's output-queue count (TIOCOUTQ) is always 0 for a pseudo-
    terminal, and the port side's input count (FIONREAD) leaves out bytes the
    kernel has accepted but not yet moved into the port's input queue; a poll
    of the port side moves them there first."""
    select.select([slave], [], [], 0)
    return struct.unpack("i", fcntl.ioctl(slave, termios.FIONREAD, b"\0\0\0\0"))[0]


def run(args):
    events = read_script(args.script)
    names = list(CHANNELS)
    if args.mirror:
        names.append("gnss_mirror")
    pairs = {name: open_pair() for name in names}
    ports = {name: pair[2] for name, pair in pairs.items()}
    if args.ports:
        tmp = args.ports + ".tmp"
        with open(tmp, "w") as f:
            json.dump(ports, f)
        os.replace(tmp, args.ports)
    print(json.dumps(ports), flush=True)
    if args.wait_stdin:
        sys.stdin.readline()
    record = open(args.record, "w", encoding="latin-1") if args.record else None
    timing = open(args.timing, "w", encoding="latin-1") if args.timing else None
    pending = {name: bytearray() for name in names}
    start = time.monotonic()

    def drain(timeout):
        """Reads what the devices' owners wrote back, and keeps output flowing."""
        deadline = time.monotonic() + timeout
        while True:
            readable = [pairs[n][0] for n in names]
            writable = [pairs[n][0] for n in names if pending[n]]
            left = max(0.0, deadline - time.monotonic())
            r, wr, _ = select.select(readable, writable, [], left)
            for name in names:
                fd = pairs[name][0]
                if fd in r:
                    try:
                        data = os.read(fd, 65536)
                    except OSError:
                        data = b""
                    if data and record:
                        record.write("%.3f %s B %s\n" % (time.monotonic() - start,
                                                         "gnss" if name == "gnss_mirror" else name,
                                                         escape(data)))
                        record.flush()
                if fd in wr:
                    flush_pending(name)
            if not r and not wr or time.monotonic() >= deadline:
                return

    def flush_pending(name):
        fd = pairs[name][0]
        try:
            n = os.write(fd, bytes(pending[name]))
            del pending[name][:n]
        except BlockingIOError:
            pass

    def unread(name):
        """Bytes sent to a device that its reader has not taken; a lower bound
        when the port side's input queue is full."""
        return len(pending[name]) + queued_for_reader(pairs[name][1])

    def told_to_end():
        return args.wait_stdin_end and select.select([sys.stdin], [], [], 0)[0]

    for event in events:
        due = start + event.t / args.speed if args.speed > 0 else time.monotonic()
        while True:
            now = time.monotonic()
            if now >= due:
                break
            drain(min(due - now, 0.05))
        targets = [event.channel] + (["gnss_mirror"] if args.mirror and event.channel == "gnss" else [])
        for name in targets:
            pending[name] += event.data
            flush_pending(name)
        if timing:
            timing.write("%d %s %d %d\n" % (time.monotonic_ns(), event.channel, len(event.data),
                                             event.data.count(b"\n")))
    # The writes having been accepted does not mean they were read: wait until
    # every reader has read its device dry (however slowly it reads), then hold
    # the devices open a while.
    read = [name for name in names if name not in (args.no_reader or [])]
    give_up = time.monotonic() + args.drain_limit
    while any(unread(name) for name in read) and time.monotonic() < give_up and not told_to_end():
        drain(0.05)
    for name in read:
        left = unread(name)
        if left and not told_to_end():
            print("vxsim: %s not read dry within %g s: %d bytes or more unread" % (name, args.drain_limit, left),
                  file=sys.stderr)
    end = time.monotonic() + args.linger
    while time.monotonic() < end:
        drain(0.05)
    if record:
        record.flush()
    if args.wait_stdin_end:
        # keep recording what the readers write until told to stop
        while not told_to_end():
            drain(0.05)
        sys.stdin.readline()
    if record:
        record.close()
    if timing:
        timing.close()
    status = 0
    for name in names:
        master, slave, _ = pairs[name]
        left = unread(name)
        if left and name in read:
            print("vxsim: %s closed with %d bytes or more its reader had not taken" % (name, left), file=sys.stderr)
            status = UNREAD_AT_CLOSE
        os.close(master)
        os.close(slave)
    return status


# ---------------------------------------------------------------- command line


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="command", required=True)

    r = sub.add_parser("run", help="replay a script into pseudo-terminals")
    r.add_argument("script")
    r.add_argument("--speed", type=float, default=1.0,
                   help="time factor: 1 real time, 10 ten times faster, 0 as fast as possible")
    r.add_argument("--ports", help="write {channel: device path} as JSON to this file")
    r.add_argument("--record", help="file for everything written back to the simulator (script format)")
    r.add_argument("--timing", help="file of write times, one line a write: <CLOCK_MONOTONIC ns> "
                   "<channel> <bytes> <line feeds>")
    r.add_argument("--mirror", action="store_true",
                   help="a third device 'gnss_mirror' receiving the same GNSS bytes (for a second reader)")
    r.add_argument("--wait-stdin", action="store_true", help="start the replay after a line on stdin")
    r.add_argument("--wait-stdin-end", action="store_true",
                   help="keep the devices open after the replay until a line on stdin")
    r.add_argument("--linger", type=float, default=0.5, help="seconds to keep the devices open after the last event")
    r.add_argument("--drain-limit", type=float, default=120.0,
                   help="seconds to wait for readers to take the bytes still queued after the last event")
    r.add_argument("--no-reader", nargs="*", choices=CHANNELS + ("gnss_mirror",), metavar="CHANNEL",
                   help="devices nobody reads (a receiver left switched off): not waited for, and what "
                   "they still hold at the end is no fault")

    g = sub.add_parser("generate", help="write a scenario script to stdout")
    g.add_argument("scenario", choices=("survey", "flood"))
    g.add_argument("--duration", type=float, default=60.0)
    g.add_argument("--rate", type=float, default=5.0, help="GNSS epochs a second")
    g.add_argument("--lat0", type=float, default=41.0)
    g.add_argument("--lon0", type=float, default=29.0)
    g.add_argument("--altitude", type=float, default=2.3)
    g.add_argument("--geoid", type=float, default=36.5)
    g.add_argument("--line-length", type=float, default=150.0)
    g.add_argument("--line-spacing", type=float, default=25.0)
    g.add_argument("--min-knots", type=float, default=3.0)
    g.add_argument("--max-knots", type=float, default=10.0)
    g.add_argument("--date", default="121226", help="RMC date ddmmyy")
    g.add_argument("--start-seconds", type=float, default=7 * 3600.0, help="UTC seconds of day at t=0")
    g.add_argument("--seed", type=int, default=5)
    g.add_argument("--defects", nargs="*", choices=("checksum", "nochecksum", "void", "empty", "split",
                                                     "cr", "nul", "garbage"))
    g.add_argument("--garbage-length", type=int, default=3000)
    g.add_argument("--silence", nargs="*", metavar="START:SECONDS")
    g.add_argument("--echo-format", help="one of %s, or 'all'" % ", ".join(ECHO_FORMATS))
    g.add_argument("--echo-rate", type=float, default=5.0)
    g.add_argument("--echo-through-silence", action="store_true")
    g.add_argument("--baud", type=int, default=115200, help="flood: line rate")
    g.add_argument("--truth", help="CSV of the true positions, speeds and courses of every fix")

    e = sub.add_parser("expect-log", help="print the raw log a receiver writes for one channel")
    e.add_argument("script")
    e.add_argument("--channel", default="gnss", choices=CHANNELS)

    args = p.parse_args(argv)
    if args.command == "run":
        return run(args)
    elif args.command == "generate":
        if args.echo_format and args.echo_format != "all" and args.echo_format not in ECHO_FORMATS:
            p.error("unknown echosounder format %r" % args.echo_format)
        if not 1 <= args.echo_rate <= 50:
            p.error("echosounder rate must be 1 to 50 Hz")
        truth = open(args.truth, "w") if args.truth else None
        try:
            generate(args, sys.stdout, truth)
        finally:
            if truth:
                truth.close()
    elif args.command == "expect-log":
        sys.stdout.buffer.write(expected_log(read_script(args.script), args.channel))
    return 0


if __name__ == "__main__":
    sys.exit(main())
