/*
 * Draws push, radio and check buttons from bitmaps. WM_PAINT goes to DrawButton, which works out
 * the state, paints the background and mark for radio and check buttons, and hands the rest to
 * SendButtonDrawItem; DrawItem then paints the push face or the text, told apart by itemData.
 * Size, control id and parent are cached when the window is attached or created, and the size
 * again on WM_SIZE, so painting relies on those handlers having run. Bitmap handles are borrowed,
 * whereas the background brush and fonts belong to the button.
 */
#include "controls/VkButton.h"

#include <algorithm>

#include "buttons/ButtonParts.h"
#include "common/ControlWindow.h"
#include "controls/VKTCtrlConfig.h"

IMPLEMENT_DYNAMIC(CVkButton, CButton)

using zrctrls::ButtonKind;

namespace {

// Push-button bitmaps hold three equal frames side by side, in DrawButton's index order: normal,
// hover, pressed.
constexpr int FaceFrames = 3;

// Copies handles, not pictures, so the bitmaps must outlive the buttons that show them. The first
// index is unchecked or checked, the second the state.
void CopyMarks(HBITMAP (&to)[2][4], const HBITMAP (*from)[4])
{
    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < 4; ++s) to[c][s] = from[c][s];
}

}  // namespace

CVkButton::CVkButton()
    : m_clrText(CVKTCtrlConfig::m_sclrButtonText),
      m_pNumFont(std::make_unique<CFont>()),
      m_pTextFont(std::make_unique<CFont>())
{
    InitDefaultBmps();
}

CVkButton::~CVkButton()
{
    if (m_hBkBrush) ::DeleteObject(m_hBkBrush);
}

void CVkButton::SetBkColor(COLORREF color)
{
    if (m_hBkBrush) ::DeleteObject(m_hBkBrush);
    m_hBkBrush = ::CreateSolidBrush(color);
}

namespace {

// DeleteObject comes first because CreateFont attaches to an empty CFont. WM_SETFONT makes this
// the font that DrawItem fetches with WM_GETFONT; without a window the font is only stored.
void ReplaceFont(CWnd& wnd, CFont& font, int height, int weight, const std::wstring& face)
{
    font.DeleteObject();
    font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, face.c_str());
    if (wnd.m_hWnd) wnd.SendMessage(WM_SETFONT, static_cast<WPARAM>(font.m_hObject.value), TRUE);
}

}  // namespace

void CVkButton::SetTextFont(int height, int weight, const std::wstring& face)
{
    ReplaceFont(*this, *m_pTextFont, height, weight, face);
}

// Shares the single window font with SetTextFont, so the later of the two calls decides what is
// drawn.
void CVkButton::SetNumTextFont(int height, int weight, const std::wstring& face)
{
    ReplaceFont(*this, *m_pNumFont, height, weight, face);
}

void CVkButton::InitDefaultBmps()
{
    SetHButtonBmps(CVKTCtrlConfig::m_shHButtonLeft, CVKTCtrlConfig::m_shHButtonMid, CVKTCtrlConfig::m_shHButtonRight);
    SetVButtonBmps(CVKTCtrlConfig::m_shVButtonTop, CVKTCtrlConfig::m_shVButtonMid, CVKTCtrlConfig::m_shVButtonBottom);
    CopyMarks(m_hRadio, CVKTCtrlConfig::m_shRadio);
    CopyMarks(m_hCheck, CVKTCtrlConfig::m_shCheck);
}

void CVkButton::SetHButtonBmps(HBITMAP left, HBITMAP middle, HBITMAP right)
{
    m_hHLeft = left;
    m_hHMid = middle;
    m_hHRight = right;
}

void CVkButton::SetVButtonBmps(HBITMAP top, HBITMAP middle, HBITMAP bottom)
{
    m_hVTop = top;
    m_hVMid = middle;
    m_hVBottom = bottom;
}

void CVkButton::SetRadioButtonBmps(const HBITMAP marks[2][4])
{
    if (marks) CopyMarks(m_hRadio, marks);
}

void CVkButton::SetCheckButtonBmps(const HBITMAP marks[2][4])
{
    if (marks) CopyMarks(m_hCheck, marks);
}

void CVkButton::TakeSize()
{
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    m_nWidth = client.right - client.left;
    m_nHeight = client.bottom - client.top;
}

void CVkButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    m_nCtrlId = GetDlgCtrlID();
    m_hParent = ::GetParent(m_hWnd);
    TakeSize();
}

