/*
 * Hosts a set of child pages in one dialog, creating each page's window the first time it is shown
 * and hiding it when another takes its place. Derived classes supply the rows, the id lookup and
 * the save order. RebuildTables has to fill the table before a position can be shown, since
 * positions are indexes into it. A page absent from SaveOrder is not hidden, resized, saved or
 * reset.
 */
#include "settings/dialog/SettingsContainer.h"

#include <utility>

#include "controls/VKTCtrlConfig2.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

namespace {

PageSaveObserver& Observer()
{
    static PageSaveObserver observer;
    return observer;
}

bool HasWindow(CWnd& window) { return ::IsWindow(window.GetSafeHwnd()) != 0; }

}  // namespace

void SetPageSaveObserver(PageSaveObserver observer) { Observer() = std::move(observer); }

BEGIN_MESSAGE_MAP(CSettingsContainer, CDialogEx)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CSettingsContainer::RebuildTables()
{
    std::vector<PageLabel>& table = Table();
    table.clear();
    table = Rows();
}

int CSettingsContainer::LabelAt(int position, std::wstring& label) const
{
    const std::vector<PageLabel>& table = Table();
    if (position < 0 || position >= static_cast<int>(table.size())) return -1;
    label = table[static_cast<std::size_t>(position)].label;
    return table[static_cast<std::size_t>(position)].pageId;
}

int CSettingsContainer::PositionOf(int pageId) const
{
    const std::vector<PageLabel>& table = Table();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].pageId == pageId) return static_cast<int>(i);
    // An unknown id gives the first position, so a caller cannot tell it from a match on row 0.
    return 0;
}

void CSettingsContainer::ShowPageAt(int position)
{
    std::wstring label;
    const int pageId = LabelAt(position, label);
    CSettingsPage* const page = pageId < 0 ? nullptr : PageOfId(pageId);
    if (!page) return;
    const bool creating = !HasWindow(*page);
    if (creating) {
        // This call comes before the window exists and the one further down after it, so a derived
        // class can set up state that creation reads and later act on live controls.
        BeforeShow(pageId, true);
        if (!page->Create(page->TemplateId(), this)) return;
        RECT client {};
        GetClientRect(&client);
        page->MoveWindow(&client);
    }
    BeforeShow(pageId, false);
    page->ShowWindow(SW_SHOW);
    // The new page is shown before the others are hidden, and the current position changes only
    // once all of this has succeeded.
    for (CSettingsPage* other : SaveOrder())
        if (other != page && HasWindow(*other)) other->ShowWindow(SW_HIDE);
    m_currentPosition = position;
    m_currentPageId = pageId;
}

void CSettingsContainer::OnOK()
{
    for (CSettingsPage* page : SaveOrder()) {
        // A page that was not opened has no controls to read, so its stored settings stay as they
        // are.
        if (!HasWindow(*page)) continue;
        if (Observer()) {
            // The observer needs a page id, which is found by looking for the row whose page is
            // this object. It is told before the page saves.
            for (const PageLabel& row : Table())
                if (PageOfId(row.pageId) == page) Observer()(m_category, row.pageId);
        }
        page->OnOK();
    }
}

void CSettingsContainer::RestoreDefaults()
{
    for (CSettingsPage* page : SaveOrder()) {
        // The style bit picks out the page on display; pages opened earlier but now hidden keep
        // their values.
        if (HasWindow(*page) && (page->GetStyle() & WS_VISIBLE)) page->RestoreDefaults();
    }
}

LRESULT CSettingsContainer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Enter is dropped here.
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && wParam == VK_RETURN) return 0;
    return CDialogEx::WindowProc(message, wParam, lParam);
}

void CSettingsContainer::OnSize(UINT, int, int)
{
    RECT client {};
    GetClientRect(&client);
    for (CSettingsPage* page : SaveOrder())
        if (HasWindow(*page)) page->MoveWindow(&client);
}

BOOL CSettingsContainer::OnEraseBkgnd(CDC* dc)
{
    if (!dc) return TRUE;
    RECT client {};
    GetClientRect(&client);
    ::FillRect(dc->GetSafeHdc(), &client, CVKTCtrlConfig2::m_hBrushBackGround);
    // A nonzero result tells Windows that the background is already painted.
    return TRUE;
}

}  // namespace zrconfig
