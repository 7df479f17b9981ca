# Draws the drawing toolbar's pictures into the skin folder given as the argument:
#   python3 draw_toolbar_pictures.py <installation>/bin/Skins/White/LineKits
# The frames are strips of three looks side by side (normal, hover, pressed); the icons are
# 16 x 16 glyphs on a transparent ground. PNG files are 32-bit RGBA, the close button a 24-bit
# bitmap; file names are UTF-8. The output is the same on every run.
import os, struct, sys, zlib

# The 24-bit bitmap writer of the trading panels' pictures.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'controls', 'skins'))
from draw_trade_pictures import bmp  # noqa: E402

INK = (70, 70, 70, 255)
ACCENT = (226, 113, 0, 255)
CLEAR = (0, 0, 0, 0)
LOOKS = [(246, 246, 246), (255, 236, 214), (250, 206, 160)]  # normal, hover, pressed
EDGES = [(205, 205, 205), (226, 113, 0), (190, 90, 0)]


def png(path, width, height, px):  # px(x, y) -> (r, g, b, a), y from the top
    raw = b''.join(b'\0' + b''.join(bytes(px(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def strip(width, height):  # one look per third: a filled box with a one-pixel edge
    def px(x, y):
        look = x // width
        x %= width
        edge = x == 0 or y == 0 or x == width - 1 or y == height - 1
        return (EDGES[look] if edge else LOOKS[look]) + (255,)
    return px


def glyph(points):  # a set of (x, y) lit pixels, the rest clear
    return lambda x, y: INK if (x, y) in points else CLEAR


def line(x0, y0, x1, y1):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    return {(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n)) for i in range(n + 1)}


def box(x0, y0, x1, y1):
    return line(x0, y0, x1, y0) | line(x1, y0, x1, y1) | line(x0, y1, x1, y1) | line(x0, y0, x0, y1)


def dot(x, y):
    return {(x + dx, y + dy) for dx in (0, 1) for dy in (0, 1)}


def cross(cx, cy, r):
    return line(cx - r, cy - r, cx + r, cy + r) | line(cx - r, cy + r, cx + r, cy - r)


ICONS = {
    # Drawing types.
    '线段.png': line(2, 13, 13, 2) | dot(1, 13) | dot(13, 1),
    '射线.png': line(2, 13, 15, 0) | dot(1, 13),
    '箭头线段.png': line(2, 13, 13, 2) | line(13, 2, 8, 3) | line(13, 2, 12, 7),
    '直线.png': line(0, 15, 15, 0),
    '水平线.png': line(0, 8, 15, 8) | line(10, 4, 14, 4),
    '垂直线.png': line(8, 0, 8, 15),
    '矩形.png': box(2, 3, 13, 12),
    '角度线.png': line(2, 13, 14, 13) | line(2, 13, 12, 3) | line(7, 13, 6, 9),
    '标注.png': box(1, 2, 14, 10) | line(4, 10, 3, 14) | line(4, 5, 11, 5) | line(4, 7, 9, 7),
    # Commands.
    '设置.png': box(4, 4, 11, 11) | line(7, 0, 7, 3) | line(7, 12, 7, 15) | line(0, 7, 3, 7) | line(12, 7, 15, 7),
    '保持画笔.png': line(3, 13, 12, 4) | line(12, 4, 14, 6) | line(5, 15, 14, 6) | line(1, 15, 3, 13),
    '画线管理.png': box(1, 1, 14, 14) | line(4, 5, 11, 5) | line(4, 8, 11, 8) | line(4, 11, 11, 11),
    '全部删除.png': cross(5, 5, 3) | cross(10, 10, 3),
    '擦除.png': cross(8, 8, 5),
    '复制.png': box(1, 1, 9, 9) | box(6, 6, 14, 14),
    '全部复制.png': box(1, 1, 7, 7) | box(4, 4, 10, 10) | box(8, 8, 14, 14),
    '全部隐藏.png': box(1, 4, 14, 11) | line(0, 15, 15, 0),
    '隐藏.png': box(3, 5, 12, 10) | line(2, 13, 13, 2),
    '全部显示.png': box(1, 4, 14, 11) | dot(7, 7),
}


def triangle(width, height, down):  # a filled triangle in the box
    def px(x, y):
        row = y if down else height - 1 - y
        half = (width - 1) / 2 * (1 - row / max(height - 1, 1))
        return INK if abs(x - (width - 1) / 2) <= half + 0.01 else CLEAR
    return px


def close_button(x, y):
    look, x = x // 20, x % 20
    on_cross = 6 <= x <= 13 and 6 <= y <= 13 and (x == y or x + y == 19)
    if on_cross:
        return ((90, 90, 90), (40, 40, 40), (255, 255, 255))[look]
    if look and 3 <= x <= 16 and 3 <= y <= 16:
        return ((232, 232, 232), (170, 60, 60))[look - 1]
    return (216, 216, 216)


folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
bmp(os.path.join(folder, '关闭按钮（默认 悬停 点击）.bmp'), 60, 20, close_button)
png(os.path.join(folder, '左边（默认 悬停 点击）.png'), 60, 26, strip(20, 26))
png(os.path.join(folder, '工具栏选中背景.png'), 84, 28, strip(28, 28))
png(os.path.join(folder, '右边（默认 悬停 点击）.png'), 30, 26, strip(10, 26))
png(os.path.join(folder, '下展三角.png'), 7, 4, triangle(7, 4, True))
png(os.path.join(folder, '收起三角.png'), 9, 5, triangle(9, 5, False))
png(os.path.join(folder, '展开三角.png'), 9, 5, triangle(9, 5, True))
for name, points in ICONS.items():
    png(os.path.join(folder, name), 16, 16, glyph(points))
