#include "controls/ImageStatic.h"

#include "platform/gdiplus.h"
#include "sdk/core/Lock.h"
#include "sdk/util/JsonGetters.h"

namespace {

using Guard = Veko::Utility::LockT<Veko::Utility::RecMutex>;

constexpr const wchar_t* MainFont = L"文字字体";
constexpr const wchar_t* FirstRunFont = L"文字字体_中文";
constexpr const wchar_t* SecondRunFont = L"文字字体_数字";
constexpr const wchar_t* BackColor = L"背景颜色";
constexpr COLORREF SeparatorColor = RGB(184, 184, 184);

struct Run {
    std::wstring text;
    COLORREF color;
    int shift;
};

// A message that is not an array has no runs; members of other types read as their defaults.
std::vector<Run> RunsOf(const Json::Value& message)
{
    std::vector<Run> runs;
    if (!message.isArray()) return runs;
    for (Json::ArrayIndex i = 0; i < message.size(); ++i) {
        const Json::Value& run = message[i];
        runs.push_back(Run { JsonGetWString(run, L"Content", L""), static_cast<COLORREF>(JsonGetInt(run, L"Color", 0)),
                             JsonGetInt(run, L"Shift", 0) });
    }
    return runs;
}

SIZE Extent(HDC dc, const std::wstring& text)
{
    SIZE size { 0, 0 };
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

}  // namespace

IMPLEMENT_DYNAMIC(CImageStatic, CStatic)

BEGIN_MESSAGE_MAP(CImageStatic, CStatic)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_LBUTTONDBLCLK()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
END_MESSAGE_MAP()

CImageStatic::CImageStatic() = default;

CImageStatic::~CImageStatic()
{
    for (auto& [key, font] : m_fonts) delete font;
}

bool CImageStatic::HasCurrent() const
{
    return m_currentIndex >= 0 && static_cast<std::size_t>(m_currentIndex) < m_messages.size();
}

COLORREF CImageStatic::Color(const wchar_t* key) const
{
    auto it = m_colors.find(key);
    return it == m_colors.end() ? 0 : it->second;
}

// ---- The message list ----

void CImageStatic::PushMessage(const Json::Value& message)
{
    Guard guard(m_lock);
    m_messages.push_back(message);
    MeasureTextSize();
}

void CImageStatic::ReplaceMessage(int index, const Json::Value& message)
{
    Guard guard(m_lock);
    const std::size_t size = m_messages.size();
    if (static_cast<unsigned>(index) < size) {
        m_messages[static_cast<std::size_t>(index)] = message;
    } else if (m_nextIndex >= 0 && static_cast<std::size_t>(m_nextIndex) < size) {
        m_messages.insert(m_messages.begin() + m_nextIndex, message);
    } else {
        m_messages.push_back(message);
        m_nextIndex = static_cast<int>(m_messages.size()) - 1;
    }
    MeasureTextSize();
}

void CImageStatic::ResetContent()
{
    Guard guard(m_lock);
    m_messages.clear();
    m_nextIndex = -1;
}

// The window's thread reads the list under the same lock: a push from another thread would
// otherwise reallocate it under the painter.
void CImageStatic::MeasureTextSize()
{
    Guard guard(m_lock);
    auto desc = m_fontDescs.find(MainFont);
    const LOGFONTW lf = desc == m_fontDescs.end() ? LOGFONTW {} : desc->second;
    HFONT font = ::CreateFontIndirectW(&lf);
    HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ old = ::SelectObject(dc, font);
    int width = 0;
    int height = 0;
    if (HasCurrent()) {
        for (const Run& run : RunsOf(m_messages[static_cast<std::size_t>(m_currentIndex)])) {
            const SIZE size = Extent(dc, run.text);
            width += size.cx + run.shift;
            if (size.cy > 0) height = size.cy;
        }
    }
    m_textWidth = width;
    m_textHeight = height;
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    ::DeleteObject(font);
}

void CImageStatic::Advance()
{
    Guard guard(m_lock);
    const int size = static_cast<int>(m_messages.size());
    if (m_nextIndex < 0 || m_nextIndex >= size) m_nextIndex = size > 0 ? 0 : -1;
    m_currentIndex = m_nextIndex;
    ++m_nextIndex;
    MeasureTextSize();
}

// ---- Settings ----

void CImageStatic::SetScrollStepInterval(int ms)
{
    m_stepInterval = ms;
    if (!m_hWnd) return;
    KillTimer(TimerScrollIn);
    SetTimer(TimerScrollIn, static_cast<UINT>(ms));
}

void CImageStatic::SetScrollPauseInterval(int ms)
{
    m_pauseInterval = ms;
    if (!m_hWnd) return;
    KillTimer(TimerPause);
    SetTimer(TimerPause, static_cast<UINT>(ms));
}

void CImageStatic::SetFontByKey(const wchar_t* key, const LOGFONTW& font)
{
    auto held = m_fonts.find(key);
    if (held != m_fonts.end()) {
        delete held->second;
        m_fonts.erase(held);
    }
    m_fontDescs[key] = font;
    auto* made = new CFont;
    made->CreateFontIndirect(&font);
    m_fonts[key] = made;
}

void CImageStatic::SetTextFont(const LOGFONTW& font) { SetFontByKey(MainFont, font); }
void CImageStatic::SetTextFont_中文(const LOGFONTW& font) { SetFontByKey(FirstRunFont, font); }
void CImageStatic::SetTextFont_数字(const LOGFONTW& font) { SetFontByKey(SecondRunFont, font); }

void CImageStatic::SetBitmap(Gdiplus::Image* picture)
{
    m_picture = picture;
    if (m_hWnd) Invalidate(TRUE);
}

// ---- Window ----

int CImageStatic::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1) return -1;
    if (m_direction != SCROLL_NONE) SetTimer(TimerScrollIn, static_cast<UINT>(m_stepInterval));
    Guard guard(m_lock);
    if (!m_messages.empty()) {
        m_nextIndex = m_currentIndex = 0;
        MeasureTextSize();
    } else {
        m_nextIndex = -1;
    }
    return 1;
}

