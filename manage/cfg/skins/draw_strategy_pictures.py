# Draws the strategy windows' pictures into the skin folder given as the argument:
#   python3 draw_strategy_pictures.py <installation>/bin/Skins/black_black/linekits
# "关闭按钮（默认 悬停 点击）.bmp": the close button's strip, three 20 x 20 frames side by side
# (normal, hover, pressed): a cross on the title strip's grey, on a lighter and a darker square.
# A 24-bit bitmap, bottom-up; the output is the same on every run.
import os, struct, sys

SIZE = 20
STRIP = (216, 216, 216)
# Each frame: the square behind the cross (None: the strip's own grey) and the cross.
FRAMES = [(None, (90, 90, 90)), ((232, 232, 232), (40, 40, 40)), ((170, 60, 60), (255, 255, 255))]


def bmp(path, width, height, px):  # px(x, y) -> (r, g, b), y from the top
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = b''.join(bytes((b, g, r)) for r, g, b in (px(x, y) for x in range(width)))
        rows.append(row + b'\0' * (stride - width * 3))
    data = b''.join(rows)
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def close_button(x, y):
    square, cross = FRAMES[x // SIZE]
    x %= SIZE
    on_cross = 6 <= x <= 13 and 6 <= y <= 13 and (abs(x - y) <= 0 or abs(x + y - 19) <= 0)
    if on_cross:
        return cross
    if square and 3 <= x <= 16 and 3 <= y <= 16:
        return square
    return STRIP


folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
bmp(os.path.join(folder, '关闭按钮（默认 悬停 点击）.bmp'), 3 * SIZE, SIZE, close_button)
