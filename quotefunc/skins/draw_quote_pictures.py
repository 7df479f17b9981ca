# Draws the quote-function windows' pictures of the default theme into the skin folder given as
# the argument:
#   python3 draw_quote_pictures.py <skin folder>
# "框架图片资源": the list pages' buttons (first, back, forward and last page), 16 x 16; "页签": the
# report tab strip's drop-down triangles (normal and on a chosen tab) and its ellipsis button;
# "Logo/NewsLogo.png": the news article page's banner mark, 120 x 32; "报价界面/更多.png": the
# drop button of the quote windows' combo boxes, a downward triangle, 12 x 12; "交易/交易帮助问号.png":
# the calendar-spread report's help mark, a question mark in a ring, 15 x 15.
# Light shapes on a transparent ground, sampled 4 x 4 per pixel; the output is the same on
# every run.
import os, sys

# The default theme's drawing kit: canvas, PNG writer and shapes.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'services', 'skins'))
from draw_default_skin import Canvas, circle, rect, rgb, segment  # noqa: E402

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
    trade = os.path.join(skin, '交易')
    os.makedirs(trade, exist_ok=True)
    ring_outer, ring_inner = circle(7.5, 7.5, 7.2), circle(7.5, 7.5, 6.0)
    def ring(x, y):
        return ring_outer(x, y) and not ring_inner(x, y)
    hook_outer, hook_inner = circle(7.5, 5.8, 2.9), circle(7.5, 5.8, 1.7)
    def hook(x, y):
        # The question mark's bow: its upper half and its right quarter below.
        return hook_outer(x, y) and not hook_inner(x, y) and (y <= 5.8 or x >= 7.5)
    shapes(os.path.join(trade, '交易帮助问号.png'), 15, 15,
           [ring, hook, segment(8.6, 8.2, 7.5, 9.6, 1.3), circle(7.5, 11.6, 0.9)], LIGHT)
    logos = os.path.join(skin, 'Logo')
    os.makedirs(logos, exist_ok=True)
    logo = Canvas(120, 32)
    logo.fill(rect(0, 0, 120, 32), GROUND, 1.0, (0, 0, 120, 32))
    logo.fill(circle(16, 16, 11), LIGHT, 1.0, (0, 0, 120, 32))
    logo.fill(circle(16, 16, 6), GROUND, 1.0, (0, 0, 120, 32))
    for top in (8, 14, 20):
        logo.fill(rect(34, top, 112 - top, top + 3), LIGHT, 1.0, (0, 0, 120, 32))
    logo.save(os.path.join(logos, 'NewsLogo.png'))


if __name__ == '__main__':
    main(sys.argv[1])
