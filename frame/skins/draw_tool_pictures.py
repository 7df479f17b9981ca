# Draws the tools' pictures of the default theme's group "框架图片资源" into the folder given as
# the argument: the screen capture's panel, palettes and tool buttons, and the new-function
# introduction's pages and buttons.
#   python3 draw_tool_pictures.py build/stage/bin/Skins/Default
# Shapes are sampled 4 x 4 per pixel; the output is the same on every run.
import os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'services', 'skins'))
from draw_default_skin import Canvas, circle, rect, rgb, rounded, segment  # noqa: E402

PALETTE_BACK = rgb(228, 254, 254)
INK = rgb(40, 60, 80)

# The colour palette's cells, column by column: upper, lower (R, G, B), from x 118 every 15.
COLOURS = [((0, 0, 0), (255, 255, 255)), ((128, 128, 128), (192, 192, 192)), ((128, 0, 0), (251, 56, 56)),
           ((247, 136, 58), (255, 255, 0)), ((48, 132, 48), (153, 204, 0)), ((56, 90, 211), (56, 148, 228)),
           ((128, 0, 128), (243, 27, 243)), ((0, 153, 153), (22, 220, 220))]


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def outline(x0, y0, x1, y1, w):
    return union(rect(x0, y0, x1, y0 + w), rect(x0, y1 - w, x1, y1), rect(x0, y0, x0 + w, y1), rect(x1 - w, y0, x1, y1))


def ellipse_ring(cx, cy, rx, ry, w):
    def inside(x, y):
        outer = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
        inner = ((x - cx) / (rx - w)) ** 2 + ((y - cy) / (ry - w)) ** 2
        return outer <= 1 <= inner
    return inside


def save(canvas, folder, name):
    os.makedirs(folder, exist_ok=True)
    canvas.save(os.path.join(folder, name + '.png'))


def tool(folder, name, glyph, colour=INK):
    c = Canvas(19, 15, PALETTE_BACK, 0.0)
    c.fill(glyph, colour, 1.0, (0, 0, 19, 15))
    save(c, folder, name)


def tools(folder):
    tool(folder, '矩形', outline(3, 2, 16, 13, 1.5))
    tool(folder, '椭圆', ellipse_ring(9.5, 7.5, 7, 5.5, 1.5))
    tool(folder, '箭头', union(segment(3, 12, 15, 3, 1.6), segment(15, 3, 9, 3.5, 1.6), segment(15, 3, 14.5, 9, 1.6)))
    tool(folder, '文字', union(rect(4, 2, 15, 4), rect(8.5, 2, 10.5, 13)))
    tool(folder, '颜色选择', union(segment(2, 11, 6, 4, 1.5), segment(6, 4, 11, 11, 1.5), segment(11, 11, 17, 3, 1.5)))
    tool(folder, '撤销', union(segment(4, 7, 14, 7, 1.6), segment(4, 7, 8, 3, 1.6), segment(4, 7, 8, 11, 1.6),
                                segment(14, 7, 14, 12, 1.6)))
    tool(folder, '复制', union(outline(2, 2, 11, 11, 1.3), outline(7, 5, 17, 14, 1.3)))
    tool(folder, '保存', union(outline(3, 1, 16, 14, 1.4), rect(6, 1, 13, 5), rect(6, 9, 13, 14)))
    tool(folder, '关闭', union(segment(5, 3, 14, 12, 1.8), segment(14, 3, 5, 12, 1.8)), rgb(200, 50, 50))


def colour_palette(folder):
    c = Canvas(240, 30)
    c.shade(lambda x, y: PALETTE_BACK)
    for i, radius in enumerate((1.0, 2.0, 3.0)):
        c.fill(circle(11 + 25 * i, 15, radius), INK, 1.0, (0, 0, 90, 30))
    for i, (upper, lower) in enumerate(COLOURS):
        left = 119 + 15 * i
        c.fill(rect(left, 1, left + 12, 14), rgb(*upper), 1.0, (left, 0, left + 13, 15))
        c.fill(rect(left, 16, left + 12, 29), rgb(*lower), 1.0, (left, 15, left + 13, 30))
    save(c, folder, '屏幕截图工具')


def panel(folder):
    c = Canvas(260, 145)
    # Light, so that the panel's dark lines read on it.
    c.fill(rounded(0, 0, 260, 145, 6), rgb(236, 242, 250), 0.95, (0, 0, 260, 145))
    c.fill(rounded(0, 0, 260, 24, 6), rgb(56, 90, 211), 1.0, (0, 0, 260, 24))
    save(c, folder, '屏幕截图')


def page(folder, number, top, bottom):
    w, h = 640, 360
    c = Canvas(w, h)
    mix = lambda a, b, t: tuple(a[i] + (b[i] - a[i]) * t for i in range(3))
    c.shade(lambda x, y: mix(top, bottom, y / h))
    # The page's number as bars, so that each page looks apart.
    for i in range(number):
        c.fill(rounded(260 + 40 * i, 150, 290 + 40 * i, 210, 6), rgb(255, 255, 255), 0.9, (0, 0, w, h))
    save(c, folder, '新功能介绍图片%d' % number)


def button(folder, name, w, h, glyph):
    c = Canvas(w, h)
    c.fill(rounded(0, 0, w, h, min(w, h) / 4.0), rgb(0, 0, 0), 0.5, (0, 0, w, h))
    c.fill(glyph, rgb(255, 255, 255), 1.0, (0, 0, w, h))
    save(c, folder, name)


def introduction(folder):
    page(folder, 1, rgb(20, 70, 160), rgb(10, 30, 80))
    page(folder, 2, rgb(20, 140, 90), rgb(10, 60, 40))
    page(folder, 3, rgb(160, 80, 20), rgb(80, 40, 10))
    button(folder, '新功能关闭', 27, 21, union(segment(9, 6, 18, 15, 1.8), segment(18, 6, 9, 15, 1.8)))
    button(folder, '新功能后退', 87, 61, union(segment(52, 14, 34, 30.5, 4), segment(34, 30.5, 52, 47, 4)))
    button(folder, '新功能前进', 87, 61, union(segment(35, 14, 53, 30.5, 4), segment(53, 30.5, 35, 47, 4)))
    button(folder, '新功能进入', 259, 53, union(segment(110, 26.5, 149, 26.5, 4), segment(137, 16, 149, 26.5, 4),
                                                segment(137, 37, 149, 26.5, 4)))


def main(root):
    folder = os.path.join(root, '框架图片资源')
    tools(folder)
    colour_palette(folder)
    panel(folder)
    introduction(folder)


if __name__ == '__main__':
    main(sys.argv[1])
