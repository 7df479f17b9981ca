# Draws the pop-up menu's five pictures into the folder given as the argument:
#   python3 draw_menu_pictures.py controls/skins/菜单
import zlib, struct, sys
def png(path, w, h, px):  # px(x,y) -> (r,g,b,a)
    raw = b''.join(b'\0' + b''.join(bytes(px(x, y)) for x in range(w)) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
T = (0, 0, 0, 0)
d = sys.argv[1]
# Check box strip: unticked, ticked, fixed (grey tick), 14x14 each.
def box(x, y):
    f, lx = divmod(x, 14)
    if lx in (0, 13) or y in (0, 13): return (120, 120, 130, 255)
    tick = (lx >= 3 and lx <= 6 and y == lx + 3) or (lx >= 6 and lx <= 10 and y == 15 - lx) or (lx >= 3 and lx <= 6 and y == lx + 4) or (lx >= 6 and lx <= 10 and y == 16 - lx)
    if f == 1 and tick: return (30, 120, 220, 255)
    if f == 2 and tick: return (150, 150, 150, 255)
    return (255, 255, 255, 255)
png(d + '/复选框.png', 42, 14, box)
# Sub-menu arrow: a right-pointing triangle 6x9.
png(d + '/子菜单标志.png', 6, 9, lambda x, y: (90, 90, 100, 255) if x <= min(y, 8 - y) else T)
# Check mark 12x10.
def mark(x, y):
    on = (x <= 4 and (y == x + 4 or y == x + 5)) or (x >= 4 and (y == 12 - x or y == 13 - x))
    return (40, 40, 40, 255) if on and 0 <= y < 10 else T
png(d + '/对勾.png', 12, 10, mark)
# Close button 10x10: a cross.
png(d + '/关闭.png', 10, 10, lambda x, y: (200, 60, 60, 255) if abs(x - y) <= 0 or abs(x + y - 9) <= 0 else T)
# Pin strip: unpinned, pinned; 14x14 each.
def pin(x, y):
    f, lx = divmod(x, 14)
    c = (130, 130, 130, 255) if f == 0 else (220, 120, 30, 255)
    if 4 <= lx <= 9 and 1 <= y <= 6: return c
    if 2 <= lx <= 11 and y == 7: return c
    if lx in (6, 7) and 8 <= y <= 12: return c
    return T
png(d + '/固定与取消固定.png', 28, 14, pin)
