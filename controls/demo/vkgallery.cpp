// vkgallery: one screen of a trading terminal put together from the controls it is made of,
// filled with the last trading day of the simulated market and a simulated account. The
// toolbar with the date picker; the market tree and month calendar; the page tabs over the
// quote grid (code, last, change in red and green, bid and ask, volume); under it the trade
// lists (orders, positions, fills) with their page row and cancel buttons; on the right the
// chosen contract's quote and five-level book, the order board (contract input combo box,
// price and lots fields, open-close check boxes, buy and sell trade buttons with their price
// and the lots the funds open, the risk notice link) and the colour tab strip over a read-only
// rich edit of notices; the account's funds in the status line. With a display (DISPLAY set,
// VEKO_HEADLESS unset) it shows on the desktop backend, for a moment or, with --hold, until it
// is closed; without one it is drawn headless and, with --out, saved as a PNG.
//   vkgallery [--hold] [--out FILE.png]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controls/CustomColorBar.h"
#include "controls/CustomGrid2.h"
#include "controls/CustomScrollBar2.h"
#include "controls/CustomTab2.h"
#include "controls/VKColorTab.h"
#include "gallery_account.h"
#include "gallery_look.h"
#include "gallery_market.h"
#include "order_panel.h"
#include "quote_panel.h"
#include "trade_lists.h"
#include "platform/afx/afxcmn.h"
#include "platform/afx/afxrichedit.h"
#include "platform/afx/afxtooltip.h"
#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "platform/desktop.h"
#include "platform/format.h"
#include "platform/headless.h"
#include "statics/DrawHelpers.h"

namespace {

using gallery::Market;
using gallery::Price;
using gallery::Row;
using gallery::SignedPrice;

// The outer size of the window, frame and title bar included; the parts are laid out from the
// client rectangle, which is smaller.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kToolbarHeight = 30;
constexpr int kTreeWidth = 220;
constexpr int kPanelWidth = 300;
constexpr int kTabHeight = 26;
constexpr int kStripHeight = 26;
constexpr int kTradeHeight = 262;  // the trade lists under the quote grid
constexpr int kBoardHeight = 262;  // the order board under the quote panel
constexpr int kStatusHeight = 24;
constexpr int kGap = 4;
// Without a hold, Show starts this timer, and the window destroys itself when it fires.
constexpr UINT_PTR kEndTimer = 1;
constexpr UINT kEndAfterMs = 1500;

// The control ids double as the sender test in WM_NOTIFY, where IdTabs and IdGrid are compared
// with idFrom.
enum : UINT { IdToolbar = 100, IdTree, IdTabs, IdGrid, IdNews, IdDate, IdCalendar };
enum : int { CmdQuote = 1001, CmdTrade, CmdNews, CmdColours };

using gallery::kCodeText;
using gallery::kDown;
using gallery::kText;
using gallery::kUp;
using gallery::kVolume;

// The quote grid's columns; the code stays put while the others scroll.
enum Column { ColCode, ColLast, ColChange, ColPercent, ColBid, ColAsk, ColVolume, ColInterest, ColOpen, ColHigh, ColLow,
              ColMarket, ColCount };
// Indexed by the Column values, so titles and widths must stay in the order of that enum; Fill and
// the width loop in BuildQuotes both rely on it.
const struct {
    const wchar_t* title;
    int width;
} kColumns[ColCount] = { { L"代码", 74 },  { L"最新", 74 },   { L"涨跌", 66 },   { L"涨幅%", 62 },
                         { L"买价", 74 },  { L"卖价", 74 },   { L"成交量", 84 }, { L"持仓量", 84 },
                         { L"开盘", 74 },  { L"最高", 74 },   { L"最低", 74 },   { L"交易所", 120 } };

// The notices the colour tab strip's pages show.
enum Notice { NoticeBoard, NoticeFills, NoticeSystem, NoticeCount };

// The host window owns the market, the account and the controls, and passes choices between them:
// a grid row or a typed code leads to ShowContract, a trade button to PlaceOrder. Rows are shared
// as references, as pointers (m_shown, Find) and as indexes (Order::row) into the vectors of
// m_market, so those vectors must not grow or be reordered while the window lives.
class Gallery : public CWnd {
public:
    // Members are initialised in the order of their declaration, not of this list: m_market has to
    // stay declared before m_account, which is made from it. The strip gets the window's address
    // here, before the window has a handle.
    explicit Gallery(Market market)
        : m_market(std::move(market)), m_account(gallery::MakeAccount(m_market)), m_strip(this)
    {
    }

