/*
 * Keeps a scrollable list of instruments and paints it, under a selector and a column title, into
 * a memory bitmap that is then copied to the host window. SetSource and ReloadCustomList fill
 * m_stocks, a sort reorders it, and FillRows maps the stretch starting at m_firstVisible onto the
 * row objects. Layout decides how many rows exist and builds them anew, so nothing shows before it
 * has run. The selected row is a raw pointer in the shared host record, which is why DeleteRows
 * and FillRows reset it. Scroll bar calls go to the wrapper found in the same record.
 */
#include "charts/minilist/MiniQuotationList.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/minilist/MiniQuotationListWrap.h"
#include "platform/clock.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ReportContractSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/JPath.h"
#include "sdk/quote/Block.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ItemData.h"

namespace {

// No block has to exist under this id: when the look-up finds none, SetSource builds the list from
// market numbers instead.
constexpr const wchar_t* MiniListAllMarket = L"ALL_Market";
constexpr const wchar_t* MiniListFuturesCollection = L"jpath://KRLP/Veko/Quote/Common/MarketCollections/期货";

// Tests the same two keys as QLStockLess. Change one and the other has to follow, or the searches
// and m_stockSet would disagree on what a duplicate is.
bool MiniListSameStock(const Veko::STKPTR& a, const Veko::STKPTR& b)
{
    return a.MarketID == b.MarketID && Veko::CompareStockCode(a.VKCode, b.VKCode) == 0;
}

// The handle is fetched for each use and can be empty, so callers test it before going on.
Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> MiniListQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

}  // namespace

// Market first, then code. This is also the order in which LoadFuturesMarkets hands out its list,
// since it copies it from the set.
bool QLStockLess::operator()(const Veko::STKPTR& a, const Veko::STKPTR& b) const
{
    if (a.MarketID != b.MarketID) return a.MarketID < b.MarketID;
    return Veko::CompareStockCode(a.VKCode, b.VKCode) < 0;
}

// The host may have no window yet, in which case MeasureMarker leaves the size alone; the wrapper
// calls it again once the window is known.
CMiniQuotationList::CMiniQuotationList(QLHost* host, CBaseUI* wrap)
    : CBaseUI(host, wrap), m_selector(host, this), m_title(host, this), m_rowHeight(ScaleY(44)),
      m_headerHeight(ScaleY(22))
{
    MeasureMarker();
}

CMiniQuotationList::~CMiniQuotationList()
{
    DropMemDC();
    DeleteRows();
}

// The former bitmap goes back into the DC first, because GDI does not delete a bitmap that is
// still selected. With the handles cleared, a second call returns at once and PaintAll knows that
// it has no surface.
void CMiniQuotationList::DropMemDC()
{
    if (!m_memDC) return;
    SelectObject(m_memDC, m_oldBitmap);
    DeleteObject(m_memBitmap);
    DeleteDC(m_memDC);
    m_memDC = HDC();
    m_memBitmap = HBITMAP();
    m_oldBitmap = HGDIOBJ();
}

// The selection points at one of these rows, so it is reset before they are freed.
void CMiniQuotationList::DeleteRows()
{
    if (QLHostOf()) QLHostOf()->selected = nullptr;
    for (QLRow* row : m_rows) delete row;
    m_rows.clear();
}

// Takes the size of the one-character marker in the font it is measured with, so it has to run
// again when that font changes. Without a window or DC the old size stays.
void CMiniQuotationList::MeasureMarker()
{
    QLHost* host = QLHostOf();
    if (!host || !host->hwnd) return;
    HDC dc = GetDC(host->hwnd);
    if (!dc) return;
    HFONT font = GetUIPropertyMgr()->fonts.commonSmallerText.font;
    HGDIOBJ old {};
    if (font) old = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, L"主", 1, &m_markerSize);
    if (old) SelectObject(dc, old);
    ReleaseDC(host->hwnd, dc);
}

