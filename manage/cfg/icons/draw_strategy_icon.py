# Draws the strategy platform's icon (a rising chart line on a blue rounded square) at 16, 21
# and 32 pixels and writes the pictures as a C++ source of ARGB tables (0xAARRGGBB, rows from
# the top, not premultiplied):
#   python3 draw_strategy_icon.py <output.cpp>
# The shape is described on a 32-unit square and sampled 4 x 4 times per pixel; the output is
# the same on every run.
import sys

SIZES = (16, 21, 32)
SAMPLES = 4
BACK_TOP = (64, 150, 230)
BACK_BOTTOM = (20, 80, 170)
LINE = (255, 255, 255)
POINTS = [(6.0, 23.0), (12.0, 16.0), (17.5, 19.5), (26.0, 9.0)]
HALF_WIDTH = 1.6
RADIUS = 6.0


def in_rounded_square(x, y):
    lo, hi = 1.0, 31.0
    if x < lo or x > hi or y < lo or y > hi:
        return False
    cx = min(max(x, lo + RADIUS), hi - RADIUS)
    cy = min(max(y, lo + RADIUS), hi - RADIUS)
    return (x - cx) ** 2 + (y - cy) ** 2 <= RADIUS ** 2


def near_line(x, y):
    for (ax, ay), (bx, by) in zip(POINTS, POINTS[1:]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        if (x - px) ** 2 + (y - py) ** 2 <= HALF_WIDTH ** 2:
            return True
    return False


def picture(size):
    pixels = []
    for row in range(size):
        for col in range(size):
            back = line = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (col + (sx + 0.5) / SAMPLES) * 32.0 / size
                    y = (row + (sy + 0.5) / SAMPLES) * 32.0 / size
                    if in_rounded_square(x, y):
                        back += 1
                        if near_line(x, y):
                            line += 1
            total = SAMPLES * SAMPLES
            alpha = round(255 * back / total)
            if back == 0:
                pixels.append(0)
                continue
            k = row / max(1, size - 1)
            base = [BACK_TOP[i] + (BACK_BOTTOM[i] - BACK_TOP[i]) * k for i in range(3)]
            share = line / back
            r, g, b = (round(base[i] + (LINE[i] - base[i]) * share) for i in range(3))
            pixels.append((alpha << 24) | (r << 16) | (g << 8) | b)
    return pixels


out = ['// Written by manage/cfg/icons/draw_strategy_icon.py: the strategy icon\'s pictures.',
       '#include <cstdint>', '', 'namespace Veko::Strategy::IconPixels {', '']
for size in SIZES:
    values = picture(size)
    out.append('extern const std::uint32_t Size%d[%d];' % (size, size * size))
    out.append('const std::uint32_t Size%d[%d] = {' % (size, size * size))
    for i in range(0, len(values), 8):
        out.append('    ' + ', '.join('0x%08X' % v for v in values[i:i + 8]) + ',')
    out.append('};')
    out.append('')
out.append('}  // namespace Veko::Strategy::IconPixels')
with open(sys.argv[1], 'w', encoding='utf-8') as f:
    f.write('\n'.join(out) + '\n')
