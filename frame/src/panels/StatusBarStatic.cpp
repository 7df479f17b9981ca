#include "frame/panels/StatusBarStatic.h"

#include <algorithm>

#include "controls/ToolTip.h"
#include "frame/panels/StatusBarMessage.h"
#include "frame/theme/FrameTheme.h"
#include "platform/commctrl.h"
#include "platform/gdiplus.h"
#include "platform/wincaret.h"
#include "platform/winuser_controls.h"

namespace {

constexpr const wchar_t* BackColorName = L"背景颜色";
constexpr const wchar_t* TextFontName = L"文字字体";
constexpr const wchar_t* ChineseFontName = L"文字字体_中文";
constexpr const wchar_t* DigitFontName = L"文字字体_数字";
constexpr int SeparatorIndent = 8;
constexpr int SeparatorInset = 2;

SIZE TextSize(HDC dc, const std::wstring& text)
{
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// The font a segment draws with: the Chinese one for the first, the digit one from the second
// on (later segments keep the second's), each only when the base font exists too.
HFONT SegmentFont(std::size_t index, HFONT base, HFONT chinese, HFONT digit, HFONT previous)
{
    if (!base) return previous;
    if (index == 0) return chinese ? chinese : previous;
    if (index == 1) return digit ? digit : previous;
    return previous;
}

}  // namespace

BEGIN_MESSAGE_MAP(CStatusBarStatic, CStatic)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_NCHITTEST()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CStatusBarStatic::CStatusBarStatic() { m_colors[BackColorName] = 0; }

CStatusBarStatic::~CStatusBarStatic() { ReleaseBackBuffer(); }

void CStatusBarStatic::StoreFont(const wchar_t* name, const LOGFONTW& logFont)
{
    NamedFont named;
    named.logFont = logFont;
    named.font = std::make_unique<CFont>();
    named.font->CreateFontIndirect(&logFont);
    m_fonts[name] = std::move(named);
    m_laidValid = false;
}

void CStatusBarStatic::SetTextFont(const LOGFONTW& font) { StoreFont(TextFontName, font); }
void CStatusBarStatic::SetChineseFont(const LOGFONTW& font) { StoreFont(ChineseFontName, font); }
void CStatusBarStatic::SetDigitFont(const LOGFONTW& font) { StoreFont(DigitFontName, font); }

HFONT CStatusBarStatic::Font(const wchar_t* name) const
{
    const auto found = m_fonts.find(name);
    return found == m_fonts.end() || !found->second.font ? HFONT() : HFONT(*found->second.font);
}

void CStatusBarStatic::SetBackColor() { m_colors[BackColorName] = GetFrameColor(FrameColor::StatusBarBackground); }

COLORREF CStatusBarStatic::BackColor() const { return m_colors.at(BackColorName); }

void CStatusBarStatic::SetMessage(int index, const std::wstring& message)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_messages.size()) {
        m_messages[static_cast<std::size_t>(index)] = message;
        // The shown message changed: the item shows and measures the new text, so that the
        // width its parent gives it from that text holds what it draws.
        if (index == m_shownIndex && !m_currentText.empty()) m_currentText = message;
    } else {
        m_messages.push_back(message);
        m_nextIndex = static_cast<int>(m_messages.size()) - 1;
    }
    Measure();
}

void CStatusBarStatic::ClearMessages()
{
    m_messages.clear();
    m_currentText.clear();
    m_nextIndex = -1;
}

int CStatusBarStatic::GetContentWidth()
{
    const bool single = m_messages.size() == 1;
    if (!single && (m_shownIndex < 0 || static_cast<std::size_t>(m_shownIndex) >= m_messages.size())) return 0;
    const HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ old = ::GetCurrentObject(dc, OBJ_FONT);
    if (const HFONT base = Font(TextFontName)) ::SelectObject(dc, base);
    int width = 0;
    for (const LaidSegment& segment : LayOut(dc, m_messages[single ? 0 : static_cast<std::size_t>(m_shownIndex)]))
        width += segment.size.cx + segment.spacing;
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return width;
}