// Returns 1 even when there is no owner and the message is dropped, so the result says nothing
// about delivery.
int CMiniQuotationList::PostMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    QLHost* host = QLHostOf();
    MiniListOwnerI* owner = host && host->wrap ? host->wrap->GetOwner() : nullptr;
    if (owner) GetWndMsgAgent()->PostCall(message, owner->GetMsgTarget(), wParam, lParam);
    return 1;
}

int CMiniQuotationList::SendMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMsg(message, wParam, lParam);
}

// An unchanged rectangle stops here, because Layout deletes and recreates the rows. Callers that
// need a rebuild at the same size call Layout with force.
void CMiniQuotationList::SetPos(int x, int y, int width, int height)
{
    if (m_rect.left == x && m_rect.top == y && m_rect.right == x + width && m_rect.bottom == y + height) return;
    Layout(x, y, width, height, false);
}

// Order matters: the row count comes from the height, the scroll position from the row count, and
// FillRows at the end needs both the new rows and m_firstVisible. The memory bitmap is renewed on
// a change of size, when missing or when forced; a mere move keeps it.
void CMiniQuotationList::Layout(int x, int y, int width, int height, bool force)
{
    QLHost* host = QLHostOf();
    const bool resized = width != m_rect.right - m_rect.left || height != m_rect.bottom - m_rect.top;
    if ((resized || !m_memDC || force) && host && host->hwnd) {
        DropMemDC();
        if (width > 0 && height > 0) {
            // The bitmap is made from the window's DC, since a new memory DC holds a monochrome
            // bitmap and would pass that format on. A DC borrowed here is given back below, the
            // host's own is not.
            HDC windowDc = host->dc ? host->dc : GetDC(host->hwnd);
            m_memDC = CreateCompatibleDC(windowDc);
            m_memBitmap = CreateCompatibleBitmap(windowDc, width, height);
            m_oldBitmap = SelectObject(m_memDC, m_memBitmap);
            if (!host->dc) ReleaseDC(host->hwnd, windowDc);
        }
    }
    m_rect = { x, y, x + width, y + height };
    const int inner = width - m_rightMargin;
    m_selector.SetPos(0, 0, inner, m_headerHeight);
    m_title.SetPos(0, m_headerHeight, inner, m_headerHeight);

    // Whole rows only, below the selector and the title. With a header of 22, rows of 44 and a
    // height of 500, (500 - 44) / 44 gives 10 rows, and PaintAll fills the 16 pixels left over.
    m_visibleRows = m_rowHeight > 0 ? std::max(0, (height - 2 * m_headerHeight) / m_rowHeight) : 0;
    DeleteRows();
    for (int i = 0; i < m_visibleRows; ++i) {
        auto* row = new QLRow(host, this, &m_title);
        row->SetPos(0, 2 * m_headerHeight + i * m_rowHeight, inner, m_rowHeight);
        m_rows.push_back(row);
    }

    CMiniQuotationListWrap* wrap = host ? host->wrap : nullptr;
    const int count = static_cast<int>(m_stocks.size());
    const bool needed = m_visibleRows < count;
    if (wrap) {
        if (needed != wrap->IsScrollBarShown() && wrap->GetWidth() > 0 && wrap->GetHeight() > 0) wrap->ShowScrollBar(needed);
    }
    if (needed && wrap) {
        wrap->SetScrollRange(count, m_visibleRows);
        MiniListOwnerI* owner = wrap->GetOwner();
        // FindStock answers -1 for an instrument that is not listed, and the clamp turns that into
        // 0. With 30 stocks and 10 rows, index 25 becomes 20, so the last page is full.
        int pos = owner ? FindStock(owner->GetCurrentStock()) : 0;
        pos = std::max(0, std::min(pos, count - m_visibleRows));
        wrap->SetScrollPos(pos);
        m_firstVisible = pos;
    } else {
        m_firstVisible = 0;
    }
    // The flag is cleared with the first post, so later layouts do not ask for the sort again.
    if (m_sortPending) {
        PostMsg(1425, static_cast<WPARAM>(m_sortColumn), 0);
        m_sortPending = false;
    }
    FillRows();
}