void CImageStatic::OnTimer(UINT_PTR id)
{
    RECT client;
    GetClientRect(&client);
    const float l = static_cast<float>(client.left), t = static_cast<float>(client.top);
    const float r = static_cast<float>(client.right), b = static_cast<float>(client.bottom);
    const float w = static_cast<float>(m_textWidth), h = static_cast<float>(m_textHeight);
    const float middle = static_cast<float>(client.top + (client.bottom - m_textHeight - client.top) / 2);

    if (id == TimerPause) {
        KillTimer(TimerPause);
        SetTimer(TimerScrollOut, static_cast<UINT>(m_stepInterval));
        Invalidate(FALSE);
        return;
    }
    if (id == TimerScrollOut) {
        {
            Guard guard(m_lock);
            if (m_messages.empty()) return;
        }
        bool moved = true;
        switch (m_direction) {
        case SCROLL_LEFT:
            if (m_scrollX > l - w) m_scrollX -= 1;
            else moved = false;
            break;
        case SCROLL_RIGHT:
            if (m_scrollX < r + w) m_scrollX += 1;
            else moved = false;
            break;
        case SCROLL_UP:
            m_scrollX = 0;
            if (m_scrollY > t - h) m_scrollY -= 1;
            else moved = false;
            break;
        case SCROLL_DOWN:
            m_scrollX = 0;
            if (m_scrollY < b + h) m_scrollY += 1;
            else moved = false;
            break;
        default:
            break;
        }
        if (!moved) {
            Advance();
            // The next message starts beyond the edge it comes in from.
            const float width = static_cast<float>(m_textWidth), height = static_cast<float>(m_textHeight);
            if (m_direction == SCROLL_LEFT) m_scrollX = r;
            if (m_direction == SCROLL_RIGHT) m_scrollX = l - width;
            if (m_direction == SCROLL_UP) m_scrollY = b;
            if (m_direction == SCROLL_DOWN) m_scrollY = t - height;
            SetTimer(TimerScrollIn, static_cast<UINT>(m_stepInterval));
            KillTimer(TimerScrollOut);
        }
        Invalidate(FALSE);
        return;
    }
    if (id == TimerScrollIn) {
        bool moving = true;
        switch (m_direction) {
        case SCROLL_LEFT:
            m_scrollY = middle;
            if (m_scrollX > l) m_scrollX -= 1;
            else moving = false;
            break;
        case SCROLL_RIGHT:
            m_scrollY = middle;
            if (m_scrollX < r - w + l) m_scrollX += 1;
            else moving = false;
            break;
        case SCROLL_UP:
            m_scrollX = 0;
            if (m_scrollY > middle) m_scrollY -= 1;
            else moving = false;
            break;
        case SCROLL_DOWN:
            m_scrollX = 0;
            if (m_scrollY < middle) m_scrollY += 1;
            else moving = false;
            break;
        default:
            break;
        }
        if (moving) {
            Invalidate(FALSE);
        } else {
            SetTimer(TimerPause, static_cast<UINT>(m_pauseInterval));
            KillTimer(TimerScrollIn);
        }
        return;
    }
    Invalidate(FALSE);
}

