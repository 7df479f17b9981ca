// Which quote field rows the panels draw for which display category, in which blocks and
// columns: the default lists, filtered by the user's selection, the related-index rows of an
// index and the unit box of a foreign variety.
#include <cwctype>

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/ChartRoutines.h"
#include "charts/element/UnitStrip.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "platform/format.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace {

// A view of one of the constant tables below; it owns nothing, and the tables live as long as the
// program.
struct ItemInfoLayoutList {
    const int* ids;
    int count;
};

// Default field ids, one table per block. DrawQuoteFields passes each through FilterFieldIds with
// the user's selection before drawing, so a table gives the most a block can show.
constexpr int ItemInfoLayoutStock[] = { 22, 40, 23, 34, 24, 27, 28, 25, 29, 26, 30, 31, 46, 41, 32, 33 };
constexpr int ItemInfoLayoutFutures[] = { 22, 38, 23, 35, 24, 27, 28, 25, 29, 26, 30, 31, 37, 36, 32, 33 };
constexpr int ItemInfoLayoutFuturesYield[] = { 22, 53, 23, 54, 24, 27, 25, 26, 28, 35, 29, 40, 37, 36, 30, 31, 32, 33 };
constexpr int ItemInfoLayoutIndex[] = { 42, 43, 44, 46, 45, 49, 50, 47, 48 };
constexpr int ItemInfoLayoutBreadth[] = { 51, 52 };
// The first block shared by categories 6, 7 and 8; the tables after it supply what each of them
// adds below the separator.
constexpr int ItemInfoLayoutFund[] = { 22, 27, 23, 25, 24, 26, 28, 41, 32, 33 };
constexpr int ItemInfoLayoutFundA[] = { 57, 58, 59, 60, 61, 62 };
constexpr int ItemInfoLayoutFundB[] = { 64, 63 };
constexpr int ItemInfoLayoutFundBValues[] = { 66, 67 };
constexpr int ItemInfoLayoutFundC[] = { 63, 64, 84, 61 };
constexpr int ItemInfoLayoutUnit[] = { 22, 40, 23, 35, 24, 27, 28, 25, 37, 26 };
constexpr int ItemInfoLayoutShort[] = { 22, 23, 24, 34, 27, 25, 26 };
constexpr int ItemInfoLayoutDelivery[] = { 22, 40, 23, 99, 24, 27, 28, 25, 29, 26, 100, 101, 32, 33 };
constexpr int ItemInfoLayoutBond[] = { 22, 53, 23, 54, 24, 27, 25, 26, 28, 34, 29, 55, 30, 31, 32, 33 };

// Takes the count from the array type, so a table can grow or shrink without a second number to
// keep in step. A plain pointer does not compile here.
template <std::size_t N>
constexpr ItemInfoLayoutList ItemInfoLayoutOf(const int (&ids)[N])
{
    return { ids, static_cast<int>(N) };
}

// Compares codes without regard to case: "rb2405" equals "RB2405". Different lengths fail before
// any character is looked at.
bool ItemInfoLayoutSameCode(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

}  // namespace

