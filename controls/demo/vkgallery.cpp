// vkgallery: one window put together from the controls a trading terminal is made of (the tab
// strip, the report list with its header, the market tree, the toolbar, the date picker and
// month calendar, a read-only rich edit, the owner-drawn scroll bars, an entry field with its
// caret), filled with the last trading day of the simulated market. With a display (DISPLAY
// set, VEKO_HEADLESS unset) it shows on the desktop backend, for a moment or, with --hold,
// until it is closed; without one it is drawn headless and, with --out, saved as a PNG.
//   vkgallery [--hold] [--out FILE.png]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/CustomColorBar.h"
#include "controls/CustomScrollBar.h"
#include "controls/CustomScrollBar2.h"
#include "controls/CustomTab2.h"
#include "market/model.h"
#include "market/universe.h"
#include "platform/afx/afxcmn.h"
#include "platform/afx/afxrichedit.h"
#include "platform/afx/afxtooltip.h"
#include "platform/afx/afxwin.h"
#include "platform/codec.h"
#include "platform/desktop.h"
#include "platform/format.h"
#include "platform/headless.h"
#include "statics/DrawHelpers.h"

namespace {

using sim::market::MarketModel;

constexpr int kWidth = 1180;
constexpr int kHeight = 700;
constexpr int kToolbarHeight = 30;
constexpr int kTreeWidth = 230;
constexpr int kTabHeight = 26;
constexpr int kBarSize = 16;
constexpr int kNewsHeight = 120;
constexpr int kStatusHeight = 24;
constexpr UINT_PTR kEndTimer = 1;
constexpr UINT kEndAfterMs = 1500;

enum : UINT { IdToolbar = 100, IdTree, IdTabs, IdList, IdListBar, IdColumnBar, IdNews, IdCode, IdDate, IdCalendar };
enum : int { CmdQuote = 1001, CmdTrade, CmdNews, CmdColours };

constexpr COLORREF kUp = RGB(220, 0, 0);
constexpr COLORREF kDown = RGB(0, 140, 0);
constexpr COLORREF kBarBack = RGB(232, 232, 236);
constexpr COLORREF kArrow = RGB(134, 137, 153);
constexpr COLORREF kArrowHot = RGB(28, 151, 234);
constexpr COLORREF kArrowOff = RGB(202, 203, 211);
constexpr COLORREF kThumb = RGB(208, 209, 215);
constexpr COLORREF kThumbHot = RGB(136, 136, 136);

// One row of the report list: a contract's day in the simulated market.
struct Row {
    std::wstring code;
    std::wstring market;
    int priceRate { 1 };
    int deci { 0 };
    int last { 0 };
    int prevSettlement { 0 };
    int open { 0 };
    int high { 0 };
    int low { 0 };
    std::int64_t volume { 0 };
    std::int64_t openInterest { 0 };
};

struct Market {
    int tradingDay { 0 };
    std::vector<Row> watch;    // 自选: a hand-picked few
    std::vector<Row> futures;  // 期货: every contract
    std::vector<std::pair<std::wstring, std::vector<std::wstring>>> tree;  // market name, varieties
};

int LastTradingDay(const MarketModel& model)
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    int day = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    if (!model.GetCalendar().IsTradingDay(day)) day = model.GetCalendar().PrevTradingDay(day);
    return day;
}

std::optional<Row> MakeRow(MarketModel& model, const sim::market::Contract& contract, int day)
{
    const auto values = model.Day(contract.code, day);
    const auto bar = model.DayBar(contract.code, day);
    if (!values || !bar) return std::nullopt;
    Row row;
    row.code = platform::Utf8ToWide(contract.code);
    if (const auto* m = model.GetUniverse().FindMarket(contract.market)) row.market = platform::Utf8ToWide(m->name);
    row.priceRate = contract.priceRate;
    row.deci = contract.variety ? contract.variety->deci : 0;
    row.last = values->close;
    row.prevSettlement = values->prevSettlement;
    row.open = bar->open;
    row.high = bar->high;
    row.low = bar->low;
    row.volume = bar->volume;
    row.openInterest = bar->openInterest;
    return row;
}