    // The order of the steps matters. The font must exist before the controls that take it, the
    // contract column before BuildNotices, which asks m_quote where it ends, and before
    // BuildQuotes, whose grid can report an active row that ends in ShowContract. A false result
    // means that the window, the contract column or the trade lists could not be made.
    bool Build(bool hold)
    {
        m_hold = hold;
        const int x = 60, y = 40;
        if (!CreateEx(0, AfxDefaultWndClass(), L"Veko 行情 — 控件一览", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y,
                      kWidth, kHeight, HWND(), HMENU()))
            return false;
        // A negative height asks GDI for characters 13 pixels high rather than for a cell of that
        // height.
        m_font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");
        CRect client;
        GetClientRect(&client);

        BuildToolbar(client);
        BuildLeft(client);
        if (!BuildContractColumn(client) || !BuildTradeLists(client)) return false;
        BuildQuotes(client);
        BuildNotices(client);
        // The first contract of the watch list is also the one Fill looks for when it picks the
        // active row, so the grid and the column on the right start out agreeing.
        if (!m_market.watch.empty()) ShowContract(m_market.watch.front());
        return true;
    }

    void Show()
    {
        // RDW_UPDATENOW in the next call paints the window and its children before it returns,
        // rather than when the message queue runs dry.
        ShowWindow(SW_SHOW);
        ::RedrawWindow(m_hWnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        m_order.CodeBox().SetFocus();
        // main passes a hold only when there is a display, so m_hold is false in a headless run
        // even with --hold.
        if (!m_hold) SetTimer(kEndTimer, kEndAfterMs, nullptr);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_PAINT:
            Paint();
            m_strip.Draw();  // the strip draws onto the window after the window's own paint
            return 0;
        case WM_ERASEBKGND: return 1;
        // The strip is an area of this window and not a child with its own messages, so the host
        // hands it the mouse. The macros keep the sign of the coordinates, which can be negative
        // on a desktop of several screens.
        case WM_MOUSEMOVE: m_strip.OnMouseMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); break;
        case WM_MOUSELEAVE: m_strip.OnMouseLeave(); break;
        case WM_LBUTTONUP: {
            // The strip's items were added in the order of the Notice enum, so the index is the
            // page; a click beside the items falls outside the range and is ignored.
            const int page = m_strip.OnLeftUp(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            if (page >= 0 && page < NoticeCount) ShowNotice(static_cast<Notice>(page));
            break;
        }
        case WM_NOTIFY: {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
            // The notification structures begin with an NMHDR, so the pointer may be cast to the
            // larger type, but only once both the sender and the code have been matched.
            if (hdr->idFrom == IdTabs && hdr->code == CTN_SHEETSELECTED)
                Fill(reinterpret_cast<const NMCTSHEETSELECTED*>(hdr)->index);
            if (hdr->idFrom == IdGrid && hdr->code == CGN2_ACTIVEROW)
                ShowRow(reinterpret_cast<const NMGRID2ACTIVEROW*>(hdr)->row);
            break;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == CmdColours) OpenColours();
            break;
        case WM_COLORBAR_RESULT:
            // A result of -1 keeps the old accent; the cast is needed because WPARAM is unsigned.
            // Any other value is the new colour, and the repaint brings it into the sample in the
            // status line.
            if (static_cast<LONG_PTR>(wParam) != -1) {
                m_accent = static_cast<COLORREF>(wParam);
                InvalidateRect(nullptr, FALSE);
            }
            // Released with or without a choice: OpenColours does nothing while this pointer is
            // set, so the bar could not be opened a second time otherwise.
            m_colours.reset();
            return 0;
        case WM_TIMER:
            if (wParam == kEndTimer) {
                KillTimer(kEndTimer);
                // This leads to WM_NCDESTROY below, whose quit message ends the loop in main.
                DestroyWindow();
                return 0;
            }
            break;
        case WM_NCDESTROY: {
            // The base class finishes with the dying window first; the quit message follows, and
            // the base's result is kept for the return.
            const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
            ::PostQuitMessage(0);
            return r;
        }
        default: break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    // Left of the contract column, above the trade lists.
    CRect CentreArea(const CRect& client) const
    {
        // With a client of 1280 by 800 this is 224 to 976 across and 32 to 510 down.
        // BuildTradeLists starts kGap below, at 514, and has 262 pixels left down to the status
        // line at 776.
        return CRect(kTreeWidth + kGap, kToolbarHeight + 2, client.right - kPanelWidth - kGap,
                     client.bottom - kStatusHeight - kTradeHeight - kGap);
    }

    // The chosen contract's column on the right: quote panel, order board, notices.
    CRect ColumnArea(const CRect& client) const
    {
        // In the same client this is 980 to 1280 across and 32 to 776 down.
        return CRect(client.right - kPanelWidth, kToolbarHeight + 2, client.right, client.bottom - kStatusHeight);
    }

    void BuildToolbar(const CRect& client)
    {
        // The toolbar stops 200 pixels short of the right edge, where the date picker is placed.
        m_toolbar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                             CCS_NORESIZE,
                         CRect(0, 0, client.right - 200, kToolbarHeight), this, IdToolbar);
        // The toolbar must know the size of TBBUTTON before AddButtons, as it tells versions of
        // the structure apart by it.
        m_toolbar.SetButtonStructSize(sizeof(TBBUTTON));
        const wchar_t* texts[] = { L"行情", L"交易", L"资讯", L"配色" };
        const int commands[] = { CmdQuote, CmdTrade, CmdNews, CmdColours };
        // Four buttons and one separator: `b` runs ahead of `i` from the separator on, so 配色 lands
        // in slot 4.
        TBBUTTON buttons[5] {};
        int b = 0;
        for (int i = 0; i < 4; ++i) {
            if (i == 3) buttons[b++].fsStyle = BTNS_SEP;
            buttons[b].iBitmap = -2;  // I_IMAGENONE: text only
            buttons[b].idCommand = commands[i];
            buttons[b].fsState = TBSTATE_ENABLED | (i == 0 ? TBSTATE_CHECKED : 0);
            // The first three buttons form a group in which pressing one releases the others; the
            // separator ends the group, and 配色 is an ordinary push button.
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
        // The calendar is created with a provisional size, because it can only tell the size it
        // needs once it exists. It then moves to the foot of the column, and the tree gets the
        // rest: with a needed height of 160 and a client 800 high, the calendar covers 616 to 776
        // and the tree 32 to 612.
        m_calendar.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, kTreeWidth, 180), this, IdCalendar);
        m_calendar.GetMinReqRect(&calendar);
        const int calHeight = std::max<int>(calendar.bottom - calendar.top, 150);
        const int bottom = client.bottom - kStatusHeight;
        m_calendar.MoveWindow(0, bottom - calHeight, kTreeWidth, calHeight);
        SYSTEMTIME day = Day();
        m_calendar.SetCurSel(&day);

        m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                          TVS_SHOWSELALWAYS,
                      CRect(0, top, kTreeWidth, bottom - calHeight - kGap), this, IdTree);
        HTREEITEM futures = m_tree.InsertItem(L"期货");
        // Remembers the first market so that it can be opened and selected below; it stays null
        // when the market tree is empty.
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

