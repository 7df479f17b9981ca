#!/usr/bin/env python3
# Draws the settings dialog's pictures of the default theme (group "弹出式窗口"): the tree's
# roots "系统", a gear, and "行情", a rising chart line over bars, 18 x 18 with transparency;
# and "关闭按钮2", the caption's close button of the second-generation dialogs, a cross in its
# three states (normal, hover, pressed) side by side, 31 x 31 each.
#   python3 draw_settings_pictures.py build/stage/bin/Skins/Default/弹出式窗口
import math
import os
import struct
import sys
import zlib

SIZE = 18
SAMPLES = 4


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b''.join(b'\x00' + b''.join(struct.pack('BBBB', *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def render(inside, color, width=SIZE, height=SIZE):
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES):
                        hits += 1
            alpha = round(255 * hits / (SAMPLES * SAMPLES))
            row.append((color[0], color[1], color[2], alpha))
        rows.append(row)
    return rows


def gear(x, y):
    cx = cy = SIZE / 2
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    angle = math.atan2(dy, dx)
    tooth = math.cos(angle * 8) > 0.2
    outer = 8.2 if tooth else 6.4
    return 3.0 <= r <= outer


def segment_distance(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - ax - t * vx, py - ay - t * vy)


def chart(x, y):
    bars = [(2, 11), (6, 8), (10, 10), (14, 5)]
    for left, top in bars:
        if left <= x <= left + 2.4 and top <= y <= 16:
            return True
    line = [(1.5, 9.0), (6.0, 5.0), (10.0, 7.0), (16.5, 1.5)]
    return any(segment_distance(x, y, *line[i], *line[i + 1]) <= 0.8 for i in range(len(line) - 1))


CLOSE = 31


def close_strip(path):
    states = [(150, 160, 172), (235, 238, 242), (226, 74, 74)]
    strip = [[None] * (CLOSE * len(states)) for _ in range(CLOSE)]
    for index, color in enumerate(states):
        def cross(x, y):
            c = CLOSE / 2
            return (abs(x - c) <= 5.5 and abs(y - c) <= 5.5 and
                    (abs((x - c) - (y - c)) <= 1.0 or abs((x - c) + (y - c)) <= 1.0))
        frame = render(cross, color, CLOSE, CLOSE)
        for y in range(CLOSE):
            strip[y][index * CLOSE:(index + 1) * CLOSE] = frame[y]
    write_png(path, strip)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, '系统.png'), render(gear, (120, 170, 230)))
    write_png(os.path.join(folder, '行情.png'), render(chart, (235, 120, 60)))
    close_strip(os.path.join(folder, '关闭按钮2.png'))


if __name__ == '__main__':
    main()
