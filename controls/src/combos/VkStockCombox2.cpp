#include <cmath>

#include "common/ControlWindow.h"
#include "combos/ComboPaint.h"
#include "controls/VKTCtrlConfig2.h"
#include "controls/VkStockCombox.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

namespace {

constexpr COLORREF DarkBack = RGB(47, 51, 58);
constexpr COLORREF YellowText = RGB(255, 255, 58);

HFONT SongFont(int height)
{
    return ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
}


}  // namespace

IMPLEMENT_DYNAMIC(CVkStockCombox2, CVkStockComboBase)

BEGIN_MESSAGE_MAP(CVkStockCombox2, CVkStockComboBase)
    ON_CONTROL_REFLECT_EX(CBN_SETFOCUS, OnCbnEditsetFocus)
    ON_MESSAGE(StockComboRestoreText2, OnSetComboxText)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CVkStockCombox2::CVkStockCombox2()
    : CVkStockComboBase(true, SongFont(static_cast<int>(std::lround(12 * GetDpiScaleX()))))
    , m_clrFrame(RGB(152, 162, 175))
    , m_clrSelBack(DarkBack)
    , m_clrSelText(YellowText)
    , m_clrBack(DarkBack)
    , m_clrText(YellowText)
    , m_clrFocusBack(DarkBack)
    , m_clrFocusText(YellowText)
{
}

CVkStockCombox2::~CVkStockCombox2()
{
    for (HBRUSH b : { m_brNormal, m_brFocused, m_brWindowText })
        if (b) ::DeleteObject(b);
    ReleaseSurface();
}

void CVkStockCombox2::ReleaseSurface()
{
    if (m_memDC) {
        ::SelectObject(m_memDC, m_oldBitmap);
        ::DeleteDC(m_memDC);
    }
    if (m_memBitmap) ::DeleteObject(m_memBitmap);
    m_memDC = HDC();
    m_memBitmap = HBITMAP();
}

void CVkStockCombox2::SetBtnImage(Gdiplus::Image* image, int frames)
{
    m_pBtnImage = image;
    m_nBtnFrames = frames;
}

void CVkStockCombox2::SetBackClr(COLORREF normal, COLORREF focused, COLORREF selected, COLORREF)
{
    m_clrBack = normal;
    m_clrFocusBack = focused;
    m_clrSelBack = selected;
    zrctrls::ReplaceSolidBrush(m_brNormal, normal);
    zrctrls::ReplaceSolidBrush(m_brFocused, focused);
    zrctrls::ReplaceSolidBrush(m_brWindowText, ::GetSysColor(COLOR_WINDOWTEXT));
    if (m_hWnd) Invalidate();
}

void CVkStockCombox2::SetTextClr(COLORREF normal, COLORREF focused, COLORREF selected, COLORREF)
{
    m_clrText = normal;
    m_clrFocusText = focused;
    m_clrSelText = selected;
    if (m_hWnd) Invalidate();
}

void CVkStockCombox2::PreSubclassWindow()
{
    if (CVKTCtrlConfig2::GetUIVersion(m_hWnd) == 1) {
        LOGFONTW font {};
        GetThemeFont(font, L"通用文字字体");
        font.lfHeight = static_cast<LONG>(std::lround(font.lfHeight * GetDpiScaleX()));
        if (HFONT made = ::CreateFontIndirectW(&font)) {
            m_font.DeleteObject();
            m_font.Attach(made);
        }
        SendMessage(WM_SETFONT, static_cast<WPARAM>(m_font.GetSafeHandle().value), TRUE);
    }
    CVkStockComboBase::PreSubclassWindow();
}