    bool BuildContractColumn(const CRect& client)
    {
        const CRect column = ColumnArea(client);
        if (!m_quote.Make(this, column.TopLeft(), column.Width(), m_font)) return false;
        // The quote panel sets its own height, so the board hangs from its end: 32 + 280 + 4 =
        // 316, and it reaches down to 578.
        const int boardTop = m_quote.Bottom() + kGap;
        if (!m_order.Make(this, CRect(column.left, boardTop, column.right, boardTop + kBoardHeight), m_font)) return false;
        m_order.SetCodes(m_market.futures);
        // The callbacks hold a bare `this`, which is sound because m_order is a member of the same
        // object. A code that Find does not know, such as one typed halfway, leaves the column as
        // it is.
        m_order.onCode = [this](const std::wstring& code) {
            if (const Row* row = Find(code)) ShowContract(*row);
        };
        m_order.onOrder = [this](bool buy, const std::wstring& price, int lots, bool open) {
            PlaceOrder(buy, price, lots, open);
        };
        return true;
    }

    bool BuildTradeLists(const CRect& client)
    {
        const CRect centre = CentreArea(client);
        const int top = centre.bottom + kGap;
        if (!m_lists.Make(this, CRect(centre.left, top, centre.right, client.bottom - kStatusHeight), m_font)) return false;
        // The first filling; later ones come from PlaceOrder.
        m_lists.Show(m_account, m_market.futures);
        return true;
    }

