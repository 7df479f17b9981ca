/*
 * Paints list headers in a custom style and lets one drawer object per column draw its title and
 * answer clicks, in two parallel generations. A style record collects the drawers, and TakeStyle
 * copies that record into the header, which releases a drawer once a later style drops it or the
 * header is destroyed. Painting and mouse handling both look up the drawer by column in the copied
 * record, so a change to the source record shows only after another TakeStyle.
 */
#include "controls/StyleHeaderCtrl.h"

#include <algorithm>

#include "controls/VKTCtrlConfig.h"
#include "controls/VKTCtrlConfig2.h"
#include "lists/ColumnVector.h"
#include "lists/HeaderLook.h"
#include "controls/StyleListCtrl.h"
#include "lists/ListLook.h"

namespace {

// Takes over the drawer whatever the outcome: one that cannot be stored is released here, so the
// caller must not use or release it after a false result.
template <class Drawer>
bool StoreDrawer(std::vector<Drawer*>& drawers, UINT column, Drawer* drawer)
{
    if (zrctrls::StoreAtColumn(drawers, column, drawer)) return true;
    if (drawer) drawer->Release();
    return false;
}

// Releases each drawer of `old` that `kept` no longer holds, once.
template <class Drawer>
void ReleaseDropped(std::vector<Drawer*> old, const std::vector<Drawer*>& kept)
{
    // `old` is a copy, so sorting it does not disturb the column order. Sorting puts equal
    // pointers side by side for unique to drop: the columns A, B, A become A, B, and A gets a
    // single Release although two columns used it.
    std::sort(old.begin(), old.end());
    old.erase(std::unique(old.begin(), old.end()), old.end());
    for (Drawer* d : old)
        if (d && std::find(kept.begin(), kept.end(), d) == kept.end()) d->Release();
}

// With an empty `kept`, each distinct drawer is released.
template <class Drawer>
void ReleaseAll(const std::vector<Drawer*>& drawers) { ReleaseDropped<Drawer>(drawers, {}); }

// A press or release on a title: the column's drawer first; true when it took the event.
template <class Drawer, class Event>
bool ForwardToTitle(CHeaderCtrl& header, const std::vector<Drawer*>& drawers, CPoint point, Event event)
{
    const int item = zrctrls::HeaderItemAt(header, point);
    if (item < 0) return false;
    // A column without a drawer counts as an event not taken, just like a point outside the
    // titles.
    Drawer* drawer = zrctrls::AtColumn(drawers, static_cast<unsigned>(item));
    return drawer && event(drawer, item) != 0;
}

template <class Drawer>
zrctrls::TitleDrawer TitleDrawerOf(const std::vector<Drawer*>& drawers)
{
    // The vector is captured by reference, so the returned function is good only while that vector
    // lives; both DoPaint methods use it within a single call. False reports that the column has
    // no drawer. A title is passed to its drawer as row 0.
    return [&drawers](int item, CDC* dc, CRect* rect, const wchar_t* text, UINT format) {
        Drawer* drawer = zrctrls::AtColumn(drawers, static_cast<unsigned>(item));
        if (!drawer) return false;
        drawer->Draw(dc, rect, 0, item, text, format);
        return true;
    };
}

}  // namespace

// ---- Style records ----

bool HeaderCtrlStyle::SetListItemClass(UINT column, CListItemEx* drawer) { return StoreDrawer(m_drawers, column, drawer); }
CListItemEx* HeaderCtrlStyle::GetListItemClass(UINT column) const { return zrctrls::AtColumn(m_drawers, column); }

HeaderCtrlStyle2::HeaderCtrlStyle2() : m_nHeight(zrctrls::ScaledRound(22)) {}
bool HeaderCtrlStyle2::SetListItemClass(UINT column, CListItemEx2* drawer) { return StoreDrawer(m_drawers, column, drawer); }
CListItemEx2* HeaderCtrlStyle2::GetListItemClass(UINT column) const { return zrctrls::AtColumn(m_drawers, column); }

// ---- First generation ----

BEGIN_MESSAGE_MAP(CStyleHeaderCtrl, CHeaderCtrl)
ON_MESSAGE(HDM_LAYOUT, OnHdmLayout)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CStyleHeaderCtrl::CStyleHeaderCtrl() : m_font(CVKTCtrlConfig::m_shfDefaultCW) {}

// m_font is a borrowed handle, so only the drawers are let go here.
CStyleHeaderCtrl::~CStyleHeaderCtrl() { ReleaseAll(m_style.m_drawers); }

void CStyleHeaderCtrl::TakeStyle(const HeaderCtrlStyle& style, CStyleListCtrl* owner)
{
    // Must come before the assignment, which overwrites the old pointers. A drawer found in both
    // styles stays alive: going from A, B to B, C releases only A.
    ReleaseDropped(m_style.m_drawers, style.m_drawers);
    m_style = style;
    m_pList = owner;
}

CListItemEx* CStyleHeaderCtrl::GetListItemClass(UINT column) const { return m_style.GetListItemClass(column); }

CString CStyleHeaderCtrl::GetItemText(int item) const { return zrctrls::HeaderTitle(*this, item, 255); }

