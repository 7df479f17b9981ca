#include "rankings/HotSortPane.h"

#include <algorithm>

#include "platform/format.h"
#include "rankings/RankingValues.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {

namespace {

constexpr DWORD HotSortListStyle =
    WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER | LVS_NOSCROLL;
constexpr int DesignedRowHeight = 24;
constexpr int DesignedTitleHeight = 25;
constexpr int TurnoverCategory = 9;
constexpr double HundredMillion = 100000000.0;
constexpr double TenThousand = 10000.0;

// The value of an entry in the pane's category with its decimals, or false when it has none.
bool ValueOf(const RankingServices& services, const HotRankEntry& entry, int category, double& value, int& decimals)
{
    decimals = 2;
    value = RankingValue(services, entry, category, decimals);
    return value != NoRankingValue;
}

std::wstring NameOf(const HotRankEntry& entry)
{
    return entry.Item ? entry.Item->Name : std::wstring();
}

}  // namespace

std::vector<HotRankEntry> CopyRankedEntries(const std::vector<HotRankEntry>& ranked)
{
    std::vector<HotRankEntry> copied;
    copied.reserve(ranked.size());
    for (const HotRankEntry& entry : ranked)
        if (NameOf(entry).find(L"主力") == std::wstring::npos) copied.push_back(entry);
    return copied;
}

std::wstring FormatRankingPrice(std::int32_t now, std::int32_t priceRate, int deci)
{
    // A rate of 0 is no divisor: the scaled figure as it is.
    const float price = priceRate != 0 ? static_cast<float>(now) / static_cast<float>(priceRate) : static_cast<float>(now);
    return platform::FormatW(L"%.*f", std::max(deci, 0), static_cast<double>(price));
}

std::wstring FormatRankingValue(double value, int category, int decimals)
{
    if (category == TurnoverCategory && value > HundredMillion)
        return platform::FormatW(L"%.*f亿", decimals, value / HundredMillion);
    if (category == TurnoverCategory && value > TenThousand)
        return platform::FormatW(L"%.*f万", decimals, value / TenThousand);
    return platform::FormatW(L"%.*f", decimals, value);
}

bool HotSortPane::Create(CWnd* owner, UINT id, bool withTitle)
{
    display = owner;
    showTitle = withTitle;
    title = L"今日涨幅";
    mode = 1;
    index = 0;
    baseRowHeight = ScaleY(DesignedRowHeight);
    VekoListStyle& style = list.m_style;
    style.m_clrRow = style.m_clrAltRow = style.m_clrGrid = style.m_clrBorder = QuoteTheme.background;
    style.m_clrSelect = QuoteTheme.selectedRowBackground;
    style.m_nRowHeight = baseRowHeight;
    style.m_uFormat = DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
    style.m_headerStyle.m_clrBackground = 0x1F1F1F;
    style.m_headerStyle.m_clrSeparator = 0xE1D5D0;
    style.m_headerStyle.m_clrLine = 0xECE5E2;
    style.m_headerStyle.m_nHeight = 23;
    style.SetListItemClass(1, new CListHotItem(&list));
    if (!display || !list.Create(HotSortListStyle, CRect(0, 0, 0, 0), display, id)) return false;
    list.InsertColumn(0, L"名称", LVCFMT_LEFT, 40);
    list.InsertColumn(1, L"价格", LVCFMT_LEFT, 40);
    list.InsertColumn(2, L"排序字段", LVCFMT_LEFT, 90);
    return true;
}

int HotSortPane::RowsThatFit() const
{
    CRect client;
    list.GetClientRect(&client);
    const int rowHeight = std::max(list.m_style.m_nRowHeight, 1);
    return (client.Height() + 1) / rowHeight;
}

void HotSortPane::TakeReversed(int rows)
{
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(rows, 0)), list.fullEntries.size());
    list.shownEntries.assign(list.fullEntries.begin(), list.fullEntries.begin() + static_cast<std::ptrdiff_t>(count));
    std::reverse(list.shownEntries.begin(), list.shownEntries.end());
}

void HotSortPane::Fill(const std::vector<HotRankEntry>& ranked, int rankingCategory)
{
    list.DeleteAllItems();
    (mode == 2 ? list.fullEntries : list.shownEntries) = CopyRankedEntries(ranked);
    category = rankingCategory;
    const int rows = RowsThatFit();
    if (mode == 2 && !list.fullEntries.empty()) TakeReversed(rows);
    list.SendMessage(WM_SETREDRAW, FALSE, 0);
    AppendRows(0, rows);
    list.SendMessage(WM_SETREDRAW, TRUE, 0);
    nameWidth = WidestName(std::max(rows, 1)) + 8;
    FitNameColumn(0.5);
    list.Invalidate(FALSE);
}