    void BuildQuotes(const CRect& client)
    {
        const CRect area = CentreArea(client);
        // The window class has to be registered before Create can use it; the grid and its scroll
        // bars below follow the same rule.
        CCustomTab2::RegisterWindowClass();
        LOGFONTW font {};
        m_font.GetLogFont(&font);
        m_tabs.SetFreeTextFont(font);
        m_tabs.SetMouseHoverTextFont(font);
        LOGFONTW bold = font;
        bold.lfWeight = FW_BOLD;
        m_tabs.SetActiveTextFont(bold);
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
        m_tabs.Create(L"", WS_CHILD | WS_VISIBLE, CRect(area.left, area.top, area.right, area.top + kTabHeight), this,
                      IdTabs);
        // The position of a sheet is the number that Fill takes: 0 for the watch list, 1 for the
        // futures, 2 for the options page.
        for (const wchar_t* name : { L"自选", L"期货", L"期权" }) m_tabs.AddTabSheet(name, name, Json::Value());

        // The grid draws every cell itself: a white sheet, a grey heading row, the code column
        // kept in place, and the chosen row shaded.
        CCustomGrid2::RegisterWindowClass();
        CCustomScrollBar2::RegisterWindowClass();
        m_grid.Create(L"", WS_CHILD | WS_VISIBLE, CRect(area.left, area.top + kTabHeight, area.right, area.bottom), this,
                      IdGrid);
        m_grid.SetBackColor(RGB(255, 255, 255));
        m_grid.SetGridColor(RGB(226, 228, 234));
        m_grid.SetCellDefaultBKColor(RGB(255, 255, 255));
        m_grid.SetCellDefaultTextColor(kText);
        m_grid.SetCellDefaultTextFont(font);
        m_grid.SetCellDefaultTextFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        m_grid.SetActiveRowBKColor(RGB(214, 230, 250));
        m_grid.SetActiveRowGridColor(RGB(120, 160, 220));
        m_grid.SetActiveRowSelfTextFont(0);
        m_grid.SetActiveRowSelfTextFormat(0);
        m_grid.SetRowHeight(22.0f);
        gallery::DressScrollBars(m_grid);
        m_grid.SetMoveRowEnable(0);
        // Columns past the right edge are reached with the horizontal bar, never shown cut.
        m_grid.OnlyShowWholeCell(1);
        m_grid.ShowHScrollBar(1);
        // The grid gets its columns here and its final number of rows in Fill; row 0 and column 0
        // are fixed, so contracts start at row 1.
        m_grid.SetCols(ColCount, 1);
        m_grid.SetFixedRows(1);
        m_grid.SetFixedCols(1);
        for (int c = 0; c < ColCount; ++c) m_grid.SetColWidth(c, kColumns[c].width);
        // The futures page opens first: it has more rows than the grid shows.
        m_tabs.SetActiveTabSheet(1);
        // Filled directly, so the first page does not depend on a notification from the tabs;
        // filling the same sheet twice gives the same rows.
        Fill(1);
    }

