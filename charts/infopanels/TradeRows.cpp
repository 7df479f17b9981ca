#include "TradeRows.h"

#include <algorithm>
#include <bit>
#include <type_traits>

#include "charts/tick/TickListGraph.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/quote/DataKey.h"
#include "sdk/util/ItemData.h"

namespace traderows {

namespace {

// The stored records are little-endian, field by field, at the record's own offsets (which its
// header asserts): on a little-endian machine they are the records themselves.
constexpr bool TradeRowsAsStored = std::endian::native == std::endian::little && std::is_trivially_copyable_v<Veko::TickRecord>;

}  // namespace

int Read(Veko::Interface::BaseQuoteDataSvcI& quotes, const Veko::DataKey& key, int count,
         std::vector<Veko::TickRecord>& records, std::vector<std::uint8_t>& scratch)
{
    if (count < 1) {
        records.clear();
        return 0;
    }
    std::int32_t returned = 0;
    // A series that grew since it was counted fills only the room made for the count.
    if constexpr (TradeRowsAsStored) {
        records.resize(static_cast<std::size_t>(count));
        quotes.GetSeriesData(key, records.data(), count * static_cast<std::int32_t>(Veko::TickRecord::Size), &returned);
        records.resize(static_cast<std::size_t>(std::clamp<int>(returned, 0, count)));
    } else {
        scratch.resize(static_cast<std::size_t>(count) * Veko::TickRecord::Size);
        quotes.GetSeriesData(key, scratch.data(), static_cast<std::int32_t>(scratch.size()), &returned);
        const int n = std::clamp<int>(returned, 0, count);
        records.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) records[i] = Veko::TickRecord::Decode(scratch.data() + std::size_t(i) * Veko::TickRecord::Size);
    }
    return static_cast<int>(records.size());
}

void Difference(std::vector<Veko::TickRecord>& records)
{
    for (std::size_t i = records.size(); i-- > 1;) {
        records[i].Volume -= records[i - 1].Volume;
        records[i].Amount -= records[i - 1].Amount;
    }
}

void SubtractPreOpenInterest(Veko::Interface::BaseQuoteDataSvcI& quotes, const Veko::STKPTR& stock, Veko::TickRecord& first)
{
    Veko::DynItemData block {};
    if (quotes.CopyQuote(stock, &block, sizeof(block)) > 0) first.Amount -= block.LastAmount;
}

void FillShownOrder(std::vector<int>& order, std::size_t n, bool newestFirst)
{
    order.resize(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<int>(newestFirst ? n - 1 - i : i);
}

void Sort(std::vector<int>& order, bool newestFirst)
{
    const auto descending = [](int a, int b) { return a > b; };
    if (newestFirst) {
        if (std::is_sorted(order.begin(), order.end(), descending)) return;
        if (std::is_sorted(order.begin(), order.end())) std::reverse(order.begin(), order.end());
        else std::stable_sort(order.begin(), order.end(), descending);
    } else {
        if (std::is_sorted(order.begin(), order.end())) return;
        if (std::is_sorted(order.begin(), order.end(), descending)) std::reverse(order.begin(), order.end());
        else std::stable_sort(order.begin(), order.end());
    }
}

void Scroll(CTickListGraph& list, int rowCount, bool newestFirst, int value, bool repaintNow)
{
    if (value != 0) {
        for (int i = 0; i < rowCount; ++i) {
            const Veko::TickRecord* tick = list.TickAt(i);
            if (tick && tick->Serial == list.trackedSerial) {
                list.m_firstRow = i;
                break;
            }
        }
    } else {
        list.trackedSerial = -1;
        const int visible = list.GetVisibleRows();
        list.m_firstRow = !newestFirst && rowCount >= visible ? rowCount - visible : 0;
    }
    if (repaintNow) list.Repaint();
    else list.Invalidate();
}

void HandOver(CTickListGraph& list, int rowCount, int rowHeight)
{
    list.m_rowCount = rowCount;
    if (list.selected >= rowCount || rowCount == 0) list.selected = rowCount > 0 ? rowCount - 1 : 0;
    if (list.m_firstRow >= rowCount) list.m_firstRow = std::max(0, rowCount - list.GetVisibleRows());
    if (list.m_rowHeight != rowHeight) {
        list.m_rowHeight = rowHeight;
        // The rows shown at once follow the new height.
        const RECT* rect = list.GetRect();
        list.SetPos(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    }
    list.SetVisible(true);
}

}  // namespace traderows