void HotSortPane::Relayout()
{
    const int rows = RowsThatFit();
    int present = list.GetItemCount();
    list.SendMessage(WM_SETREDRAW, FALSE, 0);
    if (mode == 2 && !list.fullEntries.empty() && rows != static_cast<int>(list.fullEntries.size())) {
        std::vector<Veko::STKPTR> before;
        for (const HotRankEntry& entry : list.shownEntries) before.push_back(entry.Stock);
        TakeReversed(rows);
        std::vector<Veko::STKPTR> after;
        for (const HotRankEntry& entry : list.shownEntries) after.push_back(entry.Stock);
        // The rows' item data point into the shown entries: new ones are shown from the top.
        if (before != after) {
            list.DeleteAllItems();
            present = 0;
        }
    }
    nameWidth = WidestName(rows) + 8;
    FitNameColumn(0.7);
    if (present < rows) AppendRows(present, rows);
    for (int row = list.GetItemCount() - 1; row >= rows && row >= 0; --row) list.DeleteItem(row);
    list.SendMessage(WM_SETREDRAW, TRUE, 0);
    list.Invalidate(FALSE);
}

void HotSortPane::AppendRows(int skip, int rows)
{
    const RankingServices services = RankingServices::Current();
    int valued = 0;
    for (std::size_t j = 0; j < list.shownEntries.size(); ++j) {
        const HotRankEntry& entry = list.shownEntries[j];
        double value = 0;
        int decimals = 2;
        if (!ValueOf(services, entry, category, value, decimals)) continue;
        if (valued++ < skip) continue;
        const int row = list.GetItemCount();
        list.InsertItem(row, NameOf(entry).c_str());
        list.SetItemData(row, j);
        const std::int32_t rate = entry.Item ? entry.Item->PriceRate : 0;
        const int deci = entry.Item ? entry.Item->Deci : 0;
        list.SetItemText(row, 1, FormatRankingPrice(entry.Quote.Now, rate, deci).c_str());
        list.SetItemText(row, 2, FormatRankingValue(value, category, decimals).c_str());
        if (row + 1 >= rows) break;
    }
}

int HotSortPane::WidestName(int rows)
{
    if (!list.GetSafeHwnd()) return 0;
    CClientDC dc(&list);
    const HGDIOBJ oldFont = QuoteTheme.commonFont ? HGDIOBJ(::SelectObject(dc.GetSafeHdc(), QuoteTheme.commonFont)) : HGDIOBJ();
    const RankingServices services = RankingServices::Current();
    int widest = 0;
    int measured = 0;
    for (const HotRankEntry& entry : list.shownEntries) {
        if (measured >= rows) break;
        double value = 0;
        int decimals = 2;
        if (!ValueOf(services, entry, category, value, decimals)) continue;
        ++measured;
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(NameOf(entry).c_str()).cx));
    }
    if (oldFont) ::SelectObject(dc.GetSafeHdc(), oldFont);
    return widest;
}

void HotSortPane::FitNameColumn(double priceShare)
{
    const int width = listRect.Width();
    if (!(width * 0.3 < nameWidth)) return;
    const int price = static_cast<int>((width - nameWidth) * priceShare);
    list.SetColumnWidth(0, nameWidth);
    list.SetColumnWidth(1, price);
    list.SetColumnWidth(2, width - nameWidth - price - 3);
}

int HotSortPane::CompactRowHeight() const
{
    const int usable = listRect.Height() - 2;
    int best = baseRowHeight;
    int bestRemainder = -1;
    for (int height = baseRowHeight - 2; height <= baseRowHeight + 5; ++height) {
        if (height <= 0) continue;
        const int remainder = usable % height;
        if (bestRemainder < 0 || remainder <= bestRemainder) {
            best = height;
            bestRemainder = remainder;
        }
    }
    return best;
}

void HotSortPane::Move(const CRect& rect, int titleOffset)
{
    listRect = rect;
    if (showTitle) {
        const int titleHeight = static_cast<int>(DesignedTitleHeight * GetDpiScaleY());
        titleRect = rect;
        titleRect.top -= titleOffset;
        titleRect.bottom = titleRect.top + titleHeight;
        listRect.top += titleHeight;
    }
    if (list.compact) {
        const bool first = index == 0 || !firstPane || firstPane == this;
        list.m_style.m_nRowHeight = first ? CompactRowHeight() : firstPane->list.m_style.m_nRowHeight;
    }
    list.SendMessage(WM_SETREDRAW, FALSE, 0);
    list.MoveWindow(&listRect, FALSE);
    const double width = listRect.Width();
    list.SetColumnWidth(0, static_cast<int>(width * 0.3));
    list.SetColumnWidth(1, static_cast<int>(width * 0.4));
    list.SetColumnWidth(2, static_cast<int>(width - width * 0.3 - width * 0.4 - 3));
    list.SendMessage(WM_SETREDRAW, TRUE, 0);
    Relayout();
    if (display && display->GetSafeHwnd()) {
        CClientDC dc(display);
        DrawTitle(&dc);
    }
}

void HotSortPane::DrawTitle(CDC* dc)
{
    if (!showTitle || !dc) return;
    const HBRUSH brush = ::CreateSolidBrush(QuoteTheme.headerBackground);
    ::FillRect(dc->GetSafeHdc(), &titleRect, brush);
    ::DeleteObject(brush);
    const HGDIOBJ oldFont = QuoteTheme.commonFont ? HGDIOBJ(::SelectObject(dc->GetSafeHdc(), QuoteTheme.commonFont)) : HGDIOBJ();
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(QuoteTheme.headerText);
    CRect band(titleRect);
    dc->DrawText(title.c_str(), -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    if (oldFont) ::SelectObject(dc->GetSafeHdc(), oldFont);
}

}  // namespace zrfunc