    void BuildNotices(const CRect& client)
    {
        const CRect column = ColumnArea(client);
        const int left = column.left;
        // With the quote panel ending at 312 this is 312 + 4 + 262 + 4 = 582; the strip takes 26
        // pixels and the text runs from 608 to the status line.
        const int top = m_quote.Bottom() + kGap + kBoardHeight + kGap;
        CRect strip(left, top, client.right, top + kStripHeight);
        m_strip.SetRect(strip);
        m_strip.SetHeight(kStripHeight);
        m_strip.AddStytle(CVKColorTab::SelectionLook | CVKColorTab::FramedButtons);
        m_strip.OnLoadTheme();
        // The second argument is the key by which ShowNotice selects the item, so the keys here
        // and there must match.
        m_strip.AddItemText(L"公告", L"board");
        m_strip.AddItemText(L"成交回报", L"fills");
        m_strip.AddItemText(L"系统消息", L"system");

        m_news.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_READONLY,
                      CRect(left, top + kStripHeight, client.right, client.bottom - kStatusHeight), this, IdNews);
        m_news.SetBackgroundColor(FALSE, RGB(255, 252, 240));
        CHARFORMATW base {};
        // Only the fields named in the mask are applied. yHeight counts twentieths of a point, so
        // 200 is a 10 point font.
        base.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR;
        base.yHeight = 200;
        base.crTextColor = RGB(40, 40, 40);
        std::wcscpy(base.szFaceName, L"宋体");
        m_news.SetDefaultCharFormat(base);
        // Comes last, because it selects an item of the strip and writes into the rich edit.
        ShowNotice(NoticeBoard);
    }

    // One page of notices; the first line's heading in bold red.
    void ShowNotice(Notice page)
    {
        const std::wstring day = gallery::DayText(m_market.tradingDay);
        std::wstring title, body;
        switch (page) {
        case NoticeBoard:
            title = L"【公告】";
            body = day + L" 交易日行情来自模拟市场（种子 7），仅供演示。\r\n"
                         L"夜盘品种的交易时段以交易所公布为准；涨跌以昨结算价计。";
            break;
        case NoticeFills:
            title = L"【成交回报】";
            body = L"模拟账户今日尚无成交。";
            break;
        default:
            title = L"【系统消息】";
            body = day + L" 模拟行情已载入 " + platform::FormatW(L"%zu", m_market.futures.size()) + L" 个合约。";
            break;
        }
        // Selecting by key keeps the strip in step whether the page was clicked or set by
        // BuildNotices.
        const wchar_t* keys[NoticeCount] = { L"board", L"fills", L"system" };
        m_strip.Select(keys[page], L"");
        m_news.SetReadOnly(FALSE);
        // 0 to -1 selects the whole text, so the new page replaces the old one instead of being
        // added to it.
        m_news.SetSel(0, -1);
        m_news.ReplaceSel((title + body).c_str());
        CHARFORMATW bold {};
        bold.dwMask = CFM_BOLD | CFM_COLOR;
        bold.dwEffects = CFE_BOLD;
        bold.crTextColor = kUp;
        // The end of the selection is exclusive: 【公告】 has 4 characters, so 0 to 4 covers just the
        // heading. The body is left out of the bold format.
        m_news.SetSel(0, static_cast<long>(title.size()));
        m_news.SetSelectionCharFormat(bold);
        // An empty selection at the start keeps the heading from staying highlighted.
        m_news.SetSel(0, 0);
        m_news.SetReadOnly(TRUE);
        if (m_hWnd) {
            // The strip has no window to invalidate, so its rectangle is repainted through the
            // host's WM_PAINT, which calls Draw.
            RECT strip = m_strip.GetRect();
            InvalidateRect(&strip, FALSE);
        }
    }

    void SetCell(int row, int col, const std::wstring& text, COLORREF color)
    {
        m_grid.SetCellText(row, col, CString(text.c_str()));
        m_grid.SetCellTextColor(row, col, color);
    }