void CStatusBarStatic::Measure()
{
    const HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ old = ::GetCurrentObject(dc, OBJ_FONT);
    if (const HFONT base = Font(TextFontName)) ::SelectObject(dc, base);
    m_textWidth = 0;
    m_textHeight = 0;
    for (const auto& segment : ReadStatusBarSegments(m_currentText)) {
        const SIZE size = TextSize(dc, segment.text);
        m_textWidth += size.cx + segment.spacing;
        m_textHeight = std::max<int>(m_textHeight, size.cy);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
}

int CStatusBarStatic::OnCreate(LPCREATESTRUCT)
{
    const int result = static_cast<int>(Default());
    if (!m_messages.empty()) {
        m_currentText = m_messages.front();
        m_shownIndex = 0;
        m_nextIndex = 0;
        Measure();
    } else {
        m_nextIndex = -1;
    }
    if (m_mode >= 0 && m_mode <= 3) SetTimer(MoveInTimer, m_stepTime);
    return result;
}

void CStatusBarStatic::OnDestroy()
{
    ReleaseBackBuffer();
    if (m_tip && ::IsWindow(m_tip->m_hWnd)) m_tip->DestroyWindow();
    m_tip.reset();
    Default();
}

BOOL CStatusBarStatic::OnEraseBkgnd(CDC*) { return TRUE; }

HDC CStatusBarStatic::BackBuffer(HDC target, const RECT& client)
{
    const SIZE size { client.right - client.left, client.bottom - client.top };
    if (m_backDc && size.cx == m_backSize.cx && size.cy == m_backSize.cy) return m_backDc;
    ReleaseBackBuffer();
    m_backDc = ::CreateCompatibleDC(target);
    m_backBitmap = ::CreateCompatibleBitmap(target, std::max<int>(size.cx, 1), std::max<int>(size.cy, 1));
    m_backOld = ::SelectObject(m_backDc, m_backBitmap);
    m_backSize = size;
    return m_backDc;
}

void CStatusBarStatic::ReleaseBackBuffer()
{
    if (!m_backDc) return;
    ::SelectObject(m_backDc, m_backOld);
    ::DeleteObject(m_backBitmap);
    ::DeleteDC(m_backDc);
    m_backDc = HDC();
    m_backBitmap = HBITMAP();
}

void CStatusBarStatic::OnPaint()
{
    CPaintDC paint(this);
    RECT client;
    GetClientRect(&client);
    const HDC dc = BackBuffer(paint.m_hDC, client);
    const HBRUSH back = ::CreateSolidBrush(BackColor());
    ::FillRect(dc, &client, back);
    ::DeleteObject(back);
    if (m_backImage) PaintPicture(dc, client);
    else PaintText(dc, client);
    PaintSeparators(dc, client);
    ::BitBlt(paint.m_hDC, 0, 0, client.right - client.left, client.bottom - client.top, dc, 0, 0, SRCCOPY);
}

void CStatusBarStatic::PaintPicture(HDC dc, const RECT& client)
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int pictureWidth = static_cast<int>(m_backImage->GetWidth());
    const int pictureHeight = static_cast<int>(m_backImage->GetHeight());
    // Centred where the item is larger than the picture, stretched to the item where not.
    const int drawWidth = width > pictureWidth ? pictureWidth : width;
    const int drawHeight = height > pictureHeight ? pictureHeight : height;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(m_backImage, static_cast<Gdiplus::REAL>(client.left + (width - drawWidth) / 2),
                       static_cast<Gdiplus::REAL>(client.top + (height - drawHeight) / 2),
                       static_cast<Gdiplus::REAL>(drawWidth), static_cast<Gdiplus::REAL>(drawHeight));
}

