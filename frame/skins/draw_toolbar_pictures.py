# Draws the toolbar's pictures of the default theme ("工具栏") into the folder given as the
# argument: the three-cell button background (normal, hover, pressed) and one 20x20 icon per
# button picture that cfg/UICfg/Toolbar.json names, plus "展开", "切换" and "交易".
#   python3 draw_toolbar_pictures.py <stage>/bin/Skins/Default/工具栏
import os, struct, sys, zlib


def png(path, w, h, px):  # px(x, y) -> (r, g, b, a)
    raw = b''.join(b'\0' + b''.join(bytes(px(x, y)) for x in range(w)) for y in range(h))

    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


T = (0, 0, 0, 0)
INK = (200, 205, 215, 255)
ACCENT = (70, 150, 230, 255)
S = 20


def icon(strokes):
    """strokes(x, y) -> colour or None; a transparent 20x20 icon."""
    return lambda x, y: strokes(x, y) or T


def frame_box(x, y, l=3, t=4, r=16, b=15):
    return (x in (l, r) and t <= y <= b) or (y in (t, b) and l <= x <= r)


def arrow(left):
    def f(x, y):
        cx = 19 - x if not left else x
        head = 3 <= cx <= 9 and abs(y - 10) <= cx - 3
        shaft = 9 <= cx <= 16 and 8 <= y <= 12
        return INK if head or shaft else None
    return f


def horizontal_split(x, y):
    if frame_box(x, y): return INK
    return ACCENT if y == 10 and 3 <= x <= 16 else None


def vertical_split(x, y):
    if frame_box(x, y): return INK
    return ACCENT if x == 10 and 4 <= y <= 15 else None


def maximise(x, y):
    return INK if frame_box(x, y) or (y in (5, 6) and 3 <= x <= 16) else None


def pop_out(x, y):
    if frame_box(x, y, 3, 7, 12, 16): return INK
    return ACCENT if frame_box(x, y, 8, 3, 17, 11) else None


def close_window(x, y):
    return INK if 4 <= x <= 15 and (abs(x - y) <= 0 or abs(x + y - 19) <= 0) else None


def printer(x, y):
    if frame_box(x, y, 3, 8, 16, 14): return INK
    if frame_box(x, y, 6, 3, 13, 8) or frame_box(x, y, 6, 12, 13, 17): return ACCENT
    return None


def pages(x, y):
    return INK if frame_box(x, y, 3, 3, 12, 14) else ACCENT if frame_box(x, y, 7, 6, 16, 17) else None


def new_screen(x, y):
    if frame_box(x, y, 3, 4, 16, 13) or (x == 10 and 13 <= y <= 16) or (y == 16 and 6 <= x <= 14): return INK
    return ACCENT if (x == 10 and 6 <= y <= 11) or (y == 8 and 7 <= x <= 13) else None


def screens(x, y):
    return INK if frame_box(x, y, 2, 4, 11, 11) else ACCENT if frame_box(x, y, 8, 9, 17, 16) else None


def top_most(x, y):
    if y == 3 and 4 <= x <= 15: return ACCENT
    return INK if (abs(x - 10) <= y - 6 and 6 <= y <= 10) or (9 <= x <= 11 and 10 <= y <= 16) else None


def password(x, y):
    if frame_box(x, y, 4, 9, 15, 16): return INK
    return ACCENT if frame_box(x, y, 7, 3, 12, 9) and y <= 9 else None


def about(x, y):
    d = (x - 9.5) ** 2 + (y - 9.5) ** 2
    if 44 <= d <= 64: return INK
    return ACCENT if x in (9, 10) and (y in (5, 6) or 8 <= y <= 14) else None


def expand(x, y):
    # A narrow picture: two chevrons pointing down.
    return INK if abs(x - 4) == (y - 5) % 6 and 5 <= y <= 14 else None


def switch(x, y):
    return INK if (y == 6 and 3 <= x <= 16) or (y == 13 and 3 <= x <= 16) or (x == 14 and 4 <= y <= 8) or (x == 5 and 11 <= y <= 15) else None


def trade(x, y):
    return ACCENT if 3 <= x <= 16 and y >= 17 - ((x - 3) % 5) * 3 and y <= 16 else None


ICONS = {
    '后退': arrow(True), '前进': arrow(False), '水平分割': horizontal_split, '垂直分割': vertical_split,
    '最大化': maximise, '弹出': pop_out, '关闭窗口': close_window, '打印': printer, '页面管理': pages,
    '新建屏幕': new_screen, '屏幕管理': screens, '置顶': top_most, '修改密码': password, '关于': about,
    '切换': switch, '交易': trade,
}


def background(x, y):
    cell = x // S
    lx = x % S
    if cell == 0: return (0, 0, 0, 0)
    fill = (255, 255, 255, 40) if cell == 1 else (0, 0, 0, 70)
    edge = lx in (0, S - 1) or y in (0, S - 1)
    return (120, 160, 220, 160) if edge else fill


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    png(os.path.join(folder, '背景.png'), 3 * S, S, background)
    for name, strokes in ICONS.items():
        png(os.path.join(folder, name + '.png'), S, S, icon(strokes))
    png(os.path.join(folder, '展开.png'), 10, S, icon(expand))


main()
