/*
 * Turns button clicks, ladder requests and dragged chart lines into orders, cancels and
 * modifications, all handed to the order logic inherited from the base windows. Nothing here keeps
 * a list of orders: after an action or a trade answer the visible panels query the engine again
 * and redraw. Contract record and account live in the base classes, and a null contract record
 * means that no list can be filled yet. In the ladder panel LoadStock has to run first, since it
 * supplies the price rate and contract that requests are checked against. The hidden window
 * instead takes the engine's active account afresh at each call.
 */
#include "TradePanels.h"

#include <algorithm>
#include <cmath>

#include "TradeWindows.h"
#include "platform/crt.h"
#include "platform/format.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::TradeStandIn {

namespace {

namespace PanelIds = AddinOrderControls;

// The theme's text colour, which reads on its grounds.
constexpr const wchar_t* PanelListTextColour = L"文字颜色";

// Looked up at each use and not kept; the result can be null, so callers test it.
auto PanelEngine() { return Kernel::GetNamedService<Interface::VKTEngineI, L"VKTEngine">(); }

// Without an engine this is a null value, which PanelWorkingOrders treats as no account.
Json::Value PanelActiveAccount()
{
    const auto engine = PanelEngine();
    return engine ? engine->GetActiveAccount() : Json::Value();
}

std::wstring PanelText(const Json::Value& record, const wchar_t* key) { return JsonGetWString(record, key, L""); }

// The contract's cancellable orders of the filter, through the engine.
Json::Value PanelWorkingOrders(const Json::Value& account, const Json::Value& filter)
{
    // Stays an array on each path, so callers can loop over it or ask its size without a test.
    Json::Value orders(Json::arrayValue);
    const auto engine = PanelEngine();
    if (!engine || account.isNull()) return orders;
    Json::Value selection(Json::objectValue);
    selection[L"CanBeCancelled"] = true;
    Json::Value found;
    // Taken over only when the query succeeds and yields an array; otherwise the empty array above
    // stands.
    if (engine->QueryOrders(found, account, filter, selection) && found.isArray()) orders = found;
    return orders;
}

// A negative precision would count as none given and print six decimals: with -1 the price 3512
// gives "3512", not "3512.000000".
std::wstring PanelPriceText(double price, int decimals)
{
    return platform::FormatW(L"%.*f", decimals < 0 ? 0 : decimals, price);
}

}  // namespace

// ---- CDlgTradeNormal ----

CDlgTradeNormal::CDlgTradeNormal() : AddinOrderWindow(L"传统下单") {}

bool CDlgTradeNormal::MakePanel(HWND parent)
{
    const platform::DialogTemplate table = TradeNormalTemplate();
    return MakeFrom(table, parent);
}

