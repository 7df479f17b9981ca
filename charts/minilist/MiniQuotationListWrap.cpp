/*
 * Puts the quotation list into a host window and connects it with the scroll bar, quote
 * subscriptions, timers, input and context menu. Callbacks on worker threads leave the list alone:
 * they park their data in a pool and post a message with its number, and OnMsg takes it out again
 * on the user-interface thread. What the rows show decides what is subscribed, so scrolling,
 * resizing or changing the source is followed by Resubscribe. Sorting by price or change runs in
 * two steps, a request to the service and a sort once the answer carries the matching request id.
 */
#include "charts/minilist/MiniQuotationListWrap.h"

#include <set>

#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "controls/CustomScrollBar.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/writer.h"
#include "sdk/quote/Block.h"
#include "sdk/ui/ThemeValues.h"

namespace {

// Both periods are in milliseconds.
constexpr UINT MiniWrapResortPeriod = 10000;
constexpr UINT MiniWrapFlashPeriod = 200;

// May be empty, so callers test the handle before they use it.
Veko::Utility::Handle<Veko::Interface::QuoteSubscribeSvcI> MiniWrapSubscriptions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
}

// The scroll bar takes plain function pointers, so this and the next function lead back to the
// object that Attach stored in pOwner.
void MiniWrapOnScroll(void* owner, CCustomScrollBar*, int, int position)
{
    static_cast<CMiniQuotationListWrap*>(owner)->OnScrollPos(position);
}

void MiniWrapOnClick(void* owner, CCustomScrollBar*, int, int phase)
{
    static_cast<CMiniQuotationListWrap*>(owner)->OnScrollEnd(phase);
}

}  // namespace

void LoadComboTabColour(COLORREF& target) { GetThemeColor(target, L"组合内容窗口Tab普通"); }

CMiniQuotationListWrap::CMiniQuotationListWrap(HWND hostWindow) : CBaseUI(&m_host, nullptr), m_list(&m_host, this)
{
    EnsureSubscriber();
    m_host.hwnd = hostWindow;
    m_host.dc = hostWindow ? GetDC(hostWindow) : HDC();
    m_host.wrap = this;
    // The list measured its marker before the host record had its window.
    m_list.MeasureMarker();
}

CMiniQuotationListWrap::~CMiniQuotationListWrap()
{
    // No callback may reach the members once they start to go.
    DetachHandler();
    ReleaseSubscriber();
    GetWndMsgAgent()->RemoveElement(this);
    if (m_scrollBar) {
        m_scrollBar->DestroyWindow();
        delete m_scrollBar;
        m_scrollBar = nullptr;
    }
    ReleaseHostDC();
}

// A DC has to be released with the window it came from, so Attach calls this before it stores the
// new handle. Clearing the field makes a repeated call harmless.
void CMiniQuotationListWrap::ReleaseHostDC()
{
    if (m_host.dc && m_host.hwnd) ReleaseDC(m_host.hwnd, m_host.dc);
    m_host.dc = HDC();
}

// Can be called again for another window: the DC is fetched anew, while the scroll bar and the
// flash timer are created only if they do not exist yet.
void CMiniQuotationListWrap::Attach(HWND hostWindow)
{
    if (m_msgHandler) {
        // These ids are the ones OnVekoNotify translates; a new case there needs its id here too.
        // The one registered below belongs to OnHPMsg.
        for (std::uint32_t id : { 10000804u, 10000704u, 10000705u, 10000887u }) m_msgHandler->AddMsg(id);
        m_msgHandler->AddHPMsg(30007);
    }
    ReleaseHostDC();
    m_host.hwnd = hostWindow;
    m_host.dc = hostWindow ? GetDC(hostWindow) : HDC();
    m_host.wrap = this;
    if (!m_scrollBar && hostWindow) {
        CCustomScrollBar::RegisterWindowClass();
        m_scrollBar = new CCustomScrollBar(1);
        if (m_scrollBar->Create(L"", WS_CHILD | WS_VISIBLE, m_scrollBarRect, CWnd::FromHandle(hostWindow), 1111)) {
            UpdateScrollBarColours();
        } else {
            // Without a scroll bar the list goes on working, since the code that uses m_scrollBar
            // tests it for null.
            delete m_scrollBar;
            m_scrollBar = nullptr;
        }
    }
    if (m_scrollBar) {
        SCROLLBARCALLBACK callbacks;
        callbacks.pfnScroll = &MiniWrapOnScroll;
        callbacks.pfnClick = &MiniWrapOnClick;
        callbacks.pOwner = this;
        m_scrollBar->SetCallbackFun(callbacks);
    }
    if (!GetTimerIds().count(QLFlashTimer)) SetTimer(QLFlashTimer, MiniWrapFlashPeriod);
}

