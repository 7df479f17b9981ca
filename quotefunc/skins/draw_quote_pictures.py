# Draws the quote-function windows' pictures of the default theme into the skin folder given as
# the argument:
#   python3 draw_quote_pictures.py <skin folder>
# "框架图片资源": the list pages' buttons (first, last, back, forward page), 16 x 16; "页签": the
# report tab strip's drop-down triangles (normal and on a chosen tab) and its ellipsis button.
# Each is a symbol on a grid, light on a transparent ground; the output is the same on every run.
import os, struct, sys, zlib


def png(path, w, h, px):  # px(x, y) -> (r, g, b, a)
    raw = b''.join(b'\0' + b''.join(bytes(px(x, y)) for x in range(w)) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def grid(rows):
    return {(x, y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == '#'}


PAGE = {
    '首页': grid(['#.....#', '#....##', '#...###', '#..####', '#...###', '#....##', '#.....#']),
    '前翻': grid(['.....#.', '....##.', '...###.', '..####.', '...###.', '....##.', '.....#.']),
    '后翻': grid(['.#.....', '.##....', '.###...', '.####..', '.###...', '.##....', '.#.....']),
    '末页': grid(['#.....#', '##....#', '###...#', '####..#', '###...#', '##....#', '#.....#']),
}
TRIANGLE = grid(['#######', '.#####.', '..###..', '...#...'])

LIGHT = (184, 190, 198)
CHOSEN = (255, 255, 255)


def symbol(path, w, h, cells, colour):
    ox, oy = (w - 1 - max(x for x, _ in cells)) // 2, (h - 1 - max(y for _, y in cells)) // 2
    png(path, w, h, lambda x, y: colour + (255,) if (x - ox, y - oy) in cells else (0, 0, 0, 0))


def ellipsis(path, w, h):
    dots = {(x, y) for c in (4, 8, 12) for x in (c - 1, c) for y in (h // 2 - 1, h // 2)}
    def px(x, y):
        if (x, y) in dots:
            return LIGHT + (255,)
        if x in (0, w - 1) or y in (0, h - 1):
            return (58, 64, 72, 255)
        return (26, 31, 37, 255)
    png(path, w, h, px)


def main(skin):
    frame, tabs = os.path.join(skin, '框架图片资源'), os.path.join(skin, '页签')
    os.makedirs(frame, exist_ok=True)
    os.makedirs(tabs, exist_ok=True)
    for name, cells in PAGE.items():
        symbol(os.path.join(frame, name + '.png'), 16, 16, cells, LIGHT)
    symbol(os.path.join(tabs, '页签三角形.png'), 7, 4, TRIANGLE, LIGHT)
    symbol(os.path.join(tabs, '页签三角形2.png'), 7, 4, TRIANGLE, CHOSEN)
    ellipsis(os.path.join(tabs, '页签省略菜单.png'), 16, 18)


if __name__ == '__main__':
    main(sys.argv[1])
