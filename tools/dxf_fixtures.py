#!/usr/bin/python3
"""DXF drawings made by ezdxf, with the geometry ezdxf itself gives for them.

  dxf_fixtures.py make OUTDIR
      writes drawing_r12.dxf, drawing_r2000.dxf and drawing_r2010.dxf with
      every entity kind Sondarix reads, and beside each a .expected file: the
      shapes the canvas should hold afterwards, in drawing order, computed by
      ezdxf from the saved file (virtual_entities() for inserts,
      construction_tool() for arcs, Ellipse.vertices() for ellipses).
  dxf_fixtures.py dump FILE
      reads a DXF file with ezdxf and prints its audit error count and its
      entities, for checking files that Sondarix wrote.
  dxf_fixtures.py big OUTFILE ENTITIES [POLYLINES VERTICES]
      writes a large R2000 drawing for the benchmark: ENTITIES mixed LINE,
      POINT, CIRCLE and closed LWPOLYLINE on two layers, or, with POLYLINES,
      that many LWPOLYLINEs of VERTICES vertices.

Expected lines are TAB-separated:
  LAYERCOLOR <aci>            colour index the DXF layer ends with (0 = none)
  LINE <aci> <x1 y1 x2 y2>    a line; <aci> the entity's colour index
  ILINE <aci> <x1 y1 x2 y2>   a line of an expanded insert; <aci> the insert's
  CIRCLE <aci> <cx cy r>
  POLY <aci> <closed> <x y ...>
  POINT - <x y>
  TEXT - <x y height angle> <text>
Numbers are repr() of doubles, so they read back exactly.
"""
import math
import os
import random
import sys

import ezdxf
from ezdxf.math import Vec3

ARC_SEGMENTS = 20
ELLIPSE_STEPS = 36


def num(values):
    return " ".join(repr(float(v)) for v in values)


def aci_of(entity):
    return entity.dxf.get("color", 256)


def build(doc):
    """Layers, blocks and entities; R12 gets only the kinds R12 has."""
    r12 = doc.dxfversion == "AC1009"
    doc.layers.add("WALLS", color=1)
    doc.layers.add("Kıyı", color=3)
    doc.layers.add("OFF", color=5).off()

    door = doc.blocks.new("Door", base_point=(10, 10))
    door.add_line((10, 10), (11, 10))
    door.add_line((11, 10), (11, 12), dxfattribs={"color": 3})
    door.add_circle((10, 10), 1)
    frame = doc.blocks.new("FRAME", base_point=(-2.5, 4))
    frame.add_line((0, 0), (3, 4))
    doc.blocks.new("EMPTY")

    msp = doc.modelspace()
    msp.add_line((1.5, -2.25), (1000.125, 2000.5), dxfattribs={"layer": "WALLS"})
    msp.add_line((450123.456, 4500321.987), (450200.001, 4500400.5), dxfattribs={"color": 5})
    msp.add_circle((3, 4), 2.5, dxfattribs={"color": 30})
    msp.add_arc((10, 20), 5, 30, 120)
    msp.add_arc((-4, 7), 2, 270, 90, dxfattribs={"color": 2})
    msp.add_solid([(0, 0), (10, 0), (0, 10), (10, 10)], dxfattribs={"color": 4})
    msp.add_solid([(0, 0), (10, 0), (5, 5)])
    msp.add_trace([(1, 1), (4, 1), (1, 3), (4, 3)])
    msp.add_point((12.5, -7.25, 3.5), dxfattribs={"color": 1})
    msp.add_text("Depth 12.5 m", dxfattribs={"insert": (5, 6), "height": 1.75, "rotation": 30})
    msp.add_text("Şamandıra", dxfattribs={"insert": (7, 8), "height": 0.05})
    msp.add_polyline2d([(0, 0), (5, 1), (6, 7)], dxfattribs={"color": 6})
    msp.add_polyline2d([(1, 1), (2, 1), (2, 2), (1, 2)], close=True)
    msp.add_blockref("Door", (100, 0), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 90})
    msp.add_blockref("Door", (-50, 25), dxfattribs={"xscale": -1, "yscale": 0.5, "rotation": 33,
                                                     "color": 1})
    msp.add_blockref("FRAME", (7, 7), dxfattribs={"rotation": 200, "xscale": 1.5, "yscale": 3})
    msp.add_blockref("EMPTY", (0, 0))
    msp.add_blockref("MISSING", (0, 0))
    msp.add_line((-1, -1), (1, 1), dxfattribs={"color": 0})
    if r12:
        return
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0, 0, 0, -1), (10, 10), (0, 10)], close=True,
                       dxfattribs={"color": 140})
    msp.add_lwpolyline([(1, 2), (3, 4), (5, 0.5)])
    msp.add_ellipse((5, 5), major_axis=(0, 10), ratio=0.5)
    msp.add_ellipse((-3, 2), major_axis=(4, 3), ratio=0.25, start_param=0.5, end_param=2.75,
                    dxfattribs={"color": 9})
    msp.add_ellipse((20, 20), major_axis=(-6, 1), ratio=0.7, start_param=4, end_param=1)
    msp.add_open_spline([(0, 0), (1, 2), (3, 2), (4, 0)], dxfattribs={"color": 200})
    closed = msp.add_open_spline([(10, 0), (11, 2), (13, 2), (14, 0), (12, -1)])
    closed.dxf.flags = closed.dxf.flags | 1
    msp.add_spline(fit_points=[(0, 0), (1, 1), (2, 0)])
    paragraphs = "\\P".join("Paragraph %d of the survey notes, read in full." % i for i in range(12))
    notes = "\\fArial|b1|i0;Notes:\\P" + paragraphs
    # ezdxf cuts MTEXT into chunks of 250 characters: let the first end with a blank.
    blank = notes.rfind(" ", 0, 250)
    notes = notes[:blank] + "-" * (249 - blank) + notes[blank:]
    msp.add_mtext(notes, dxfattribs={"insert": (30, 40), "char_height": 2})
    msp.add_mtext("\\H3.5x;Buoy Ü", dxfattribs={"insert": (31, 41), "rotation": 45})