// Gives the DC back as well, and with m_host.dc empty later painting no longer reaches the window.
// The scroll bar stays until the destructor.
int CMiniQuotationListWrap::OnDestroyElement()
{
    if (auto subscriber = GetSubscriber()) subscriber->Unsubscribe();
    ReleaseHostDC();
    return 0;
}

// Posts to the combo that holds this element. The answer is 1 even without a combo, when the
// message is dropped.
int CMiniQuotationListWrap::PostMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_combo) GetWndMsgAgent()->PostCall(message, m_combo->GetMsgTarget(), wParam, lParam);
    return 1;
}

int CMiniQuotationListWrap::SendMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMsg(message, wParam, lParam);
}

// Draws on the host's DC and ignores both arguments. The strip of the scroll bar is filled after
// the list because it lies over the right end of the rows.
bool CMiniQuotationListWrap::Paint(HDC, const RECT*)
{
    if (!IsVisible() || GetWidth() <= 0) return false;
    m_list.PaintAll();
    if (m_scrollBarShown && m_host.dc) {
        HBRUSH brush = CreateSolidBrush(GetUIPropertyMgr()->colors.background);
        FillRect(m_host.dc, &m_scrollBarRect, brush);
        DeleteObject(brush);
    }
    return false;
}

void CMiniQuotationListWrap::SetPos(int x, int y, int width, int height)
{
    m_rect = { x, y, x + width, y + height };
    if (width < 1 || height < 1) {
        m_list.SetPos(x, y, 0, 0);
        if (m_scrollBar) m_scrollBar->MoveWindow(0, 0, 0, 0);
        return;
    }
    const bool visible = IsVisible();
    // Hidden during the change, so rows that are refilled do not paint one by one at half-updated
    // positions. SetVisible at the end restores the former state and paints once.
    SetVisible(false);
    m_list.SetPos(x, y, width, height);
    // Needs the rows that the list's SetPos has just built.
    Resubscribe();
    // The bar ends where the rows end, left of the margin, and starts below the two header lines:
    // at y = 10 with headers of 22 its top is 54.
    m_scrollBarRect.right = x + width - m_list.m_rightMargin;
    m_scrollBarRect.left = m_scrollBarRect.right - m_scrollBarWidth;
    m_scrollBarRect.top = y + 2 * m_list.m_headerHeight;
    m_scrollBarRect.bottom = y + height;
    m_scrollBarShown = ScrollBarInUse();
    if (m_scrollBar) {
        if (m_scrollBarShown) {
            m_scrollBar->MoveWindow(&m_scrollBarRect);
            m_scrollBar->ShowWindow(SW_SHOW);
            m_scrollBar->Invalidate();
        } else {
            m_scrollBar->ShowWindow(SW_HIDE);
        }
    }
    SetVisible(visible);
}

// The state is stored before the bar and the painting ask for it. Showing paints at once; hiding
// leaves the pixels to whatever is drawn there next.
void CMiniQuotationListWrap::SetVisible(bool visible)
{
    m_visible = visible;
    m_list.SetVisible(visible);
    if (m_scrollBar) m_scrollBar->ShowWindow(visible && ScrollBarInUse() ? SW_SHOW : SW_HIDE);
    if (visible) Paint(m_host.dc, nullptr);
}

// Computed from the list at the moment of the call, while m_scrollBarShown keeps the state last
// applied. OnMsg compares results before and after a reload to see whether the layout has to
// change.
bool CMiniQuotationListWrap::ScrollBarInUse() const
{
    return m_list.m_visibleRows < static_cast<int>(m_list.Stocks().size());
}

void CMiniQuotationListWrap::UpdateScrollBarColours()
{
    if (!m_scrollBar) return;
    const ChartColors& colors = GetUIPropertyMgr()->colors;
    m_scrollBar->SetScrollBarBKColor(colors.background);
    m_scrollBar->SetScrollBarBlockLowColor(colors.scrollThumb);
    m_scrollBar->SetScrollBarBlockHighColor(colors.scrollThumbHot);
    m_scrollBar->SetScrollBarArrowLowColor(colors.scrollThumb);
    m_scrollBar->SetScrollBarArrowHighColor(colors.scrollThumbHot);
    m_scrollBar->SetScrollBarArrowUnableColor(colors.scrollThumbDisabled);
}