// Switches between two layouts by width. m_compact remembers that the controls have left their
// table places, so they are put back once when the panel grows wide again.
void CDlgTradeNormal::Resize(UINT type, int cx, int cy)
{
    AddinOrderWindow::Resize(type, cx, cy);
    if (cx <= 0 || cy <= 0) return;
    // The table's size is in dialog units, which MapDialogRect scales by the dialog's font: 200
    // units across become 400 pixels where the average character is 8 pixels wide. The switch
    // point therefore follows the font.
    RECT table { 0, 0, TradeNormalWidth, TradeNormalHeight };
    if (!::MapDialogRect(m_hWnd, &table)) return;
    // Compact fields stretch with the panel, so they are placed again at each narrow size. A width
    // equal to the table's already counts as wide.
    if (cx < table.right) {
        ArrangeCompact(cx, cy);
        m_compact = true;
        return;
    }
    // The wide places are fixed, so there is nothing to move unless the compact layout came
    // before.
    if (!m_compact) return;
    // Wide again: the table's places.
    m_compact = false;
    const platform::DialogTemplate t = TradeNormalTemplate();
    for (const platform::DialogItem& control : t.items) {
        const HWND child = ::GetDlgItem(m_hWnd, control.id);
        if (!child) continue;
        // MapDialogRect scales corners, not sizes: the item's width and height go in as right and
        // bottom edges and come out again by subtraction.
        RECT place { control.x, control.y, control.x + control.cx, control.y + control.cy };
        ::MapDialogRect(m_hWnd, &place);
        ::MoveWindow(child, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    }
    // The compact layout hid the book, and moving a window does not show it.
    if (const HWND book = ::GetDlgItem(m_hWnd, PanelIds::Book)) ::ShowWindow(book, SW_SHOW);
}

// Works in pixels from the top down. The rows start at y 2 (code and name), 20 (price), 44
// (amount), 68 (open or close), 88 (buttons), 112 (error) and 128 (orders). A change of one height
// shifts all that follows.
void CDlgTradeNormal::ArrangeCompact(int cx, int cy)
{
    constexpr int margin = 4, gap = 4, row = 22, labelWidth = 30;
    // A control that does not exist is skipped, and a panel smaller than its margins gives size 0
    // instead of a negative one.
    const auto place = [this](int id, int x, int y, int width, int height) {
        if (const HWND child = ::GetDlgItem(m_hWnd, id))
            ::MoveWindow(child, x, y, std::max(0, width), std::max(0, height), TRUE);
    };
    const int inner = cx - 2 * margin;
    int y = 2;
    place(PanelIds::Code, margin, y, 70, 16);
    place(PanelIds::Name, margin + 74, y, inner - 74, 16);
    if (const HWND book = ::GetDlgItem(m_hWnd, PanelIds::Book)) ::ShowWindow(book, SW_HIDE);
    y += 18;
    for (const auto& [label, field] : { std::pair { PanelIds::PriceLabel, PanelIds::Price },
                                        std::pair { PanelIds::AmountLabel, PanelIds::Amount } }) {
        place(label, margin, y + 4, labelWidth, 16);
        place(field, margin + labelWidth + 2, y, inner - labelWidth - 2, row);
        y += row + 2;
    }
    place(PanelIds::Open, margin, y, 56, 18);
    place(PanelIds::Close, margin + 60, y, 56, 18);
    y += 20;
    // Four buttons and three gaps share the inner width: cx 200 gives inner 192 and buttons of
    // (192 - 12) / 4 = 45, at x 4, 53, 102 and 151, ending at 196. Up to three pixels of the
    // division stay free at the right.
    const int button = (inner - 3 * gap) / 4;
    int x = margin;
    for (const int id : { PanelIds::Buy, PanelIds::Sell, PanelIds::CloseAll, PanelIds::CancelAll }) {
        place(id, x, y, button, row);
        x += button + gap;
    }
    y += row + 2;
    place(PanelIds::Error, margin, y, inner, 14);
    y += 16;
    // The list takes the height that is left: at cy 300 it starts at 128 and is 168 high.
    place(PanelIds::Orders, margin, y, inner, cy - y - margin);
}

void CDlgTradeNormal::SyncPrice(const Json::Value& activity)
{
    if (!activity.isObject()) return;
    const Json::Value& price = activity[L"OrderPrice"];
    // A price that is missing or not a text leaves the field as the user has it.
    if (price.isString()) SetPriceText(price.asString());
}

// Shared by the order list and by the close and cancel buttons, so that they address the same
// contract. A record without "63" falls back to the stock's VKCode.
Json::Value CDlgTradeNormal::ContractFilter() const
{
    Json::Value filter(Json::objectValue);
    filter[L"54"] = JsonGetWString(m_jsonContractRaw, L"54", L"");
    filter[L"63"] = JsonGetWString(m_jsonContractRaw, L"63", Stock().VKCode);
    return filter;
}

void CDlgTradeNormal::RefreshOrders()
{
    const HWND list = ::GetDlgItem(m_hWnd, PanelIds::Orders);
    if (!list) return;
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // Checked only after the list was emptied, so losing the contract does not leave the lines of
    // the one before.
    if (m_jsonContractRaw.isNull()) return;
    for (const Json::Value& order : PanelWorkingOrders(m_jsonAccount, ContractFilter())) {
        // For example "rb2510", "0", "3512" and "2" give "rb2510 买 3512 2手". A side other than
        // "0", a missing one included, reads 卖.
        const std::wstring line = PanelText(order, L"63") + L" " + (PanelText(order, L"112") == L"0" ? L"买" : L"卖") +
                                  L" " + PanelText(order, L"129") + L" " + PanelText(order, L"130") + L"手";
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
}

// Reads the lines back from the list box, so the result is as old as the last RefreshOrders.
std::vector<std::wstring> CDlgTradeNormal::OrderLines() const
{
    std::vector<std::wstring> lines;
    const HWND list = ::GetDlgItem(m_hWnd, PanelIds::Orders);
    // LB_GETCOUNT answers -1 on an error, and the loop then does not run.
    const int count = list ? static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i) {
        wchar_t buffer[256] {};
        ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer));
        lines.emplace_back(buffer);
    }
    return lines;
}