void CImageStatic::OnPaint()
{
    Default();
    RECT client;
    GetClientRect(&client);
    HDC dc = ::GetDC(m_hWnd);
    HDC mem = ::CreateCompatibleDC(dc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, client.right - client.left, client.bottom - client.top);
    const HGDIOBJ oldBitmap = ::SelectObject(mem, bitmap);
    ::SetBkMode(mem, TRANSPARENT);
    HBRUSH back = ::CreateSolidBrush(Color(BackColor));
    ::FillRect(mem, &client, back);
    ::DeleteObject(back);
    if (m_picture) DrawPicture(mem, client);
    else DrawRuns(mem, client);
    ::BitBlt(dc, 0, 0, client.right - client.left, client.bottom - client.top, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);
    ::ReleaseDC(m_hWnd, dc);
}

void CImageStatic::DrawPicture(HDC dc, const RECT& client)
{
    Gdiplus::Graphics graphics(dc);
    const auto l = static_cast<float>(client.left), t = static_cast<float>(client.top);
    const auto r = static_cast<float>(client.right), b = static_cast<float>(client.bottom);
    if (m_stretch) {
        graphics.DrawImage(m_picture, l, t, r, b);
        return;
    }
    const int w = static_cast<int>(m_picture->GetWidth());
    const int h = static_cast<int>(m_picture->GetHeight());
    const int cw = client.right - client.left;
    const int ch = client.bottom - client.top;
    if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0) return;
    if (w > cw || h > ch) {
        const double aspect = static_cast<double>(w) / h;
        if (aspect >= static_cast<double>(cw) / ch) {
            const double height = cw / aspect;
            graphics.DrawImage(m_picture, l, static_cast<float>((client.top + client.bottom) / 2 - height * 0.5),
                               static_cast<float>(cw), static_cast<float>(height));
        } else {
            const double width = ch * aspect;
            graphics.DrawImage(m_picture, static_cast<float>((client.left + client.right) / 2 - width * 0.5), t,
                               static_cast<float>(width), static_cast<float>(ch));
        }
        return;
    }
    graphics.DrawImage(m_picture, static_cast<float>((client.left + client.right) / 2 - w / 2),
                       static_cast<float>((client.top + client.bottom) / 2 - h / 2), static_cast<float>(w),
                       static_cast<float>(h));
}

void CImageStatic::DrawRuns(HDC dc, const RECT& client)
{
    HBRUSH back = ::CreateSolidBrush(Color(BackColor));
    ::FillRect(dc, &client, back);
    ::DeleteObject(back);

    auto fontOf = [this](const wchar_t* key) -> HFONT {
        auto it = m_fonts.find(key);
        return it == m_fonts.end() ? HFONT() : HFONT(*it->second);
    };
    const HFONT main = fontOf(MainFont);
    HGDIOBJ kept {};
    if (main) kept = ::SelectObject(dc, main);

    const bool still = m_direction == SCROLL_NONE;
    int x = still ? client.left : static_cast<int>(m_scrollX);
    int y = still ? client.top : static_cast<int>(m_scrollY);
    {
        Guard guard(m_lock);
        if (HasCurrent()) {
            const std::vector<Run> runs = RunsOf(m_messages[static_cast<std::size_t>(m_currentIndex)]);
            for (std::size_t i = 0; i < runs.size(); ++i) {
                if (main && i < 2) {
                    if (const HFONT runFont = fontOf(i == 0 ? FirstRunFont : SecondRunFont)) ::SelectObject(dc, runFont);
                }
                const COLORREF oldColor = ::SetTextColor(dc, runs[i].color);
                const SIZE size = Extent(dc, runs[i].text);
                if (still) y = client.top + (client.bottom - client.top - size.cy) / 2;
                RECT box { x, y, x + size.cx + runs[i].shift, y + size.cy };
                ::DrawTextW(dc, runs[i].text.c_str(), static_cast<int>(runs[i].text.size()), &box,
                            DT_SINGLELINE | DT_VCENTER);
                x = box.right;
                ::SetTextColor(dc, oldColor);
            }
        }
    }
    if (main) ::SelectObject(dc, kept);

    if (m_showSeparator) {
        HPEN pen = ::CreatePen(PS_SOLID, 1, SeparatorColor);
        const HGDIOBJ old = ::SelectObject(dc, pen);
        const int at = (client.right + x) / 2;
        ::MoveToEx(dc, at, 4, nullptr);
        ::LineTo(dc, at, client.bottom - 4);
        ::SelectObject(dc, old);
        ::DeleteObject(pen);
    }
}

void CImageStatic::OnLButtonDblClk(UINT, CPoint)
{
    NMHDR header;
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(m_currentIndex);
    header.code = NM_DBLCLK;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(m_currentIndex), reinterpret_cast<LPARAM>(&header));
}

BOOL CImageStatic::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CImageStatic::OnSize(UINT, int, int)
{
    Default();
}