// The flag is kept even if there is no bar window, because Paint uses it to fill the strip. The
// rectangle is the one last set by SetPos.
void CMiniQuotationListWrap::ShowScrollBar(bool shown)
{
    m_scrollBarShown = shown;
    if (!m_scrollBar) return;
    if (shown) {
        m_scrollBar->MoveWindow(&m_scrollBarRect);
        m_scrollBar->ShowWindow(IsVisible() ? SW_SHOW : SW_HIDE);
    } else {
        m_scrollBar->ShowWindow(SW_HIDE);
    }
}

void CMiniQuotationListWrap::SetScrollRange(int count, int page)
{
    m_scrollCount = count;
    m_scrollPage = page;
    if (m_scrollBar) m_scrollBar->SetScrollInfo(count, page);
}

void CMiniQuotationListWrap::SetScrollPos(int pos)
{
    m_scrollPos = pos;
    if (m_scrollBar) m_scrollBar->SetScrollPos(pos);
}

// Moves the rows and paints, but does not renew subscriptions, so that dragging through many
// positions stays cheap; OnScrollEnd does that.
void CMiniQuotationListWrap::OnScrollPos(int pos)
{
    if (pos != m_list.m_firstVisible) {
        m_list.m_firstVisible = pos;
        m_list.FillRows();
    }
    m_scrollPos = pos;
    Paint(m_host.dc, nullptr);
}

void CMiniQuotationListWrap::OnScrollEnd(int code)
{
    if (code == 1) Resubscribe();
}

// Replaces the subscribed set with the instruments on screen. Run it after the rows were refilled,
// or the new ones would get no pushes.
void CMiniQuotationListWrap::Resubscribe()
{
    {
        // A row message that was lost would hold its instrument here for good; one that is
        // still queued only brings a second repaint.
        std::lock_guard lock(m_queuedRowsLock);
        m_queuedRows.Clear();
    }
    // The lock is released by now. Held across the calls below, it would make OnQuoteUpdate wait
    // for the service.
    auto subscriber = GetSubscriber();
    if (!subscriber) return;
    std::set<Veko::STKPTR> stocks;
    for (QLRow* row : m_list.Rows())
        if (row->m_stock.MarketID >= 0) stocks.insert(row->m_stock);
    subscriber->SetStocks(std::move(stocks));
    if (auto service = MiniWrapSubscriptions()) service->RefreshSubscriptions(Json::Value());
}

// A non-zero m_firstRowPending means that the first row still has to be selected. The first sort
// answer or the timer, whichever comes first, does it and resets the value. A timer already
// running is not restarted.
void CMiniQuotationListWrap::StartFirstRowTimer(int milliseconds)
{
    m_periodicSort = true;
    m_firstRowPending = milliseconds;
    if (!GetTimerIds().count(QLFirstRowTimer)) SetTimer(QLFirstRowTimer, static_cast<UINT>(milliseconds));
}

// ---- worker threads

void CMiniQuotationListWrap::OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value&)
{
    // Three pushes for one stock before its message is handled lead to one repaint: the first
    // enters m_queuedRows and posts, the other two end at the Insert below, and the repaint shows
    // the latest quote.
    if (!push) return;
    {
        // A repaint of the instrument's row is on its way already and reads the newest quote:
        // at a few thousand pushes a second this is most pushes, and they cost one look-up.
        std::lock_guard lock(m_queuedRowsLock);
        if (!m_queuedRows.Insert(push->Stock)) return;
    }
    bool posted = false;
    auto subscriber = GetSubscriber();
    if (subscriber && subscriber->IsStockWanted(push->Stock, false)) {
        // A message carries numbers only, so the text waits in the pool and its number travels in
        // wParam.
        CPostPool<std::wstring>::Posting posting(m_textPool, push->Stock.ToText());
        posted = m_combo &&
                 GetWndMsgAgent()->PostCall(QLMsg::QuoteRow, m_combo->GetMsgTarget(), static_cast<WPARAM>(posting.Number()), 0);
    }
    // Without a message on its way nobody would take the stock out of the queue, and its later
    // pushes would be ignored until the next Resubscribe.
    if (!posted) {
        std::lock_guard lock(m_queuedRowsLock);
        m_queuedRows.Erase(push->Stock);
    }
}