void CVkButton::DrawButton(HDC dc)
{
    const UINT state = static_cast<UINT>(SendMessage(BM_GETSTATE));
    const ButtonKind kind = zrctrls::ButtonKindOf(GetStyle());
    // No disabled or default look: a disabled button shows the enabled pictures.
    const UINT index = (state & BST_PUSHED) ? 2 : m_bHover ? 1 : 0;
    if (kind == ButtonKind::Push) {
        // itemData 0 asks DrawItem for the bitmap face over the whole client area.
        zrctrls::SendButtonDrawItem(m_hParent, m_hWnd, m_nCtrlId, dc, index, RECT { 0, 0, m_nWidth, m_nHeight }, 0);
        return;
    }
    // The parent is asked for its button brush, as a native button does; it is the fallback when
    // SetBkColor hasn't been called.
    const HBRUSH parentBrush = m_hParent ? HBRUSH(static_cast<std::uint32_t>(::SendMessageW(
                                               m_hParent, WM_CTLCOLORBTN, static_cast<WPARAM>(dc.value),
                                               static_cast<LPARAM>(m_hWnd.value))))
                                         : HBRUSH();
    if (!m_bTransparent) zrctrls::FillButton(dc, m_nWidth, m_nHeight, m_hBkBrush ? m_hBkBrush : parentBrush);
    const HBITMAP mark = (kind == ButtonKind::Radio ? m_hRadio : m_hCheck)[(state & BST_CHECKED) ? 1 : 0][index];
    const SIZE size = zrctrls::BitmapSize(mark);
    int textLeft = 5;
    if (mark) {
        // Centres the mark by height: 24 rows and a 16-row mark start it at row 4. Text then
        // begins 5 pixels past the mark.
        zrctrls::StretchBitmapPart(dc, mark, 0, 0, size.cx, size.cy, 0, (m_nHeight - size.cy) >> 1, size.cx, size.cy);
        textLeft = size.cx + 5;
    }
    // itemData 2 adds the focus rectangle, 1 is text alone.
    zrctrls::SendButtonDrawItem(m_hParent, m_hWnd, m_nCtrlId, dc, index, RECT { textLeft, 0, m_nWidth, m_nHeight },
                                (state & BST_FOCUS) ? 2 : 1);
}

void CVkButton::DrawHorizontalFace(HDC dc, const RECT& item, UINT frame) const
{
    const int height = m_nHeight;
    auto capWidth = [](HBITMAP b) { return zrctrls::BitmapSize(b).cx / FaceFrames; };
    // The frame is stretched to the full button height, and a narrower target squeezes the whole
    // frame rather than cropping it. Frame 1 of a 30-pixel strip is taken from x 10 to 20.
    auto drawFrame = [&](HBITMAP b, int x, int width) {
        const SIZE s = zrctrls::BitmapSize(b);
        const int fw = s.cx / FaceFrames;
        zrctrls::StretchBitmapPart(dc, b, static_cast<int>(frame) * fw, 0, fw, s.cy, x, item.top, width, height);
    };
    const int leftWidth = m_hHLeft ? capWidth(m_hHLeft) : 0;
    const int rightWidth = m_hHRight ? capWidth(m_hHRight) : 0;
    if (m_hHLeft) drawFrame(m_hHLeft, item.left, leftWidth);
    if (m_hHRight) drawFrame(m_hHRight, item.right - rightWidth, rightWidth);
    const int midWidth = m_hHMid ? capWidth(m_hHMid) : 0;
    // A zero step would keep the loop below from ending.
    if (midWidth <= 0) return;
    // Fills the gap between the caps: with an item from 0 to 100, caps of 10 and a middle of 30,
    // copies start at 10, 40 and 70, the last 20 wide.
    for (int x = item.left + leftWidth; x < item.right - rightWidth; x += midWidth)
        drawFrame(m_hHMid, x, std::min(midWidth, item.right - rightWidth - x));
}

