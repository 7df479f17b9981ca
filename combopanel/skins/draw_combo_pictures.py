# Draws the combination panel's pictures of the default theme (Cfg/UICfg/DefaultTheme.json names
# them) into the folder given as the argument:
#   python3 draw_combo_pictures.py build/stage/bin/Skins/Default
# "系统公共": the pane frames' fold buttons, two states side by side (normal, hover), an arrow on
# a thin bar; "标题栏": the panel's close button and "控件公共": the layout list's drop button,
# three states (normal, hover, pressed). The trade panel's: "资金栏" the money bar's restore
# button, "系统公共" its lock toggle (a closed and an open padlock) and the screen lock's
# minimise button, three states each. Shapes are sampled 4 x 4 per pixel; the output is the
# same on every run.
import os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'services', 'skins'))
from draw_default_skin import Canvas, rect, rgb, segment  # noqa: E402

BAR = rgb(58, 64, 72)
BAR_HOVER = rgb(80, 90, 104)
ARROW = rgb(200, 204, 210)
CLOSE_BACK = rgb(200, 50, 50)
HOVER_BACK = rgb(70, 78, 90)
LOCKED = rgb(232, 164, 56)


def save(canvas, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    canvas.save(path)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def fold_strip(path, w, h, arrow):
    """Two frames: a bar with an arrow, the second lighter for the hover."""
    c = Canvas(w * 2, h)
    for i, back in enumerate((BAR, BAR_HOVER)):
        x0 = i * w
        c.fill(rect(x0, 0, x0 + w, h), back, 1.0, (x0, 0, x0 + w, h))
        c.fill(lambda x, y, x0=x0: arrow(x - x0, y), ARROW, 1.0, (x0, 0, x0 + w, h))
    save(c, path)


def chevron(points):
    (ax, ay), (bx, by), (cx, cy) = points
    return union(segment(ax, ay, bx, by, 1.2), segment(bx, by, cx, cy, 1.2))


def three_states(path, w, h, glyph, colour, hover_back):
    c = Canvas(w * 3, h)
    for i, alpha in enumerate((0.0, 1.0, 0.8)):
        x0 = i * w
        if alpha > 0:
            c.fill(rect(x0, 0, x0 + w, h), hover_back, alpha, (x0, 0, x0 + w, h))
        c.fill(lambda x, y, x0=x0: glyph(x - x0, y), colour, 1.0, (x0, 0, x0 + w, h))
    save(c, path)


def framed_states(path, w, h, glyph):
    """Three frames of a blue button with a white glyph and a darker edge: lighter under the
    pointer, deeper pressed. It stands out on the trade windows' dark ground."""
    c = Canvas(w * 3, h)
    looks = ((rgb(46, 119, 207), rgb(29, 88, 164)), (rgb(64, 138, 224), rgb(40, 104, 184)),
             (rgb(29, 88, 164), rgb(20, 66, 128)))
    for i, (face, edge) in enumerate(looks):
        x0 = i * w
        c.fill(rect(x0, 0, x0 + w, h), edge, 1.0, (x0, 0, x0 + w, h))
        c.fill(rect(x0 + 1, 1, x0 + w - 1, h - 1), face, 1.0, (x0, 0, x0 + w, h))
        c.fill(lambda x, y, x0=x0: glyph(x - x0, y), rgb(255, 255, 255), 1.0, (x0, 0, x0 + w, h))
    save(c, path)


def outline(x0, y0, x1, y1, width):
    return union(segment(x0, y0, x1, y0, width), segment(x1, y0, x1, y1, width), segment(x1, y1, x0, y1, width),
                 segment(x0, y1, x0, y0, width))


def padlock(opened):
    """A padlock of 12 x 15: the body below, the shackle above, its right leg lifted when open."""
    body = rect(1, 7, 11, 14)
    keyhole = rect(5.4, 9, 6.6, 12)
    lift = 3 if opened else 0
    shackle = union(segment(3, 7.5, 3, 4, 1.4), segment(9, 7.5 - lift, 9, 4 - lift, 1.4),
                    segment(3, 4, 4.5, 2, 1.4), segment(4.5, 2, 7.5, 2 - lift * 0.5, 1.4),
                    segment(7.5, 2 - lift * 0.5, 9, 4 - lift, 1.4))
    return lambda x, y: shackle(x, y) or (body(x, y) and not keyhole(x, y))


def main(root):
    shared = os.path.join(root, '系统公共')
    fold_strip(os.path.join(shared, '向上折叠按钮.png'), 50, 8, chevron(((21, 6), (25, 2), (29, 6))))
    fold_strip(os.path.join(shared, '向下折叠按钮.png'), 50, 8, chevron(((21, 2), (25, 6), (29, 2))))
    fold_strip(os.path.join(shared, '向左折叠按钮.png'), 8, 50, chevron(((6, 21), (2, 25), (6, 29))))
    fold_strip(os.path.join(shared, '向右折叠按钮.png'), 8, 50, chevron(((2, 21), (6, 25), (2, 29))))
    three_states(os.path.join(root, '标题栏', '关闭窗口.png'), 30, 24,
                 union(segment(10, 7, 20, 17, 1.6), segment(20, 7, 10, 17, 1.6)), ARROW, CLOSE_BACK)
    three_states(os.path.join(root, '控件公共', '更多.png'), 16, 16, chevron(((4, 6), (8, 10), (12, 6))), ARROW,
                 HOVER_BACK)
    # The money bar's restore: the panel's window over the bar, an arrow up into it.
    framed_states(os.path.join(root, '资金栏', '还原交易.png'), 70, 22,
                  union(outline(24, 5, 46, 17, 1.2), segment(24, 8, 46, 8, 1.2), chevron(((31, 14.5), (35, 10.5), (39, 14.5)))))
    # Locked, the padlock turns amber: the bar tells at a glance that trading is locked.
    three_states(os.path.join(shared, '锁定按钮.png'), 12, 15, padlock(False), LOCKED, HOVER_BACK)
    three_states(os.path.join(shared, '解锁按钮.png'), 12, 15, padlock(True), ARROW, HOVER_BACK)
    three_states(os.path.join(shared, '最小化.png'), 28, 24, segment(9, 15, 19, 15, 1.6), ARROW, HOVER_BACK)


if __name__ == '__main__':
    main(sys.argv[1])
