// One ranking of the hot-rankings page: an optional title band over a CHotSortList that shows
// the first rows of a ranked list for one category. Mode 1 shows the best-ranked row first;
// mode 2 the rows that fit in reverse order, the best-ranked last. Entries whose name holds
// "主力" and entries without a value in the category get no row.
//
// Threads: the user-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/afxwin.h"
#include "rankings/HotRankEntry.h"
#include "rankings/HotSortList.h"

namespace zrfunc {

class HotSortPane {
public:
    // Creates the list under the display's window.
    bool Create(CWnd* display, UINT id, bool withTitle);
    // Places the list in `rect` (the title band above it, moved up by `titleOffset`).
    void Move(const CRect& rect, int titleOffset);
    // Shows the ranked list for the category.
    void Fill(const std::vector<HotRankEntry>& ranked, int category);
    // Adds or removes rows after a size change, without refilling.
    void Relayout();
    void DrawTitle(CDC* dc);

    // Rows of the current height that fit in the list: (height + 1) / row height.
    int RowsThatFit() const;

    CRect listRect;
    CRect titleRect;
    CHotSortList list;
    CWnd* display { nullptr };
    // The first pane of the display, whose row height a compact list takes; null for itself.
    const HotSortPane* firstPane { nullptr };
    int baseRowHeight { 24 };
    std::wstring title { L"今日涨幅" };
    int category { 0 };
    int index { 0 };
    int nameWidth { 0 };
    bool showTitle { true };
    int mode { 1 };

private:
    // The shown entries of mode 2: the first rows of the full list, the best last.
    void TakeReversed(int rows);
    // Appends a row for each entry with a value, skipping the first `skip` of them, until
    // `rows` rows exist (one row at least).
    void AppendRows(int skip, int rows);
    // The widest name of the first `rows` entries with a value, in "通用汉字".
    int WidestName(int rows);
    // Column widths once the names need more than 30% of the pane; `priceShare` of the rest
    // goes to the price.
    void FitNameColumn(double priceShare);
    int CompactRowHeight() const;
};

// Copies the ranked list, leaving out the entries whose name holds "主力".
std::vector<HotRankEntry> CopyRankedEntries(const std::vector<HotRankEntry>& ranked);
// A price of the item's scaled units as the list shows it: a single-precision quotient with
// the item's decimals ("%.0f" for none or negative ones).
std::wstring FormatRankingPrice(std::int32_t now, std::int32_t priceRate, int deci);
// A value with its decimals; turnover (category 9) above 10^8 in "亿", above 10^4 in "万".
std::wstring FormatRankingValue(double value, int category, int decimals);

}  // namespace zrfunc