// Brings the view back to the top after the list was replaced. The caller has already filled the
// rows from the old offset, so they need a second filling only if that offset was not 0.
void CMiniQuotationList::AfterSourceChange()
{
    CMiniQuotationListWrap* wrap = QLHostOf() ? QLHostOf()->wrap : nullptr;
    if (!wrap) return;
    const int count = static_cast<int>(m_stocks.size());
    const bool needed = m_visibleRows < count;
    if (needed != wrap->IsScrollBarShown() && wrap->GetWidth() > 0 && wrap->GetHeight() > 0) wrap->ShowScrollBar(needed);
    wrap->SetScrollRange(count, m_visibleRows);
    wrap->SetScrollPos(0);
    if (m_firstVisible != 0) {
        m_firstVisible = 0;
        FillRows();
    }
    wrap->Repaint();
}

// An id without a block leaves the present stocks and selector as they are, unless it is the
// all-market id. Sorting is left to the caller, as the new list comes in the block's own order.
void CMiniQuotationList::SetSource(const std::wstring& sourceId)
{
    m_sourceId = sourceId;
    auto quotes = MiniListQuotes();
    Veko::Interface::BaseQuoteDataSvcI::BlockHandle block = quotes ? quotes->FindBlock(sourceId) : nullptr;
    if (!block) {
        if (sourceId != MiniListAllMarket) return;
        LoadFuturesMarkets();
        FillRows();
        m_selector.SetCurrent(L"market");
        AfterSourceChange();
        return;
    }
    m_stockSet.clear();
    m_stocks = block->GetStocks();
    auto hidden = Veko::Kernel::GetNamedService<Veko::Interface::ReportContractSvcI, L"ReportContractSvc">();
    // Has to run before the set is filled, so that m_stockSet holds the same instruments as the
    // filtered list.
    if (hidden) hidden->FilterHidden(sourceId, m_stocks);
    m_stockSet.insert(m_stocks.begin(), m_stocks.end());
    FillRows();
    const std::wstring name = block->GetName();
    // The selector item follows from the block's display name, so these texts must match the names
    // the blocks are given; OnMenuCommand in the wrapper sets the first of them.
    if (name == L"我的自选") {
        m_selector.SetCurrent(L"custom");
    } else if (name == L"最近浏览") {
        m_selector.SetCurrent(L"recent");
    } else {
        m_selector.SetCurrent(L"block");
        m_selector.SetBlockCaption(name);
        // Remembered for OnSelectorChoice, which goes to this block when it is called with menu id
        // 0.
        m_selector.m_pendingBlockId = block->GetIdentity();
    }
    // A block item still without a caption shows the market tree's first block.
    if (m_selector.FindItem(L"block") >= 0 && m_selector.BlockCaption().empty()) {
        const auto [defaultId, defaultName] = m_selector.GetDefaultBlock();
        if (!defaultId.empty() || !defaultName.empty()) {
            m_selector.SetBlockCaption(defaultName);
            m_selector.m_pendingBlockId = defaultId;
        }
    }
    AfterSourceChange();
}

// Answers 1 if the source was switched and 0 if it was shown already. The chosen sort is applied
// again because SetSource brings the block's order.
int CMiniQuotationList::SetSourceIfChanged(const std::wstring& sourceId)
{
    if (sourceId == m_sourceId) return 0;
    SetSource(sourceId);
    if (m_sortColumn >= 0) Sort(m_ascending);
    return 1;
}

// Applies to the user's own and the recent list; other sources do not react. The scroll offset is
// kept, and the wrapper lays the list out again if the need for a scroll bar has changed.
void CMiniQuotationList::ReloadCustomList()
{
    const std::wstring current = m_selector.CurrentKey();
    if (current != L"custom" && current != L"recent") return;
    auto quotes = MiniListQuotes();
    auto block = quotes ? quotes->FindBlock(m_sourceId) : nullptr;
    if (!block) return;
    m_stockSet.clear();
    m_stocks = block->GetStocks();
    m_stockSet.insert(m_stocks.begin(), m_stocks.end());
    FillRows();
}