// Passes the text on unchecked; whether it belongs to the latest request is decided in
// OnSortAnswer, on the thread that owns m_sortRequestId.
void CMiniQuotationListWrap::OnText(const std::wstring* text, const Json::Value&)
{
    if (!text) return;
    CPostPool<std::wstring>::Posting posting(m_textPool, *text);
    PostMsg(QLMsg::SortAnswer, static_cast<WPARAM>(posting.Number()), 0);
}

// Does nothing but translate ids into own messages, because the list may not be touched on this
// thread.
void CMiniQuotationListWrap::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    switch (msgId) {
    case 10000704: PostMsg(QLMsg::RepaintAll, 0, 0); break;
    case 10000705: PostMsg(QLMsg::ThemeChanged, 0, 0); break;
    case 10000804: PostMsg(QLMsg::CustomBlocksChanged, 0, 0); break;
    case 10000887: PostMsg(QLMsg::ReloadSource, 0, 0); break;
    default: break;
    }
}

// The set is copied during the call, as the pointer is not kept beyond it. Null data gives an
// empty array, which reloads the list only if nothing is selected.
void CMiniQuotationListWrap::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    if (msgId != 30007) return;
    Json::Value markets(Json::arrayValue);
    if (data)
        for (int market : *static_cast<const std::set<int>*>(data)) markets.append(market);
    CPostPool<Json::Value>::Posting posting(m_jsonPool, markets);
    PostMsg(QLMsg::MarketsReinitialised, static_cast<WPARAM>(posting.Number()), 0);
}

// ---- user-interface thread

void CMiniQuotationListWrap::RequestSort(int column)
{
    // Names are at hand and sorted at once. Columns 1 and 2 first fetch the fields they need, and
    // the list keeps its order until OnSortAnswer; another column just scrolls to the top.
    if (column == 0) {
        m_list.SortByName();
    } else if (column == 1 || column == 2) {
        m_list.m_sortColumn = column;
        Veko::Interface::QuoteSubscribeSvcI::FieldNames fields { L"Field.BaseQuote.Now" };
        // The change in percent also needs a reference price, hence the two extra fields.
        if (column == 2) {
            fields.push_back(L"Field.BaseQuote.LastClose");
            fields.push_back(L"Field.BaseQuote.LastClear");
        }
        if (auto service = MiniWrapSubscriptions()) {
            const Json::Value none(Json::objectValue);
            if (m_list.m_selector.m_type == 1) {
                const std::set<Veko::STKPTR> stocks(m_list.Stocks().begin(), m_list.Stocks().end());
                // Overwrites the id of an earlier request, so a late answer to that one no longer
                // matches and is dropped.
                m_sortRequestId = service->GetQuoteFields(stocks, fields, none);
            } else {
                m_sortRequestId = service->QueryStocksInfo(m_list.SourceId(), fields, none);
            }
        }
    }
    SetScrollPos(0);
    if (m_list.m_firstVisible != 0) {
        m_list.m_firstVisible = 0;
        m_list.FillRows();
    }
    Resubscribe();
    Paint(m_host.dc, nullptr);
}

// An empty text is refused explicitly, since it would match m_sortRequestId while no request has
// been made. The first answer sorts upwards and selects the first row; later ones turn the
// direction round, so a list sorted with 1 is next sorted with 0.
void CMiniQuotationListWrap::OnSortAnswer(std::int32_t number)
{
    std::wstring text;
    if (!m_textPool.Take(number, text) || text.empty() || text != m_sortRequestId) return;
    if (!m_firstRowPending) {
        m_list.Sort(m_list.m_ascending ? 0 : 1);
    } else {
        m_firstRowPending = 0;
        KillTimer(QLFirstRowTimer);
        m_list.Sort(1);
        if (!m_list.Rows().empty()) m_list.Rows().front()->Select();
        if (m_periodicSort) {
            // Stopped and started again, so the next automatic sort is a full period away from
            // this one.
            KillTimer(QLResortTimer);
            SetTimer(QLResortTimer, MiniWrapResortPeriod);
        }
    }
    Paint(m_host.dc, nullptr);
}

