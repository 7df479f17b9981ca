#include "controls/OemStatic.h"

#include <algorithm>
#include <cstdlib>

#include "platform/afx/afxres.h"

namespace {

constexpr int PitchAndFamily = 6;

// A memory DC compatible with the screen, holding `bitmap` while it lives.
class MemoryDc {
public:
    explicit MemoryDc(HBITMAP bitmap) : m_dc(::CreateCompatibleDC(HDC())), m_old(::SelectObject(m_dc, bitmap)) {}
    ~MemoryDc()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    operator HDC() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP bm {};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(bm), &bm)) return SIZE { 0, 0 };
    return SIZE { bm.bmWidth, bm.bmHeight };
}

HBITMAP LoadResourceBitmap(LPCWSTR name)
{
    return ::LoadImageW(AfxGetResourceHandle(), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
}

}  // namespace

IMPLEMENT_DYNAMIC(CVkOemStatic, CStatic)

BEGIN_MESSAGE_MAP(CVkOemStatic, CStatic)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CVkOemStatic::CVkOemStatic()
    : m_colors { RGB(255, 255, 255), RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 0, 0) }
{
}

CVkOemStatic::~CVkOemStatic() = default;

// ---- Settings ----

void CVkOemStatic::SetCredits(const wchar_t* text, wchar_t separator)
{
    // A zero separator would split nothing off a terminated text.
    if (!text || separator == 0) return;
    m_lines.clear();
    std::wstring part;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == separator) {
            m_lines.push_back(part);
            part.clear();
        } else {
            part += *p;
        }
    }
    m_lines.push_back(part);
    m_nextLine = 0;
    m_lineCounter = 1;
    m_scrolled = 0;
}

void CVkOemStatic::SetCredits(UINT stringId, wchar_t separator)
{
    if (const std::wstring* text = AfxFindStringResource(stringId)) SetCredits(text->c_str(), separator);
}

void CVkOemStatic::SetSpeed(UINT index, int period)
{
    if (index >= 3) return;
    if (period != 0) m_speeds[index] = period;
    m_speedIndex = static_cast<int>(index);
}

void CVkOemStatic::SetColor(UINT index, COLORREF color)
{
    if (index < 5) m_colors[index] = color;
}

void CVkOemStatic::SetTextHeight(UINT index, int height)
{
    // A line of height 0 would never end: the next one is taken every `height` ticks.
    if (index < 4 && height != 0) m_heights[index] = height;
}

void CVkOemStatic::SetEscape(UINT index, wchar_t escape)
{
    if (index < 4) m_escapes[index] = escape;
}

BOOL CVkOemStatic::SetBkImage(UINT id)
{
    return SetBkImage(MAKEINTRESOURCEW(id));
}

BOOL CVkOemStatic::SetBkImage(const wchar_t* name)
{
    m_background.DeleteObject();
    m_palette.DeleteObject();
    const HBITMAP bitmap = name ? HBITMAP(LoadResourceBitmap(name)) : HBITMAP();
    if (!bitmap) return FALSE;
    m_background.Attach(bitmap);
    const SIZE size = BitmapSize(bitmap);
    m_backgroundWidth = size.cx;
    m_backgroundHeight = size.cy;
    // True-colour pictures carry no colour table: the screen's halftone palette serves.
    HDC screen = ::GetDC(HWND());
    m_palette.Attach(::CreateHalftonePalette(screen));
    ::ReleaseDC(HWND(), screen);
    return TRUE;
}

// ---- Styles ----

CVkOemStatic::Style CVkOemStatic::StyleOf(const std::wstring& line) const
{
    const wchar_t last = line.empty() ? 0 : line.back();
    if (!line.empty()) {
        for (int i = 0; i < 3; ++i)
            if (last == m_escapes[i]) return Style { m_heights[i], m_colors[i + 1], FW_BOLD, false };
        if (last == m_escapes[3]) return Style { m_heights[3], m_colors[4], FW_THIN, true };
    }
    return Style { m_heights[3], m_colors[4], FW_THIN, false };
}