// Choosing the source already shown skips the reload but still sorts again in the present
// direction.
void CMiniQuotationList::OnSelectorChoice(int menuId)
{
    std::wstring target = m_selector.m_pendingBlockId;
    if (menuId != 0) target = m_selector.MenuBlockId(menuId);
    if (target != m_sourceId) SetSource(target);
    if (m_sortColumn >= 0) Sort(m_ascending);
}

// Collects through m_stockSet, which drops duplicates and leaves the list ordered by market and
// code. Without the quote service the old list stays untouched.
void CMiniQuotationList::LoadFuturesMarkets()
{
    auto quotes = MiniListQuotes();
    if (!quotes) return;
    m_stockSet.clear();
    m_stocks.clear();
    Json::Value defaults(Json::arrayValue);
    for (int market : { 2000, 2100, 2200, 2300, 2400, 2500 }) defaults.append(market);
    Json::Value collection = GetJPathValue(MiniListFuturesCollection, defaults);
    // A collection of another shape falls back to the default markets; non-numbers are skipped.
    if (!collection.isArray()) collection = defaults;
    std::set<int> wanted;
    for (Json::ArrayIndex i = 0; i < collection.size(); ++i)
        if (collection[i].isInt()) wanted.insert(collection[i].asInt());
    // The loop runs over the markets the service knows, so a configured number it does not list is
    // passed over.
    for (std::int32_t market : quotes->GetMarketIDs()) {
        if (!wanted.count(market)) continue;
        auto stocks = quotes->GetMarketStocks(market);
        if (!stocks) continue;
        for (const Veko::STKPTR& stock : *stocks) {
            auto item = quotes->GetItemData(stock);
            // An instrument without an item record is kept; one whose code contains an ampersand
            // is left out.
            if (!item || item->VKCode.find(L'&') == std::wstring::npos) m_stockSet.insert(stock);
        }
    }
    m_stocks.assign(m_stockSet.begin(), m_stockSet.end());
}

// Every row is cleared before it is filled, so rows past the end of the list stay blank: with 25
// stocks, 10 rows and offset 20, the first five rows are filled. The owner's current stock is
// selected again at the end, but not when a record was missing.
bool CMiniQuotationList::FillRows()
{
    QLHost* host = QLHostOf();
    if (host) host->selected = nullptr;
    // An instrument without an item record keeps its row (background and line only) and the
    // rows below are still filled; the answer says one was missing.
    bool complete = true;
    const int count = static_cast<int>(m_stocks.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        QLRow* row = m_rows[i];
        const int index = m_firstVisible + static_cast<int>(i);
        row->Clear();
        if (index >= count) continue;
        if (!row->SetStock(m_stocks[static_cast<std::size_t>(index)])) complete = false;
    }
    if (!complete) return false;
    CMiniQuotationListWrap* wrap = host ? host->wrap : nullptr;
    if (wrap && wrap->GetOwner()) SelectStock(wrap->GetOwner()->GetCurrentStock());
    return true;
}

// Takes the index as it comes, so the caller checks the range. Moving the scroll bar, renewing
// subscriptions and painting are also left to the caller.
void CMiniQuotationList::SetFirstVisible(int index)
{
    if (index == m_firstVisible) return;
    m_firstVisible = index;
    FillRows();
}

// Unknown keys give 3, a column for which Sort does not reorder the list.
int SortKeyToColumn(const std::wstring& key)
{
    if (key == L"ST_CODE") return 0;
    if (key == L"ST_NOWPRICE") return 1;
    if (key == L"ST_RISEFALLRATE") return 2;
    return 3;
}