// Chooses the blocks by `category` and draws them downwards; `y` is passed on by reference, so
// each block starts where the one before it ended. An unlisted category draws nothing.
void CItemInfoGraph::DrawQuoteFields(HDC dc, int& y, SectionVariant variant)
{
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    const bool orderBook = variant == SectionVariant::OrderBook;
    const auto& shown = properties->settings.shownFields;
    const auto found = shown.find(category);
    // A category without an entry gives an empty selection, which FilterFieldIds receives as such.
    const std::vector<int> chosen = found == shown.end() ? std::vector<int>() : found->second;
    const auto rowsOf = [&chosen](ItemInfoLayoutList list) { return FilterFieldIds(list.ids, list.count, chosen); };
    const auto draw = [&](ItemInfoLayoutList list, int columns) {
        DrawFieldRows(dc, y, quote, rowsOf(list), columns, variant);
    };
    // The usual block: label metrics 3 and two columns. A bare `draw` keeps whatever metrics were
    // set last, so its place after `simple` matters.
    const auto simple = [&](ItemInfoLayoutList list) {
        SetLabelMetrics(dc, 3);
        draw(list, 2);
    };

    switch (category) {
    // The variant changes the table for these two categories: the futures list beside an order
    // book, the stock list otherwise.
    case 1:
    case 14:
        simple(orderBook ? ItemInfoLayoutOf(ItemInfoLayoutFutures) : ItemInfoLayoutOf(ItemInfoLayoutStock));
        break;
    case 15:
        // Beside an order book this category has no field rows at all.
        if (!orderBook) simple(ItemInfoLayoutOf(ItemInfoLayoutStock));
        break;
    case 2:
    case 16:
    case 17: simple(ItemInfoLayoutOf(ItemInfoLayoutFutures)); break;
    case 3: simple(ItemInfoLayoutOf(ItemInfoLayoutFuturesYield)); break;
    case 4:
        simple(ItemInfoLayoutOf(ItemInfoLayoutFutures));
        // Only the order book variant gets its separator here, ahead of the option rows.
        if (orderBook) DrawSeparator(dc, y);
        DrawOptionExtras(dc, y, variant);
        break;
    case 5: {
        // Both blocks are filtered before their separator is drawn, so a block whose fields are
        // all deselected leaves no lone line behind.
        const std::vector<int> index = rowsOf(ItemInfoLayoutOf(ItemInfoLayoutIndex));
        if (!index.empty()) {
            DrawSeparator(dc, y);
            SetLabelMetrics(dc, 4);
            DrawFieldRows(dc, y, quote, index, 1, variant);
        }
        const std::vector<int> breadth = rowsOf(ItemInfoLayoutOf(ItemInfoLayoutBreadth));
        if (!breadth.empty()) {
            DrawSeparator(dc, y);
            SetLabelMetrics(dc, 4);
            DrawFieldRows(dc, y, quote, breadth, 2, variant);
        }
        DrawRelatedIndexRows(dc, y);
        break;
    }
    case 6:
        simple(ItemInfoLayoutOf(ItemInfoLayoutFund));
        DrawSeparator(dc, y);
        // Still uses the label metrics that `simple` set for the first block.
        draw(ItemInfoLayoutOf(ItemInfoLayoutFundA), 2);
        break;
    case 7:
        simple(ItemInfoLayoutOf(ItemInfoLayoutFund));
        DrawSeparator(dc, y);
        draw(ItemInfoLayoutOf(ItemInfoLayoutFundB), 2);
        // The last block has one column and other label metrics, which must be set before its rows
        // are drawn.
        SetLabelMetrics(dc, 6);
        draw(ItemInfoLayoutOf(ItemInfoLayoutFundBValues), 1);
        break;
    case 8:
        simple(ItemInfoLayoutOf(ItemInfoLayoutFund));
        DrawSeparator(dc, y);
        draw(ItemInfoLayoutOf(ItemInfoLayoutFundC), 2);
        break;
    case 9:
        simple(ItemInfoLayoutOf(ItemInfoLayoutUnit));
        // The box appears only when both units are known. With y 100 and rowHeight 20 it reaches
        // to 128, one pixel in from each side, and y continues there even when there is no cache
        // to draw it.
        if (!localUnit.empty() && !foreignUnit.empty()) {
            unitBoxRect = { drawRect.left + 1, y, drawRect.right - 1, y + rowHeight + 8 };
            if (unitBoxCache) unitBoxCache->Draw(dc);
            y = unitBoxRect.bottom;
        }
        break;
    case 10:
    case 11: simple(ItemInfoLayoutOf(ItemInfoLayoutShort)); break;
    case 12: simple(ItemInfoLayoutOf(ItemInfoLayoutDelivery)); break;
    case 13: simple(ItemInfoLayoutOf(ItemInfoLayoutBond)); break;
    default: break;
    }
}

// Lists the reference indices with price and change, one per row. The checks come before the
// separator, so without indices or either service nothing is drawn and y stays put.
void CItemInfoGraph::DrawRelatedIndexRows(HDC dc, int& y)
{
    if (referenceIndices.empty()) return;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (!quotes || !advance) return;
    DrawSeparator(dc, y);
    SetLabelMetrics(dc, 4);
    const int kind = GetUIPropertyMgr()->settings.changeMethod;
    // Counts drawn rows only, so a skipped index leaves no gap. It serves as the row number for
    // DrawFieldRow while y stays at the block's top.
    int drawn = 0;
    for (const Veko::BaseItemData& index : referenceIndices) {
        // An index that refers to itself is left out, as the panel already shows its quote.
        if (index.MarketID == stock.MarketID && ItemInfoLayoutSameCode(index.VKCode, stock.VKCode)) continue;
        const Veko::STKPTR key(index.MarketID, index.VKCode, index.Market, index.Serial);
        Veko::DynItemData block;
        quotes->CopyQuote(key, &block, sizeof(block));
        // The reference price follows the user's change method, so the change here is measured the
        // same way as that setting asks.
        const std::int32_t r = advance->GetRefPriceByKind(key, kind);
        const std::int32_t p = advance->PickValidValue(block.Now, 0);
        // Without a price rate there is nothing to divide by.
        const bool priced = index.PriceRate > 0;
        std::wstring value = L"      ---";
        if (block.Now != 0 && priced) {
            // Builds the format in two steps: Deci 2 turns "%%.%df" into "%.2f", and a raw price
            // of 312345 with PriceRate 100 then reads 3123.45.
            const std::wstring format = platform::FormatW(L"%%.%df", index.Deci);
            value = L"      " + platform::FormatW(format.c_str(), static_cast<double>(p) / index.PriceRate);
        }
        // A change needs both a price and a reference. Raw 312345 against 310000 is 2345, which
        // with PriceRate 100 and Deci 2 reads +23.45; the plus in the format keeps the sign on
        // gains.
        if (p != 0 && r != 0 && priced) {
            const std::wstring format = platform::FormatW(L"%%+.%df", index.Deci);
            const double change = static_cast<double>(p - advance->PickValidValue(r, 0)) / index.PriceRate;
            value += L"      " + platform::FormatW(format.c_str(), change);
        } else {
            value += L"---";
        }
        COLORREF colour {};
        // Compares the raw integers, so the colour does not depend on the price rate.
        PickPriceColor(p, r, nullptr, &colour);
        DrawFieldRow(dc, y, drawn, colour, index.Name, value, 1, nullptr);
        ++drawn;
    }
    // Moves past the whole block once: three rows of 20 add 60.
    y += drawn * rowHeight;
}
