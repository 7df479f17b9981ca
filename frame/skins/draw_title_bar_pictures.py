# Draws the title bar's pictures of the default theme (Cfg/UICfg/DefaultTheme.json names them)
# into the folder given as the argument, in the groups "框架图片资源", "页签" and "切分窗口资源":
#   python3 draw_title_bar_pictures.py build/stage/bin/Skins/Default
# Button pictures hold three states side by side (normal, hover, pressed). Shapes are sampled
# 4 x 4 per pixel; the output is the same on every run.
import os, sys

# The default theme's drawing kit: canvas, PNG writer and shapes.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'services', 'skins'))
from draw_default_skin import Canvas, circle as disc, rect, rgb, rounded, segment  # noqa: E402

NORMAL, HOVER, PRESSED = 0.0, 1.0, 0.8  # the backdrop's alpha in each state


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def save(canvas, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    canvas.save(path)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def strip(path, w, h, glyph, colour, hover_back, states=(NORMAL, HOVER, PRESSED)):
    """Three frames: the glyph over a backdrop that appears on hover and press."""
    c = Canvas(w * len(states), h)
    for i, back in enumerate(states):
        x0 = i * w
        if back > 0:
            c.fill(rect(x0, 0, x0 + w, h), hover_back, back, (x0, 0, x0 + w, h))
        c.fill(lambda x, y, x0=x0: glyph(x - x0, y), colour, 1.0, (x0, 0, x0 + w, h))
    save(c, path)


WHITE = rgb(230, 230, 230)
HOVER_BACK = rgb(80, 80, 90)
CLOSE_BACK = rgb(200, 50, 50)


def main(root):
    frame = os.path.join(root, '框架图片资源')
    tab = os.path.join(root, '页签')
    w, h = 28, 24
    strip(os.path.join(frame, '最小化窗口.png'), w, h, rect(9, 16, 19, 17.5), WHITE, HOVER_BACK)
    box = lambda x0, y0, x1, y1: union(rect(x0, y0, x1, y0 + 1.5), rect(x0, y1 - 1.5, x1, y1),
                                       rect(x0, y0, x0 + 1.5, y1), rect(x1 - 1.5, y0, x1, y1))
    strip(os.path.join(frame, '最大化窗口.png'), w, h, box(9, 7, 19, 17), WHITE, HOVER_BACK)
    strip(os.path.join(frame, '还原窗口.png'), w, h, union(box(9, 9, 17, 17), rect(11, 6, 20, 7.5), rect(18.5, 6, 20, 14)),
          WHITE, HOVER_BACK)
    strip(os.path.join(frame, '关闭窗口.png'), w, h, union(segment(9, 7, 19, 17, 1.6), segment(19, 7, 9, 17, 1.6)), WHITE,
          CLOSE_BACK)

    # The main menu: the product mark, a ring with a dot.
    strip(os.path.join(frame, '主菜单.png'), 48, 30, union(ring(24, 15, 9, 6.5), disc(24, 15, 3)), rgb(80, 160, 240),
          HOVER_BACK)

    # The login states: a cloud and a coin, grey while logged out, coloured while logged in.
    cloud = union(disc(9, 13, 4), disc(14, 10, 5), disc(19, 13, 4), rect(9, 12, 19, 17))
    coin = union(ring(14, 12, 7, 5.5), rect(11, 9, 17, 10.2), rect(11, 12, 17, 13.2), rect(13.4, 9, 14.6, 16))
    grey, green, gold = rgb(140, 140, 140), rgb(90, 200, 120), rgb(240, 190, 70)
    strip(os.path.join(frame, '云服务未登录.png'), 28, 24, cloud, grey, HOVER_BACK)
    strip(os.path.join(frame, '云服务已登录.png'), 28, 24, cloud, green, HOVER_BACK)
    strip(os.path.join(frame, '交易未登录.png'), 28, 24, coin, grey, HOVER_BACK)
    strip(os.path.join(frame, '交易已登录.png'), 28, 24, coin, gold, HOVER_BACK)

    # The web and function buttons of the shipped ToolMenu.json.
    globe = union(ring(14, 12, 7, 5.8), rect(7, 11.4, 21, 12.6), rect(13.4, 5, 14.6, 19))
    strip(os.path.join(frame, '官方网站.png'), 28, 24, globe, WHITE, HOVER_BACK)
    question = union(ring(14, 9, 4.5, 3), rect(13.3, 11, 14.7, 15), disc(14, 18, 1.1))
    strip(os.path.join(frame, '帮助中心.png'), 28, 24, question, WHITE, HOVER_BACK)
    strip(os.path.join(frame, '更多功能.png'), 28, 24, union(disc(8, 12, 1.6), disc(14, 12, 1.6), disc(20, 12, 1.6)), WHITE,
          HOVER_BACK)

    # Tool-button backdrops (three states) and the page tab's background.
    back = Canvas(3 * 8, 24)
    back.fill(rect(8, 0, 16, 24), HOVER_BACK, 1.0, (0, 0, back.width, back.height))
    back.fill(rect(16, 0, 24, 24), rgb(60, 60, 70), 1.0, (0, 0, back.width, back.height))
    save(back, os.path.join(frame, '标题栏按钮背景.png'))
    focus = Canvas(3 * 8, 24)
    focus.fill(rect(0, 0, 24, 24), rgb(70, 90, 120), 1.0, (0, 0, focus.width, focus.height))
    save(focus, os.path.join(frame, '标题栏按钮背景2.png'))
    tab_back = Canvas(8, 24)
    tab_back.fill(rect(0, 0, 8, 24), rgb(40, 40, 46), 1.0, (0, 0, tab_back.width, tab_back.height))
    save(tab_back, os.path.join(frame, '页签背景图片.png'))

    # The about box (its background is the theme's white): a banner under its title, a close
    # button whose backdrop shows on hover and press, and a confirm button whose face the
    # button's own caption is written on.
    banner = Canvas(360, 72)
    banner.shade(lambda x, y: rgb(42 + 30 * x / 360, 90 + 40 * x / 360, 154 + 50 * x / 360))
    for i, top in enumerate((40, 28, 16)):
        banner.fill(rect(24 + i * 18, top, 36 + i * 18, 58), rgb(235, 240, 250), 1.0, (0, 0, banner.width, banner.height))
    banner.fill(segment(84, 52, 136, 20, 4.0), rgb(240, 190, 70), 1.0, (0, 0, banner.width, banner.height))
    save(banner, os.path.join(frame, '关于.png'))
    strip(os.path.join(frame, '关于窗口关闭按钮.png'), 20, 20, union(segment(6, 6, 14, 14, 1.5), segment(14, 6, 6, 14, 1.5)),
          rgb(110, 110, 110), rgb(220, 225, 235))
    faces = ((rgb(232, 240, 252), rgb(42, 90, 154)), (rgb(214, 228, 250), rgb(42, 90, 154)),
             (rgb(196, 214, 244), rgb(30, 70, 130)))
    confirm = Canvas(3 * 76, 26)
    for i, (face, edge) in enumerate(faces):
        x0 = i * 76
        confirm.fill(rounded(x0 + 0.5, 0.5, x0 + 75.5, 25.5, 4), edge, 1.0, (x0, 0, x0 + 76, 26))
        confirm.fill(rounded(x0 + 1.5, 1.5, x0 + 74.5, 24.5, 3), face, 1.0, (x0, 0, x0 + 76, 26))
    save(confirm, os.path.join(frame, '关于窗口确认按钮.png'))

    # The page cells' maximise and restore buttons (one frame each, 14 x 14): grey, lighter in the
    # active cell; the trade windows' fixed ones. The hover picture is the whole look of a button
    # whose cell has the pointer (the button draws it alone): the maximise glyph lit, on no
    # backdrop, so that the window's corner under it stays in view.
    cells = os.path.join(root, '切分窗口资源')
    maximise = box(3, 3, 11, 11)
    restore = union(box(3, 5, 9, 11), rect(5, 3, 11, 4.5), rect(9.5, 3, 11, 9))
    for name, glyph, colour in (('最大化', maximise, rgb(150, 155, 165)), ('最小化', restore, rgb(150, 155, 165)),
                                ('激活最大化', maximise, rgb(225, 230, 240)), ('激活最小化', restore, rgb(225, 230, 240)),
                                ('固定最大化按钮', maximise, rgb(110, 110, 110)), ('固定还原按钮', restore, rgb(110, 110, 110))):
        strip(os.path.join(cells, name + '.png'), 14, 14, glyph, colour, HOVER_BACK, states=(NORMAL,))
    strip(os.path.join(cells, '悬浮最大最小化.png'), 14, 14, maximise, WHITE, HOVER_BACK, states=(NORMAL,))

    # The centred logo: three rising bars and an arc.
    logo = Canvas(60, 20)
    for i, top in enumerate((12, 8, 4)):
        logo.fill(rect(6 + i * 8, top, 11 + i * 8, 18), rgb(80, 160, 240), 1.0, (0, 0, logo.width, logo.height))
    logo.fill(segment(32, 16, 54, 4, 2.0), rgb(240, 190, 70), 1.0, (0, 0, logo.width, logo.height))
    save(logo, os.path.join(tab, '页签Logo.png'))


if __name__ == '__main__':
    main(sys.argv[1])
