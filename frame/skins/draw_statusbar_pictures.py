# Draws the status bar's pictures into the folder given as the argument:
#   python3 draw_statusbar_pictures.py <skin folder>/状态栏
# Buttons hold three states side by side (normal, hover, pressed); the connection pictures and
# the logo one.
import os, struct, sys, zlib


def png(path, w, h, px):  # px(x, y) -> (r, g, b, a)
    raw = b''.join(b'\0' + b''.join(bytes(px(x, y)) for x in range(w)) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


T = (0, 0, 0, 0)
d = sys.argv[1]
os.makedirs(d, exist_ok=True)
W, H = 20, 16

# A symbol per button: a set of (x, y) cells in a 12x10 grid, drawn centred.
def grid(rows):
    return {(x, y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == '#'}

SYMBOLS = {
    '论坛': grid(['############', '#..........#', '#.##.##.##.#', '#..........#', '############', '...##.......', '..##........', '.##.........', '............', '............']),
    '云交易': grid(['....####....', '..##....##..', '.#........#.', '#..........#', '#..........#', '.##########.', '............', '....#..#....', '...#....#...', '............']),
    '交易': grid(['.....##.....', '....####....', '...######...', '.....##.....', '.....##.....', '.....##.....', '.....##.....', '...######...', '....####....', '.....##.....']),
    '期货户': grid(['#..........#', '##........##', '#.#......#.#', '#..#....#..#', '#...#..#...#', '#....##.....', '#..........#', '#..........#', '#..........#', '############']),
    '外盘户': grid(['....####....', '..#..##..#..', '.#...##...#.', '#....##....#', '############', '#....##....#', '.#...##...#.', '..#..##..#..', '....####....', '............']),
    '证券户': grid(['..........#.', '.........##.', '........#.#.', '...#...#....', '..#.#.#.....', '.#...#......', '#...........', '############', '............', '............']),
    '融资融券': grid(['....####....', '...#....#...', '..#..##..#..', '..#.#..#.#..', '..#..##..#..', '..#.#..#.#..', '..#..##..#..', '...#....#...', '....####....', '............']),
    '个股期权': grid(['.....#......', '....###.....', '...#.#.#....', '.....#......', '.....#......', '.....#......', '..#######...', '.#.......#..', '#.........#.', '############']),
    '黄金户': grid(['............', '...######...', '..#......#..', '.#........#.', '############', '#..........#', '#..........#', '############', '............', '............']),
}


def button(name, colour, path):
    cells = SYMBOLS[name]
    def px(x, y):
        state, lx = divmod(x, W)
        if state > 0 and (lx in (0, W - 1) or y in (0, H - 1)):
            return (255, 255, 255, 90) if state == 1 else (255, 255, 255, 150)
        gx, gy = lx - 4, y - 3
        if (gx, gy) in cells:
            r, g, b = colour
            if state == 2: r, g, b = r * 3 // 4, g * 3 // 4, b * 3 // 4
            return (r, g, b, 255)
        return T
    png(path, W * 3, H, px)


for name in SYMBOLS:
    if name == '云交易':
        button(name, (80, 180, 255), d + '/云交易已登录.png')
        button(name, (140, 140, 150), d + '/云交易未登录.png')
        continue
    button(name, (230, 170, 60), d + '/' + name + '.png')
    if name not in ('论坛', '交易'):
        button(name, (140, 140, 150), d + '/' + name + '未登录.png')


# Connection pictures: 24x16, signal bars; green normal, red cross broken, blue steps while
# connecting.
def bars(lit, colour, cross=False):
    def px(x, y):
        if cross and (abs(x - 4 - y) <= 0 or abs(x - 4 + y - 15) <= 0) and 4 <= x <= 19:
            return (230, 60, 60, 255)
        for i in range(4):
            left = 4 + i * 4
            top = 12 - i * 3
            if left <= x < left + 3 and top <= y <= 13:
                return colour + (255,) if i < lit else (90, 90, 100, 255)
        return T
    return px

png(d + '/正常.png', 24, 16, bars(4, (60, 200, 90)))
png(d + '/断线.png', 24, 16, bars(0, (90, 90, 100), cross=True))
for step in (1, 2, 3):
    png(d + '/连接中%d.png' % step, 24, 16, bars(step + 1, (80, 160, 255)))

# The logo: a small orange "V" mark on a dark rounded square, 16x14.
def logo(x, y):
    if x in (0, 15) and y in (0, 13): return T
    v = abs(x - 7.5) * 1.5
    if 2 <= y <= 11 and abs(v - (11 - y)) <= 1.0: return (255, 150, 40, 255)
    return (40, 46, 60, 255)

png(d + '/状态栏左侧LOGO.png', 16, 14, logo)