std::wstring CVkOemStatic::Visible(const std::wstring& line) const
{
    if (!line.empty() && std::find(std::begin(m_escapes), std::end(m_escapes), line.back()) != std::end(m_escapes))
        return line.substr(0, line.size() - 1);
    return line;
}

HFONT CVkOemStatic::MakeFont(const Style& style) const
{
    return ::CreateFontW(style.height, 0, 0, 0, style.weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, PROOF_QUALITY, PitchAndFamily, L"Arial");
}

COLORREF CVkOemStatic::KeyColor() const
{
    return m_transparent && m_background.GetSafeHandle() ? PictureKey : m_colors[0];
}

// ---- Backgrounds ----

void CVkOemStatic::FillBackground(HDC dc, const RECT& strip)
{
    if (m_gradient != 0 && !m_background.GetSafeHandle()) {
        FillGradient(dc, strip);
        return;
    }
    const COLORREF old = ::SetBkColor(dc, KeyColor());
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &strip, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}

void CVkOemStatic::FillGradient(HDC dc, const RECT& strip)
{
    if (m_gradient < 1 || m_gradient > 4) return;
    RECT client;
    GetClientRect(&client);
    const float width = static_cast<float>(client.right - client.left);
    const COLORREF base = m_colors[0];
    const int channels[3] = { GetRValue(base), GetGValue(base), GetBValue(base) };
    const bool down = m_gradient == 1 || m_gradient == 3;
    float f[3];
    for (int c = 0; c < 3; ++c) f[c] = static_cast<float>(down ? channels[c] : 255 - channels[c]) / 255.0f;
    auto bandLeft = [width](int k) { return static_cast<int>(static_cast<float>(k) * width / 256.0f); };
    int first = 0;
    while (first < 255 && bandLeft(first + 1) <= strip.left) ++first;
    const COLORREF old = ::GetBkColor(dc);
    for (int k = first; k < 256 && bandLeft(k) < strip.right; ++k) {
        BYTE value[3];
        for (int c = 0; c < 3; ++c) {
            const float kf = static_cast<float>(k) * f[c];
            float v = 0;
            switch (m_gradient) {
            case 1: v = static_cast<float>(channels[c]) - kf; break;
            case 2: v = static_cast<float>(channels[c]) + kf; break;
            case 3: v = kf; break;
            default: v = 255.0f - kf; break;
            }
            value[c] = static_cast<BYTE>(static_cast<int>(v) & 0xFF);
        }
        const RECT band { bandLeft(k), strip.top, bandLeft(k + 1), strip.bottom + 1 };
        ::SetBkColor(dc, RGB(value[0], value[1], value[2]));
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &band, nullptr, 0, nullptr);
    }
    ::SetBkColor(dc, old);
}

// ---- Scrolling ----

BOOL CVkOemStatic::StartScrolling()
{
    if (m_lines.empty()) return FALSE;
    m_work.DeleteObject();
    m_timer = SetTimer(ScrollTimer, static_cast<UINT>(m_speeds[m_speedIndex]));
    m_nextLine = 0;
    m_lineCounter = 0;
    m_scrolled = 0;
    return TRUE;
}

void CVkOemStatic::EndScrolling()
{
    KillTimer(ScrollTimer);
    m_timer = 0;
    m_work.DeleteObject();
}

RECT CVkOemStatic::Column() const
{
    RECT client;
    GetClientRect(&client);
    RECT column = client;
    column.left = (client.right - m_columnWidth - client.left) / 2;
    column.right = column.left + m_columnWidth;
    return column;
}

void CVkOemStatic::Widen(int width)
{
    RECT client;
    GetClientRect(&client);
    if (width > m_columnWidth) m_columnWidth = std::min<int>(width, client.right - client.left);
}

void CVkOemStatic::EnsureWork(HDC screen)
{
    if (m_work.GetSafeHandle()) return;
    RECT client;
    GetClientRect(&client);
    m_work.Attach(::CreateCompatibleBitmap(screen, client.right, client.bottom));
    MemoryDc work(m_work);
    FillBackground(work, client);
}