void CDlgTradeNormal::ProcessVekoMsg(long id, const Json::Value& payload, const Json::Value& payload2)
{
    AddinOrderWindow::ProcessVekoMsg(id, payload, payload2);
    if (id != COrderUniformControl::StepAnswerMsg) return;
    // Only a panel that waits for an answer looks into the payload, but the list is refreshed for
    // each step answer that gets here, as an order sent elsewhere may change it too.
    FollowAnswer(payload);
    RefreshOrders();
}

void CDlgTradeNormal::OnAccountChanged(const Json::Value& account)
{
    AddinOrderWindow::OnAccountChanged(account);
    RefreshOrders();
}

// The raw answer is an array with the header first and the body second; in the header "3" is the
// function, "1" the code and "2" the text. Answers of other functions or another shape leave the
// wait as it is.
void CDlgTradeNormal::FollowAnswer(const Json::Value& payload)
{
    if (!m_awaitingAnswer) return;
    const Json::Value& content = payload.isObject() ? payload[L"RawContent"] : Json::Value::null;
    if (!content.isArray() || content.size() == 0 || !content[0u].isObject()) return;
    const Json::Value& header = content[0u];
    const std::wstring function = JsonGetWString(header, L"3", L"");
    if (function == L"56005") {
        // The order is on the book: no refusal follows.
        const Json::Value& body = content.size() > 1 ? content[1u] : Json::Value::null;
        // A push for another contract says nothing about this panel's order, so the wait goes on.
        if (PanelText(body, L"63") == PanelText(m_jsonContractRaw, L"63")) m_awaitingAnswer = false;
        return;
    }
    if (function != L"6021") return;
    // Ended before the code is read: an accepted order closes the wait as well, and a later answer
    // cannot show a second error.
    m_awaitingAnswer = false;
    const std::wstring code = JsonGetWString(header, L"1", L"");
    // A refusal's code starts with a minus: "-1" goes on to the error text, "0" ends here
    // silently.
    if (code.rfind(L"-", 0) != 0) return;
    std::wstring text = JsonGetWString(header, L"2", L"");
    if (text.empty()) text = L"委托被拒绝";
    // The box comes from the smart-order monitor, which hears of the refusal from the account
    // side: a second one here would show the same text twice.
    ShowError(text);
}