    void Fill(int sheet)
    {
        // The simulated market has no options: that page stays empty.
        static const std::vector<Row> none;
        const std::vector<Row>& rows = sheet == 0 ? m_market.watch : sheet == 1 ? m_market.futures : none;
        // Set before the grid is touched: a change of the active row can come back as a
        // notification, and ShowRow must then read the new page. Because the address is kept,
        // `none` is static and the other two are members.
        m_shown = &rows;
        // One row more than there are contracts, for the heading: contract i stands in grid row i
        // + 1, and ShowRow takes the 1 off again.
        m_grid.SetRows(static_cast<int>(rows.size()) + 1, 1);
        // The heading row keeps its shade whichever row is active.
        for (int c = 0; c < ColCount; ++c) {
            SetCell(0, c, kColumns[c].title, RGB(70, 70, 80));
            m_grid.SetCellBKColor(0, c, RGB(236, 238, 243));
            m_grid.SetCellTextFormat(0, c, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            m_grid.SetCellLock(0, c, 1);
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const int row = static_cast<int>(i) + 1;
            auto toneOf = [&r](int price) { return gallery::Tone(price, r); };
            // The last price, the change and the percentage share this tone; the other prices are
            // each compared on their own, so one row can mix colours.
            const COLORREF tone = toneOf(r.last);
            SetCell(row, ColCode, L" " + r.code, kCodeText);
            m_grid.SetCellTextFormat(row, ColCode, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            SetCell(row, ColLast, Price(r.last, r), tone);
            SetCell(row, ColChange, SignedPrice(r.Change(), r), tone);
            SetCell(row, ColPercent, platform::FormatW(L"%+.2f", r.ChangePercent()), tone);
            SetCell(row, ColBid, Price(r.bid, r), toneOf(r.bid));
            SetCell(row, ColAsk, Price(r.ask, r), toneOf(r.ask));
            SetCell(row, ColVolume, platform::FormatW(L"%lld", static_cast<long long>(r.volume)), kVolume);
            SetCell(row, ColInterest, platform::FormatW(L"%lld", static_cast<long long>(r.openInterest)), kText);
            SetCell(row, ColOpen, Price(r.open, r), toneOf(r.open));
            SetCell(row, ColHigh, Price(r.high, r), toneOf(r.high));
            SetCell(row, ColLow, Price(r.low, r), toneOf(r.low));
            SetCell(row, ColMarket, r.market, kText);
            m_grid.SetCellTextFormat(row, ColMarket, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        // Scrolls back to the first contract and the first movable column, since the page before
        // may have been longer and scrolled down.
        m_grid.SetBeginRow(1);
        m_grid.SetBeginCol(1);
        // The column widths were set after the columns: both bars are measured again.
        m_grid.GetScrollBarParam(1);
        m_grid.GetScrollBarParam(0);
        // The lead contract of the watch list stays the chosen one where the page lists it.
        const std::wstring lead = m_market.watch.empty() ? std::wstring() : m_market.watch.front().code;
        const auto chosen = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.code == lead; });
        // The lead contract at index 4 of the page gives row 5; if the page does not list it, row
        // 1 is taken. An empty page gets no active row, and the contract column keeps what it
        // showed.
        const int active = chosen == rows.end() ? 1 : static_cast<int>(chosen - rows.begin()) + 1;
        if (!rows.empty()) m_grid.SetActiveCell(active, 0, -1);
        m_grid.Redraw(1);
    }

    // The contract column follows the grid's active row.
    void ShowRow(int row)
    {
        // The heading row, and a row beyond the page, select nothing.
        if (m_shown && row >= 1 && row <= static_cast<int>(m_shown->size())) ShowContract((*m_shown)[row - 1]);
    }

    void ShowContract(const Row& row)
    {
        // Both panels are set from the same Row, so the quote and the order board cannot show
        // different contracts. The account goes along for the board's use.
        m_quote.ShowContract(row);
        m_order.ShowContract(row, m_account);
    }

    const Row* Find(const std::wstring& code) const
    {
        // Searches the futures only, never the watch list: PlaceOrder turns the returned pointer
        // into an index, which works only inside this vector. An unknown code gives null.
        for (const Row& row : m_market.futures)
            if (row.code == code) return &row;
        return nullptr;
    }

    // A pressed trade button places a waiting order for the shown contract at the field's price.
    void PlaceOrder(bool buy, const std::wstring& price, int lots, bool open)
    {
        CString code;
        // The contract is taken from the code box and not from the grid's active row, as a code
        // can be typed that the shown page does not list.
        m_order.CodeBox().GetWindowText(code);
        const Row* row = Find(code.GetString());
        // An unknown code or a lot count of zero or less places nothing and leaves the lists
        // alone.
        if (!row || lots <= 0) return;
        gallery::Order order;
        // Numbers and times follow the last order: after 107 comes 108, one minute later. Both
        // rely on the orders being kept from old to new, as does the reversed walk in
        // TradeLists::Show.
        order.id = m_account.orders.empty() ? 101 : m_account.orders.back().id + 1;
        order.second = m_account.orders.empty() ? 0 : m_account.orders.back().second + 60;
        order.row = static_cast<size_t>(row - m_market.futures.data());
        order.buy = buy;
        order.open = open;
        // Prices are whole numbers scaled by priceRate. Rounding matters because the product can
        // fall just below the true value: 4.35 * 100 is 434.99999999999994 in floating point,
        // which a plain cast would cut to 434, while lround gives 435.
        order.price = static_cast<int>(std::lround(_wtof(price.c_str()) * row->priceRate));
        order.lots = lots;
        m_account.orders.push_back(order);
        // The lists are rebuilt before the page is switched, so the orders page appears with the
        // new order in its top row.
        m_lists.Show(m_account, m_market.futures);
        m_lists.ShowPage(gallery::TradeLists::Orders);
    }

    void OpenColours()
    {
        // One colour bar at a time; the pointer is cleared when its result message arrives.
        if (m_colours) return;
        CRect button;
        m_toolbar.GetItemRect(m_toolbar.CommandToIndex(CmdColours), &button);
        // The button's rectangle is relative to the toolbar, while the popup is placed on the
        // screen, just under the button.
        m_toolbar.ClientToScreen(&button);
        m_colours = std::make_unique<CCustomColorBar>();
        m_colours->CreatePopup(this, CPoint(button.left, button.bottom));
    }

    // The host draws the frame around the parts and the status line.
    void Paint()
    {
        PAINTSTRUCT ps;
        // BeginPaint validates the damaged area; without it and the matching EndPaint, Windows
        // would go on sending WM_PAINT. WS_CLIPCHILDREN keeps the fill below off the child
        // controls.
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        ::FillRect(dc, &client, HBRUSH(static_cast<std::uint32_t>(COLOR_BTNFACE + 1)));
        DrawSolidLine(dc, 0, kToolbarHeight, client.right, kToolbarHeight, RGB(160, 160, 160));
        RECT status { 0, client.bottom - kStatusHeight, client.right, client.bottom };
        DrawSolidLine(dc, 0, status.top, client.right, status.top, RGB(160, 160, 160));
        // The old font is put back before EndPaint, as a device context should not be released
        // with a foreign object still selected.
        HGDIOBJ old = ::SelectObject(dc, m_font.GetSafeHandle());
        ::SetBkMode(dc, TRANSPARENT);
        const std::wstring day = L"  交易日 " + gallery::DayText(m_market.tradingDay) + L"    模拟行情";
        ::SetTextColor(dc, kText);
        RECT textRect = status;
        textRect.top += 1;
        ::DrawTextW(dc, day.c_str(), -1, &textRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        // The account's funds, the floating profit in red or green.
        const double floating = m_account.floatingProfit;
        const std::wstring funds = L"动态权益 " + gallery::MoneyText(m_account.Balance()) + L"    可用 " +
                                   gallery::MoneyText(m_account.Available()) + L"    保证金 " +
                                   gallery::MoneyText(m_account.margin) + L"    持仓盈亏 ";
        const std::wstring profit = gallery::MoneyText(floating);
        RECT fundsRect = textRect;
        // The funds start where the centre area does, at 224, to the right of the trading day.
        fundsRect.left = kTreeWidth + kGap;
        ::DrawTextW(dc, funds.c_str(), -1, &fundsRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        // The profit has its own colour and so needs a second call; the width of the first text,
        // measured in the same font, tells where it goes on.
        SIZE used {};
        ::GetTextExtentPoint32W(dc, funds.c_str(), static_cast<int>(funds.size()), &used);
        fundsRect.left += used.cx;
        ::SetTextColor(dc, floating > 0 ? kUp : floating < 0 ? kDown : kText);
        ::DrawTextW(dc, profit.c_str(), -1, &fundsRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        // A sample of the up colour the colour bar picks, with a dotted focus frame.
        RECT swatch { client.right - 40, status.top + 5, client.right - 12, status.bottom - 5 };
        HBRUSH brush = ::CreateSolidBrush(m_accent);
        ::FillRect(dc, &swatch, brush);
        ::DeleteObject(brush);
        // The frame stands 2 pixels outside the sample on each side, so the colour does not cover
        // the dots.
        RECT frame { swatch.left - 2, swatch.top - 2, swatch.right + 2, swatch.bottom + 2 };
        DrawDottedFrame(dc, &frame);
        ::SelectObject(dc, old);
        ::EndPaint(m_hWnd, &ps);
    }

    SYSTEMTIME Day() const
    {
        SYSTEMTIME t {};
        // The trading day is one decimal number of the form yyyymmdd: dividing by 10000 drops
        // month and day, / 100 % 100 keeps the middle two digits and % 100 the last two. The
        // weekday and the time stay zero.
        t.wYear = static_cast<WORD>(m_market.tradingDay / 10000);
        t.wMonth = static_cast<WORD>(m_market.tradingDay / 100 % 100);
        t.wDay = static_cast<WORD>(m_market.tradingDay % 100);
        return t;
    }

    Market m_market;
    gallery::Account m_account;
    const std::vector<Row>* m_shown { nullptr };  // the rows of the page the grid shows
    bool m_hold { false };
    COLORREF m_accent { kUp };
    // Declared before the panels that use it: members are destroyed in reverse order, so the font
    // outlives them.
    CFont m_font;
    CToolBarCtrl m_toolbar;
    CDateTimeCtrl m_date;
    CToolTipCtrl m_tips;
    CTreeCtrl m_tree;
    CMonthCalCtrl m_calendar;
    CCustomTab2 m_tabs { false };
    CCustomGrid2 m_grid;
    gallery::QuotePanel m_quote;
    gallery::OrderPanel m_order;
    gallery::TradeLists m_lists;
    CVKColorTab m_strip;
    CRichEditCtrl m_news;
    std::unique_ptr<CCustomColorBar> m_colours;
};

}  // namespace

int main(int argc, char** argv)
{
    bool hold = false;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        // An --out without a file name after it fails the next test and ends in the usage text
        // with exit code 2, like an unknown argument.
        if (std::strcmp(argv[i], "--hold") == 0) hold = true;
        else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
        else {
            std::fprintf(stderr, "usage: vkgallery [--hold] [--out FILE.png]\n");
            return 2;
        }
    }

    // The result decides between the two ways below: a message loop until the window closes, or
    // one drawing without a display.
    const bool onDisplay = platform::desktop::Start();
    Gallery window(gallery::LoadMarket());
    if (!window.Build(hold && onDisplay)) {
        std::fprintf(stderr, "vkgallery: the window cannot be made\n");
        return 1;
    }
    window.Show();
    if (!onDisplay) {
        // Pending messages are worked off first, so that the picture shows finished controls; the
        // capture in turn needs the window, which is destroyed only after it.
        platform::headless::PumpUntilIdle();
        if (!out.empty() && !platform::headless::CaptureWindowToPng(window.m_hWnd, out)) {
            std::fprintf(stderr, "vkgallery: cannot write %s\n", out.c_str());
            return 1;
        }
        std::printf("no display: the window was drawn headless%s%s\n", out.empty() ? "" : " into ", out.c_str());
        window.DestroyWindow();
        return 0;
    }

    platform::desktop::Flush();
    std::printf("the window is shown on the display%s\n", hold ? " until it is closed" : "");
    std::fflush(stdout);
    MSG msg;
    // GetMessageW gives 0 for the quit message posted in WM_NCDESTROY and -1 on an error; testing
    // for > 0 ends the loop in both cases.
    while (::GetMessageW(&msg, HWND(), 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    platform::desktop::Stop();
    return 0;
}
