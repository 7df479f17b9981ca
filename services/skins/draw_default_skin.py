# Draws the pictures of the default theme (Cfg/UICfg/DefaultTheme.json names them) into the
# folder given as the argument, one sub-folder per picture group; the build runs it into the
# staged program folder:
#   python3 draw_default_skin.py build/stage/bin/Skins/Default
# Shapes are sampled 4 x 4 per pixel, so edges are smooth; the output is the same on every run.
import math, os, struct, sys, zlib

SAMPLES = 4


def write_png(path, width, height, pixels):
    """pixels: a list of rows of (r, g, b, a) floats in 0..1, straight (not premultiplied) alpha."""
    def byte(v):
        return max(0, min(255, int(round(v * 255))))
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((byte(r), byte(g), byte(b), byte(a)))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
                  + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def rgb(r, g, b):
    return (r / 255.0, g / 255.0, b / 255.0)


class Canvas:
    def __init__(self, width, height, color=(0, 0, 0), alpha=0.0):
        self.width, self.height = width, height
        self.px = [[(color[0], color[1], color[2], alpha) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, color, alpha):
        if alpha <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        r, g, b, a = self.px[y][x]
        out = alpha + a * (1 - alpha)
        if out <= 0:
            return
        mix = lambda c, d: (c * alpha + d * a * (1 - alpha)) / out
        self.px[y][x] = (mix(color[0], r), mix(color[1], g), mix(color[2], b), out)

    def fill(self, inside, color, alpha, box):
        """Blends `color` where inside(x, y) holds, weighted by the share of samples inside."""
        x0, y0, x1, y1 = box
        step = 1.0 / SAMPLES
        for y in range(max(0, int(math.floor(y0))), min(self.height, int(math.ceil(y1)))):
            for x in range(max(0, int(math.floor(x0))), min(self.width, int(math.ceil(x1)))):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                if hits:
                    self.blend(x, y, color, alpha * hits / (SAMPLES * SAMPLES))

    def shade(self, paint):
        """Sets every pixel to paint(x, y) -> (r, g, b), opaque."""
        for y in range(self.height):
            for x in range(self.width):
                self.px[y][x] = paint(x + 0.5, y + 0.5) + (1.0,)

    def place(self, other, left):
        for y in range(other.height):
            for x in range(other.width):
                self.px[y][left + x] = other.px[y][x]

    def save(self, path):
        write_png(path, self.width, self.height, self.px)


# ---- Shapes: functions of a point ----

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rounded(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside


def circle(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def segment(ax, ay, bx, by, width):
    length2 = (bx - ax) ** 2 + (by - ay) ** 2
    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / length2))
        px, py = ax + t * (bx - ax), ay + t * (by - ay)
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2.0) ** 2
    return inside


def polyline(points, width):
    parts = [segment(a[0], a[1], b[0], b[1], width) for a, b in zip(points, points[1:])]
    return lambda x, y: any(part(x, y) for part in parts)


def bounds(points, margin):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs) - margin, min(ys) - margin, max(xs) + margin, max(ys) + margin)


def cross(cx, cy, half, width):
    return polyline([(cx - half, cy - half), (cx + half, cy + half)], width), \
        polyline([(cx - half, cy + half), (cx + half, cy - half)], width)


# ---- The login dialog (group 行情登录) and the order area's login button (group 登录界面) ----