void CVkOemStatic::ScrollStep()
{
    bool newLine = false;
    if (!m_pictureInProgress) {
        const int counter = m_lineCounter++;
        if (m_lineHeight != 0 && counter % m_lineHeight == 0 && !m_lines.empty()) {
            m_lineCounter = 1;
            m_current = m_lines[std::min(m_nextLine, m_lines.size() - 1)];
            ++m_nextLine;
            newLine = m_firstPass != FALSE;
            if (m_nextLine >= m_lines.size()) {
                m_firstPass = FALSE;
                m_nextLine = 0;
            }
            m_scrolled = 0;
        }
    }
    HDC screen = ::GetDC(m_hWnd);
    EnsureWork(screen);
    {
        MemoryDc work(m_work);
        MoveCredits(work, newLine);
    }
    Compose(screen, false);
    ::ReleaseDC(m_hWnd, screen);
}

void CVkOemStatic::MoveCredits(HDC work, bool newLine)
{
    RECT client;
    GetClientRect(&client);
    RECT column = Column();
    RECT exposed { client.left, client.bottom - std::abs(m_step), client.right, client.bottom };
    if (m_columnWidth > 0) ::ScrollDC(work, 0, m_step, &client, &column, HRGN(), &exposed);
    m_scrolled += std::abs(m_step);

    const int saved = ::SaveDC(work);
    HFONT font {};
    const Style style = StyleOf(m_current);
    if (!m_current.empty()) {
        font = MakeFont(style);
        ::SelectObject(work, font);
        ::SetTextColor(work, style.color);
        m_lineHeight = style.height;
        if (style.picture && !m_pictureInProgress) {
            const std::wstring name = Visible(m_current);
            if (m_picture.Attach(LoadResourceBitmap(name.c_str()))) {
                const SIZE size = BitmapSize(m_picture);
                m_pictureWidth = size.cx;
                m_pictureHeight = size.cy;
                m_pictureX = column.right - m_columnWidth / 2 - m_pictureWidth / 2;
                m_pictureY = column.bottom;
                m_pictureInProgress = TRUE;
            }
        }
    }
    FillBackground(work, exposed);
    ::SetBkMode(work, TRANSPARENT);

    if (m_pictureInProgress) {
        if (newLine) Widen(m_pictureWidth);
        const int rows = std::min(m_scrolled, m_pictureHeight);
        DrawPicture(work, m_picture, m_pictureX, m_pictureY - rows, m_pictureWidth, rows, rows);
        if (m_scrolled >= m_pictureHeight) {
            m_picture.DeleteObject();
            m_pictureInProgress = FALSE;
            m_scrolled = 0;
            m_current.clear();
            m_lineCounter = 1;
        }
    } else if (!m_current.empty() && !style.picture) {
        const std::wstring text = Visible(m_current);
        if (newLine) {
            SIZE size {};
            ::GetTextExtentPoint32W(work, text.c_str(), static_cast<int>(text.size()), &size);
            Widen(size.cx);
            column = Column();
        }
        RECT box { column.left, column.bottom - m_scrolled, column.right, column.bottom };
        ::DrawTextW(work, text.c_str(), static_cast<int>(text.size()), &box, DT_NOPREFIX | DT_SINGLELINE | DT_CENTER);
    }
    ::RestoreDC(work, saved);
    if (font) ::DeleteObject(font);
}

void CVkOemStatic::DrawPicture(HDC dc, HBITMAP picture, int x, int y, int width, int height, int sourceRows)
{
    if (!picture || width <= 0 || height <= 0 || sourceRows <= 0) return;
    MemoryDc source(picture);
    if (m_transparent && !m_background.GetSafeHandle())
        ::TransparentBlt(dc, x, y, width, height, source, 0, 0, width, sourceRows, PictureKey);
    else
        ::BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
}