LRESULT CDlgTradeNormal::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Swallowed, so that a close message leaves the panel standing in its page.
    if (message == WM_CLOSE) return 0;
    if (message == WM_CTLCOLORLISTBOX && HWND(static_cast<std::uint32_t>(lParam)) == ::GetDlgItem(m_hWnd, PanelIds::Orders)) {
        // The working orders in the theme's text colour on the sunken ground the base gives the
        // list, not the default dark text on a dark theme's ground.
        const LRESULT brush = AddinOrderWindow::WindowProc(message, wParam, lParam);
        // Fallback for a theme without this colour. The colour is set after the base has run, so
        // it wins over one the base may have chosen.
        COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
        GetThemeColor(text, PanelListTextColour);
        ::SetTextColor(HDC(static_cast<std::uint32_t>(wParam)), text);
        // Windows paints the list's ground with the returned brush, so the base's brush has to be
        // passed on.
        return brush;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case PanelIds::Buy:
        case PanelIds::Sell:
            // Set only for an order that went out; a failed attempt does not clear the wait for an
            // earlier one.
            if (PlaceOrder(LOWORD(wParam) == PanelIds::Buy)) m_awaitingAnswer = true;
            RefreshOrders();
            return 0;
        case PanelIds::CloseAll: {
            // Without a contract record the filter would hold an empty exchange and a fallback
            // code, too vague to close or cancel by.
            if (m_jsonContractRaw.isNull()) return 0;
            Json::Value orderTemplate(Json::objectValue);
            // The closing order takes its price from the price field as it stands at the click.
            orderTemplate[L"129"] = PriceText();
            ClosePositionByAvaliableWithConform(ContractFilter(), orderTemplate, 2, m_hWnd, true);
            RefreshOrders();
            return 0;
        }
        case PanelIds::CancelAll:
            if (m_jsonContractRaw.isNull()) return 0;
            CancelAllOrderByStockWithConformProcess(ContractFilter(), m_hWnd);
            RefreshOrders();
            return 0;
        default: break;
        }
    }
    return AddinOrderWindow::WindowProc(message, wParam, lParam);
}

// ---- CFastMousePanelDlg ----

CFastMousePanelDlg::CFastMousePanelDlg() : CVkDlgOrderPanelBase(0, nullptr, Json::Value())
{
    m_bStockLock = true;
}

CFastMousePanelDlg::~CFastMousePanelDlg()
{
    // Destroyed here, while the ladder and the book still exist and this class's overrides still
    // receive the messages that destruction sends.
    if (::IsWindow(m_hWnd)) DestroyWindow();
}

bool CFastMousePanelDlg::MakePanel(HWND parent)
{
    // The template holds no controls: OnInitDialog makes the ladder and the book, and Resize gives
    // them their real sizes.
    const platform::DialogTemplate table(2500, 220, 360, WS_CHILD | DS_CONTROL | WS_CLIPCHILDREN);
    return CreateIndirect(&table, ::IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr) != FALSE;
}

BOOL CFastMousePanelDlg::OnInitDialog()
{
    CVkDlgOrderPanelBase::OnInitDialog();
    // The ladder exists only from here on, which is why the other methods test it for null.
    m_ladder = std::make_unique<CFastMouseOrderList2>();
    m_ladder->CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 500, m_hWnd, HMENU(LadderId));
    // Needs the created window, because it lays out the ladder's list in the size of that moment.
    m_ladder->SetColumn();
    m_book.Create(RECT { 300, 0, 440, 200 }, this, BookId);
    return TRUE;
}

void CFastMousePanelDlg::Resize(UINT type, int cx, int cy)
{
    CVkDlgOrderPanelBase::Resize(type, cx, cy);
    // At cx 600 the ladder is 400 wide, and the book takes the other 200 in the upper half. Both
    // are tested first, as a size message can come before they are made.
    const int ladderWidth = cx * 2 / 3;
    if (m_ladder && m_ladder->m_hWnd) {
        m_ladder->MoveWindow(0, 0, ladderWidth, cy);
        // The ladder lays its list out once, in the size it had at SetColumn: the panel keeps the
        // list filling it (one pixel in), so that no part of the ladder goes unpainted.
        const HWND list = ::GetDlgItem(m_ladder->m_hWnd, CFastMouseOrderList2::ListId);
        if (::IsWindow(list)) {
            ::MoveWindow(list, 1, 1, std::max(0, ladderWidth - 2), std::max(0, cy - 2), TRUE);
            m_ladder->SetNewPriceHCentre();
        }
    }
    if (m_book.m_hWnd) m_book.MoveWindow(ladderWidth, 0, cx - ladderWidth, cy / 2);
}

// Raw ladder units per unit of price: at rate 100 the price 35.12 is raw 3512. 0 stands for
// unknown, and callers must test for it before they divide.
int CFastMousePanelDlg::PriceRate() const { return m_item && m_item->PriceRate > 0 ? m_item->PriceRate : 0; }