def login_background(path):
    """The left panel of the login dialog: deep blue, a faint grid, a day of candles with its
    average line, and the terminal's mark above them."""
    w, h = 283, 322
    top, bottom = rgb(19, 55, 110), rgb(33, 90, 158)
    canvas = Canvas(w, h)

    def paint(x, y):
        t = y / h
        base = [top[i] + (bottom[i] - top[i]) * t for i in range(3)]
        glow = max(0.0, 1.0 - math.hypot(x - w * 0.72, y - h * 0.28) / (w * 0.9)) * 0.10
        return tuple(c + (1.0 - c) * glow for c in base)
    canvas.shade(paint)

    white = (1.0, 1.0, 1.0)
    for gy in range(150, 300, 30):
        canvas.fill(rect(16, gy, w - 16, gy + 1), white, 0.07, (16, gy, w - 16, gy + 1))
    for gx in range(16, w - 15, 42):
        canvas.fill(rect(gx, 140, gx + 1, 292), white, 0.05, (gx, 140, gx + 1, 292))

    # A steady climb with pull-backs: open, high, low, close per candle (pixel rows, up is less).
    closes = [262, 255, 258, 246, 240, 244, 233, 236, 224, 219, 226, 212, 205, 209, 196, 188]
    candles, previous = [], 266
    for i, close in enumerate(closes):
        high = min(previous, close) - 5 - (i * 7) % 5
        low = max(previous, close) + 4 + (i * 5) % 4
        candles.append((previous, high, low, close))
        previous = close
    left, pitch, body = 24, 15, 9
    for i, (open_, high, low, close) in enumerate(candles):
        x = left + i * pitch
        rising = close < open_
        color = white if rising else rgb(150, 190, 240)
        alpha = 0.55 if rising else 0.38
        mid = x + body / 2.0
        canvas.fill(segment(mid, high, mid, low, 1.2), color, alpha, (mid - 2, high - 1, mid + 2, low + 1))
        y0, y1 = min(open_, close), max(open_, close) + 1
        canvas.fill(rect(x, y0, x + body, y1), color, alpha, (x, y0, x + body, y1))

    # The five-candle average of the closes, and a light wash under it.
    average = []
    for i in range(len(closes)):
        window = closes[max(0, i - 4):i + 1]
        average.append((left + i * pitch + body / 2.0, sum(window) / float(len(window)) - 6))
    def under(x, y):
        for (ax, ay), (bx, by) in zip(average, average[1:]):
            if ax <= x < bx:
                return y >= ay + (by - ay) * (x - ax) / (bx - ax) and y < 292
        return False
    for y in range(int(min(p[1] for p in average)), 292):
        fade = 0.12 * (1.0 - (y - 180) / 112.0) if y > 180 else 0.12
        canvas.fill(lambda x, yy, y=y: under(x, yy), white, max(0.0, fade), (average[0][0], y, average[-1][0], y + 1))
    canvas.fill(polyline(average, 1.8), rgb(255, 196, 84), 0.95, bounds(average, 2))

    # The mark: a rounded square holding a rising line that ends in a dot.
    cx, cy, half = w / 2.0, 74, 26
    outer = rounded(cx - half, cy - half, cx + half, cy + half, 9)
    inner = rounded(cx - half + 2, cy - half + 2, cx + half - 2, cy + half - 2, 7)
    canvas.fill(lambda x, y: outer(x, y) and not inner(x, y), white, 0.92, (cx - half, cy - half, cx + half, cy + half))
    rise = [(cx - 15, cy + 10), (cx - 6, cy + 1), (cx + 1, cy + 6), (cx + 13, cy - 9)]
    canvas.fill(polyline(rise, 3.2), white, 0.95, bounds(rise, 3))
    canvas.fill(circle(cx + 13, cy - 9, 3.6), rgb(255, 196, 84), 1.0, (cx + 8, cy - 14, cx + 18, cy - 4))
    canvas.save(path)


def close_strip(path, size, normal, hover, pressed):
    """Three frames side by side: normal, hover, pressed; a cross on a clear or tinted square."""
    strip = Canvas(size * 3, size, (1.0, 1.0, 1.0), 0.0)
    for frame, (back, mark) in enumerate(((None, normal), (hover, (1.0, 1.0, 1.0)), (pressed, (1.0, 1.0, 1.0)))):
        part = Canvas(size, size, (1.0, 1.0, 1.0), 0.0)
        if back:
            part.fill(rect(0, 0, size, size), back, 1.0, (0, 0, size, size))
        c = size / 2.0
        for line in cross(c, c, size * 0.22, 1.5):
            part.fill(line, mark, 1.0, (0, 0, size, size))
        strip.place(part, frame * size)
    strip.save(path)


def blue_button_strip(path, w, h, radius):
    """Three frames of a blue button (normal, hover, pressed), w x h each: a bar with round
    corners, a little lighter at the top."""
    strip = Canvas(w * 3, h, (1.0, 1.0, 1.0), 0.0)
    shades = ((rgb(46, 119, 207), rgb(33, 99, 183)),
              (rgb(64, 138, 224), rgb(49, 118, 204)),
              (rgb(29, 88, 164), rgb(24, 77, 148)))
    for frame, (light, dark) in enumerate(shades):
        part = Canvas(w, h, light, 0.0)
        shape = rounded(0, 0, w, h, radius)
        for y in range(h):
            t = y / float(h - 1)
            color = tuple(light[i] + (dark[i] - light[i]) * t for i in range(3))
            part.fill(lambda x, yy: shape(x, yy), color, 1.0, (0, y, w, y + 1))
        strip.place(part, frame * w)
    strip.save(path)


def login_button(path):
    """The login button's three frames."""
    blue_button_strip(path, 256, 34, 4)


def embedded_login_button(path):
    """The order area's "交易登录" button's three frames, as the login button's."""
    blue_button_strip(path, 90, 26, 3)


ICON_GREY = rgb(124, 135, 150)


