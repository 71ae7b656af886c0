#!/usr/bin/env python3
"""Draws the HUD's small pictures into content/sprites/hud/ as PNG files: the
icons of the four vitals bars, the hurt glow at the screen's edges (all round,
and along one edge for a bite from that side), the arrow towards an attacker
out of view and the tutorial's ring round a control.

    scripts/make_hud_images.py

They are drawn from simple shapes (signed distances, smoothed over a pixel),
white on clear, so that the HUD tints them; the PNGs are committed."""
import math
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "content" / "sprites" / "hud"


def png(path, w, h, pixel):
    rows = b""
    for y in range(h):
        rows += b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path.write_bytes(data)


def coverage(d):
    """Opacity of a pixel whose centre lies d pixels outside a shape."""
    return max(0.0, min(1.0, 0.5 - d))


def icon(name, sdf, size=64):
    def pixel(x, y):
        # Shape space: -1..1 across the icon, y up.
        u = (x + 0.5) / size * 2 - 1
        v = 1 - (y + 0.5) / size * 2
        a = coverage(sdf(u, v) * size / 2)
        return (255, 255, 255, int(round(255 * a)))
    png(OUT / (name + ".png"), size, size, pixel)


def circle(u, v, cx, cy, r):
    return math.hypot(u - cx, v - cy) - r


def heart(u, v):
    # Two lobes over a point (a square on its corner, cut below the lobes' tops).
    lobes = min(circle(u, v, -0.36, 0.28, 0.44), circle(u, v, 0.36, 0.28, 0.44))
    point = max((abs(u) + abs(v - 0.02)) / math.sqrt(2) - 0.5, v - 0.3)
    return min(lobes, point)


def segment(u, v, ax, ay, bx, by, r):
    px, py, dx, dy = u - ax, v - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t) - r


def bolt(u, v):
    # A lightning bolt: three strokes.
    return min(segment(u, v, 0.35, 0.9, -0.25, 0.05, 0.15), segment(u, v, -0.25, 0.05, 0.3, 0.0, 0.15),
               segment(u, v, 0.3, 0.0, -0.3, -0.9, 0.15))


def meat(u, v):
    # A drumstick: the meat's ball and the bone with its knob.
    return min(circle(u, v, 0.22, 0.22, 0.55), segment(u, v, -0.1, -0.1, -0.62, -0.62, 0.12),
               circle(u, v, -0.7, -0.55, 0.14), circle(u, v, -0.55, -0.72, 0.14))


def drop(u, v):
    # A water drop: a ball with a point on top.
    ball = circle(u, v, 0, -0.3, 0.55)
    cone = max((abs(u) * 2.6 + (v - 0.9) * 0.95) / 2.77, -v - 0.3)
    return min(ball, cone)


def vignette(size=256):
    # Clear in the middle, rising to full at the edges: the hurt glow.
    def pixel(x, y):
        u = abs((x + 0.5) / size * 2 - 1)
        v = abs((y + 0.5) / size * 2 - 1)
        edge = max(u, v) * 0.6 + math.hypot(u, v) * 0.4
        a = max(0.0, min(1.0, (edge - 0.62) / 0.38)) ** 1.6
        return (255, 255, 255, int(round(255 * a)))
    png(OUT / "HurtGlow.png", size, size, pixel)


def arrow(u, v):
    # A broad arrowhead pointing right, with a notch at its back.
    head = max(abs(v) * 1.25 + u * 0.9 - 0.72, -u - 0.7)
    notch = abs(v) * 0.9 - u - 0.25
    return max(head, -notch)


def arrows(size=96):
    # The same arrow pointing each way: the HUD turns nothing, it shows one of four.
    ways = {"Right": lambda u, v: (u, v), "Left": lambda u, v: (-u, v),
            "Up": lambda u, v: (v, u), "Down": lambda u, v: (-v, u)}
    for name, turn in ways.items():
        icon("Arrow" + name, lambda u, v, turn=turn: arrow(*turn(u, v)), size)


def edge_glows(size=64):
    # Full at one edge, fading to clear across the picture: a bite's side.
    ways = {"Left": lambda s, t: s, "Right": lambda s, t: 1 - s, "Top": lambda s, t: t, "Bottom": lambda s, t: 1 - t}
    for name, towards in ways.items():
        def pixel(x, y, towards=towards):
            d = towards((x + 0.5) / size, (y + 0.5) / size)
            return (255, 255, 255, int(round(255 * (1 - d) ** 2)))
        png(OUT / ("HurtEdge" + name + ".png"), size, size, pixel)


def ring(size=256):
    # A ring with a soft glow inside and out: the tutorial's pointer.
    def pixel(x, y):
        u = (x + 0.5) / size * 2 - 1
        v = (y + 0.5) / size * 2 - 1
        d = abs(math.hypot(u, v) - 0.86) * size / 2  # pixels from the ring's middle line
        line = coverage(d - size * 0.025)
        glow = max(0.0, 1.0 - d / (size * 0.07)) ** 2 * 0.45
        return (255, 255, 255, int(round(255 * max(line, glow))))
    png(OUT / "TutorialRing.png", size, size, pixel)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    icon("IconHealth", heart)
    icon("IconStamina", bolt)
    icon("IconHunger", meat)
    icon("IconThirst", drop)
    vignette()
    edge_glows()
    arrows()
    ring()


if __name__ == "__main__":
    main()