// Renames the record's "63" and "54" to the names the ladder reads; the price tick keeps its
// number "245". The ladder's contract, quote and order updates all carry this same object.
Json::Value CFastMousePanelDlg::LadderContract() const
{
    Json::Value contract(Json::objectValue);
    contract[L"ContractCode"] = JsonGetWString(m_jsonContractRaw, L"63", L"");
    contract[L"ExchangeCode"] = JsonGetWString(m_jsonContractRaw, L"54", L"");
    contract[L"245"] = JsonGetWString(m_jsonContractRaw, L"245", L"");
    return contract;
}

void CFastMousePanelDlg::LoadStock(const STKPTR& stock)
{
    // Kept even when no contract record is found, so that a new account or a late contract list
    // can load the same instrument again.
    m_stock = stock;
    // Opens the lock in OnChangeStock for the length of this call, in case the base's change comes
    // back through the virtual method.
    m_ownChange = true;
    CVkDlgOrderPanelBase::OnChangeStock(stock, Json::Value(), false);
    m_ownChange = false;
    const auto quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    // Without the quote service the item is null and PriceRate gives 0, so HandleRequest refuses
    // new and moved orders.
    m_item = quotes ? quotes->GetItemData(stock) : nullptr;
    m_book.SetStkPtr(stock);
    // The tick is a member of the base, so it is read only after the base has taken the new
    // instrument.
    m_book.SetPriceTick(m_dPriceTick);
    m_book.TransDynData();
    if (!m_ladder) return;
    m_ladder->UpdataBaseData(m_item);
    m_ladder->ChangeContract(LadderContract());
    OnDynData();
    RefreshOrders();
}

void CFastMousePanelDlg::OnAccountChanged(const Json::Value& account)
{
    CVkDlgOrderPanelBase::OnAccountChanged(account);
    // A MarketID of -1 means that no instrument was given yet.
    if (m_stock.MarketID >= 0) LoadStock(m_stock);
}

bool CFastMousePanelDlg::OnChangeStock(const STKPTR& stock, const Json::Value& params, bool force)
{
    // The panel keeps the instrument its page gave it.
    if (!m_ownChange) return false;
    return CVkDlgOrderPanelBase::OnChangeStock(stock, params, force);
}

void CFastMousePanelDlg::OnDynData()
{
    // The book needs only the instrument and is updated without a contract record; the ladder
    // needs both.
    if (m_book.m_hWnd) m_book.TransDynData();
    if (!m_ladder || m_jsonContractRaw.isNull()) return;
    m_ladder->UpdataDynData(LadderContract(), m_dynData);
    m_ladder->UpdataDrawData();
}

void CFastMousePanelDlg::RefreshOrders()
{
    if (!m_ladder || m_jsonContractRaw.isNull()) return;
    Json::Value filter(Json::objectValue);
    filter[L"54"] = JsonGetWString(m_jsonContractRaw, L"54", L"");
    filter[L"63"] = JsonGetWString(m_jsonContractRaw, L"63", L"");
    m_ladder->UpdataOrderData(PanelWorkingOrders(m_jsonAccount, filter), LadderContract());
    m_ladder->UpdataDrawData();
}

// Lets contract-list answers through besides those the base wants; ProcessVekoMsg depends on them
// to load an instrument that came before the list.
bool CFastMousePanelDlg::StepFuncIdFilter(long msgId, const Json::Value& payload)
{
    return CVkDlgOrderPanelBase::StepFuncIdFilter(msgId, payload) || IsContractListAnswer(msgId, payload);
}

void CFastMousePanelDlg::ProcessVekoMsg(long id, const Json::Value& payload, const Json::Value& payload2)
{
    CVkDlgOrderPanelBase::ProcessVekoMsg(id, payload, payload2);
    // Loads again only while the contract is still null, so later list answers do not reset the
    // ladder. LoadStock refreshes the orders itself, hence the return.
    if (IsContractListAnswer(id, payload) && m_jsonContract.isNull() && m_stock.MarketID >= 0) {
        LoadStock(m_stock);
        return;
    }
    if (id == COrderUniformControl::StepAnswerMsg) RefreshOrders();
}

