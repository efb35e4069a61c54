#!/usr/bin/env python3
"""Seed corpora of the fuzzers, written into OUTDIR/<fuzzer name>/:

  gnss_lines_fuzz     the byte streams of the device simulator's survey
                      (GNSS with every defect it can inject, echosounder
                      telegrams of every format), cut into 4 KiB seeds
  layout_reader_fuzz  the layout files the layout tests write (compressed,
                      plain, truncated, damaged)

  make_seeds.py OUTDIR
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tools"))
import vxsim  # noqa: E402

SEED_BYTES = 4096


def gnss_seeds(outdir):
    folder = os.path.join(outdir, "gnss_lines_fuzz")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        script = os.path.join(scratch, "seed.vxsim")
        with open(script, "w", encoding="latin-1", newline="") as out:
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "vxsim.py"), "generate", "survey",
                            "--duration", "30", "--rate", "5", "--echo-format", "all",
                            "--defects", "checksum", "nochecksum", "void", "empty", "split", "cr", "nul",
                            "garbage", "--garbage-length", "600"],
                           stdout=out, check=True)
        events = vxsim.read_script(script)
    count = 0
    for channel in vxsim.CHANNELS:
        stream = b"".join(e.data for e in events if e.channel == channel)
        for start in range(0, len(stream), SEED_BYTES):
            with open(os.path.join(folder, "%s_%04d" % (channel, count)), "wb") as f:
                f.write(stream[start:start + SEED_BYTES])
            count += 1
    return count


def layout_seeds(outdir):
    folder = os.path.join(outdir, "layout_reader_fuzz")
    subprocess.run([sys.executable, os.path.join(ROOT, "tests", "fixtures", "layout_fixtures.py"), "make", folder],
                   check=True)
    return len(os.listdir(folder))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    if gnss_seeds(sys.argv[1]) == 0 or layout_seeds(sys.argv[1]) == 0:
        sys.exit("no seeds written")