// Runs on the user-interface thread. Answers 1 for a command it knows, even if there was nothing
// to do, and 0 for others.
int CMiniQuotationListWrap::OnMsg(UINT command, void*, WPARAM wParam, LPARAM)
{
    switch (command) {
    case QLMsg::ShowHide:
        if (wParam) {
            SetVisible(true);
            if (auto subscriber = GetSubscriber()) subscriber->Subscribe();
            m_scrollBarShown = ScrollBarInUse();
            if (m_scrollBarShown && m_scrollBar && m_host.hwnd) {
                // The bar is created once, but Attach may have changed the window since, so it is
                // moved to the present one.
                m_scrollBar->SetParent(CWnd::FromHandle(m_host.hwnd));
                m_scrollBar->ShowWindow(IsVisible() ? SW_SHOW : SW_HIDE);
            }
            if (m_periodicSort && !GetTimerIds().count(QLResortTimer)) SetTimer(QLResortTimer, MiniWrapResortPeriod);
        } else {
            SetVisible(false);
            if (auto subscriber = GetSubscriber()) subscriber->Unsubscribe();
            if (m_scrollBar) m_scrollBar->ShowWindow(SW_HIDE);
            // A hidden list is not sorted; showing it again starts the timer anew.
            if (m_periodicSort) KillTimer(QLResortTimer);
        }
        return 1;
    case QLMsg::Nothing: return 1;
    case QLMsg::SortColumn: RequestSort(static_cast<int>(wParam)); return 1;
    case QLMsg::QuoteRow: {
        std::wstring text;
        // A number no longer held yields nothing to repaint.
        if (m_textPool.Take(static_cast<std::int32_t>(wParam), text) && !text.empty()) {
            const Veko::STKPTR stock = Veko::STKPTR::FromText(text.c_str());
            {
                // Before the repaint: a push from now on asks for another one.
                std::lock_guard lock(m_queuedRowsLock);
                m_queuedRows.Erase(stock);
            }
            // Done outside the lock, so painting does not hold up the quote thread. A stock that
            // has been scrolled away is ignored.
            m_list.RepaintStockRow(stock);
        }
        return 1;
    }
    case QLMsg::SortAnswer: OnSortAnswer(static_cast<std::int32_t>(wParam)); return 1;
    case QLMsg::CustomBlocksChanged: {
        const bool before = ScrollBarInUse();
        m_list.ReloadCustomList();
        if (IsVisible() && before != ScrollBarInUse()) {
            const RECT rect = *m_list.GetRect();
            // The rectangle is the same, so SetPos would return early; a direct call with force
            // rebuilds the rows and the scroll bar state.
            m_list.Layout(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, true);
        }
        m_list.m_selector.m_blockMenuDirty = true;
        Resubscribe();
        Paint(m_host.dc, nullptr);
        return 1;
    }
    case QLMsg::RepaintAll: Paint(m_host.dc, nullptr); return 1;
    case QLMsg::ThemeChanged:
        m_list.MeasureMarker();
        m_list.m_selector.ReloadMenuTheme();
        return 1;
    // The id has not changed but the block's content may have, so SetSourceIfChanged would not do
    // here.
    case QLMsg::ReloadSource: m_list.SetSource(m_list.SourceId()); return 1;
    case QLMsg::Resort:
        m_list.Sort(m_list.m_ascending);
        Paint(m_host.dc, nullptr);
        return 1;
    case QLMsg::MarketsReinitialised: {
        Json::Value markets;
        if (!m_jsonPool.Take(static_cast<std::int32_t>(wParam), markets)) return 1;
        // Read before SetSource, which resets the selection when it refills the rows.
        const Veko::STKPTR selected = m_list.GetSelectedStock();
        // Reload if nothing is selected or the selected stock's market is among those named: a
        // stock of market 2100 reacts to 2000 and 2100, but not to 2300 alone.
        bool hit = selected.MarketID < 0;
        for (Json::ArrayIndex i = 0; !hit && markets.isArray() && i < markets.size(); ++i)
            hit = markets[i].isInt() && markets[i].asInt() == selected.MarketID;
        if (!hit) return 1;
        m_list.SetSource(m_list.SourceId());
        if (selected.MarketID >= 0) {
            m_list.Sort(m_list.m_ascending);
            Paint(m_host.dc, nullptr);
        }
        return 1;
    }
    case QLMsg::RecentBlock:
        if (m_list.SourceId() != L"CUSTOM_BLOCK_RECENT_VIEW") {
            m_list.SetSource(L"CUSTOM_BLOCK_RECENT_VIEW");
            if (m_list.m_sortColumn >= 0) m_list.Sort(m_list.m_ascending);
        }
        Resubscribe();
        Paint(m_host.dc, nullptr);
        return 1;
    case QLMsg::ChooseBlock:
        m_list.OnSelectorChoice(static_cast<int>(wParam));
        Resubscribe();
        Paint(m_host.dc, nullptr);
        return 1;
    default: return 0;
    }
}