bool CVkStockCombox2::OwnerDrawn() const { return (GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

BOOL CVkStockCombox2::OnCbnEditsetFocus()
{
    COMBOBOXINFO info;
    if (zrctrls::ComboInfo(m_hWnd, info) && info.hwndItem) {
        SetEditSel(0, ::GetWindowTextLengthW(info.hwndItem));
        ::ImmAssociateContext(info.hwndItem, HIMC());
    }
    return TRUE;
}

BOOL CVkStockCombox2::OnEraseBkgnd(CDC*) { return TRUE; }

void CVkStockCombox2::OnPaint()
{
    if (!OwnerDrawn()) {
        Default();
        return;
    }
    CPaintDC paint(this);
    COMBOBOXINFO info;
    if (!zrctrls::ComboInfo(m_hWnd, info)) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    ReleaseSurface();
    m_memDC = ::CreateCompatibleDC(paint.m_hDC);
    m_memBitmap = ::CreateCompatibleBitmap(paint.m_hDC, client.right, client.bottom);
    m_oldBitmap = ::SelectObject(m_memDC, m_memBitmap);

    HBRUSH back = ::CreateSolidBrush(m_clrBack);
    ::FillRect(m_memDC, &client, back);
    ::DeleteObject(back);
    HBRUSH frame = ::CreateSolidBrush(m_clrFrame);
    ::FrameRect(m_memDC, &client, frame);
    ::DeleteObject(frame);
    const COLORREF text = IsWindowEnabled() ? m_clrText : ::GetSysColor(COLOR_GRAYTEXT);
    if (m_pBtnImage) {
        const int side = info.rcButton.right - info.rcButton.left;
        const RECT square { info.rcButton.left, info.rcButton.top, info.rcButton.left + side, info.rcButton.top + side };
        zrctrls::DrawStripFrame(m_memDC, m_pBtnImage, m_nBtnFrames, 0, square);
    }
    if ((GetStyle() & CBS_DROPDOWNLIST) != CBS_DROPDOWN)
        zrctrls::DrawItemText(m_memDC, zrctrls::ComboText(info.hwndItem ? info.hwndItem : m_hWnd), info.rcItem,
                              HFONT(m_font), text);
    ::BitBlt(paint.m_hDC, 0, 0, client.right, client.bottom, m_memDC, 0, 0, SRCCOPY);
}

void CVkStockCombox2::DrawItem(LPDRAWITEMSTRUCT item)
{
    const HFONT font = HFONT(m_font);
    if (GetDroppedState()) {
        if (static_cast<int>(item->itemID) == -1) return;
        COLORREF back = m_clrBack;
        COLORREF text = m_clrText;
        if (item->itemState & ODS_FOCUS) {
            back = m_clrFocusBack;
            text = m_clrFocusText;
        } else if (item->itemState & ODS_SELECTED) {
            back = m_clrSelBack;
            text = m_clrSelText;
        }
        HBRUSH brush = ::CreateSolidBrush(back);
        ::FillRect(item->hDC, &item->rcItem, brush);
        ::DeleteObject(brush);
        CString s;
        GetLBText(static_cast<int>(item->itemID), s);
        zrctrls::DrawItemText(item->hDC, std::wstring(s.GetString()), item->rcItem, font, text);
        return;
    }
    const std::wstring shown = zrctrls::ComboText(m_hWnd);
    if (shown.empty()) return;
    HBRUSH brush = ::CreateSolidBrush(m_clrBack);
    ::FillRect(item->hDC, &item->rcItem, brush);
    ::DeleteObject(brush);
    zrctrls::DrawItemText(item->hDC, shown, item->rcItem, font, m_clrText);
}

HBRUSH CVkStockCombox2::OnCtlColor(CDC* dc, CWnd* wnd, UINT type)
{
    if (!OwnerDrawn()) return CVkStockComboBase::OnCtlColor(dc, wnd, type);
    if (!m_brNormal) zrctrls::ReplaceSolidBrush(m_brNormal, m_clrBack);
    if (!m_brWindowText) zrctrls::ReplaceSolidBrush(m_brWindowText, ::GetSysColor(COLOR_WINDOWTEXT));
    switch (type) {
    case CTLCOLOR_STATIC:
        dc->SelectObject(&m_font);
        dc->SetBkMode(TRANSPARENT);
        if (!IsWindowEnabled()) {
            dc->SetBkColor(m_clrBack);
            return m_brNormal;
        }
        dc->SetBkColor(::GetSysColor(COLOR_WINDOWTEXT));
        return m_brWindowText;
    case CTLCOLOR_EDIT:
        dc->SetBkMode(TRANSPARENT);
        dc->SelectObject(&m_font);
        dc->SetBkColor(m_clrBack);
        dc->SetTextColor(m_clrText);
        return m_brNormal;
    case CTLCOLOR_LISTBOX: return m_brNormal;
    default: return CVkStockComboBase::OnCtlColor(dc, wnd, type);
    }
}
