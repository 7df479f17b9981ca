# Draws the combination panel's pictures of the default theme (Cfg/UICfg/DefaultTheme.json names
# them) into the folder given as the argument:
#   python3 draw_combo_pictures.py build/stage/bin/Skins/Default
# "系统公共": the pane frames' fold buttons, two states side by side (normal, hover), an arrow on
# a thin bar; "标题栏": the panel's close button and "控件公共": the layout list's drop button,
# three states (normal, hover, pressed). Shapes are sampled 4 x 4 per pixel; the output is the
# same on every run.
import os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'services', 'skins'))
from draw_default_skin import Canvas, rect, rgb, segment  # noqa: E402

BAR = rgb(58, 64, 72)
BAR_HOVER = rgb(80, 90, 104)
ARROW = rgb(200, 204, 210)
CLOSE_BACK = rgb(200, 50, 50)
HOVER_BACK = rgb(70, 78, 90)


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


if __name__ == '__main__':
    main(sys.argv[1])