Json::Value CFastMousePanelDlg::WorkingOrders(const std::wstring& side, std::int64_t rawPrice) const
{
    Json::Value filter(Json::objectValue);
    filter[L"54"] = JsonGetWString(m_jsonContractRaw, L"54", L"");
    filter[L"63"] = JsonGetWString(m_jsonContractRaw, L"63", L"");
    filter[L"112"] = side;
    Json::Value picked(Json::arrayValue);
    const int rate = PriceRate();
    for (const Json::Value& order : PanelWorkingOrders(m_jsonAccount, filter)) {
        if (rawPrice != 0) {
            const double price = _wtof(PanelText(order, L"129").c_str());
            // Compared as rounded raw numbers, since 35.12 * 100 in floating point may fall just
            // short of 3512. With an unknown rate no order matches a price.
            if (rate <= 0 || std::llround(price * rate) != rawPrice) continue;
        }
        picked.append(order);
    }
    return picked;
}

// Checks the side, prices and rate before the order logic is called, so a malformed request ends
// in false without a question to the user.
bool CFastMousePanelDlg::HandleRequest(WPARAM code, const Json::Value& request)
{
    if (!request.isObject() || m_jsonContractRaw.isNull()) return false;
    const std::wstring side = PanelText(request, L"BS");
    if (side != L"0" && side != L"1") return false;
    const int rate = PriceRate();
    const auto rawOf = [&request](const wchar_t* key) -> double {
        const Json::Value& value = request[key];
        // A missing or non-numeric price becomes NaN, which the isfinite test of each case then
        // refuses.
        return (value.isDouble() || value.isIntegral()) ? value.asDouble() : std::nan("");
    };
    const std::wstring exchange = JsonGetWString(m_jsonContractRaw, L"54", L"");
    const std::wstring code63 = JsonGetWString(m_jsonContractRaw, L"63", L"");
    switch (code) {
    case CFastMouseOrderList2::NewOrder: {
        const double raw = rawOf(L"PriceNow");
        // No order at a price that is not finite and positive.
        if (rate <= 0 || !std::isfinite(raw) || raw <= 0) return false;
        Json::Value order(Json::objectValue);
        order[L"54"] = exchange;
        order[L"63"] = code63;
        order[L"112"] = side;
        // "0" opens a position: a click on the ladder does not close one, whichever side it is on.
        order[L"117"] = L"0";
        // Back from raw units to a price text: raw 3512 at rate 100 with two decimals gives
        // "35.12".
        order[L"129"] = PanelPriceText(raw / rate, m_nPriceDecimals);
        order[L"130"] = std::to_wstring(m_lots);
        const bool sent = InsertOrderWithConformProcess(order, m_hWnd, 1, true, true, false);
        RefreshOrders();
        return sent;
    }
    case CFastMouseOrderList2::CancelAtPrice:
    case CFastMouseOrderList2::CancelSide: {
        Json::Value filter(Json::objectValue);
        filter[L"54"] = exchange;
        filter[L"63"] = code63;
        filter[L"112"] = side;
        // CancelSide leaves the price out of the filter, so it covers the side's orders at all
        // prices.
        if (code == CFastMouseOrderList2::CancelAtPrice) {
            const double raw = rawOf(L"Price");
            if (!std::isfinite(raw) || raw <= 0) return false;
            const Json::Value orders = WorkingOrders(side, std::llround(raw));
            // Stops before the user is asked about nothing, and keeps the read of the first order
            // below within the array.
            if (orders.size() == 0) return false;
            // The orders' own price text: the filter matches it exactly.
            filter[L"129"] = orders[0][L"129"];
        }
        CancelOrderByFilterWithConformProcess(filter, m_hWnd);
        RefreshOrders();
        // Says that the request reached the order logic, not that the user agreed or that an order
        // was cancelled.
        return true;
    }
    case CFastMouseOrderList2::MoveOrders: {
        const double oldRaw = rawOf(L"PriceOld");
        const double newRaw = rawOf(L"PriceNow");
        if (rate <= 0 || !std::isfinite(oldRaw) || !std::isfinite(newRaw) || newRaw <= 0) return false;
        const Json::Value withdraw = WorkingOrders(side, std::llround(oldRaw));
        if (withdraw.size() == 0) return false;
        const std::wstring price = PanelPriceText(newRaw / rate, m_nPriceDecimals);
        Json::Value replace(Json::arrayValue);
        for (const Json::Value& order : withdraw) {
            // Copies the whole record and changes its price alone, so side, lots and the other
            // fields carry over to the replacement.
            Json::Value moved = order;
            moved[L"129"] = price;
            replace.append(moved);
        }
        const std::wstring question = L"是否将 " + code63 + L" 的委托从 " + PanelText(withdraw[0], L"129") + L" 改到 " +
                                      price + L"？";
        const bool sent = ModifyOrderWithConformProcess(question, withdraw, replace, m_hWnd, 1);
        RefreshOrders();
        return sent;
    }
    default: return false;
    }
}