def account_icon(path):
    """A head and shoulders, 16 x 16."""
    icon = Canvas(16, 16, ICON_GREY, 0.0)
    icon.fill(circle(8, 5, 3.2), ICON_GREY, 1.0, (4, 1, 12, 9))
    shoulders = lambda x, y: ((x - 8) / 6.2) ** 2 + ((y - 15.5) / 6.0) ** 2 <= 1.0 and y <= 14.5
    icon.fill(shoulders, ICON_GREY, 1.0, (1, 9, 15, 15))
    icon.save(path)


def password_icon(path):
    """A padlock with its keyhole, 16 x 16."""
    icon = Canvas(16, 16, ICON_GREY, 0.0)
    ring = lambda x, y: 2.6 ** 2 <= (x - 8) ** 2 + (y - 6.5) ** 2 <= 4.2 ** 2 and y <= 7.5
    icon.fill(ring, ICON_GREY, 1.0, (3, 2, 13, 8))
    body = rounded(3, 7, 13, 15, 1.5)
    hole = lambda x, y: circle(8, 10.4, 1.3)(x, y) or rect(7.4, 10.4, 8.6, 13)(x, y)
    icon.fill(lambda x, y: body(x, y) and not hole(x, y), ICON_GREY, 1.0, (3, 7, 13, 15))
    icon.save(path)


# ---- Shared pictures (group 交易) ----

def clear_strip(path):
    """The clear button of a search field, three frames of 14 x 14: a grey disc with a white
    cross, darker when hovered and pressed."""
    size = 14
    strip = Canvas(size * 3, size, (1.0, 1.0, 1.0), 0.0)
    for frame, disc in enumerate((rgb(190, 192, 198), rgb(150, 153, 162), rgb(118, 121, 130))):
        part = Canvas(size, size, disc, 0.0)
        part.fill(circle(7, 7, 6), disc, 1.0, (0, 0, size, size))
        for line in cross(7, 7, 2.6, 1.4):
            part.fill(line, (1.0, 1.0, 1.0), 1.0, (0, 0, size, size))
        strip.place(part, frame * size)
    strip.save(path)


def listen_face(face, ink):
    """The alarm editors' listen button, 20 x 20 on a light face: a speaker with two sound waves."""
    size = 20
    part = Canvas(size, size, face, 0.0)
    box = (0, 0, size, size)
    part.fill(rounded(0, 0, size, size, 3), face, 1.0, box)
    part.fill(rect(4, 8, 7, 12), ink, 1.0, box)
    speaker = [(7, 8), (11, 4.5), (11, 15.5), (7, 12)]
    part.fill(lambda x, y: 7 <= x <= 11 and abs(y - 10) <= 2 + (x - 7) * 3.5 / 4, ink, 1.0, bounds(speaker, 0))
    for radius in (3.2, 5.8):
        ring = lambda x, y, r=radius: abs(math.hypot(x - 11, y - 10) - r) <= 0.7 and x > 12.2
        part.fill(ring, ink, 1.0, (12, 3, 18, 17))
    return part


LISTEN_LOOKS = ((rgb(240, 241, 244), rgb(88, 96, 110)), (rgb(222, 226, 234), rgb(52, 60, 76)),
                (rgb(204, 210, 222), rgb(30, 38, 54)))


def listen_strip(path):
    """The listen button (group 控件公共) as one strip of three frames, darker when hovered and
    pressed: the editor that loads it with a frame count."""
    strip = Canvas(20 * 3, 20, (1.0, 1.0, 1.0), 0.0)
    for frame, (face, ink) in enumerate(LISTEN_LOOKS):
        strip.place(listen_face(face, ink), frame * 20)
    strip.save(path)


def listen_states(folder):
    """The same button as one picture per state, for the editor that loads it by state name; the
    focused face keeps the normal look under a blue ring, the disabled one fades its ink."""
    (normal, normal_ink), (hover, hover_ink), (pressed, pressed_ink) = LISTEN_LOOKS
    focus = listen_face(normal, normal_ink)
    ring = rounded(0, 0, 20, 20, 3)
    inner = rounded(1.5, 1.5, 18.5, 18.5, 2)
    focus.fill(lambda x, y: ring(x, y) and not inner(x, y), rgb(70, 125, 200), 1.0, (0, 0, 20, 20))
    faces = {'正常态': listen_face(normal, normal_ink), '悬浮态': listen_face(hover, hover_ink),
             '选中态': listen_face(pressed, pressed_ink), '焦点态': focus,
             '禁用态': listen_face(rgb(236, 237, 239), rgb(178, 182, 190))}
    for state, face in faces.items():
        face.save(os.path.join(folder, '预警试听按钮-' + state + '.png'))