LRESULT CStyleHeaderCtrl::OnHdmLayout(WPARAM, LPARAM lParam)
{
    // The header control has to fill in the layout first, because the height is then forced on top
    // of its result.
    const LRESULT result = Default();
    zrctrls::ForceHeaderHeight(lParam, m_style.m_nHeight);
    // Rows start below the header, so a new layout calls for a repaint of the list. The header can
    // be laid out with no owner set or before the owner has a window, hence both tests.
    if (m_pList && m_pList->GetSafeHwnd()) m_pList->Invalidate();
    return result;
}

void CStyleHeaderCtrl::DoPaint(CDC* dc)
{
    zrctrls::HeaderLook look;
    look.background = m_style.m_clrBackground;
    look.separator = m_style.m_clrSeparator;
    look.line = m_style.m_clrLine;
    look.text = RGB(0, 0, 0);
    look.font = m_font;
    look.textChars = 255;
    zrctrls::PaintStyledHeader(*this, dc, look, TitleDrawerOf(m_style.m_drawers));
}

void CStyleHeaderCtrl::OnPaint()
{
    CPaintDC dc(this);
    DoPaint(&dc);
}

// Claims the erase is done, so that Windows does not fill the background before OnPaint draws,
// which would flicker.
BOOL CStyleHeaderCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CStyleHeaderCtrl::OnLButtonDown(UINT, CPoint point)
{
    // A press the drawer takes does not reach the header control, so it starts no title click or
    // column resize there.
    const bool taken = ForwardToTitle(*this, m_style.m_drawers, point,
                                      [&](CListItemEx* d, int item) { return d->OnLButtonDown(0, item, point); });
    if (!taken) Default();
}

void CStyleHeaderCtrl::OnLButtonUp(UINT, CPoint point)
{
    // The drawer's answer is ignored here: the header control must see each release to finish a
    // press it has handled itself.
    ForwardToTitle(*this, m_style.m_drawers, point, [&](CListItemEx* d, int item) { return d->OnLButtonUp(0, item, point); });
    Default();
}

void CStyleHeaderCtrl::OnMouseLeave()
{
    m_bHover = FALSE;
    Default();
}

// ---- Second generation ----

BEGIN_MESSAGE_MAP(CStyleHeaderCtrl2, CHeaderCtrl)
ON_MESSAGE(HDM_LAYOUT, OnHdmLayout)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CStyleHeaderCtrl2::CStyleHeaderCtrl2() { zrctrls::MakeThemeTextFont(m_font); }

CStyleHeaderCtrl2::~CStyleHeaderCtrl2() { ReleaseAll(m_style.m_drawers); }

void CStyleHeaderCtrl2::TakeStyle(const HeaderCtrlStyle2& style, CStyleListCtrl2* owner)
{
    // As in the first generation, the old and new drawers are compared while the old pointers are
    // still there.
    ReleaseDropped(m_style.m_drawers, style.m_drawers);
    m_style = style;
    m_pList = owner;
}

CListItemEx2* CStyleHeaderCtrl2::GetListItemClass(UINT column) const { return m_style.GetListItemClass(column); }

CString CStyleHeaderCtrl2::GetItemText(int item) const { return zrctrls::HeaderTitle(*this, item, 260); }

LRESULT CStyleHeaderCtrl2::OnHdmLayout(WPARAM, LPARAM lParam)
{
    const LRESULT result = Default();
    zrctrls::ForceHeaderHeight(lParam, m_style.m_nHeight);
    if (m_pList && m_pList->GetSafeHwnd()) m_pList->Invalidate();
    return result;
}

void CStyleHeaderCtrl2::DoPaint(CDC* dc)
{
    zrctrls::HeaderLook look;
    look.background = m_style.m_clrBackground;
    look.separator = m_style.m_clrSeparator;
    look.line = m_style.m_clrLine;
    // Read from the configuration at each paint, so a changed text colour shows the next time the
    // header is drawn.
    look.text = CVKTCtrlConfig2::m_sclrPopDlgText;
    // The constructor made this font for the header itself; the look borrows its handle for the
    // length of this call.
    look.font = HFONT(m_font.GetSafeHandle().value);
    look.secondGeneration = true;
    look.textChars = 260;
    zrctrls::PaintStyledHeader(*this, dc, look, TitleDrawerOf(m_style.m_drawers));
}

void CStyleHeaderCtrl2::OnPaint()
{
    CPaintDC dc(this);
    DoPaint(&dc);
}

BOOL CStyleHeaderCtrl2::OnEraseBkgnd(CDC*) { return TRUE; }

void CStyleHeaderCtrl2::OnLButtonDown(UINT, CPoint point)
{
    const bool taken = ForwardToTitle(*this, m_style.m_drawers, point,
                                      [&](CListItemEx2* d, int item) { return d->OnLButtonDown(0, item, point); });
    if (!taken) Default();
}

void CStyleHeaderCtrl2::OnLButtonUp(UINT, CPoint point)
{
    ForwardToTitle(*this, m_style.m_drawers, point, [&](CListItemEx2* d, int item) { return d->OnLButtonUp(0, item, point); });
    Default();
}

void CStyleHeaderCtrl2::OnMouseLeave()
{
    m_bHover = FALSE;
    Default();
}