void CStatusBarStatic::PaintText(HDC dc, const RECT& client)
{
    const HFONT base = Font(TextFontName);
    const HGDIOBJ old = ::GetCurrentObject(dc, OBJ_FONT);
    if (base) ::SelectObject(dc, base);
    if (m_mode == 4 || m_currentText.empty()) {
        const std::wstring before = m_currentText;
        if (!m_messages.empty()) {
            m_currentText = m_messages.front();
        } else {
            CString caption;
            GetWindowText(caption);
            m_currentText = caption.str();
        }
        // The animation moves and centres the text by its size: a text taken up here is
        // measured like one switched to.
        if (m_currentText != before) Measure();
    }
    if (m_currentText.empty()) {
        ::SelectObject(dc, old);
        return;
    }

    double x = m_mode == 4 ? client.left : m_x;
    const double y = m_mode == 4 ? client.top : m_y;
    if (m_leftSeparator || m_rightSeparator) x += SeparatorIndent;
    const bool centred = m_mode == 4 || m_instantSwitch;
    ::SetBkMode(dc, TRANSPARENT);
    LayOutSegments(dc);
    for (const LaidSegment& segment : m_laid) {
        if (segment.font) ::SelectObject(dc, segment.font);
        ::SetTextColor(dc, segment.color);
        RECT rect;
        rect.left = static_cast<LONG>(x);
        rect.right = rect.left + segment.size.cx + segment.spacing;
        rect.top = centred ? client.top + (client.bottom - client.top - segment.size.cy) / 2 : static_cast<LONG>(y);
        rect.bottom = rect.top + segment.size.cy;
        ::DrawTextW(dc, segment.text.c_str(), static_cast<int>(segment.text.size()), &rect, DT_SINGLELINE | DT_VCENTER);
        x = rect.right;
    }
    ::SelectObject(dc, old);
}

std::vector<CStatusBarStatic::LaidSegment> CStatusBarStatic::LayOut(HDC dc, const std::wstring& message) const
{
    std::vector<LaidSegment> laid;
    const HFONT base = Font(TextFontName);
    HFONT font = base;
    const auto segments = ReadStatusBarSegments(message);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        font = SegmentFont(i, base, Font(ChineseFontName), Font(DigitFontName), font);
        if (font) ::SelectObject(dc, font);
        laid.push_back({ segments[i].text, segments[i].color, segments[i].spacing, font, TextSize(dc, segments[i].text) });
    }
    return laid;
}

void CStatusBarStatic::LayOutSegments(HDC dc)
{
    if (m_laidValid && m_laidText == m_currentText) return;
    m_laid = LayOut(dc, m_currentText);
    m_laidText = m_currentText;
    m_laidValid = true;
}

