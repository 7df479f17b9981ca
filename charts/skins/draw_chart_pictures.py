# Draws the charts' pictures of the default theme ("框架图片资源") into the folder given as the
# argument:
#   python3 draw_chart_pictures.py <skin folder>/框架图片资源
# The function bar's buttons (normal, hover, and the second state of the two-state ones), the
# quote-list button, the price query window's close and mode buttons and the indicator
# switches, each a symbol on a 12x10 grid centred on a transparent picture; and the mini quote
# list's drop-down triangle, drawn at its own size. Beside that folder, in "交易", the draw-line
# order dialog's eraser.
import os, struct, sys, zlib


def png(path, w, h, px):  # px(x, y) -> (r, g, b, a)
    raw = b''.join(b'\0' + b''.join(bytes(px(x, y)) for x in range(w)) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def grid(rows):
    return {(x, y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == '#'}


SYMBOLS = {
    '信息栏': grid(['############', '#..........#', '#.########.#', '#..........#', '#.######...#', '#..........#', '#.########.#', '#..........#', '############', '............']),
    '窗口': grid(['############', '#....#.....#', '#....#.....#', '#....#.....#', '######.....#', '#....#######', '#....#.....#', '#....#.....#', '############', '............']),
    '画笔': grid(['..........##', '.........###', '........###.', '.......###..', '......###...', '.....###....', '....###.....', '...###......', '..##........', '.#..........']),
    '画线详情': grid(['#...........', '.#.......##.', '..#.....#...', '...#...#....', '....#.#.....', '.....#......', '............', '############', '#..........#', '############']),
    '品种诊断': grid(['...####.....', '..#....#....', '.#......#...', '.#......#...', '.#......#...', '..#....#....', '...####.#...', '.........#..', '..........#.', '...........#']),
    '复式报表': grid(['############', '#...#...#..#', '############', '#...#...#..#', '############', '#...#...#..#', '############', '#...#...#..#', '############', '............']),
    '查价窗口关闭': grid(['#..........#', '.#........#.', '..#......#..', '...#....#...', '....#..#....', '....#..#....', '...#....#...', '..#......#..', '.#........#.', '#..........#']),
    '简洁模式': grid(['............', '############', '............', '............', '############', '............', '............', '############', '............', '............']),
    '完整模式': grid(['############', '............', '############', '............', '############', '............', '############', '............', '############', '............']),
    '指标循环切换': grid(['...######...', '..#......#..', '.#........#.', '#.........##', '#........###', '#...........', '#...........', '.#........#.', '..#......#..', '...######...']),
    '下拉显示指标': grid(['............', '............', '############', '.##########.', '..########..', '...######...', '....####....', '.....##.....', '............', '............']),
}

NORMAL = (170, 178, 190)
HOVER = (255, 255, 255)
ON = (80, 180, 255)
ON_HOVER = (150, 215, 255)


def picture(path, symbol, colour, w, h, frame=False):
    cells = SYMBOLS[symbol]
    ox, oy = (w - 12) // 2, (h - 10) // 2
    def px(x, y):
        if (x - ox, y - oy) in cells:
            return colour + (255,)
        if frame and (x in (0, w - 1) or y in (0, h - 1)):
            return (255, 255, 255, 60)
        return (0, 0, 0, 0)
    png(path, w, h, px)


d = sys.argv[1]
os.makedirs(d, exist_ok=True)
BW, BH = 20, 16
for name in ('信息栏', '窗口', '画笔', '画线详情', '品种诊断', '复式报表'):
    picture(d + '/' + name + '.png', name, NORMAL, BW, BH)
    picture(d + '/' + name + '-悬浮.png', name, HOVER, BW, BH, frame=True)
# The second state of the two-state buttons: the details, the information bar, the quote list shown.
picture(d + '/画线详情2.png', '画线详情', ON, BW, BH)
picture(d + '/画线详情2-悬浮.png', '画线详情', ON_HOVER, BW, BH, frame=True)
picture(d + '/信息栏2.png', '信息栏', ON, BW, BH)
picture(d + '/信息栏-悬浮2.png', '信息栏', ON_HOVER, BW, BH, frame=True)
picture(d + '/复式报表2.png', '复式报表', ON, BW, BH)
picture(d + '/复式报表-悬浮2.png', '复式报表', ON_HOVER, BW, BH, frame=True)
for name in ('查价窗口关闭', '简洁模式', '完整模式', '指标循环切换', '下拉显示指标'):
    picture(d + '/' + name + '.png', name, NORMAL, 12, 12)
# The drop-down triangle of the mini quote list's block item: 9 x 6, no margin to the left, so a
# click on it is a click right of the picture's left edge.
TRIANGLE = ['.........', '#######..', '.#####...', '..###....', '...#.....', '.........']
png(d + '/复式报表三角形.png', 9, 6,
    lambda x, y: NORMAL + (255,) if TRIANGLE[y][x] == '#' else (0, 0, 0, 0))

# The draw-line order dialog's eraser ("交易/画线下单橡皮.png"): three 16 x 14 states side by side
# (normal, hover, pressed), a tilted eraser with a light tip and a dark sleeve.
ERASER = ['................', '..........###...', '.........#ooo#..', '........#ooooo#.', '.......#ooooo#..',
          '......#ooooo#...', '.....#+#ooo#....', '....#+++#o#.....', '...#+++++#......', '..#+++++#.......',
          '..#++++#........', '...####.........', '..........######', '................']
ERASER_STATES = [((235, 235, 240), (90, 120, 200)), ((255, 255, 255), (110, 150, 235)), ((200, 200, 210), (60, 90, 170))]
trade = os.path.join(os.path.dirname(os.path.abspath(d)), '交易')
os.makedirs(trade, exist_ok=True)


def eraser(x, y):
    tip, sleeve = ERASER_STATES[x // 16]
    c = ERASER[y][x % 16]
    if c == '#':
        return (70, 70, 80, 255)
    if c == '+':
        return tip + (255,)
    if c == 'o':
        return sleeve + (255,)
    return (0, 0, 0, 0)


png(os.path.join(trade, '画线下单橡皮.png'), 48, 14, eraser)