// Each call turns the direction round, whichever column was sorted before. Names are compared as
// ANSI bytes because GBK arranges its common characters by pronunciation, which wide character
// values do not.
void CMiniQuotationList::SortByName()
{
    m_sortColumn = 0;
    m_ascending = m_ascending ? 0 : 1;
    if (auto quotes = MiniListQuotes()) {
        std::vector<std::pair<std::optional<std::string>, Veko::STKPTR>> keyed;
        keyed.reserve(m_stocks.size());
        for (const Veko::STKPTR& stock : m_stocks) {
            auto item = quotes->GetItemData(stock);
            keyed.emplace_back(item ? std::optional<std::string>(WideToAnsi(item->Name.c_str())) : std::nullopt, stock);
        }
        const bool ascending = m_ascending != 0;
        std::sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
            // Instruments without a record go last in both directions. Two of them compare as
            // equal, which std::sort needs for a consistent order.
            if (!a.first || !b.first) return a.first.has_value() && !b.first.has_value();
            // Byte by byte as unsigned: GBK lead bytes are above 0x7F.
            const int order = std::memcmp(a.first->data(), b.first->data(), std::min(a.first->size(), b.first->size()));
            const bool less = order != 0 ? order < 0 : a.first->size() < b.first->size();
            const bool greater = order != 0 ? order > 0 : a.first->size() > b.first->size();
            return ascending ? less : greater;
        });
        // Only the order changes, so m_stockSet needs no update.
        for (std::size_t i = 0; i < keyed.size(); ++i) m_stocks[i] = keyed[i].second;
    }
    FillRows();
    m_title.m_arrowColumn = 0;
    m_title.m_arrowUp = m_ascending == 1;
}

// Records the direction for any column, but reorders for 1 (price) and 2 (change in percent)
// alone. Values are computed once per stock before sorting, so a quote arriving meanwhile cannot
// make the comparison inconsistent.
void CMiniQuotationList::Sort(int ascending)
{
    m_ascending = ascending;
    if (m_sortColumn != 1 && m_sortColumn != 2) return;
    if (auto quotes = MiniListQuotes()) {
        auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
        // Turns the "no value" mark into 0; the fallback knows the smallest 32-bit integer as that
        // mark.
        const auto valid = [&](std::int32_t value) {
            if (advance) return advance->PickValidValue(value, 0);
            return value == static_cast<std::int32_t>(0x80000000u) ? 0 : value;
        };
        std::vector<std::pair<std::optional<double>, Veko::STKPTR>> valued;
        valued.reserve(m_stocks.size());
        for (const Veko::STKPTR& stock : m_stocks) {
            std::optional<double> value;
            Veko::DynItemData quote {};
            if (m_sortColumn == 1) {
                auto item = quotes->GetItemData(stock);
                // Prices are integers with a scale per instrument, so they are divided before
                // comparing: 35120 at rate 10 is 3512, above 71250 at rate 100, which is 712.5.
                if (quotes->CopyQuote(stock, &quote, sizeof quote) > 0 && quote.Now != 0 && item && item->PriceRate > 0)
                    value = static_cast<double>(valid(quote.Now)) / item->PriceRate;
            } else {
                // The reference price follows the user's change setting. A 0 here, also without
                // the advance service, leaves the stock without a value and avoids a division by
                // zero. With 4000 as reference, a price of 4100 gives 2.5.
                const std::int32_t ref =
                    advance ? valid(advance->GetRefPriceByKind(stock, GetUIPropertyMgr()->settings.changeMethod)) : 0;
                if (ref != 0 && quotes->CopyQuote(stock, &quote, sizeof quote) > 0) {
                    const std::int32_t now = valid(quote.Now);
                    // In double: the difference times 100 overflows 32 bits for large prices.
                    if (now != 0) value = 100.0 * (static_cast<double>(now) - ref) / ref;
                }
            }
            valued.emplace_back(value, stock);
        }
        const bool up = ascending != 0;
        std::sort(valued.begin(), valued.end(), [up](const auto& a, const auto& b) {
            // Stocks without a value stay at the end whether the sort goes up or down.
            if (!a.first || !b.first) return a.first.has_value() && !b.first.has_value();
            return up ? (*a.first) < (*b.first) : (*b.first) < (*a.first);
        });
        for (std::size_t i = 0; i < valued.size(); ++i) m_stocks[i] = valued[i].second;
    }
    FillRows();
    m_title.m_arrowColumn = m_sortColumn;
    m_title.m_arrowUp = m_ascending == 1;
}