void CStatusBarStatic::PaintSeparators(HDC dc, const RECT& client)
{
    if (!m_leftSeparator && !m_rightSeparator) return;
    const HPEN pen = ::CreatePen(PS_SOLID, 1, GetFrameColor(FrameColor::SeparatorLine));
    const HGDIOBJ old = ::SelectObject(dc, pen);
    if (m_rightSeparator) {
        ::MoveToEx(dc, client.right - 1, client.top + SeparatorInset, nullptr);
        ::LineTo(dc, client.right - 1, client.bottom - SeparatorInset);
    }
    if (m_leftSeparator) {
        ::MoveToEx(dc, client.left, client.top + SeparatorInset, nullptr);
        ::LineTo(dc, client.left, client.bottom - SeparatorInset);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

// ---- Animation ----

void CStatusBarStatic::ShowNextMessage()
{
    if (m_nextIndex < 0 || static_cast<std::size_t>(m_nextIndex) >= m_messages.size())
        m_nextIndex = m_messages.empty() ? -1 : 0;
    if (m_nextIndex == -1) {
        m_currentText.clear();
    } else {
        m_currentText = m_messages[static_cast<std::size_t>(m_nextIndex)];
        m_shownIndex = m_nextIndex;
        ++m_nextIndex;
    }
    Measure();
}

double CStatusBarStatic::Centred(const RECT& client) const
{
    return client.top + (client.bottom - client.top - m_textHeight) / 2;
}

void CStatusBarStatic::StartHold()
{
    KillTimer(MoveInTimer);
    SetTimer(HoldTimer, m_holdTime);
}

void CStatusBarStatic::MoveOut(const RECT& client)
{
    const auto moveInNext = [&] {
        KillTimer(MoveOutTimer);
        SetTimer(MoveInTimer, m_stepTime);
    };
    switch (m_mode) {
    case 0:
        if (m_x <= client.left - m_textWidth) {
            ShowNextMessage();
            m_x = client.right;
            moveInNext();
        } else {
            m_x -= 1;
        }
        break;
    case 1:
        if (m_x >= client.right + m_textWidth) {
            ShowNextMessage();
            m_x = client.left - m_textWidth;
            moveInNext();
        } else {
            m_x += 1;
        }
        break;
    case 2:
        m_x = 0;
        if (m_y <= client.top - m_textHeight) {
            ShowNextMessage();
            m_y = client.bottom;
            moveInNext();
        } else {
            m_y -= 1;
        }
        break;
    case 3:
        m_x = 0;
        if (m_instantSwitch) m_y = client.bottom + m_textHeight;
        if (m_y >= client.bottom + m_textHeight) {
            ShowNextMessage();
            if (m_instantSwitch) {
                if (CWnd* parent = GetParent()) parent->SendMessage(StatusBarSwitchedMsg);
                m_y = Centred(client);
                KillTimer(MoveOutTimer);
                StartHold();
            } else {
                m_y = client.top - m_textHeight;
                moveInNext();
            }
        } else {
            m_y += 1;
        }
        break;
    default:
        break;
    }
}

void CStatusBarStatic::MoveIn(const RECT& client)
{
    switch (m_mode) {
    case 0:
        m_y = Centred(client);
        if (m_x <= client.left) StartHold();
        else m_x -= 1;
        break;
    case 1:
        m_y = Centred(client);
        if (m_x >= client.right + client.left - m_textWidth) StartHold();
        else m_x += 1;
        break;
    case 2:
        m_x = 0;
        if (m_y <= Centred(client)) StartHold();
        else m_y -= 1;
        break;
    case 3:
        m_x = 0;
        if (m_instantSwitch) m_y = Centred(client);
        if (m_y >= Centred(client)) StartHold();
        else m_y += 1;
        break;
    default:
        break;
    }
}

void CStatusBarStatic::OnTimer(UINT_PTR id)
{
    if (m_mode < 0 || m_mode > 3) return;
    RECT client;
    GetClientRect(&client);
    if (id == HoldTimer) {
        KillTimer(HoldTimer);
        SetTimer(MoveOutTimer, m_stepTime);
        return;
    }
    if (id == MoveOutTimer) MoveOut(client);
    else if (id == MoveInTimer) MoveIn(client);
    else return;
    Invalidate(FALSE);
}

// ---- Mouse ----

LRESULT CStatusBarStatic::OnNcHitTest(CPoint) { return HTCLIENT; }

BOOL CStatusBarStatic::OnSetCursor(CWnd*, UINT, UINT)
{
    SendMessage(STM_SETIMAGE, IMAGE_CURSOR, static_cast<LPARAM>(::LoadCursorW(HINSTANCE(), IDC_ARROW).value));
    return static_cast<BOOL>(Default());
}

void CStatusBarStatic::OnMouseMove(UINT, CPoint point)
{
    if (!m_tracking) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE | TME_HOVER;
        track.hwndTrack = m_hWnd;
        track.dwHoverTime = HoverTime;
        m_tracking = ::TrackMouseEvent(&track) != FALSE;
    }
    RECT client;
    GetClientRect(&client);
    if (::PtInRect(&client, point)) {
        if (GetCapture() != this) SetCapture();
        SetActiveWindow();
    } else {
        ::ReleaseCapture();
    }
}

void CStatusBarStatic::OnMouseHover(UINT, CPoint)
{
    if (m_tipText.empty()) return;
    if (!m_tip) {
        m_tip = std::make_unique<CToolTip>();
        m_tip->Create(RECT {}, this, 0);
        m_tip->SetHideTimer(0);
    }
    RECT item;
    GetWindowRect(&item);
    POINT at { item.left, item.top - m_tip->CalcSize(m_tipText.c_str()).cy };
    m_tip->Show(m_tipText.c_str(), &at, item.right);
}

void CStatusBarStatic::OnMouseLeave()
{
    m_tracking = false;
    if (m_tip && m_tip->IsShow()) m_tip->Hide();
}

void CStatusBarStatic::Notify(UINT code)
{
    CWnd* parent = GetParent();
    if (!parent) return;
    NMHDR header;
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(m_shownIndex);
    header.code = code;
    parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(m_shownIndex), reinterpret_cast<LPARAM>(&header));
}

void CStatusBarStatic::OnLButtonDown(UINT, CPoint) { Notify(NM_CLICK); }

void CStatusBarStatic::OnLButtonDblClk(UINT, CPoint) { Notify(NM_DBLCLK); }
