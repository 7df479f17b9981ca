# Draws the cloud dialogs' pictures of the default theme (Cfg/UICfg/DefaultTheme.json names them)
# into the folder given as the argument, with the shapes and the PNG writer of
# draw_default_skin.py beside it; the build runs it into the staged program folder:
#   python3 draw_cloud_skin.py build/stage/bin/Skins/Default
# Groups: 云服务 (the login's left panel, the cloud service dialog's buttons and background),
# 交易登录界面 and 登录界面 (blue login buttons), 系统公共 (the square-cornered button, as a strip
# and one picture per state, and the message box's buttons).
import math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_default_skin import (Canvas, rgb, rect, rounded, circle, polyline, bounds,  # noqa: E402
                               blue_button_strip)

WHITE = (1.0, 1.0, 1.0)


def cloud_shape(cx, cy, scale):
    """A cloud of three lobes on a flat base, centred on (cx, cy)."""
    parts = [circle(cx - 0.9 * scale, cy + 0.2 * scale, 0.75 * scale),
             circle(cx + 0.1 * scale, cy - 0.35 * scale, 1.0 * scale),
             circle(cx + 1.0 * scale, cy + 0.25 * scale, 0.65 * scale),
             rounded(cx - 1.65 * scale, cy + 0.1 * scale, cx + 1.65 * scale, cy + 0.9 * scale, 0.4 * scale)]
    return lambda x, y: any(part(x, y) for part in parts)


def cloud_login_background(path):
    """The left panel of the cloud login: deep blue fading to a lighter blue, a faint grid and
    a white cloud holding a rising line."""
    w, h = 300, 350
    top, bottom = rgb(18, 62, 128), rgb(40, 110, 186)
    canvas = Canvas(w, h)
    canvas.shade(lambda x, y: tuple(top[i] + (bottom[i] - top[i]) * (y / h) for i in range(3)))
    for gy in range(190, 330, 28):
        canvas.fill(rect(18, gy, w - 18, gy + 1), WHITE, 0.07, (18, gy, w - 18, gy + 1))
    for gx in range(18, w - 17, 44):
        canvas.fill(rect(gx, 180, gx + 1, 330), WHITE, 0.05, (gx, 180, gx + 1, 330))
    cx, cy, scale = w / 2.0, 110, 40
    canvas.fill(cloud_shape(cx, cy, scale), WHITE, 0.92, (cx - 2 * scale, cy - 2 * scale, cx + 2 * scale, cy + scale))
    rise = [(cx - 40, cy + 18), (cx - 16, cy - 2), (cx + 2, cy + 8), (cx + 36, cy - 22)]
    canvas.fill(polyline(rise, 4.0), rgb(30, 96, 176), 1.0, bounds(rise, 3))
    canvas.fill(circle(cx + 36, cy - 22, 5), rgb(255, 196, 84), 1.0, (cx + 28, cy - 30, cx + 44, cy - 14))
    closes = [300, 292, 296, 284, 276, 281, 268, 262, 266, 252, 246, 238]
    previous = 304
    for i, close in enumerate(closes):
        x = 30 + i * 21
        y0, y1 = min(previous, close), max(previous, close) + 1
        canvas.fill(rect(x, y0, x + 11, y1), WHITE, 0.45 if close < previous else 0.3, (x, y0, x + 11, y1))
        previous = close
    canvas.save(path)


def icon_strip(path, size, draw):
    """Three frames side by side (normal, hover, pressed) of a round icon button."""
    strip = Canvas(size * 3, size, WHITE, 0.0)
    fills = (rgb(46, 119, 207), rgb(64, 138, 224), rgb(29, 88, 164))
    for frame, back in enumerate(fills):
        part = Canvas(size, size, back, 0.0)
        part.fill(circle(size / 2.0, size / 2.0, size / 2.0 - 1), back, 1.0, (0, 0, size, size))
        draw(part, size)
        strip.place(part, frame * size)
    strip.save(path)


def arrow(part, size, up):
    c = size / 2.0
    tip, tail = (c - size * 0.22, c + size * 0.2) if up else (c + size * 0.22, c - size * 0.2)
    part.fill(polyline([(c, tail), (c, tip)], size * 0.09), WHITE, 1.0, (0, 0, size, size))
    head = size * 0.16
    back = tip + head if up else tip - head
    part.fill(polyline([(c - head, back), (c, tip), (c + head, back)], size * 0.09), WHITE, 1.0, (0, 0, size, size))
    part.fill(rect(c - size * 0.25, c + size * 0.27, c + size * 0.25, c + size * 0.31), WHITE, 1.0, (0, 0, size, size))


