# Draws the quote-function windows' pictures of the default theme into the skin folder given as
# the argument:
#   python3 draw_quote_pictures.py <skin folder>
# "框架图片资源": the list pages' buttons (first, back, forward and last page), 16 x 16; "页签": the
# report tab strip's drop-down triangles (normal and on a chosen tab) and its ellipsis button;
# "Logo/NewsLogo.png": the news article page's banner mark, 120 x 32; "报价界面/更多.png": the
# drop button of the quote windows' combo boxes, a downward triangle, 12 x 12.
# "strategytrading/": the option strategy lists' row backgrounds "6.bmp" (the pressed row) and
# "7.bmp" (a row at rest), 4 x 22 each, the strategy tree's node mark "o1.bmp" and its collapse
# and expand boxes "p10.bmp" and "p11.bmp", 16 x 16: 24-bit bitmaps.
# Light shapes on a transparent ground, sampled 4 x 4 per pixel; the output is the same on
# every run.
import os, sys

# The default theme's drawing kit: canvas, PNG writer and shapes.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'services', 'skins'))
from draw_default_skin import Canvas, circle, rect, rgb  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'controls', 'skins'))
from draw_trade_pictures import bmp  # noqa: E402

LIGHT = rgb(184, 190, 198)
CHOSEN = rgb(255, 255, 255)
GROUND = rgb(26, 31, 37)
EDGE = rgb(58, 64, 72)


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    def inside(x, y):
        s = (side(a, b, x, y), side(b, c, x, y), side(c, a, x, y))
        return all(v >= 0 for v in s) or all(v <= 0 for v in s)
    return inside


def shapes(path, width, height, parts, colour):
    canvas = Canvas(width, height)
    for inside in parts:
        canvas.fill(inside, colour, 1.0, (0, 0, width, height))
    canvas.save(path)


def main(skin):
    frame, tabs = os.path.join(skin, '框架图片资源'), os.path.join(skin, '页签')
    os.makedirs(frame, exist_ok=True)
    os.makedirs(tabs, exist_ok=True)
    left = triangle((11, 3), (11, 13), (4, 8))
    right = triangle((5, 3), (5, 13), (12, 8))
    pages = {
        '首页': [rect(3, 3, 5, 13), triangle((13, 3), (13, 13), (6, 8))],
        '前翻': [left],
        '后翻': [right],
        '末页': [triangle((3, 3), (3, 13), (10, 8)), rect(11, 3, 13, 13)],
    }
    for name, parts in pages.items():
        shapes(os.path.join(frame, name + '.png'), 16, 16, parts, LIGHT)
    down = triangle((0, 0), (7, 0), (3.5, 4))
    shapes(os.path.join(tabs, '页签三角形.png'), 7, 4, [down], LIGHT)
    shapes(os.path.join(tabs, '页签三角形2.png'), 7, 4, [down], CHOSEN)
    ellipsis = Canvas(16, 18)
    ellipsis.fill(rect(0, 0, 16, 18), EDGE, 1.0, (0, 0, 16, 18))
    ellipsis.fill(rect(1, 1, 15, 17), GROUND, 1.0, (0, 0, 16, 18))
    for cx in (4, 8, 12):
        ellipsis.fill(circle(cx, 9, 1.3), LIGHT, 1.0, (0, 0, 16, 18))
    ellipsis.save(os.path.join(tabs, '页签省略菜单.png'))
    quotes = os.path.join(skin, '报价界面')
    os.makedirs(quotes, exist_ok=True)
    shapes(os.path.join(quotes, '更多.png'), 12, 12, [triangle((2, 4), (10, 4), (6, 9))], LIGHT)
    logos = os.path.join(skin, 'Logo')
    os.makedirs(logos, exist_ok=True)
    logo = Canvas(120, 32)
    logo.fill(rect(0, 0, 120, 32), GROUND, 1.0, (0, 0, 120, 32))
    logo.fill(circle(16, 16, 11), LIGHT, 1.0, (0, 0, 120, 32))
    logo.fill(circle(16, 16, 6), GROUND, 1.0, (0, 0, 120, 32))
    for top in (8, 14, 20):
        logo.fill(rect(34, top, 112 - top, top + 3), LIGHT, 1.0, (0, 0, 120, 32))
    logo.save(os.path.join(logos, 'NewsLogo.png'))

    strategy_pictures(os.path.join(skin, 'strategytrading'))


def strategy_pictures(folder):
    os.makedirs(folder, exist_ok=True)
    # Rows: a dark band with a lighter top line, the pressed one tinted blue.
    def row(top, band):
        return lambda x, y: top if y == 0 else band
    bmp(os.path.join(folder, '6.bmp'), 4, 22, row((70, 96, 130), (40, 58, 82)))
    bmp(os.path.join(folder, '7.bmp'), 4, 22, row((44, 50, 58), (30, 35, 42)))
    edge, fill, mark = (120, 128, 138), (26, 31, 37), (184, 190, 198)

    def node(x, y):
        return mark if (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 16 else fill
    bmp(os.path.join(folder, 'o1.bmp'), 16, 16, node)

    def box(expand):
        def px(x, y):
            if not (3 <= x <= 12 and 3 <= y <= 12):
                return fill
            if x in (3, 12) or y in (3, 12):
                return edge
            if y == 7 and 5 <= x <= 10:
                return mark
            if expand and x == 7 and 5 <= y <= 10:
                return mark
            return fill
        return px
    bmp(os.path.join(folder, 'p10.bmp'), 16, 16, box(False))
    bmp(os.path.join(folder, 'p11.bmp'), 16, 16, box(True))


if __name__ == '__main__':
    main(sys.argv[1])
