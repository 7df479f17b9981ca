# Draws the formula icons "Icon1.bmp" to "Icon14.bmp" into the folder given as the argument:
#   python3 draw_formula_icons.py <installation>/Cfg/Icon
# Each is a 16x16 24-bit bitmap whose background is magenta (0xFF00FF), the colour the charts
# copy as transparent: 1 and 2 are rising and falling arrows, 3 to 12 shapes and marks in
# several colours, 13 a cross and 14 a question mark.
import os, struct, sys

SIZE = 16
MAGENTA = (255, 0, 255)


def bmp(path, px):  # px(x, y) -> (r, g, b), y from the top
    stride = (SIZE * 3 + 3) & ~3
    rows = []
    for y in range(SIZE - 1, -1, -1):
        row = b''.join(bytes((b, g, r)) for r, g, b in (px(x, y) for x in range(SIZE)))
        rows.append(row + b'\0' * (stride - SIZE * 3))
    data = b''.join(rows)
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def up(x, y): return y >= 2 and abs(x - 7.5) <= (y - 1) / 2 and y <= 8 or (6 <= x <= 9 and 8 < y <= 14)
def down(x, y): return up(x, SIZE - 1 - y)
def disc(x, y): return (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 36
def ring(x, y): return 20 <= (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 42
def square(x, y): return 3 <= x <= 12 and 3 <= y <= 12
def diamond(x, y): return abs(x - 7.5) + abs(y - 7.5) <= 7
def star(x, y): return diamond(x, y) and (abs(x - 7.5) <= 1.5 or abs(y - 7.5) <= 1.5) or disc(x, y) and (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 9
def flag(x, y): return x == 3 and 1 <= y <= 14 or 4 <= x <= 12 and 2 <= y <= 7
def tick(x, y): return abs(y - (14 - x)) <= 1 and x >= 6 or abs(y - (x + 5)) <= 1 and 2 <= x <= 7
def cross(x, y): return abs(x - y) <= 1 or abs(x + y - 15) <= 1
def question(x, y):
    top = 9 <= (x - 7.5) ** 2 + (y - 5) ** 2 <= 20 and (y <= 5 or x >= 8)
    return top or 7 <= x <= 8 and 8 <= y <= 10 or 7 <= x <= 8 and 12 <= y <= 13

ICONS = [
    (up, (230, 40, 40)), (down, (30, 170, 60)), (disc, (230, 40, 40)), (disc, (30, 170, 60)),
    (ring, (240, 200, 0)), (square, (40, 120, 230)), (diamond, (240, 140, 0)), (star, (240, 200, 0)),
    (flag, (230, 40, 40)), (flag, (30, 170, 60)), (tick, (30, 170, 60)), (square, (160, 60, 200)),
    (cross, (230, 40, 40)), (question, (40, 120, 230)),
]

os.makedirs(sys.argv[1], exist_ok=True)
for n, (shape, colour) in enumerate(ICONS, 1):
    bmp(os.path.join(sys.argv[1], 'Icon%d.bmp' % n), lambda x, y: colour if shape(x, y) else MAGENTA)