def link(part, size):
    c = size / 2.0
    for dx in (-size * 0.11, size * 0.11):
        outer = rounded(c + dx - size * 0.16, c - size * 0.09, c + dx + size * 0.16, c + size * 0.09, size * 0.09)
        inner = rounded(c + dx - size * 0.11, c - size * 0.045, c + dx + size * 0.11, c + size * 0.045, size * 0.045)
        part.fill(lambda x, y, o=outer, i=inner: o(x, y) and not i(x, y), WHITE, 1.0, (0, 0, size, size))


def cloud_function_background(path):
    """The cloud service dialog's background: white with a pale blue band and a faint cloud."""
    w, h = 480, 300
    canvas = Canvas(w, h)
    canvas.shade(lambda x, y: (1.0, 1.0, 1.0) if y > 90 else tuple(
        rgb(232, 241, 252)[i] + (1.0 - rgb(232, 241, 252)[i]) * (y / 90.0) for i in range(3)))
    canvas.fill(cloud_shape(w - 80, 44, 22), rgb(200, 222, 248), 0.9, (w - 130, 10, w - 30, 70))
    canvas.save(path)


def square_button_strip(path, w, h):
    """Three frames of a square-cornered button: light grey, light blue, a deeper blue; a
    one-pixel border."""
    strip = Canvas(w * 3, h, WHITE, 0.0)
    looks = ((rgb(245, 246, 248), rgb(190, 196, 204)), (rgb(226, 238, 252), rgb(110, 160, 220)),
             (rgb(200, 222, 248), rgb(70, 125, 200)))
    for frame, (face, edge) in enumerate(looks):
        part = Canvas(w, h, face, 0.0)
        part.fill(rect(0, 0, w, h), edge, 1.0, (0, 0, w, h))
        part.fill(rect(1, 1, w - 1, h - 1), face, 1.0, (0, 0, w, h))
        strip.place(part, frame * w)
    strip.save(path)


def state_faces(folder, name, w, h, looks):
    """One picture per state of a flat button, "<name>-正常态" and so on: a face inside a
    one-pixel edge; the focused face gets a two-pixel ring instead."""
    for state, (face, edge, ring) in looks.items():
        part = Canvas(w, h, face, 0.0)
        part.shade(lambda x, y: edge)
        part.fill(rect(ring, ring, w - ring, h - ring), face, 1.0, (0, 0, w, h))
        part.save(os.path.join(folder, name + '-' + state + '.png'))


# The square-cornered button goes under black texts on light dialogs and under the trade windows'
# light grey texts on their dark ground: a steel blue face keeps both readable (a contrast of
# 3 or more against black and against RGB(220, 220, 220) in every state but the disabled one).
SQUARE_LOOKS = {'正常态': (rgb(70, 110, 160), rgb(44, 76, 118), 1),
                '悬浮态': (rgb(84, 126, 178), rgb(52, 88, 136), 1),
                '选中态': (rgb(56, 94, 142), rgb(34, 62, 100), 1),
                '焦点态': (rgb(70, 110, 160), rgb(150, 196, 246), 2),
                '禁用态': (rgb(126, 130, 136), rgb(104, 108, 114), 1)}
# The message box's buttons carry white texts on the box's own colour.
BOX_LOOKS = {'正常态': (rgb(46, 119, 207), rgb(29, 88, 164), 1),
             '悬浮态': (rgb(64, 138, 224), rgb(40, 104, 184), 1),
             '选中态': (rgb(29, 88, 164), rgb(20, 66, 128), 1),
             '焦点态': (rgb(46, 119, 207), rgb(20, 66, 128), 2),
             '禁用态': (rgb(150, 156, 164), rgb(128, 134, 142), 1)}


def main():
    root = sys.argv[1]
    folders = {name: os.path.join(root, name) for name in ('云服务', '交易登录界面', '登录界面', '系统公共')}
    for folder in folders.values():
        os.makedirs(folder, exist_ok=True)
    cloud = folders['云服务']
    cloud_login_background(os.path.join(cloud, '云服务登录背景.png'))
    icon_strip(os.path.join(cloud, '上传自选合约.png'), 56, lambda p, s: arrow(p, s, True))
    icon_strip(os.path.join(cloud, '下载自选合约.png'), 56, lambda p, s: arrow(p, s, False))
    icon_strip(os.path.join(cloud, '绑定交易账号.png'), 56, link)
    cloud_function_background(os.path.join(cloud, '云功能背景.png'))
    blue_button_strip(os.path.join(folders['交易登录界面'], '登录按钮.png'), 240, 34, 4)
    blue_button_strip(os.path.join(folders['登录界面'], '登录按钮.png'), 140, 30, 3)
    square_button_strip(os.path.join(folders['系统公共'], '直角按钮.png'), 100, 28)
    # Spliced from its four corners, so it is as large as the largest button that uses it.
    state_faces(folders['系统公共'], '直角按钮', 240, 64, SQUARE_LOOKS)
    state_faces(folders['系统公共'], '弹窗按钮', 96, 30, BOX_LOOKS)


if __name__ == '__main__':
    main()