void CVkOemStatic::Compose(HDC target, bool keep)
{
    RECT client;
    GetClientRect(&client);
    if (!m_work.GetSafeHandle()) return;
    if (!m_background.GetSafeHandle() || m_backgroundWidth <= 0 || m_backgroundHeight <= 0) {
        MemoryDc work(m_work);
        ::BitBlt(target, 0, 0, client.right, client.bottom, work, 0, 0, SRCCOPY);
        return;
    }
    CBitmap composed;
    composed.Attach(::CreateCompatibleBitmap(target, client.right, client.bottom));
    {
        MemoryDc out(composed);
        ::SelectPalette(out, m_palette, FALSE);
        ::RealizePalette(out);
        {
            MemoryDc tile(m_background);
            for (int y = 0; y < client.bottom; y += m_backgroundHeight)
                for (int x = 0; x < client.right; x += m_backgroundWidth)
                    ::BitBlt(out, x, y, m_backgroundWidth, m_backgroundHeight, tile, 0, 0, SRCCOPY);
        }
        // Key-coloured pixels of the credits let the tiles show.
        const RECT column = m_timer ? Column() : client;
        if (column.right > column.left) {
            MemoryDc work(m_work);
            ::TransparentBlt(out, column.left, column.top, column.right - column.left, column.bottom - column.top,
                             work, column.left, column.top, column.right - column.left, column.bottom - column.top,
                             KeyColor());
        }
        ::BitBlt(target, 0, 0, client.right, client.bottom, out, 0, 0, SRCCOPY);
    }
    if (keep) {
        m_work.DeleteObject();
        m_work.Attach(composed.Detach());
    }
}

void CVkOemStatic::StillView(HDC target)
{
    if (m_work.GetSafeHandle()) {
        MemoryDc work(m_work);
        RECT client;
        GetClientRect(&client);
        ::BitBlt(target, 0, 0, client.right, client.bottom, work, 0, 0, SRCCOPY);
        return;
    }
    EnsureWork(target);
    RECT client;
    GetClientRect(&client);
    std::vector<HFONT> fonts;
    {
        MemoryDc work(m_work);
        ::SetBkMode(work, TRANSPARENT);
        int y = 0;
        for (const std::wstring& line : m_lines) {
            if (y >= client.bottom) break;
            const Style style = StyleOf(line);
            if (style.picture) {
                CBitmap picture;
                picture.Attach(LoadResourceBitmap(Visible(line).c_str()));
                const SIZE size = BitmapSize(picture);
                DrawPicture(work, picture, client.right - (client.right - client.left) / 2 - size.cx / 2, y, size.cx,
                            size.cy, size.cy);
                y += size.cy;
                continue;
            }
            const std::wstring text = Visible(line);
            // Every font lives to the end of the layout, so no two lines share a handle.
            HFONT font = MakeFont(style);
            fonts.push_back(font);
            const HGDIOBJ old = ::SelectObject(work, font);
            ::SetTextColor(work, style.color);
            if (text.empty()) {
                SIZE size {};
                ::GetTextExtentPoint32W(work, L"W", 1, &size);
                y += size.cy;
            } else {
                RECT box { client.left, y, client.right, client.bottom };
                y += ::DrawTextW(work, text.c_str(), static_cast<int>(text.size()), &box,
                                 DT_NOPREFIX | DT_SINGLELINE | DT_CENTER);
            }
            ::SelectObject(work, old);
        }
    }
    for (HFONT font : fonts) ::DeleteObject(font);
    // The composed image stands for the still view from now on.
    Compose(target, true);
}

// ---- Window ----

void CVkOemStatic::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    // While scrolling the timer draws.
    if (!m_timer) StillView(dc);
    ::EndPaint(m_hWnd, &ps);
}

void CVkOemStatic::OnTimer(UINT_PTR id)
{
    if (id == ScrollTimer) ScrollStep();
    Default();
}

BOOL CVkOemStatic::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CVkOemStatic::OnDestroy()
{
    Default();
    m_lines.clear();
}
