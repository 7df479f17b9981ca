// CMFCColorBar: the pop-up colour palette with its optional text button.
#include <algorithm>

#include "platform/afx/afxcolorbar.h"

// Draws a grid of colour cells with an optional text button below it, and turns mouse input into a
// chosen colour. Layout builds the button list from the palette and the text; painting,
// hit-testing and the button getters all read that list, so it has to be rebuilt whenever the text
// changes. CLR_DEFAULT marks the text button, which opens the colour dialog instead of supplying a
// colour itself. A choice is stored in m_color before the popup window is destroyed.
IMPLEMENT_DYNAMIC(CMFCColorBar, CWnd)

BEGIN_MESSAGE_MAP(CMFCColorBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {

// Cells repeat every kCell + kGap = 20 pixels, and BarSize and Layout must use the same spacing or
// the text button would overlap the grid.
constexpr int kCell = 18;        // a colour button, frame included
constexpr int kGap = 2;
constexpr int kTextHeight = 22;  // the text button under the colours

// Five rows of eight: greys, then the saturated colours, then lighter and darker shades.
const std::vector<COLORREF> kStandardColors = {
    RGB(0, 0, 0),       RGB(153, 51, 0),    RGB(51, 51, 0),     RGB(0, 51, 0),      RGB(0, 51, 102),
    RGB(0, 0, 128),     RGB(51, 51, 153),   RGB(51, 51, 51),    RGB(128, 0, 0),     RGB(255, 102, 0),
    RGB(128, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(102, 102, 153),
    RGB(128, 128, 128), RGB(255, 0, 0),     RGB(255, 153, 0),   RGB(153, 204, 0),   RGB(51, 153, 102),
    RGB(51, 204, 204),  RGB(51, 102, 255),  RGB(128, 0, 128),   RGB(153, 153, 153), RGB(255, 0, 255),
    RGB(255, 204, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 204, 255),
    RGB(153, 51, 102),  RGB(192, 192, 192), RGB(255, 153, 204), RGB(255, 204, 153), RGB(255, 255, 153),
    RGB(204, 255, 204), RGB(204, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 255, 255),
};

void FillSys(HDC dc, const RECT& r, int colorIndex, bool frameOnly)
{
    // The brush is created for this call alone, so it has to be deleted here or every repaint
    // would leak a GDI object.
    HBRUSH brush = ::CreateSolidBrush(::GetSysColor(colorIndex));
    if (frameOnly) ::FrameRect(dc, &r, brush);
    else ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

}  // namespace

// Starting from CLR_DEFAULT means no cell is framed as chosen, because OnPaint leaves that value
// out of the comparison.
CMFCColorBar::CMFCColorBar() : CMFCColorBar(kStandardColors, CLR_DEFAULT, nullptr, 8) {}

// The column count is raised to at least 1 because Layout and BarSize divide by it.
CMFCColorBar::CMFCColorBar(const std::vector<COLORREF>& colors, COLORREF color, LPCWSTR lpszOtherColor, int nColumns)
    : m_colors(colors), m_otherText(lpszOtherColor), m_columns(std::max(1, nColumns)), m_color(color)
{
    Layout();
}

CMFCColorBar::~CMFCColorBar() = default;

void CMFCColorBar::Layout()
{
    m_buttons.clear();
    for (size_t i = 0; i < m_colors.size(); ++i) {
        // Index 10 with eight columns gives column 2, row 1, so its cell starts at x = 2 + 2 * 20
        // = 42, y = 22.
        const int col = static_cast<int>(i) % m_columns, row = static_cast<int>(i) / m_columns;
        const int x = kGap + col * (kCell + kGap), y = kGap + row * (kCell + kGap);
        m_buttons.push_back({ CRect(x, y, x + kCell, y + kCell), m_colors[i], CString() });
    }
    if (!m_otherText.IsEmpty()) {
        // The text button goes last and is anchored to the bottom edge, spanning the full width
        // less a gap on each side. For 40 colours in eight columns the size is 162 by 126, which
        // puts the button at (2, 102)-(160, 124).
        const CSize size = BarSize();
        m_buttons.push_back({ CRect(kGap, size.cy - kGap - kTextHeight, size.cx - kGap, size.cy - kGap), CLR_DEFAULT, m_otherText });
    }
}

CSize CMFCColorBar::BarSize() const
{
    // Rounds up so that a partly filled last row still gets its height: 41 colours in eight
    // columns need (41 + 7) / 8 = 6 rows.
    const int rows = (static_cast<int>(m_colors.size()) + m_columns - 1) / m_columns;
    const int width = kGap + m_columns * (kCell + kGap);
    const int height = kGap + rows * (kCell + kGap) + (m_otherText.IsEmpty() ? 0 : kTextHeight + kGap);
    return CSize(width, height);
}

BOOL CMFCColorBar::CreatePopup(CWnd* pParentWnd, POINT ptScreen)
{
    const CSize size = BarSize();
    // BarSize measures the client area; the extra 2 pixels each way make room for the one-pixel
    // WS_BORDER on both sides.
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(CS_SAVEBITS), L"", WS_POPUP | WS_BORDER,
                  ptScreen.x, ptScreen.y, size.cx + 2, size.cy + 2, pParentWnd ? pParentWnd->GetSafeHwnd() : HWND(), HMENU()))
        return FALSE;
    ShowWindow(SW_SHOW);
    SetFocus();
    // Capture lets OnLButtonDown see presses outside the client area, which is how a click
    // elsewhere dismisses the popup.
    SetCapture();
    return TRUE;
}

void CMFCColorBar::SetOtherColorText(LPCWSTR lpszText)
{
    m_otherText = lpszText;
    // Must follow the assignment, since both Layout and BarSize look at m_otherText to decide
    // whether there is a button row.
    Layout();
    if (GetSafeHwnd()) {
        const CSize size = BarSize();
        SetWindowPos(nullptr, 0, 0, size.cx + 2, size.cy + 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Invalidate();
    }
}

CRect CMFCColorBar::GetButtonRect(int nIndex) const
{
    // Any index out of range, including the -1 from HitTest, yields an empty rectangle.
    return nIndex >= 0 && nIndex < GetButtonCount() ? m_buttons[static_cast<size_t>(nIndex)].rect : CRect();
}

CString CMFCColorBar::GetButtonText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetButtonCount() ? m_buttons[static_cast<size_t>(nIndex)].text : CString();
}

COLORREF CMFCColorBar::GetButtonColor(int nIndex) const
{
    // CLR_DEFAULT is returned both for the text button and for a bad index, so a caller that must
    // tell them apart has to check the index first, as OnLButtonDown does.
    return nIndex >= 0 && nIndex < GetButtonCount() ? m_buttons[static_cast<size_t>(nIndex)].color : CLR_DEFAULT;
}

int CMFCColorBar::HitTest(POINT ptClient) const
{
    // PtInRect excludes the right and bottom edges, so the first cell covers x = 2 to 19, and
    // points in the gaps give -1.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].rect.PtInRect(ptClient)) return static_cast<int>(i);
    return -1;
}

void CMFCColorBar::SetColor(COLORREF color)
{
    m_color = color;
    if (GetSafeHwnd()) Invalidate();
}

BOOL CMFCColorBar::OpenColorDialog(const COLORREF colorDefault, COLORREF& colorRes)
{
    CColorDialog dialog(colorDefault, CC_FULLOPEN, this);
    // On cancel colorRes is left untouched, so the caller's value survives.
    if (dialog.DoModal() != IDOK) return FALSE;
    colorRes = dialog.GetColor();
    return TRUE;
}

void CMFCColorBar::ClosePopup()
{
    // Capture may already have passed to another window, so it is released only while this one
    // still holds it.
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    DestroyWindow();
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CMFCColorBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CMFCColorBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    FillSys(dc, client, COLOR_MENU, false);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        CRect r = b.rect;
        const bool hot = static_cast<int>(i) == m_hot;
        const bool chosen = b.color != CLR_DEFAULT && b.color == m_color;
        // Hover takes precedence over the chosen mark. If the palette holds the same colour twice,
        // both cells are framed as chosen.
        if (hot || chosen) FillSys(dc, r, hot ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW, true);
        // An 18-pixel cell leaves a 14-pixel swatch, with one pixel of background between it and
        // the outer frame.
        r.DeflateRect(2, 2);
        if (b.color != CLR_DEFAULT) {
            HBRUSH fill = ::CreateSolidBrush(b.color);
            ::FillRect(dc, &r, fill);
            ::DeleteObject(fill);
            FillSys(dc, r, COLOR_BTNSHADOW, true);
            continue;
        }
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(COLOR_MENUTEXT));
        auto old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        ::DrawTextW(dc, b.text.GetString(), b.text.GetLength(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::SelectObject(dc, old);
    }
}

void CMFCColorBar::OnMouseMove(UINT, CPoint point)
{
    const int hot = HitTest(point);
    // Repaints only when the pointer crosses to another button, not on every movement.
    if (hot == m_hot) return;
    m_hot = hot;
    m_highlighted = GetButtonColor(hot);
    Invalidate();
}

void CMFCColorBar::OnLButtonDown(UINT, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    // With the mouse captured, the point can lie outside the window, even at negative coordinates.
    if (!client.PtInRect(point)) {
        ClosePopup();
        return;
    }
    const int hit = HitTest(point);
    if (hit < 0) return;
    if (GetButtonColor(hit) != CLR_DEFAULT) {
        m_color = GetButtonColor(hit);
        ClosePopup();
        return;
    }
    COLORREF chosen = m_color;
    // CLR_DEFAULT is not a real colour, so 0 is passed, which CColorDialog takes as no initial
    // colour. The window is checked again because the dialog runs its own message loop, during
    // which the popup may have been destroyed.
    if (OpenColorDialog(m_color == CLR_DEFAULT ? 0 : m_color, chosen) && ::IsWindow(GetSafeHwnd())) {
        m_color = chosen;
        ClosePopup();
    }
}

// Losing the focus does not close the popup, so it stays alive while the colour dialog opened from
// it is active.
void CMFCColorBar::OnKillFocus(CWnd*) {}