Market LoadMarket()
{
    MarketModel model(sim::market::DefaultUniverse(), 7);
    Market market;
    market.tradingDay = LastTradingDay(model);
    const auto& universe = model.GetUniverse();
    for (const auto& m : universe.markets) {
        std::vector<std::wstring> varieties;
        for (const auto& v : universe.varieties)
            if (v.market == m.id) varieties.push_back(platform::Utf8ToWide(v.code));
        market.tree.emplace_back(platform::Utf8ToWide(m.name), std::move(varieties));
    }
    for (const auto& contract : universe.Contracts())
        if (auto row = MakeRow(model, contract, market.tradingDay)) market.futures.push_back(std::move(*row));
    for (const char* code : { "rb2705", "rb2710", "cu2703", "au2706", "i2705", "m2705", "TA2705", "SR2705", "IF2703",
                              "sc2703" })
        if (const auto contract = universe.FindContract(code))
            if (auto row = MakeRow(model, *contract, market.tradingDay)) market.watch.push_back(std::move(*row));
    if (market.watch.empty())
        market.watch.assign(market.futures.begin(), market.futures.begin() + std::min<size_t>(6, market.futures.size()));
    return market;
}

std::wstring Price(int units, const Row& row)
{
    return platform::FormatW(L"%.*f", row.deci, static_cast<double>(units) / row.priceRate);
}

class Gallery : public CWnd {
public:
    explicit Gallery(Market market) : m_market(std::move(market)) {}

    bool Build(bool hold)
    {
        m_hold = hold;
        const int x = 120, y = 90;
        if (!CreateEx(0, AfxDefaultWndClass(), L"Veko 行情 — 控件一览", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y,
                      kWidth, kHeight, HWND(), HMENU()))
            return false;
        m_font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");
        CRect client;
        GetClientRect(&client);

        BuildToolbar(client);
        BuildLeft(client);
        BuildQuotes(client);
        BuildNews(client);
        return true;
    }

