# Draws the strategy windows' pictures into the skin folder given as the argument:
#   python3 draw_strategy_pictures.py <installation>/bin/Skins/black_black/linekits
# "关闭按钮（默认 悬停 点击）.bmp": the close button's strip, three 20 x 20 frames side by side
# (normal, hover, pressed): a cross on the title strip's grey, on a lighter and a darker square.
# A 24-bit bitmap, bottom-up; the output is the same on every run.
import os, sys

# The 24-bit bitmap writer of the trading panels' pictures.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'controls', 'skins'))
from draw_trade_pictures import bmp  # noqa: E402

SIZE = 20
STRIP = (216, 216, 216)
# Each frame: the square behind the cross (None: the strip's own grey) and the cross.
FRAMES = [(None, (90, 90, 90)), ((232, 232, 232), (40, 40, 40)), ((170, 60, 60), (255, 255, 255))]


def close_button(x, y):
    square, cross = FRAMES[x // SIZE]
    x %= SIZE
    on_cross = 6 <= x <= 13 and 6 <= y <= 13 and (abs(x - y) <= 0 or abs(x + y - 19) <= 0)
    if on_cross:
        return cross
    if square and 3 <= x <= 16 and 3 <= y <= 16:
        return square
    return STRIP


folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
bmp(os.path.join(folder, '关闭按钮（默认 悬停 点击）.bmp'), 3 * SIZE, SIZE, close_button)