def expected_lines(doc):
    out = []
    last = 0
    for layer in doc.layers:
        if layer.dxf.name and 1 <= layer.dxf.color <= 255:
            last = layer.dxf.color
    out.append("LAYERCOLOR\t%d" % last)
    for e in doc.modelspace():
        kind = e.dxftype()
        aci = aci_of(e)
        if kind == "LINE":
            out.append("LINE\t%d\t%s" % (aci, num([e.dxf.start.x, e.dxf.start.y, e.dxf.end.x,
                                                   e.dxf.end.y])))
        elif kind == "CIRCLE":
            out.append("CIRCLE\t%d\t%s" % (aci, num([e.dxf.center.x, e.dxf.center.y,
                                                     e.dxf.radius])))
        elif kind == "ARC":
            arc = e.construction_tool()
            sweep = arc.end_angle - arc.start_angle
            if sweep < 0:
                sweep += 360
            angles = [i * sweep / ARC_SEGMENTS + arc.start_angle for i in range(ARC_SEGMENTS + 1)]
            pts = [c for v in arc.vertices(angles) for c in (v.x, v.y)]
            out.append("POLY\t%d\t0\t%s" % (aci, num(pts)))
        elif kind == "ELLIPSE":
            start, end = e.dxf.start_param, e.dxf.end_param
            params = [(end - start) * i / ELLIPSE_STEPS + start for i in range(ELLIPSE_STEPS + 1)]
            closed = 1 if abs(end - start) >= 2 * math.pi - 0.01 else 0
            pts = [c for v in e.vertices(params) for c in (v.x, v.y)]
            out.append("POLY\t%d\t%d\t%s" % (aci, closed, num(pts)))
        elif kind in ("SOLID", "TRACE"):
            pts = [c for v in e.vertices() for c in (v.x, v.y)]
            out.append("POLY\t%d\t1\t%s" % (aci, num(pts)))
        elif kind == "POINT":
            out.append("POINT\t-\t%s" % num([e.dxf.location.x, e.dxf.location.y]))
        elif kind == "TEXT":
            height = e.dxf.height if e.dxf.height > 0.1 else 2.5
            out.append("TEXT\t-\t%s\t%s" % (num([e.dxf.insert.x, e.dxf.insert.y, height,
                                                 e.dxf.rotation]), e.dxf.text))
        elif kind == "MTEXT":
            height = e.dxf.char_height if e.dxf.char_height > 0.1 else 2.5
            text = e.plain_text().replace("\n", " ")
            out.append("TEXT\t-\t%s\t%s" % (num([e.dxf.insert.x, e.dxf.insert.y, height,
                                                 e.dxf.get("rotation", 0)]), text))
        elif kind == "POLYLINE":
            pts = [c for v in e.points() for c in (v[0], v[1])]
            out.append("POLY\t%d\t%d\t%s" % (aci, 1 if e.is_closed else 0, num(pts)))
        elif kind == "LWPOLYLINE":
            pts = [c for v in e.get_points("xy") for c in v]
            out.append("POLY\t%d\t%d\t%s" % (aci, 1 if e.closed else 0, num(pts)))
        elif kind == "SPLINE":
            pts = [c for v in e.control_points for c in (v[0], v[1])]
            if len(pts) >= 4:
                out.append("POLY\t%d\t%d\t%s" % (aci, e.dxf.flags & 1, num(pts)))
        elif kind == "INSERT":
            if e.dxf.name not in doc.blocks:
                continue
            for v in e.virtual_entities():
                if v.dxftype() == "LINE":
                    out.append("ILINE\t%d\t%s" % (aci, num([v.dxf.start.x, v.dxf.start.y,
                                                            v.dxf.end.x, v.dxf.end.y])))
    return out


