/*
 * Shows an account's orders, positions and fills in three lists that share one rectangle, with one
 * of them visible at a time. Make builds the tabs, the buttons and the lists and has to come
 * first; Show then empties and refills the three lists and the counts on the tabs, and can be
 * called again after each change to the account. ShowPage decides which list is seen, whether it
 * is called from outside or by a tab click that arrives as WM_NOTIFY. The column tables and the
 * cells written in Show are tied together only by their order.
 */
#include "trade_lists.h"

#include <algorithm>
#include <string>

#include "controls/EListView2.h"
#include "gallery_look.h"
#include "platform/format.h"

namespace gallery {
namespace {

// The numbers run on from IdTabs, so IdCancelAll is 3006; a new id put in the middle shifts those
// after it.
enum : UINT { IdTabs = 3001, IdOrders, IdPositions, IdFills, IdCancel, IdCancelAll };

constexpr COLORREF kMuted = RGB(130, 130, 140);
constexpr COLORREF kWaiting = RGB(0, 90, 200);
constexpr COLORREF kPartly = RGB(200, 110, 0);
constexpr int kTabHeight = 28;
constexpr int kButtonWidth = 64;
constexpr int kBarRoom = 15;

constexpr UINT kLeft = DT_LEFT | DT_SINGLELINE | DT_VCENTER;
constexpr UINT kRight = DT_RIGHT | DT_SINGLELINE | DT_VCENTER;
constexpr UINT kCentre = DT_CENTER | DT_SINGLELINE | DT_VCENTER;

struct Column {
    const wchar_t* title;
    int width;
    UINT format;
};

// Show writes its cells by position, so the ten columns here and the ten cells of an order row
// must keep the same order. The same holds for the nine columns of each of the two tables below.
const Column kOrderColumns[] = { { L"报单编号", 70, kCentre }, { L"时间", 74, kCentre },  { L"合约", 72, kLeft },
                                 { L"买卖", 44, kCentre },     { L"开平", 44, kCentre },  { L"委托价", 80, kRight },
                                 { L"委托量", 60, kRight },    { L"成交量", 60, kRight }, { L"状态", 84, kCentre },
                                 { L"交易所", 104, kCentre } };
const Column kPositionColumns[] = { { L"合约", 76, kLeft },      { L"多空", 48, kCentre },    { L"总仓", 56, kRight },
                                    { L"可平", 56, kRight },     { L"开仓均价", 88, kRight }, { L"最新价", 80, kRight },
                                    { L"浮动盈亏", 100, kRight }, { L"保证金", 96, kRight },   { L"交易所", 104, kCentre } };
const Column kFillColumns[] = { { L"成交编号", 70, kCentre }, { L"时间", 74, kCentre },     { L"合约", 72, kLeft },
                                { L"买卖", 44, kCentre },     { L"开平", 44, kCentre },     { L"成交价", 80, kRight },
                                { L"成交量", 60, kRight },    { L"报单编号", 76, kCentre }, { L"交易所", 104, kCentre } };

// The last column takes the width the others leave, less kBarRoom, but is never narrower than its
// own entry. The first nine order columns add up to 588: a client 752 wide gives the last one 752
// - 588 - 15 = 149, while one 600 wide would give -3, so it stays at 104.
template <size_t N>
void AddColumns(CVkOwnerDrawList2& list, const Column (&columns)[N])
{
    CRect client;
    list.GetClientRect(&client);
    int used = 0;
    for (size_t i = 0; i + 1 < N; ++i) used += columns[i].width;
    for (size_t i = 0; i < N; ++i) {
        const Column& c = columns[i];
        const int width = i + 1 < N ? c.width : std::max(c.width, client.Width() - used - kBarRoom);
        list.AddColumn(c.title, width, kCentre, c.format);
    }
}

// The chosen row in light blue, every other row faintly shaded.
void RowBack(HDC dc, int row, RECT* rect, CWnd*, CVkOwnerDrawList2* list)
{
    // The selection is asked for at each call, so one function serves the three lists and needs no
    // state of its own. It is tested before the odd and even shading, which would otherwise hide
    // the chosen row.
    const COLORREF colour = row == list->GetCurSel() ? RGB(214, 230, 250) : row % 2 ? RGB(247, 248, 251) : RGB(255, 255, 255);
    const HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, rect, brush);
    ::DeleteObject(brush);
}

// One row of texts, each in its colour.
void AddRow(CVkOwnerDrawList2& list, std::initializer_list<std::pair<std::wstring, COLORREF>> cells)
{
    // The row goes in empty and its index is then used for the cells, column 0 included; the
    // number of cells passed decides how many columns are written.
    const int row = list.InsertItem(L"");
    int column = 0;
    for (const auto& [text, colour] : cells) {
        list.SetItemTxt(row, column, text.c_str());
        list.SetCellTxtColor(row, column, colour);
        ++column;
    }
}

COLORREF StateColour(OrderState state)
{
    // States without a case of their own are drawn in the ordinary text colour.
    switch (state) {
    case OrderState::Waiting: return kWaiting;
    case OrderState::Partly: return kPartly;
    case OrderState::Cancelled: return kMuted;
    default: return kText;
    }
}

std::wstring Lots(int lots) { return platform::FormatW(L"%d", lots); }

}  // namespace