def keyboard_states(folder, prefix):
    """The password edits' soft keyboard button, 18 x 14 and opaque (it is copied as it stands
    onto light and dark edits alike): a key cap with two rows of keys and a space bar, its
    face lighter under the pointer and blue pressed."""
    w, h = 18, 14
    looks = {'正常态': (rgb(214, 218, 226), rgb(120, 128, 140), rgb(60, 68, 82)),
             '悬浮态': (rgb(236, 240, 248), rgb(110, 160, 220), rgb(40, 48, 62)),
             '选中态': (rgb(70, 125, 200), rgb(44, 88, 150), rgb(255, 255, 255))}
    for state, (face, edge, keys) in looks.items():
        part = Canvas(w, h, edge, 1.0)
        part.fill(rect(1, 1, w - 1, h - 1), face, 1.0, (0, 0, w, h))
        for row, y in enumerate((3, 6)):
            for i in range(5 - row):
                x = 3 + row * 1.5 + i * 2.6
                part.fill(rect(x, y, x + 1.6, y + 1.6), keys, 1.0, (0, 0, w, h))
        part.fill(rect(5, 9.5, 13, 11), keys, 1.0, (0, 0, w, h))
        part.save(os.path.join(folder, prefix + '-' + state + '.png'))


def alarm_state_icon(path, fired):
    """The alarm settings' status icons (group 控件公共), 25 x 25 on a clear ground: a grey ring
    while the alarm waits, a red disc with an exclamation mark once it has fired."""
    size = 25
    icon = Canvas(size, size, (1.0, 1.0, 1.0), 0.0)
    box = (0, 0, size, size)
    white = (1.0, 1.0, 1.0)
    if fired:
        red = rgb(226, 64, 52)
        icon.fill(circle(12.5, 12.5, 9.5), red, 1.0, box)
        icon.fill(rounded(11.2, 6, 13.8, 15, 1.2), white, 1.0, box)
        icon.fill(circle(12.5, 18.2, 1.5), white, 1.0, box)
    else:
        grey = rgb(150, 158, 170)
        icon.fill(circle(12.5, 12.5, 9.5), grey, 1.0, box)
        icon.fill(circle(12.5, 12.5, 7), white, 1.0, box)
        icon.fill(circle(12.5, 12.5, 2.5), grey, 1.0, box)
    icon.save(path)


# ---- The function tree's images (group 导航栏): 20 x 20 cells on white, the mask colour ----

def tree_icons(path):
    size = 20
    strip = Canvas(size * 5, size, (1.0, 1.0, 1.0), 1.0)
    ink, box = rgb(90, 110, 140), (0, 0, size * 5, size)
    unfolded = polyline([(6, 8), (10, 12.5), (14, 8)], 2.0)
    folded = polyline([(28, 6), (32.5, 10), (28, 14)], 2.0)
    strip.fill(unfolded, ink, 1.0, box)
    strip.fill(folded, ink, 1.0, box)
    strip.fill(rounded(45, 5, 55, 15, 2), ink, 1.0, box)
    strip.fill(rect(66, 7, 74, 13), ink, 1.0, box)
    strip.fill(circle(90, 10, 2.5), ink, 1.0, box)
    strip.save(path)


def main():
    root = sys.argv[1]
    login = os.path.join(root, '行情登录')
    trade = os.path.join(root, '交易')
    for folder in (login, trade):
        os.makedirs(folder, exist_ok=True)
    login_background(os.path.join(login, '登录背景.png'))
    close_strip(os.path.join(login, '关闭按钮.png'), 18, rgb(112, 120, 132), rgb(226, 74, 74), rgb(190, 44, 44))
    login_button(os.path.join(login, '登录按钮.png'))
    account_icon(os.path.join(login, '账号图标.png'))
    password_icon(os.path.join(login, '密码图标.png'))
    clear_strip(os.path.join(trade, '清除按钮.png'))
    embedded = os.path.join(root, '登录界面')
    os.makedirs(embedded, exist_ok=True)
    embedded_login_button(os.path.join(embedded, '嵌入登录按钮.png'))
    navigation = os.path.join(root, '导航栏')
    os.makedirs(navigation, exist_ok=True)
    tree_icons(os.path.join(navigation, '树图标.png'))
    controls = os.path.join(root, '控件公共')
    os.makedirs(controls, exist_ok=True)
    listen_strip(os.path.join(controls, '预警试听按钮.png'))
    listen_states(controls)
    keyboard_states(controls, '软键盘')
    keyboard_states(trade, '交易密码软键盘背景图')
    alarm_state_icon(os.path.join(controls, '预警未触发态.png'), False)
    alarm_state_icon(os.path.join(controls, '预警已触发态.png'), True)


if __name__ == '__main__':
    main()