// Gives the index in the whole list, while FindRow gives one among the rows on screen; the two
// differ by m_firstVisible.
int CMiniQuotationList::FindStock(const Veko::STKPTR& stock) const
{
    for (std::size_t i = 0; i < m_stocks.size(); ++i)
        if (MiniListSameStock(m_stocks[i], stock)) return static_cast<int>(i);
    return -1;
}

int CMiniQuotationList::FindRow(const Veko::STKPTR& stock) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (MiniListSameStock(m_rows[i]->m_stock, stock)) return static_cast<int>(i);
    return -1;
}

// Does nothing if the stock is on screen already or the whole list fits. Near the end the offset
// is limited to keep the page full: index 27 of 30 with 10 rows scrolls to 20 and puts the stock
// on row 7. An unlisted stock gives -1 and changes nothing.
void CMiniQuotationList::ScrollToStock(const Veko::STKPTR& stock)
{
    const int count = static_cast<int>(m_stocks.size());
    if (FindRow(stock) >= 0 || m_visibleRows >= count || m_rows.empty()) return;
    int pos = FindStock(stock);
    pos = std::min(pos, count - m_visibleRows);
    QLHost* host = QLHostOf();
    CMiniQuotationListWrap* wrap = host ? host->wrap : nullptr;
    if (pos < 0 || !wrap) return;
    wrap->SetScrollPos(pos);
    m_firstVisible = pos;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        QLRow* row = m_rows[i];
        row->Clear();
        const int index = pos + static_cast<int>(i);
        if (index >= count) continue;
        row->SetStock(m_stocks[static_cast<std::size_t>(index)]);
        if (MiniListSameStock(m_stocks[static_cast<std::size_t>(index)], stock)) host->selected = row;
    }
    wrap->Repaint();
}

// The pointer in the host record is changed before each repaint, so painting sees the new state.
// If the stock is not on screen, the old selection is still dropped.
void CMiniQuotationList::SelectStock(const Veko::STKPTR& stock)
{
    QLHost* host = QLHostOf();
    if (!host) return;
    if (host->selected && MiniListSameStock(host->selected->m_stock, stock)) return;
    if (QLRow* previous = host->selected) {
        host->selected = nullptr;
        RepaintRow(previous);
    }
    const int row = FindRow(stock);
    if (row < 0) return;
    host->selected = m_rows[static_cast<std::size_t>(row)];
    RepaintStockRow(stock);
}

// Stays within the filled rows and does not scroll; at the edge of a page the wrapper scrolls
// first. Without a selection the first row is taken.
void CMiniQuotationList::SelectNext()
{
    QLHost* host = QLHostOf();
    if (!host || m_rows.empty()) return;
    if (!host->selected) {
        m_rows.front()->Select();
        return;
    }
    const int row = GetSelectedRowIndex();
    if (row < 0) return;
    const int next = row + 1;
    if (m_firstVisible + next < static_cast<int>(m_stocks.size()) && next < static_cast<int>(m_rows.size()))
        m_rows[static_cast<std::size_t>(next)]->Select();
}

void CMiniQuotationList::SelectPrevious()
{
    QLHost* host = QLHostOf();
    if (!host || m_rows.empty()) return;
    if (!host->selected) {
        m_rows.front()->Select();
        return;
    }
    const int row = GetSelectedRowIndex();
    if (row <= 0) return;
    m_rows[static_cast<std::size_t>(row - 1)]->Select();
}

// With nothing selected the answer is a default STKPTR, which callers recognise by a negative
// MarketID.
Veko::STKPTR CMiniQuotationList::GetSelectedStock() const
{
    QLHost* host = QLHostOf();
    if (host && host->selected) return host->selected->m_stock;
    return Veko::STKPTR();
}

