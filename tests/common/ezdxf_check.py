#!/usr/bin/python3
"""Reads DXF files as a CAD program does, with Debian's python3-ezdxf, and
says what a user of one would meet.

Usage: ezdxf_check.py FILE...

For each file: it must load with ezdxf's recover loader and pass ezdxf's
audit without errors; it must hold texts and lines; no filled area in the
paper's colour (white) may lie under what is drawn after it (a viewer shows
such a fill over its dark background and hides what it draws in the
foreground colour; a printer that swaps white for black prints it black);
and every line and fill must lie inside the extents the header gives (a
viewer fits its page to them).

Prints one line per fault, "FILE: what", and exits 1 when there is any; exits
0 and prints one summary line per file when all hold. Exits 2 when ezdxf
cannot be imported.
"""

import sys

try:
    import ezdxf
    from ezdxf import recover
except ImportError as e:  # the test command installs python3-ezdxf
    print(f"python3-ezdxf is not installed: {e}")
    sys.exit(2)

# The paper's colour as the program writes it: the indexed colour of white.
PAPER_COLOURS = {255}
# Millimetres a point may lie beyond the header's extents.
TOLERANCE = 0.01


def inside_quad(quad, x, y):
    """True when (x, y) lies inside the convex SOLID (edges included)."""
    # A SOLID's corners run 0, 1, 3, 2 around its outline.
    ring = [quad[0], quad[1], quad[3], quad[2]]
    sign = 0
    for k in range(4):
        ax, ay = ring[k]
        bx, by = ring[(k + 1) % 4]
        cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        if abs(cross) < 1e-9:
            continue
        s = 1 if cross > 0 else -1
        if sign == 0:
            sign = s
        elif s != sign:
            return False
    return True


def points_of(entity):
    """The points that place an entity: its vertices, or a text's anchor."""
    kind = entity.dxftype()
    if kind == "LINE":
        return [(entity.dxf.start.x, entity.dxf.start.y), (entity.dxf.end.x, entity.dxf.end.y)]
    if kind == "POLYLINE":
        return [(v.dxf.location.x, v.dxf.location.y) for v in entity.vertices]
    if kind == "SOLID":
        return [(entity.dxf.get(f"vtx{k}").x, entity.dxf.get(f"vtx{k}").y) for k in range(4)]
    if kind == "TEXT":
        return [(entity.dxf.insert.x, entity.dxf.insert.y)]
    return []


def check(path):
    faults = []
    try:
        doc, auditor = recover.readfile(path)
    except (IOError, ezdxf.DXFStructureError) as e:
        return [f"cannot be read: {e}"], ""
    for error in auditor.errors:
        faults.append(f"recover: {error.message}")
    audit = doc.audit()
    for error in audit.errors:
        faults.append(f"audit: {error.message}")

    msp = doc.modelspace()
    entities = list(msp)
    counts = {}
    for e in entities:
        counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
    if counts.get("TEXT", 0) == 0:
        faults.append("holds no text")
    if counts.get("LINE", 0) + counts.get("POLYLINE", 0) == 0:
        faults.append("holds no line")

    # White fills with drawing after them on their area.
    for i, e in enumerate(entities):
        if e.dxftype() != "SOLID" or e.dxf.color not in PAPER_COLOURS:
            continue
        quad = points_of(e)
        for later in entities[i + 1:]:
            if later.dxftype() == "SOLID" and later.dxf.color in PAPER_COLOURS:
                continue
            if any(inside_quad(quad, x, y) for x, y in points_of(later)):
                corners = ", ".join(f"({x:.1f}, {y:.1f})" for x, y in quad)
                faults.append(f"a white SOLID {corners} lies under a later {later.dxftype()}")
                break

    # Lines and fills inside the extents.
    lo, hi = doc.header.get("$EXTMIN"), doc.header.get("$EXTMAX")
    if lo is None or hi is None:
        faults.append("no $EXTMIN/$EXTMAX in the header")
    else:
        outside = 0
        first = None
        for e in entities:
            if e.dxftype() not in ("LINE", "POLYLINE", "SOLID"):
                continue
            for x, y in points_of(e):
                if not (lo[0] - TOLERANCE <= x <= hi[0] + TOLERANCE and lo[1] - TOLERANCE <= y <= hi[1] + TOLERANCE):
                    outside += 1
                    if first is None:
                        first = f"{e.dxftype()} point ({x:.1f}, {y:.1f})"
        if outside:
            faults.append(f"{outside} points outside the extents ({lo[0]:.1f}, {lo[1]:.1f})-({hi[0]:.1f}, {hi[1]:.1f}), "
                          f"the first a {first}")
    summary = ", ".join(f"{n} {kind}" for kind, n in sorted(counts.items()))
    return faults, summary


def main(paths):
    if not paths:
        print(__doc__)
        return 2
    status = 0
    for path in paths:
        faults, summary = check(path)
        for fault in faults:
            print(f"{path}: {fault}")
        if faults:
            status = 1
        else:
            print(f"{path}: ezdxf {ezdxf.__version__} reads it clean: {summary}")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