TradeLists::TradeLists() : m_tabs(0, 0, 1, kTabHeight) {}
TradeLists::~TradeLists() = default;

bool TradeLists::Make(CWnd* parent, const RECT& rect, CFont& font)
{
    if (!MakePanel(*this, parent, rect, font)) return false;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;

    if (!m_tabs.Create(IdTabs, this)) return false;
    LOGFONTW tabFont {};
    font.GetLogFont(&tabFont);
    m_tabs.SetTabFont(tabFont);
    m_tabs.SetBkColor(Face());
    m_tabs.SetTabColor(RGB(226, 229, 236), RGB(240, 242, 247), RGB(255, 255, 255), RGB(176, 181, 194));
    m_tabs.SetTextColor(RGB(60, 60, 70), RGB(0, 0, 0), kUp);
    for (const wchar_t* page : { L"委托", L"持仓", L"成交" }) m_tabs.Add(page, true);
    // 2 * 64 + 12 = 140 pixels are kept free of tabs: 撤单 runs from width - 136 to width - 72 and
    // 全撤 from width - 68 to width - 4, which leaves 4 pixels before, between and after them.
    const int buttons = 2 * kButtonWidth + 12;
    m_tabs.MoveWindow(0, 0, width - buttons, kTabHeight);

    // The cancel buttons act on the waiting orders of the first page.
    const struct {
        CVKColorButton* button;
        const wchar_t* title;
        UINT id;
        int left;
    } cancels[] = { { &m_cancel, L"撤单", IdCancel, width - buttons + 4 },
                    { &m_cancelAll, L"全撤", IdCancelAll, width - kButtonWidth - 4 } };
    for (const auto& c : cancels) {
        if (!c.button->Create(L"", WS_CHILD | WS_VISIBLE, CRect(c.left, 3, c.left + kButtonWidth, kTabHeight - 3), this,
                              c.id))
            return false;
        c.button->SetButtonTitle(c.title);
        c.button->SetBackColor(RGB(60, 120, 200), CVKColorButton::NoColor, CVKColorButton::NoColor);
        c.button->SetTextColor(RGB(255, 255, 255));
        CFont font13;  // the button takes its handle over
        font13.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");
        c.button->SetBtnFont(&font13);
    }

    // The lists lie on top of each other here, and ShowPage hides all but one.
    const RECT area { 0, kTabHeight + 2, width, height };
    MakeList(m_lists[Orders], area, IdOrders);
    MakeList(m_lists[Positions], area, IdPositions);
    MakeList(m_lists[Fills], area, IdFills);
    // The columns come after the lists are created, because AddColumns measures the client width
    // of a list.
    AddColumns(m_lists[Orders], kOrderColumns);
    AddColumns(m_lists[Positions], kPositionColumns);
    AddColumns(m_lists[Fills], kFillColumns);
    ShowPage(Orders);
    return true;
}

void TradeLists::MakeList(CVkOwnerDrawList2& list, const RECT& rect, UINT id)
{
    // The list is created from a local copy, so the caller's rectangle serves unchanged for the
    // next list.
    RECT r = rect;
    list.Create(r, this, id);
    list.SetFont(L"宋体", -13, FW_BOLD, L"宋体", -13, FW_NORMAL);
    list.SetTitleHeight(24);
    list.SetItemHeight(23);
    list.SetEvent(RowBack);
    _EListView2* view = list.GetView();
    view->m_clrBk = RGB(255, 255, 255);
    view->m_clrTitleBk = RGB(236, 238, 243);
    view->m_clrTitleText = RGB(70, 70, 80);
    view->m_clrSel = RGB(214, 230, 250);
    view->m_clrRowSplit = RGB(230, 232, 238);
    view->m_clrCellFrame = RGB(230, 232, 238);
    view->m_clrTitleSplit = RGB(200, 204, 214);
    view->m_clrRowText = kText;
    // The colours above are assigned as plain fields, so the brushes are remade after the last of
    // them; a colour set later needs this call again.
    view->RemakeBrushes();
    DressScrollBars(list);
}