def make(outdir):
    os.makedirs(outdir, exist_ok=True)
    for version, name in (("R12", "drawing_r12"), ("R2000", "drawing_r2000"),
                          ("R2010", "drawing_r2010")):
        doc = ezdxf.new(version)
        # R12 and R2000 store text in a code page (R2010 in UTF-8): Turkish letters as bytes.
        doc.encoding = "cp1254"
        build(doc)
        path = os.path.join(outdir, name + ".dxf")
        doc.saveas(path)
        saved = ezdxf.readfile(path)
        with open(os.path.join(outdir, name + ".expected"), "w", encoding="utf-8") as f:
            f.write("\n".join(expected_lines(saved)) + "\n")


def dump(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print("AUDIT\t%d" % len(auditor.errors))
    print("VERSION\t%s" % doc.dxfversion)
    for e in doc.modelspace():
        kind = e.dxftype()
        layer = e.dxf.layer
        if kind == "LINE":
            print("LINE\t%s\t%s" % (layer, num([e.dxf.start.x, e.dxf.start.y, e.dxf.end.x,
                                                 e.dxf.end.y])))
        elif kind == "CIRCLE":
            print("CIRCLE\t%s\t%s" % (layer, num([e.dxf.center.x, e.dxf.center.y,
                                                   e.dxf.radius])))
        elif kind == "ARC":
            print("ARC\t%s\t%s" % (layer, num([e.dxf.center.x, e.dxf.center.y, e.dxf.radius,
                                                e.dxf.start_angle, e.dxf.end_angle])))
        elif kind == "POINT":
            print("POINT\t%s\t%s" % (layer, num([e.dxf.location.x, e.dxf.location.y])))
        elif kind == "TEXT":
            print("TEXT\t%s\t%s\t%s" % (layer, num([e.dxf.insert.x, e.dxf.insert.y, e.dxf.height,
                                                     e.dxf.rotation]), e.dxf.text))
        elif kind == "POLYLINE":
            pts = [c for v in e.points() for c in (v[0], v[1])]
            print("POLYLINE\t%s\t%d\t%s" % (layer, 1 if e.is_closed else 0, num(pts)))
        else:
            print("%s\t%s" % (kind, layer))


def big(path, entities, polylines=0, vertices=0):
    doc = ezdxf.new("R2000")
    doc.layers.add("SURVEY", color=1)
    doc.layers.add("SOUNDINGS", color=5)
    msp = doc.modelspace()
    rnd = random.Random(1947)
    if polylines:
        for i in range(polylines):
            x0, y0 = 450000 + rnd.uniform(0, 5000), 4500000 + rnd.uniform(0, 5000)
            msp.add_lwpolyline([(x0 + k * 1.25, y0 + rnd.uniform(-1, 1)) for k in range(vertices)],
                               dxfattribs={"layer": "SURVEY" if i % 2 else "SOUNDINGS"})
    else:
        for i in range(entities):
            x, y = 450000 + rnd.uniform(0, 5000), 4500000 + rnd.uniform(0, 5000)
            layer = {"layer": "SURVEY" if i % 2 else "SOUNDINGS"}
            kind = i % 4
            if kind == 0:
                msp.add_line((x, y), (x + 3.5, y - 2.25), dxfattribs=layer)
            elif kind == 1:
                msp.add_point((x, y, -12.5), dxfattribs=layer)
            elif kind == 2:
                msp.add_circle((x, y), 1.5, dxfattribs=layer)
            else:
                msp.add_lwpolyline([(x, y), (x + 2, y), (x + 2, y + 2), (x, y + 2)], close=True,
                                   dxfattribs=layer)
    doc.saveas(path)


def main(argv):
    if len(argv) == 3 and argv[1] == "make":
        make(argv[2])
    elif len(argv) == 3 and argv[1] == "dump":
        dump(argv[2])
    elif len(argv) in (4, 6) and argv[1] == "big":
        big(argv[2], int(argv[3]), *(int(a) for a in argv[4:]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