LRESULT CFastMousePanelDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == FastOrderRequestMsg) {
        // The ladder's heap array of one request; it is ours to free.
        const std::unique_ptr<Json::Value> requests(reinterpret_cast<Json::Value*>(lParam));
        // Only the first request of the array is handled. An empty or malformed one is dropped,
        // and the pointer above frees it on each path.
        if (requests && requests->isArray() && requests->size() > 0) HandleRequest(wParam, (*requests)[0]);
        return 0;
    }
    if (message == WM_CLOSE) return 0;
    return CVkDlgOrderPanelBase::WindowProc(message, wParam, lParam);
}

// ---- CHideOrderDlg ----

CHideOrderDlg::CHideOrderDlg() : CVkDlgOrderPanelBase(0, nullptr, PanelActiveAccount())
{
    m_bStockLock = true;
}

CHideOrderDlg::~CHideOrderDlg()
{
    // As in the ladder panel, the window goes before the object's own part does.
    if (::IsWindow(m_hWnd)) DestroyWindow();
}

bool CHideOrderDlg::Make()
{
    // Makes repeated calls harmless: the existing window is kept.
    if (::IsWindow(m_hWnd)) return true;
    // A popup without WS_VISIBLE and without an owner: it stays unseen and does not go down with a
    // page or chart.
    const platform::DialogTemplate table(2430, 10, 10, WS_POPUP);
    return CreateIndirect(&table, nullptr) != FALSE;
}

bool CHideOrderDlg::Modify(const Json::Value& withdraw, const Json::Value& replace, HWND owner)
{
    // The active account may have changed since the window was made or last used.
    UpdateTradeAccount(PanelActiveAccount());
    if (!withdraw.isArray() || withdraw.size() == 0) return false;
    const std::wstring question = L"是否将委托从 " + PanelText(withdraw[0], L"129") + L" 改到 " +
                                  (replace.isArray() && replace.size() > 0 ? PanelText(replace[0], L"129") : L"") + L"？";
    // A chart's line hands its order as it was when the line was built; its status or traded
    // lots may have moved since, and the whole record would then match no working order: each
    // is looked up by its number (and contract).
    Json::Value orders(Json::arrayValue);
    for (const Json::Value& order : withdraw) {
        // An order without a number cannot be looked up by it, so its whole record serves as the
        // key.
        if (!order.isObject() || PanelText(order, L"65").empty()) {
            orders.append(order);
            continue;
        }
        Json::Value key(Json::objectValue);
        // Copies only the fields the order has, so no null enters the match. An order with "65",
        // "54", "63", "129" and "130" is cut down to the first three.
        for (const wchar_t* name : { L"65", L"54", L"63" })
            if (order.isMember(name)) key[name] = order[name];
        orders.append(key);
    }
    // The keys keep the number and sequence of the orders in withdraw. The question belongs to the
    // caller's window, as this one is hidden.
    return ModifyOrderWithConformProcess(question, orders, replace, owner, 1);
}

bool CHideOrderDlg::Insert(const Json::Value& order, HWND owner)
{
    // Taken at the moment of the order, so that it goes to the account active now.
    UpdateTradeAccount(PanelActiveAccount());
    return InsertOrderWithConformProcess(order, owner, 1, true, true, false);
}

}  // namespace Veko::TradeStandIn
