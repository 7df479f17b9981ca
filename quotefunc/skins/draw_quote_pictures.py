# Draws the quote-function windows' pictures of the default theme into the skin folder given as
# the argument:
#   python3 draw_quote_pictures.py <skin folder>
# "框架图片资源": the list pages' buttons (first, back, forward and last page), 16 x 16; "页签": the
# report tab strip's drop-down triangles (normal and on a chosen tab) and its ellipsis button;
# "Logo/NewsLogo.png": the news article page's banner mark, 120 x 32; "报价界面/更多.png": the
# drop button of the quote windows' combo boxes, a downward triangle, 12 x 12; "交易/交易帮助问号.png":
# the calendar-spread report's help mark, a question mark in a ring, 15 x 15.
# "strategytrading/": the option strategy lists' row backgrounds "6.bmp" (the pressed row) and
# "7.bmp" (a row at rest), 4 x 22 each, the strategy tree's node mark "o1.bmp" and its collapse
# and expand boxes "p10.bmp" and "p11.bmp", 16 x 16: 24-bit bitmaps.
# "期权策略交易": the strategy lists' check boxes "打勾" and "未打勾" (13 x 13), the spin edit's knob
# "旋钮" (10 x 20, up above down), the strategy icons "策略图标" (eight 16 x 16 cells side by side,
# the cell of icon n at 16 n), the three-state button's ground "三态按钮背景" (normal, hover,
# pressed, 20 x 20 each) and the sortable column's mark "可排序三角形" (7 x 9).
# Light shapes on a transparent ground, sampled 4 x 4 per pixel; the output is the same on
# every run.
import os, sys

# The default theme's drawing kit: canvas, PNG writer and shapes.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'services', 'skins'))
from draw_default_skin import Canvas, circle, rect, rgb, segment  # noqa: E402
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

    strategy_pictures(os.path.join(skin, 'strategytrading'))
    strategy_theme_pictures(os.path.join(skin, '期权策略交易'))


def strategy_theme_pictures(folder):
    os.makedirs(folder, exist_ok=True)
    for name, ticked in (('打勾', True), ('未打勾', False)):
        box = Canvas(13, 13)
        box.fill(rect(0, 0, 13, 13), EDGE, 1.0, (0, 0, 13, 13))
        box.fill(rect(1, 1, 12, 12), GROUND, 1.0, (0, 0, 13, 13))
        if ticked:
            box.fill(lambda x, y: abs((y - 6.5) - (x - 3) * 0.9) < 1.1 and 3 <= x <= 5.5, CHOSEN, 1.0, (0, 0, 13, 13))
            box.fill(lambda x, y: abs((y - 8.7) + (x - 5.5) * 1.2) < 1.1 and 5 <= x <= 10.5, CHOSEN, 1.0, (0, 0, 13, 13))
        box.save(os.path.join(folder, name + '.png'))
    shapes(os.path.join(folder, '旋钮.png'), 10, 20,
           [triangle((1, 8), (9, 8), (5, 3)), triangle((1, 12), (9, 12), (5, 17))], LIGHT)
    icons = Canvas(8 * 16, 16)
    colours = [rgb(214, 80, 80), rgb(80, 170, 110), rgb(90, 140, 220), rgb(220, 170, 70),
               rgb(160, 110, 210), rgb(70, 180, 190), rgb(200, 120, 60), rgb(150, 156, 164)]
    for n, colour in enumerate(colours):
        left = 16 * n
        icons.fill(rect(left + 1, 1, left + 15, 15), colour, 0.35, (left, 0, left + 16, 16))
        # A payoff line: flat, rising and flat again, shifted per icon.
        knee = 4 + n % 4
        icons.fill(lambda x, y, l=left, k=knee: abs(y - (12 if x - l < k else max(4, 12 - (x - l - k)))) < 0.9
                   and l + 2 <= x <= l + 14, colour, 1.0, (left, 0, left + 16, 16))
    icons.save(os.path.join(folder, '策略图标.png'))
    states = Canvas(60, 20)
    for n, fill in enumerate((GROUND, rgb(40, 47, 56), rgb(58, 80, 110))):
        states.fill(rect(20 * n, 0, 20 * n + 20, 20), EDGE, 1.0, (0, 0, 60, 20))
        states.fill(rect(20 * n + 1, 1, 20 * n + 19, 19), fill, 1.0, (0, 0, 60, 20))
    states.save(os.path.join(folder, '三态按钮背景.png'))
    shapes(os.path.join(folder, '可排序三角形.png'), 7, 9, [triangle((0, 4), (7, 4), (3.5, 0)), triangle((0, 5), (7, 5), (3.5, 9))], LIGHT)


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
