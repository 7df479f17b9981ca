# Draws the trading panels' pictures into the skin folder given as the argument:
#   python3 draw_trade_pictures.py <installation>/bin/Skins/Default
# "strategytrading/18.bmp": the order tags' strip of the fast mouse order ladder, three 16 x 16
# icons side by side (at rest, pressed, spare): a cancel cross in a small rounded box. A 24-bit
# bitmap, bottom-up, as the ladder copies it opaque; the output is the same on every run.
# "交易/五档向上箭头.bmp" and "交易/五档向下箭头.bmp": the older five-level book's arrows beside
# the rise and fall limits, 9 x 11, a red up and a green down arrow on the book's background.
import os, struct, sys

SIZE = 16
BACK = (255, 255, 255)
EDGE = (155, 155, 155)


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


# Each state: the box's fill, its edge and the cross's colour.
STATES = [
    ((250, 250, 250), (150, 150, 150), (200, 40, 40)),
    ((200, 40, 40), (140, 20, 20), (255, 255, 255)),
    ((255, 225, 225), (200, 90, 90), (200, 40, 40)),
]


def tag_icon(x, y, state):
    fill, edge, cross = STATES[state]
    inside = 2 <= x <= 13 and 2 <= y <= 13
    corner = (x in (2, 13)) and (y in (2, 13))
    if not inside or corner:
        return BACK
    if x in (2, 13) or y in (2, 13):
        return edge
    if 5 <= x <= 10 and 5 <= y <= 10 and (abs(x - y) <= 0 or abs(x + y - 15) <= 0):
        return cross
    return fill


ARROW_W, ARROW_H = 9, 11
BOOK_BACK = (0xF6, 0xF6, 0xF6)


def arrow(x, y, up, colour):
    # A triangle head of five rows over a three-pixel stem; `up` points it to the top.
    row = y if up else ARROW_H - 1 - y
    centre = ARROW_W // 2
    if row < 5:
        return colour if abs(x - centre) <= row else BOOK_BACK
    return colour if abs(x - centre) <= 1 else BOOK_BACK


def main(skin):
    folder = os.path.join(skin, 'strategytrading')
    os.makedirs(folder, exist_ok=True)
    bmp(os.path.join(folder, '18.bmp'), 3 * SIZE, SIZE,
        lambda x, y: tag_icon(x % SIZE, y, x // SIZE))
    trade = os.path.join(skin, '交易')
    os.makedirs(trade, exist_ok=True)
    bmp(os.path.join(trade, '五档向上箭头.bmp'), ARROW_W, ARROW_H, lambda x, y: arrow(x, y, True, (220, 40, 40)))
    bmp(os.path.join(trade, '五档向下箭头.bmp'), ARROW_W, ARROW_H, lambda x, y: arrow(x, y, False, (20, 150, 60)))


if __name__ == '__main__':
    main(sys.argv[1])
