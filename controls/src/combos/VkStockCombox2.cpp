/*
 * Paints an owner-drawn stock combo box: the closed face in OnPaint, the items in DrawItem and the
 * child windows' colours in OnCtlColor, all with colours kept in m_face. A combo without an
 * owner-draw style gets default painting and the base class's brushes instead. The face is
 * composed off screen and copied to the window in one step, so erasing the background is
 * suppressed. The colour setters only store and invalidate; the next paint picks the values up.
 */
#include <cmath>

#include "combos/ComboFace.h"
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
    // A positive height asks for the cell height, not the character height. The constructor passes
    // 12 times the horizontal factor, so 18 at 1.5.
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
    , m_face(std::make_unique<zrctrls::ComboFace>(DarkBack, YellowText))
{
}

CVkStockCombox2::~CVkStockCombox2() = default;

void CVkStockCombox2::SetBtnImage(Gdiplus::Image* image, int frames)
{
    m_pBtnImage = image;
    m_nBtnFrames = frames;
}

void CVkStockCombox2::SetBackClr(COLORREF normal, COLORREF focused, COLORREF selected, COLORREF)
{
    m_face->SetBack(normal, focused, selected);
    // Colours may be set before the window exists; there is nothing to invalidate then.
    if (m_hWnd) Invalidate();
}

void CVkStockCombox2::SetTextClr(COLORREF normal, COLORREF focused, COLORREF selected, COLORREF)
{
    m_face->SetText(normal, focused, selected);
    if (m_hWnd) Invalidate();
}

void CVkStockCombox2::PreSubclassWindow()
{
    if (CVKTCtrlConfig2::GetUIVersion(m_hWnd) == 1) {
        LOGFONTW font {};
        GetThemeFont(font, L"通用文字字体");
        // Rounded, not truncated, and the sign is kept: -12 at a factor of 1.25 becomes -15.
        font.lfHeight = static_cast<LONG>(std::lround(font.lfHeight * GetDpiScaleX()));
        // The old font is given up only once its successor exists, so a failed creation leaves
        // m_font usable.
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
        // Selects the whole text so that typing replaces it. The empty input context then detaches
        // the input method from the edit, and keystrokes arrive uncomposed.
        SetEditSel(0, ::GetWindowTextLengthW(info.hwndItem));
        ::ImmAssociateContext(info.hwndItem, HIMC());
    }
    // TRUE ends the handling here, so the reflected notification does not go on to the parent.
    return TRUE;
}

BOOL CVkStockCombox2::OnEraseBkgnd(CDC*) { return TRUE; }

void CVkStockCombox2::OnPaint()
{
    if (!OwnerDrawn()) {
        Default();
        return;
    }
    // Constructed before the early returns: it validates the update region, without which WM_PAINT
    // would keep coming.
    CPaintDC paint(this);
    COMBOBOXINFO info;
    if (!zrctrls::ComboInfo(m_hWnd, info)) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    const HDC memDC = m_face->MakeSurface(paint.m_hDC, client.right, client.bottom);
    zrctrls::FillFramed(memDC, client, m_face->Back(zrctrls::ComboFace::Normal), m_clrFrame);
    const COLORREF text = IsWindowEnabled() ? m_face->Text(zrctrls::ComboFace::Normal) : ::GetSysColor(COLOR_GRAYTEXT);
    if (m_pBtnImage) {
        // The button's width serves as its height too: a button 17 wide and 20 high gets a 17 by
        // 17 picture at its top.
        const int side = info.rcButton.right - info.rcButton.left;
        const RECT square { info.rcButton.left, info.rcButton.top, info.rcButton.left + side, info.rcButton.top + side };
        zrctrls::DrawStripFrame(memDC, m_pBtnImage, m_nBtnFrames, 0, square);
    }
    // CBS_DROPDOWNLIST has both type bits set, so it works as the mask for the combo's type. An
    // editable drop-down is left out because its edit child shows the text itself.
    if ((GetStyle() & CBS_DROPDOWNLIST) != CBS_DROPDOWN)
        zrctrls::DrawItemText(memDC, zrctrls::ComboText(info.hwndItem ? info.hwndItem : m_hWnd), info.rcItem,
                              HFONT(m_font), text);
    ::BitBlt(paint.m_hDC, 0, 0, client.right, client.bottom, memDC, 0, 0, SRCCOPY);
}

void CVkStockCombox2::DrawItem(LPDRAWITEMSTRUCT item)
{
    const HFONT font = HFONT(m_font);
    if (GetDroppedState()) {
        // Item -1 stands for no item, as in an empty list; there is no text to fetch.
        if (static_cast<int>(item->itemID) == -1) return;
        const auto look = zrctrls::ComboFace::ItemLook(item->itemState);
        m_face->Fill(item->hDC, item->rcItem, look);
        CString s;
        GetLBText(static_cast<int>(item->itemID), s);
        zrctrls::DrawItemText(item->hDC, std::wstring(s.GetString()), item->rcItem, font, m_face->Text(look));
        return;
    }
    // With the list closed, the combo's own text is drawn rather than a list item, always in the
    // normal colours.
    const std::wstring shown = zrctrls::ComboText(m_hWnd);
    if (shown.empty()) return;
    m_face->Fill(item->hDC, item->rcItem, zrctrls::ComboFace::Normal);
    zrctrls::DrawItemText(item->hDC, shown, item->rcItem, font, m_face->Text(zrctrls::ComboFace::Normal));
}

HBRUSH CVkStockCombox2::OnCtlColor(CDC* dc, CWnd* wnd, UINT type)
{
    if (!OwnerDrawn()) return CVkStockComboBase::OnCtlColor(dc, wnd, type);
    const auto brush = m_face->ChildBrush(dc, type, m_font, IsWindowEnabled() != FALSE, zrctrls::ComboFace::Normal, true);
    // An empty result means m_face has no brush for this child type, and the base class decides.
    return brush ? *brush : CVkStockComboBase::OnCtlColor(dc, wnd, type);
}