    void Show()
    {
        ShowWindow(SW_SHOW);
        ::RedrawWindow(m_hWnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        m_code.SetFocus();
        if (!m_hold) SetTimer(kEndTimer, kEndAfterMs, nullptr);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_PAINT: Paint(); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_NOTIFY: {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
            if (hdr->idFrom == IdTabs && hdr->code == CTN_SHEETSELECTED)
                Fill(reinterpret_cast<const NMCTSHEETSELECTED*>(hdr)->index);
            if (hdr->idFrom == IdList && hdr->code == NM_CUSTOMDRAW)
                return ColourPrices(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
            break;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == CmdColours) OpenColours();
            break;
        case WM_COLORBAR_RESULT:
            if (static_cast<LONG_PTR>(wParam) != -1) {
                m_accent = static_cast<COLORREF>(wParam);
                InvalidateRect(nullptr, FALSE);
            }
            m_colours.reset();
            return 0;
        case WM_TIMER:
            if (wParam == kEndTimer) {
                KillTimer(kEndTimer);
                DestroyWindow();
                return 0;
            }
            break;
        case WM_NCDESTROY: {
            const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
            ::PostQuitMessage(0);
            return r;
        }
        default: break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    void BuildToolbar(const CRect& client)
    {
        m_toolbar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                             CCS_NORESIZE,
                         CRect(0, 0, client.right - 200, kToolbarHeight), this, IdToolbar);
        m_toolbar.SetButtonStructSize(sizeof(TBBUTTON));
        const wchar_t* texts[] = { L"行情", L"交易", L"资讯", L"配色" };
        const int commands[] = { CmdQuote, CmdTrade, CmdNews, CmdColours };
        TBBUTTON buttons[5] {};
        int b = 0;
        for (int i = 0; i < 4; ++i) {
            if (i == 3) buttons[b++].fsStyle = BTNS_SEP;
            buttons[b].iBitmap = -2;  // I_IMAGENONE: text only
            buttons[b].idCommand = commands[i];
            buttons[b].fsState = TBSTATE_ENABLED | (i == 0 ? TBSTATE_CHECKED : 0);
            buttons[b].fsStyle = BTNS_AUTOSIZE | BTNS_SHOWTEXT | (i < 3 ? BTNS_CHECKGROUP : BTNS_BUTTON);
            buttons[b].iString = reinterpret_cast<INT_PTR>(texts[i]);
            ++b;
        }
        m_toolbar.AddButtons(b, buttons);
        m_toolbar.AutoSize();

        m_date.Create(WS_CHILD | WS_VISIBLE | DTS_SHORTDATECENTURYFORMAT,
                      CRect(client.right - 190, 3, client.right - 8, kToolbarHeight - 3), this, IdDate);
        SYSTEMTIME day = Day();
        m_date.SetTime(&day);

        m_tips.Create(this, TTS_ALWAYSTIP);
        m_tips.AddTool(&m_date, L"交易日");
    }

    void BuildLeft(const CRect& client)
    {
        const int top = kToolbarHeight + 2;
        RECT calendar {};
        m_calendar.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, kTreeWidth, 180), this, IdCalendar);
        m_calendar.GetMinReqRect(&calendar);
        const int calHeight = std::max<int>(calendar.bottom - calendar.top, 150);
        const int bottom = client.bottom - kStatusHeight;
        m_calendar.MoveWindow(0, bottom - calHeight, kTreeWidth, calHeight);
        SYSTEMTIME day = Day();
        m_calendar.SetCurSel(&day);

        m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                          TVS_SHOWSELALWAYS,
                      CRect(0, top, kTreeWidth, bottom - calHeight - 4), this, IdTree);
        HTREEITEM futures = m_tree.InsertItem(L"期货");
        HTREEITEM first = nullptr;
        for (const auto& [name, varieties] : m_market.tree) {
            HTREEITEM m = m_tree.InsertItem(name.c_str(), futures);
            for (const auto& v : varieties) m_tree.InsertItem(v.c_str(), m);
            if (!first) first = m;
        }
        m_tree.InsertItem(L"期权");
        m_tree.Expand(futures, TVE_EXPAND);
        if (first) {
            m_tree.Expand(first, TVE_EXPAND);
            m_tree.SelectItem(first);
        }
    }

    void BuildQuotes(const CRect& client)
    {
        const int left = kTreeWidth + 4, top = kToolbarHeight + 2;
        const int bottom = client.bottom - kStatusHeight - kNewsHeight - 4;
        CCustomTab2::RegisterWindowClass();
        LOGFONTW font {};
        m_font.GetLogFont(&font);
        m_tabs.SetFreeTextFont(font);
        m_tabs.SetMouseHoverTextFont(font);
        font.lfWeight = FW_BOLD;
        m_tabs.SetActiveTextFont(font);
        m_tabs.SetBKColor(::GetSysColor(COLOR_BTNFACE));
        m_tabs.SetFreeColor(RGB(222, 226, 234));
        m_tabs.SetActiveColor(RGB(255, 255, 255));
        m_tabs.SetMouseHoverColor(RGB(238, 240, 246));
        m_tabs.SetFreeTextColor(RGB(50, 50, 60));
        m_tabs.SetActiveTextColor(kUp);
        m_tabs.SetMouseHoverTextColor(RGB(0, 0, 0));
        m_tabs.SetPartitionColor(RGB(150, 154, 166));
        m_tabs.SetUDDelta(6);
        m_tabs.SetTabSheetPartition(2);
        m_tabs.Create(L"", WS_CHILD | WS_VISIBLE, CRect(left, top, client.right, top + kTabHeight), this, IdTabs);
        for (const wchar_t* name : { L"自选", L"期货", L"期权" }) m_tabs.AddTabSheet(name, name, Json::Value());

        CCustomScrollBar::RegisterWindowClass();
        CCustomScrollBar2::RegisterWindowClass();
        const int listTop = top + kTabHeight;
        m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                          LVS_NOSCROLL,
                      CRect(left, listTop, client.right - kBarSize, bottom - kBarSize), this, IdList);
        m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        const struct {
            const wchar_t* title;
            int width;
            int format;
        } columns[] = { { L"代码", 80, LVCFMT_LEFT },    { L"交易所", 150, LVCFMT_LEFT },  { L"最新", 80, LVCFMT_RIGHT },
                        { L"涨跌", 70, LVCFMT_RIGHT },   { L"涨幅%", 70, LVCFMT_RIGHT },   { L"开盘", 80, LVCFMT_RIGHT },
                        { L"最高", 80, LVCFMT_RIGHT },   { L"最低", 80, LVCFMT_RIGHT },    { L"成交量", 90, LVCFMT_RIGHT },
                        { L"持仓量", 90, LVCFMT_RIGHT } };
        int c = 0;
        for (const auto& col : columns) m_list.InsertColumn(c++, col.title, col.format, col.width);

        m_listBar.Create(L"", WS_CHILD | WS_VISIBLE, CRect(client.right - kBarSize, listTop, client.right, bottom - kBarSize),
                         this, IdListBar);
        SCROLLBARCALLBACK2 onScroll;
        onScroll.pOwner = this;
        onScroll.pfnScroll = [](CWnd* owner, CCustomScrollBar2*, int, int position) {
            static_cast<Gallery*>(owner)->ScrollRows(position);
        };
        m_listBar.SetCallbackFun(onScroll);
        m_listBar.SetScrollBarBKColor(kBarBack);
        m_listBar.SetScrollBarArrowLowColor(kArrow);
        m_listBar.SetScrollBarArrowHighColor(kArrowHot);
        m_listBar.SetScrollBarArrowUnableColor(kArrowOff);
        m_listBar.SetScrollBarBlockLowColor(kThumb);
        m_listBar.SetScrollBarBlockHighColor(kThumbHot);

        m_columnBar.Create(L"", WS_CHILD | WS_VISIBLE, CRect(left, bottom - kBarSize, client.right, bottom), this,
                           IdColumnBar);
        m_columnBar.SetScrollBarBKColor(kBarBack);
        m_columnBar.SetScrollBarArrowLowColor(kArrow);
        m_columnBar.SetScrollBarArrowHighColor(kArrowHot);
        m_columnBar.SetScrollBarArrowUnableColor(kArrowOff);
        m_columnBar.SetScrollBarBlockLowColor(kThumb);
        m_columnBar.SetScrollBarBlockHighColor(kThumbHot);
        // The futures page opens first: it has more rows than the list shows.
        m_tabs.SetActiveTabSheet(1);
        Fill(1);
    }

    void BuildNews(const CRect& client)
    {
        const int left = kTreeWidth + 4;
        const int top = client.bottom - kStatusHeight - kNewsHeight;
        m_news.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_READONLY,
                      CRect(left, top, client.right - 260, client.bottom - kStatusHeight), this, IdNews);
        m_news.SetBackgroundColor(FALSE, RGB(255, 252, 240));
        CHARFORMATW base {};
        base.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR;
        base.yHeight = 200;
        base.crTextColor = RGB(40, 40, 40);
        std::wcscpy(base.szFaceName, L"宋体");
        m_news.SetDefaultCharFormat(base);
        const std::wstring title = L"【公告】";
        const std::wstring body = platform::FormatW(
            L"%ls 交易日行情来自模拟市场（种子 7），仅供演示。\r\n"
            L"夜盘品种的交易时段以交易所公布为准；涨跌以昨结算价计。",
            DayText().c_str());
        m_news.ReplaceSel((title + body).c_str());
        CHARFORMATW bold {};
        bold.dwMask = CFM_BOLD | CFM_COLOR;
        bold.dwEffects = CFE_BOLD;
        bold.crTextColor = kUp;
        m_news.SetSel(0, static_cast<long>(title.size()));
        m_news.SetSelectionCharFormat(bold);
        m_news.SetSel(0, 0);
        m_news.SetReadOnly(TRUE);

        const int codeLeft = client.right - 250;
        m_codeLabel.Create(L"代码", WS_CHILD | WS_VISIBLE, CRect(codeLeft, top + 6, codeLeft + 40, top + 26), this);
        m_codeLabel.SetFont(&m_font);
        m_code.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                      CRect(codeLeft + 44, top + 4, client.right - 10, top + 28), this, IdCode);
        m_code.SetFont(&m_font);
        m_code.SetWindowText(L"rb2705");
        m_code.SetSel(6, 6);
        m_tips.AddTool(&m_code, L"输入合约代码");
    }

    void Fill(int sheet)
    {
        // The simulated market has no options: that page stays empty.
        static const std::vector<Row> none;
        const std::vector<Row>& rows = sheet == 0 ? m_market.watch : sheet == 1 ? m_market.futures : none;
        m_shown = &rows;
        m_list.DeleteAllItems();
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const int item = m_list.InsertItem(static_cast<int>(i), r.code.c_str());
            const int change = r.last - r.prevSettlement;
            const double percent = r.prevSettlement ? 100.0 * change / r.prevSettlement : 0;
            const std::wstring cells[] = { r.market,
                                           Price(r.last, r),
                                           (change > 0 ? L"+" : L"") + Price(change, r),
                                           platform::FormatW(L"%+.2f", percent),
                                           Price(r.open, r),
                                           Price(r.high, r),
                                           Price(r.low, r),
                                           platform::FormatW(L"%lld", static_cast<long long>(r.volume)),
                                           platform::FormatW(L"%lld", static_cast<long long>(r.openInterest)) };
            int sub = 1;
            for (const auto& text : cells) m_list.SetItemText(item, sub++, text.c_str());
        }
        if (!rows.empty()) m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_listBar.SetScrollInfo(static_cast<int>(rows.size()), m_list.GetCountPerPage());
        m_listBar.SetScrollPos(0);
        m_listBar.DrawView(HDC());
        int width = 0;
        for (int c = 0; c < 10; ++c) width += m_list.GetColumnWidth(c);
        CRect listRect;
        m_list.GetClientRect(&listRect);
        m_columnBar.SetScrollInfo(width, listRect.Width());
        m_columnBar.SetScrollPos(0);
        m_columnBar.Invalidate();
    }

    // Prices above yesterday's settlement in red, below it in green.
    LRESULT ColourPrices(NMLVCUSTOMDRAW* draw) const
    {
        switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
            const size_t item = draw->nmcd.dwItemSpec;
            if (!m_shown || item >= m_shown->size() || draw->iSubItem < 2 || draw->iSubItem > 4) return CDRF_DODEFAULT;
            const Row& r = (*m_shown)[item];
            draw->clrText = r.last > r.prevSettlement ? kUp : r.last < r.prevSettlement ? kDown : RGB(0, 0, 0);
            return CDRF_NEWFONT;
        }
        default: return CDRF_DODEFAULT;
        }
    }

    void ScrollRows(int position)
    {
        CRect row;
        if (!m_list.GetItemRect(0, &row, LVIR_BOUNDS)) return;
        m_list.Scroll(CSize(0, (position - m_list.GetTopIndex()) * row.Height()));
    }

    void OpenColours()
    {
        if (m_colours) return;
        CRect button;
        m_toolbar.GetItemRect(m_toolbar.CommandToIndex(CmdColours), &button);
        m_toolbar.ClientToScreen(&button);
        m_colours = std::make_unique<CCustomColorBar>();
        m_colours->CreatePopup(this, CPoint(button.left, button.bottom));
    }

    // The list draws itself; the host draws the frame around the parts and the status line.
    void Paint()
    {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        ::FillRect(dc, &client, HBRUSH(static_cast<std::uint32_t>(COLOR_BTNFACE + 1)));
        DrawSolidLine(dc, 0, kToolbarHeight, client.right, kToolbarHeight, RGB(160, 160, 160));
        RECT status { 0, client.bottom - kStatusHeight, client.right, client.bottom };
        DrawSolidLine(dc, 0, status.top, client.right, status.top, RGB(160, 160, 160));
        HGDIOBJ old = ::SelectObject(dc, m_font.GetSafeHandle());
        ::SetBkMode(dc, TRANSPARENT);
        const Row* lead = m_market.watch.empty() ? nullptr : &m_market.watch.front();
        std::wstring text = L"  交易日 " + DayText() + L"    模拟行情";
        if (lead)
            text += L"    " + lead->code + L" " + Price(lead->last, *lead) + L"    成交 " +
                    platform::FormatW(L"%lld", static_cast<long long>(lead->volume));
        ::SetTextColor(dc, RGB(30, 30, 30));
        RECT textRect = status;
        textRect.top += 1;
        ::DrawTextW(dc, text.c_str(), -1, &textRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        // A sample of the up colour the colour bar picks, with a dotted focus frame.
        RECT swatch { client.right - 40, status.top + 5, client.right - 12, status.bottom - 5 };
        HBRUSH brush = ::CreateSolidBrush(m_accent);
        ::FillRect(dc, &swatch, brush);
        ::DeleteObject(brush);
        RECT frame { swatch.left - 2, swatch.top - 2, swatch.right + 2, swatch.bottom + 2 };
        DrawDottedFrame(dc, &frame);
        ::SelectObject(dc, old);
        ::EndPaint(m_hWnd, &ps);
    }

    SYSTEMTIME Day() const
    {
        SYSTEMTIME t {};
        t.wYear = static_cast<WORD>(m_market.tradingDay / 10000);
        t.wMonth = static_cast<WORD>(m_market.tradingDay / 100 % 100);
        t.wDay = static_cast<WORD>(m_market.tradingDay % 100);
        return t;
    }
    std::wstring DayText() const
    {
        const int d = m_market.tradingDay;
        return platform::FormatW(L"%04d-%02d-%02d", d / 10000, d / 100 % 100, d % 100);
    }

    Market m_market;
    const std::vector<Row>* m_shown { nullptr };  // the rows of the page the list shows
    bool m_hold { false };
    COLORREF m_accent { kUp };
    CFont m_font;
    CToolBarCtrl m_toolbar;
    CDateTimeCtrl m_date;
    CToolTipCtrl m_tips;
    CTreeCtrl m_tree;
    CMonthCalCtrl m_calendar;
    CCustomTab2 m_tabs { false };
    CListCtrl m_list;
    CCustomScrollBar2 m_listBar { 1 };
    CCustomScrollBar m_columnBar { 0 };
    CRichEditCtrl m_news;
    CStatic m_codeLabel;
    CEdit m_code;
    std::unique_ptr<CCustomColorBar> m_colours;
};

}  // namespace

int main(int argc, char** argv)
{
    bool hold = false;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--hold") == 0) hold = true;
        else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
        else {
            std::fprintf(stderr, "usage: vkgallery [--hold] [--out FILE.png]\n");
            return 2;
        }
    }

    const bool onDisplay = platform::desktop::Start();
    Gallery gallery(LoadMarket());
    if (!gallery.Build(hold && onDisplay)) {
        std::fprintf(stderr, "vkgallery: the window cannot be made\n");
        return 1;
    }
    gallery.Show();
    if (!onDisplay) {
        platform::headless::PumpUntilIdle();
        if (!out.empty() && !platform::headless::CaptureWindowToPng(gallery.m_hWnd, out)) {
            std::fprintf(stderr, "vkgallery: cannot write %s\n", out.c_str());
            return 1;
        }
        std::printf("no display: the window was drawn headless%s%s\n", out.empty() ? "" : " into ", out.c_str());
        gallery.DestroyWindow();
        return 0;
    }

    platform::desktop::Flush();
    std::printf("the window is shown on the display%s\n", hold ? " until it is closed" : "");
    std::fflush(stdout);
    MSG msg;
    while (::GetMessageW(&msg, HWND(), 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    platform::desktop::Stop();
    return 0;
}