int CMiniQuotationList::GetSelectedRowIndex() const
{
    QLHost* host = QLHostOf();
    if (!host || !host->selected) return -1;
    const auto found = std::find(m_rows.begin(), m_rows.end(), host->selected);
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

// Everything is drawn in the list's own coordinates on the memory bitmap and copied in one step,
// so half-drawn states do not reach the window.
bool CMiniQuotationList::PaintAll()
{
    if (!m_memDC) return false;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const int width = m_rect.right - m_rect.left, height = m_rect.bottom - m_rect.top;
    m_selector.Paint(m_memDC, nullptr);
    m_title.Paint(m_memDC, nullptr);
    for (QLRow* row : m_rows) row->Paint(m_memDC, nullptr);
    if (m_rightMargin > 0) {
        HPEN pen = CreatePen(PS_SOLID, 1, ui->colors.boundary);
        HGDIOBJ old = SelectObject(m_memDC, pen);
        MoveToEx(m_memDC, width - m_rightMargin, 0, nullptr);
        LineTo(m_memDC, width - m_rightMargin, height);
        SelectObject(m_memDC, old);
        DeleteObject(pen);
    }
    if (!m_rows.empty() && m_rows.back()->GetRect()->bottom < height) {
        RECT rest { 0, m_rows.back()->GetRect()->bottom, width - m_rightMargin, height };
        HBRUSH brush = CreateSolidBrush(ui->colors.background);
        FillRect(m_memDC, &rest, brush);
        DeleteObject(brush);
    }
    QLHost* host = QLHostOf();
    if (host && host->dc) BitBlt(host->dc, m_rect.left, m_rect.top, width, height, m_memDC, 0, 0, SRCCOPY);
    return true;
}

// Row rectangles are relative to the list, so the copy is shifted by the list's position. Row 3
// with a header of 22 and rows of 44 begins at 44 + 3 * 44 = 176; in a list placed at y = 50 it
// lands at 226.
void CMiniQuotationList::RepaintRow(QLRow* row)
{
    QLHost* host = QLHostOf();
    CMiniQuotationListWrap* wrap = host ? host->wrap : nullptr;
    if (!row || (wrap && !wrap->IsVisible()) || !m_memDC) return;
    row->Paint(m_memDC, nullptr);
    RECT local = *row->GetRect();
    RECT target = local;
    OffsetRect(&target, m_rect.left, m_rect.top);
    if (host && host->dc)
        BitBlt(host->dc, target.left, target.top, local.right - local.left, local.bottom - local.top, m_memDC, local.left,
               local.top, SRCCOPY);
}

void CMiniQuotationList::RepaintStockRow(const Veko::STKPTR& stock)
{
    const int row = FindRow(stock);
    if (row >= 0) RepaintRow(m_rows[static_cast<std::size_t>(row)]);
}

void CMiniQuotationList::ExpireFlashes()
{
    // Read once, so that the rows are judged against the same moment.
    const std::uint32_t now = GetTickCount();
    for (QLRow* row : m_rows)
        if (row->ExpireFlash(now)) RepaintRow(row);
}

// The point is in list coordinates. Selector, title and rows are asked in turn, and the first to
// set handled ends the search.
void CMiniQuotationList::OnClickAt(POINT point, bool& handled)
{
    m_selector.OnClickAt(point, handled);
    if (!handled) m_title.OnClickAt(point, handled);
    for (std::size_t i = 0; !handled && i < m_rows.size(); ++i) m_rows[i]->OnClickAt(point, handled);
}

void CMiniQuotationList::OnDblClickAt(POINT point, bool& handled)
{
    for (std::size_t i = 0; !handled && i < m_rows.size(); ++i) m_rows[i]->OnDblClickAt(point, handled);
}

void CMiniQuotationList::OnHoverAt(POINT point, bool& handled) { m_selector.OnHoverAt(point, handled); }