void TradeLists::Show(const Account& account, const std::vector<Row>& futures)
{
    // The lists are rebuilt from nothing rather than compared with the account. Each order,
    // position and fill names its contract by an index that is used unchecked below, so `futures`
    // must be the vector those indexes were made for.
    for (auto& list : m_lists) list.RemoveAll();
    auto side = [](bool buy) { return std::pair<std::wstring, COLORREF> { buy ? L"买" : L"卖", buy ? kUp : kDown }; };
    auto kind = [](bool open) { return std::pair<std::wstring, COLORREF> { open ? L"开仓" : L"平仓", kText }; };
    // The newest order first, as a trade window lists them.
    int waiting = -1;
    for (auto o = account.orders.rbegin(); o != account.orders.rend(); ++o) {
        const Row& row = futures[o->row];
        AddRow(m_lists[Orders], { { Lots(o->id), kMuted },
                                  { ClockText(o->second), kText },
                                  { row.code, kCodeText },
                                  side(o->buy),
                                  kind(o->open),
                                  { Price(o->price, row), kText },
                                  { Lots(o->lots), kText },
                                  { Lots(o->filled), kText },
                                  { StateText(o->state), StateColour(o->state) },
                                  { row.market, kMuted } });
        // The walk runs from newest to oldest, so the first waiting order met is the newest one,
        // and it sits in the row just added. With orders Waiting, Waiting, Cancelled from old to
        // new, the rows read Cancelled, Waiting, Waiting and row 1 is chosen. Partly filled orders
        // do not count.
        if (waiting < 0 && o->state == OrderState::Waiting) waiting = m_lists[Orders].GetItemCount() - 1;
    }
    // The order a click on 撤单 takes back.
    if (waiting >= 0) m_lists[Orders].SetCurSel(waiting);

    for (const Position& p : account.positions) {
        const Row& row = futures[p.row];
        const COLORREF tone = p.profit > 0 ? kUp : p.profit < 0 ? kDown : kText;
        // The average opening price gets one decimal more than the contract's own prices, since an
        // average can fall between two of them: with deci = 0 it reads 3512.5 where the last price
        // shows no decimals.
        AddRow(m_lists[Positions], { { row.code, kCodeText },
                                     { p.held ? L"多" : L"空", p.held ? kUp : kDown },
                                     { Lots(p.lots), kText },
                                     { Lots(p.closable), kText },
                                     { platform::FormatW(L"%.*f", row.deci + 1, p.openPrice), kText },
                                     { Price(row.last, row), kText },
                                     { MoneyText(p.profit), tone },
                                     { MoneyText(p.margin), kText },
                                     { row.market, kMuted } });
    }
    for (auto f = account.fills.rbegin(); f != account.fills.rend(); ++f) {
        const Row& row = futures[f->row];
        // The order number is worked out from the fill's own number, 5101 giving 101, so the
        // column is right only while fill ids lie 5000 above the ids of their orders.
        AddRow(m_lists[Fills], { { Lots(f->id), kMuted },
                                 { ClockText(f->second), kText },
                                 { row.code, kCodeText },
                                 side(f->buy),
                                 kind(f->open),
                                 { Price(f->price, row), kText },
                                 { Lots(f->lots), kText },
                                 { Lots(f->id - 5000), kMuted },
                                 { row.market, kMuted } });
    }
    // The order follows the Page enum, whose values also number the tabs.
    const int counts[PageCount] = { static_cast<int>(account.orders.size()), static_cast<int>(account.positions.size()),
                                    static_cast<int>(account.fills.size()) };
    // The row keeps the counts; it shows them at its next paint.
    for (int page = 0; page < PageCount; ++page) m_tabs.SetInfo(page, Lots(counts[page]).c_str());
    m_tabs.Invalidate();
    for (auto& list : m_lists) list.Invalidate();
}

void TradeLists::ShowPage(int page)
{
    // An index from the tabs or a caller that names no page changes nothing, which also keeps
    // m_lists from being read out of range.
    if (page < 0 || page >= PageCount) return;
    m_page = page;
    // The tabs are told the page as well, because a caller such as the order entry can switch it
    // without a click.
    m_tabs.TabIndex(page, 1);
    for (int i = 0; i < PageCount; ++i) m_lists[static_cast<size_t>(i)].ShowWindow(i == page ? SW_SHOW : SW_HIDE);
    m_cancel.EnableWindow(page == Orders);
    m_cancelAll.EnableWindow(page == Orders);
}

LRESULT TradeLists::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        // The lists are children of this dialog too, so the sender is checked along with the code.
        // The tabs have already changed by now, and TabIndex() gives the new page.
        if (hdr->hwndFrom == m_tabs.m_hWnd && hdr->code == TCN_SELCHANGE) ShowPage(m_tabs.TabIndex());
        break;
    }
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void TradeLists::Paint() { PaintFace(m_hWnd); }

}  // namespace gallery