void CMiniQuotationListWrap::OnTimer(UINT elementTimerId)
{
    switch (elementTimerId) {
    case QLFlashTimer: m_list.ExpireFlashes(); break;
    case QLFirstRowTimer:
        // Makes the timer fire once. If a sort answer came first, m_firstRowPending is 0 and there
        // is nothing left to do.
        KillTimer(QLFirstRowTimer);
        if (m_firstRowPending) {
            m_firstRowPending = 0;
            if (!m_list.Rows().empty()) m_list.Rows().front()->Select();
            if (m_periodicSort) {
                KillTimer(QLResortTimer);
                SetTimer(QLResortTimer, MiniWrapResortPeriod);
            }
        }
        break;
    case QLResortTimer: {
        // Sorting refills the rows and resets the selection, so the stock is noted first.
        // ScrollToStock then brings it back into view if its new place is off the page.
        const Veko::STKPTR selected = m_list.GetSelectedStock();
        m_list.Sort(1);
        if (selected.MarketID >= 0) m_list.ScrollToStock(selected);
        Paint(m_host.dc, nullptr);
        break;
    }
    default: CBaseUI::OnTimer(elementTimerId); break;
    }
}

// Does not check the range; callers test for the first or last position before. Subscriptions are
// renewed after the rows have moved, because they are read from the rows.
void CMiniQuotationListWrap::ScrollOne(int delta)
{
    const int pos = m_scrollPos + delta;
    SetScrollPos(pos);
    m_list.SetFirstVisible(pos);
    Resubscribe();
    Paint(m_host.dc, nullptr);
}

// At the edge of the page the view moves first and the selection after it. With 10 rows from index
// 5 and stock 14 on the last row, Down shows 6 to 15; once FillRows has reselected the owner's
// stock 14 on row 8, SelectNext takes row 9, stock 15.
int CMiniQuotationListWrap::OnKeyDown(UINT key, UINT, UINT)
{
    if (key != VK_UP && key != VK_DOWN) return 0;
    if (ScrollBarInUse()) {
        const int row = m_list.GetSelectedRowIndex();
        const int page = m_list.m_visibleRows;
        const int total = static_cast<int>(m_list.Stocks().size());
        if (key == VK_UP && row == 0 && m_scrollPos > 0) {
            ScrollOne(-1);
            m_list.SelectPrevious();
            return 1;
        }
        if (key == VK_DOWN && row + 1 == page) {
            if (m_scrollPos < total - page) ScrollOne(1);
            m_list.SelectNext();
            return 1;
        }
    }
    if (key == VK_UP) m_list.SelectPrevious();
    else m_list.SelectNext();
    return 1;
}

// The wheel moves the selection by one row per event, whatever the size of delta, and scrolls only
// when the selection is at the edge of the page. A positive delta goes up.
int CMiniQuotationListWrap::OnMouseWheel(UINT, short delta, int, int)
{
    if (ScrollBarInUse()) {
        const int row = m_list.GetSelectedRowIndex();
        const int page = m_list.m_visibleRows;
        const int total = static_cast<int>(m_list.Stocks().size());
        if (row == 0 && delta > 0 && m_scrollPos > 0) ScrollOne(-1);
        else if (row + 1 == page && delta < 0 && m_scrollPos < total - page) ScrollOne(1);
    }
    if (delta <= 0) m_list.SelectNext();
    else m_list.SelectPrevious();
    return 1;
}

int CMiniQuotationListWrap::OnLButtonDown(UINT, POINT point)
{
    // Sent, not posted, so the window has dealt with it before the list sees the click.
    if (m_host.hwnd) SendMessageW(m_host.hwnd, 10000, 0, 0);
    m_list.PointToLocal(&point);
    bool handled = false;
    m_list.OnClickAt(point, handled);
    return handled ? 1 : 0;
}

// Takes the same path as the left button, since the context menu works on the selected stock.
int CMiniQuotationListWrap::OnRButtonDown(UINT, POINT point)
{
    m_list.PointToLocal(&point);
    bool handled = false;
    m_list.OnClickAt(point, handled);
    return handled ? 1 : 0;
}