void CVkButton::DrawUprightFace(HDC dc, const RECT& item, UINT frame) const
{
    const int width = m_nWidth;
    // Caps keep their own height; the middle repeats downwards, the last copy cut short.
    auto drawFrame = [&](HBITMAP b, int y, int height) {
        const SIZE s = zrctrls::BitmapSize(b);
        const int fw = s.cx / FaceFrames;
        // Source and target heights are equal, so a short last copy is cropped, unlike in the
        // horizontal face; only the width is stretched.
        zrctrls::StretchBitmapPart(dc, b, static_cast<int>(frame) * fw, 0, fw, height, item.left, y, width, height);
    };
    const int topHeight = zrctrls::BitmapSize(m_hVTop).cy;
    const int bottomHeight = zrctrls::BitmapSize(m_hVBottom).cy;
    if (m_hVTop) drawFrame(m_hVTop, item.top, topHeight);
    if (m_hVBottom) drawFrame(m_hVBottom, item.bottom - bottomHeight, bottomHeight);
    const int midHeight = zrctrls::BitmapSize(m_hVMid).cy;
    if (midHeight <= 0) return;
    for (int y = item.top + topHeight; y < item.bottom - bottomHeight; y += midHeight)
        drawFrame(m_hVMid, y, std::min(midHeight, item.bottom - bottomHeight - y));
}

void CVkButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct) return;
    const HDC dc = lpDrawItemStruct->hDC;
    // The DC belongs to the caller, so mode, font and colour are saved here and put back at the
    // end.
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldFont = ::SelectObject(dc, HGDIOBJ(static_cast<std::uint32_t>(SendMessage(WM_GETFONT))));
    const COLORREF color = lpDrawItemStruct->itemState == 3 ? CVKTCtrlConfig::m_sclrButtonTextDisabled : m_clrText;
    const COLORREF oldColor = ::SetTextColor(dc, color);
    const RECT item = lpDrawItemStruct->rcItem;
    // Clamped to the three frames, so a state of 3 or more shows the pressed frame.
    const UINT frame = std::min<UINT>(lpDrawItemStruct->itemState, FaceFrames - 1);
    if (lpDrawItemStruct->itemData != 0) {
        const std::wstring text = zrctrls::ButtonText(m_hWnd, 256);
        SIZE extent {};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        const int d = (item.bottom - item.top - extent.cy) >> 1;
        ::TextOutW(dc, item.left, item.top + d, text.c_str(), static_cast<int>(text.size()));
        if (lpDrawItemStruct->itemData == 2 && !text.empty()) {
            // Two pixels around the text, held inside the item except on the left, where it
            // reaches into the 5-pixel gap before the text. For a 24-row item and 16-row text, d
            // is 4 and the rectangle runs from row 2 to 22.
            const RECT focus { item.left - 2, std::max<LONG>(item.top, item.top + d - 2),
                               std::min<LONG>(item.right, item.left + extent.cx + 2),
                               std::min<LONG>(item.bottom, item.bottom - d + 2) };
            ::DrawFocusRect(dc, &focus);
        }
    } else {
        const std::wstring text = zrctrls::ButtonText(m_hWnd, 32);
        // A square button counts as horizontal.
        if (m_nWidth >= m_nHeight) {
            DrawHorizontalFace(dc, item, frame);
            RECT inner { item.left + 2, item.top + 2, item.right - 2, item.bottom - 2 };
            ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inner,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        } else {
            DrawUprightFace(dc, item, frame);
            zrctrls::DrawUprightText(dc, item, text);
        }
    }
    ::SetTextColor(dc, oldColor);
    ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
}

// A native button may paint itself while handling these messages, bypassing WM_PAINT. Redraw is
// switched off around the base call to stop that, and the invalidation then brings up this class's
// own drawing.
void CVkButton::RedrawAround(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    SendMessage(WM_SETREDRAW, FALSE);
    result = CButton::WindowProc(message, wParam, lParam);
    SendMessage(WM_SETREDRAW, TRUE);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

LRESULT CVkButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    switch (message) {
    case WM_CREATE: {
        result = CButton::WindowProc(message, wParam, lParam);
        if (result == -1) return -1;
        if (const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam)) {
            // For a child window hMenu carries the control id.
            m_nCtrlId = static_cast<int>(cs->hMenu.value);
            m_hParent = cs->hwndParent;
        }
        return result;
    }
    case WM_SIZE:
        result = CButton::WindowProc(message, wParam, lParam);
        TakeSize();
        return result;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(m_hWnd, &ps);
        DrawButton(dc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return TRUE;
    case WM_MOUSEMOVE:
        // The flag limits the leave request to the first move of each visit; WM_MOUSELEAVE clears
        // it.
        if (!m_bHover) {
            m_bHover = 1;
            zrctrls::TrackLeave(m_hWnd);
        }
        break;
    case WM_MOUSELEAVE: m_bHover = 0; break;
    case WM_SETTEXT: RedrawAround(message, wParam, lParam, result); return result;
    case WM_ENABLE:
        RedrawAround(message, wParam, lParam, result);
        ::UpdateWindow(m_hWnd);
        return result;
    default: break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