int CMiniQuotationListWrap::OnLButtonDblClk(UINT, POINT point)
{
    m_list.PointToLocal(&point);
    bool handled = false;
    m_list.OnDblClickAt(point, handled);
    return handled ? 1 : 0;
}

int CMiniQuotationListWrap::OnMouseMove(UINT, POINT point)
{
    m_list.PointToLocal(&point);
    bool handled = false;
    m_list.OnHoverAt(point, handled);
    return handled ? 1 : 0;
}

// ---- context menu and its commands (user-interface thread)

namespace {

// The same id that Attach registers and OnVekoNotify turns into CustomBlocksChanged.
constexpr std::uint32_t MiniWrapBlocksChangedMsg = 10000804;

Veko::Utility::Handle<Veko::Interface::InstructSvcI> MiniWrapInstructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> MiniWrapQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// One line of JSON text, as the instructions' parameters carry objects.
std::wstring MiniWrapCompact(const Json::Value& value)
{
    // FastWriter ends its text with a line break, which the loop below removes.
    Json::FastWriter writer;
    std::wstring text = writer.write(value);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

void MiniWrapInsertItem(HMENU menu, UINT position, const wchar_t* text, UINT id, ULONG_PTR data)
{
    MENUITEMINFOW info;
    info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_ID | MIIM_STATE;
    info.fType = text ? MFT_STRING : MFT_SEPARATOR;
    info.fState = 0;
    info.wID = id;
    info.dwItemData = data;
    std::wstring caption = text ? text : L"";
    info.dwTypeData = caption.data();
    info.cch = static_cast<UINT>(caption.size());
    InsertMenuItemW(menu, position, TRUE, &info);
}

// Pairs the visible text with the key that OnMenuCommand compares, so a caption can change without
// touching the command.
struct MiniWrapMenuEntry {
    const wchar_t* caption;
    const wchar_t* identity;
};

}  // namespace

// x and y are screen coordinates, so the element's rectangle is converted before the test; a point
// outside gives 0 and no entries. Command id and item data both come from the index in rows: with
// firstId 500 and two rows present, the next entry gets id 502 and data 2. They have to be taken
// before push_back, or they would point one too far.
int CMiniQuotationListWrap::BuildMenu(HMENU menu, int firstId, int x, int y, std::vector<MenuRow>& rows)
{
    RECT area = m_rect;
    RectToHost(&area);
    if (m_host.hwnd) {
        POINT corners[2] { { area.left, area.top }, { area.right, area.bottom } };
        for (POINT& corner : corners) ClientToScreen(m_host.hwnd, &corner);
        area = { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
    }
    if (!PtInRect(&area, POINT { x, y })) return 0;
    const Veko::STKPTR selected = m_list.GetSelectedStock();
    const auto next = [&] { return static_cast<int>(rows.size()); };
    if (zrgraph::CanOptionEnquiry(selected)) {
        MiniWrapInsertItem(menu, 0, nullptr, 0, 0);
        MiniWrapInsertItem(menu, 0, L"期权询价", static_cast<UINT>(firstId + next()), static_cast<ULONG_PTR>(next()));
        rows.push_back({ { L"Identity", L"期权询价" } });
    }
    MiniWrapInsertItem(menu, static_cast<UINT>(GetMenuItemCount(menu)), nullptr, 0, 0);
    static const MiniWrapMenuEntry addSelf { L"加入自选", L"Qlist_AddToSelfStock" };
    static const MiniWrapMenuEntry addBlock { L"加入板块", L"Qlist_AddToSelfBlock" };
    static const MiniWrapMenuEntry addAlert { L"加入预警", L"Qlist_加入预警" };
    static const MiniWrapMenuEntry remove { L"删除", L"Qlist_删除" };
    const std::wstring current = m_list.m_selector.CurrentKey();
    std::vector<MiniWrapMenuEntry> entries;
    // The choice follows the source: a stock in the user's own list is not offered for adding to
    // it again, and removal is left out for blocks and markets.
    if (current == L"recent") entries = { addSelf, addBlock, addAlert, remove };
    else if (current == L"custom") entries = { addBlock, addAlert, remove };
    else if (current == L"block" || current == L"market") entries = { addSelf, addBlock, addAlert };
    for (const MiniWrapMenuEntry& entry : entries) {
        MiniWrapInsertItem(menu, static_cast<UINT>(GetMenuItemCount(menu)), entry.caption,
                           static_cast<UINT>(firstId + next()), static_cast<ULONG_PTR>(next()));
        rows.push_back({ { L"Identity", entry.identity } });
    }
    return 1;
}

// The stock travels as JSON text, because the instruction's parameters are strings. Without the
// service nothing happens.
void CMiniQuotationListWrap::InsertCustomStock(const std::wstring& blockId, const Veko::STKPTR& stock)
{
    if (const auto instructions = MiniWrapInstructions())
        instructions->Execute(L"InsertCustomStock", { { L"Stock", MiniWrapCompact(stock.ToJson()) }, { L"BlockID", blockId } }, {});
}

// True means that the identity is known, not that something was done: a missing selection or
// service also ends in true. Unknown identities give false.
bool CMiniQuotationListWrap::OnMenuCommand(const MenuRow& row)
{
    const auto found = row.find(L"Identity");
    const std::wstring identity = found == row.end() ? std::wstring() : found->second;
    const Veko::STKPTR selected = m_list.GetSelectedStock();
    const bool hasSelection = selected.MarketID >= 0;
    if (identity == L"Qlist_AddToSelfStock") {
        const auto quotes = MiniWrapQuotes();
        // The block is created if needed and gets its title, class and name even without a
        // selection. The name is the one by which SetSource recognises the user's own list.
        const auto block = quotes ? quotes->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_3") : nullptr;
        if (block) {
            block->SetCustomTitle();
            block->SetProperty(L"板块分类", L"自定义板块");
            block->SetName(L"我的自选");
            if (hasSelection) InsertCustomStock(block->GetIdentity(), selected);
        }
        return true;
    }
    if (identity == L"Qlist_AddToSelfBlock") {
        const auto instructions = MiniWrapInstructions();
        if (hasSelection && instructions) {
            // An array even for a single stock, as the parameter holds a list.
            Json::Value stocks(Json::arrayValue);
            stocks.append(selected.ToJson());
            instructions->Execute(L"AddToSelfBlock", { { L"Stocks", MiniWrapCompact(stocks) } }, {});
        }
        return true;
    }
    if (identity == L"Qlist_BatchOperation") {
        const auto instructions = MiniWrapInstructions();
        if (!instructions) return true;
        Json::Value screen(Json::arrayValue), all(Json::arrayValue);
        for (const QLRow* row : m_list.Rows()) {
            // Rows are filled from the top, so the first blank one ends the page.
            if (row->m_stock.MarketID < 0) break;
            screen.append(row->m_stock.ToJson());
        }
        for (const Veko::STKPTR& stock : m_list.Stocks()) all.append(stock.ToJson());
        instructions->Execute(L"BatchOperation",
                              { { L"NowScreenStocks", MiniWrapCompact(screen) },
                                { L"NowReportAllStocks", MiniWrapCompact(all) },
                                { L"BlockID", m_list.SourceId() } },
                              {});
        return true;
    }
    if (identity == L"Qlist_加入预警") {
        const auto instructions = MiniWrapInstructions();
        if (hasSelection && instructions) {
            Json::Value data(Json::objectValue);
            data[L"Stock"] = selected.ToJson();
            instructions->Execute(L"AddAlert", { { L"Data", MiniWrapCompact(data) } }, {});
        }
        return true;
    }
    if (identity == L"Qlist_删除") {
        const auto quotes = MiniWrapQuotes();
        const auto block = quotes ? quotes->FindBlock(m_list.SourceId()) : nullptr;
        if (!block || !hasSelection) return true;
        // Removed and saved before the message goes out, so a receiver that reloads the block
        // finds it without the stock.
        block->RemoveStock(selected);
        quotes->SaveCustomBlocks();
        if (const auto centre = GetNormalMsgCenter()) {
            Json::Value payload(Json::objectValue);
            payload[L"BlockID"] = block->GetIdentity();
            centre->Send(MiniWrapBlocksChangedMsg, payload, nullptr);
        }
        zrgraph::ShowFlushMsgBox(L"从板块中删除成功。");
        return true;
    }
    if (identity == L"期权询价") {
        // BuildMenu has already tested whether the stock allows an enquiry, so here a selection is
        // enough.
        if (hasSelection) zrgraph::ShowOptionEnquiry(selected);
        return true;
    }
    return false;
}
