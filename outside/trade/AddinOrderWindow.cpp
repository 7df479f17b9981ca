#include "AddinOrderWindow.h"

#include "TradeWindows.h"
#include "WindowPlacement.h"
#include "platform/windlg.h"
#include "sdk/trade/OrderEntry.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::TradeStandIn {

namespace {

namespace Ids = AddinOrderControls;

// The account's contract list query.
constexpr int ContractListFunction = 6018;

// The client rectangle of a placeholder, which goes: its widget takes its place and its id.
RECT TakePlaceholder(HWND dialog, int id)
{
    RECT rect {};
    const HWND placeholder = GetDlgItem(dialog, id);
    if (!placeholder) return rect;
    GetWindowRect(placeholder, &rect);
    POINT corners[2] { { rect.left, rect.top }, { rect.right, rect.bottom } };
    ScreenToClient(dialog, &corners[0]);
    ScreenToClient(dialog, &corners[1]);
    DestroyWindow(placeholder);
    return { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
}

}  // namespace

bool IsContractListAnswer(long msgId, const Json::Value& payload)
{
    return msgId == COrderUniformControl::StepAnswerMsg &&
           IsStepFunctionWanted(static_cast<int>(msgId), payload, { ContractListFunction });
}

AddinOrderWindow::AddinOrderWindow(std::wstring caption)
    : CVkDlgOrderPanelBase(0, nullptr, Json::Value()), m_caption(std::move(caption))
{
    m_bStockLock = true;
}

AddinOrderWindow::~AddinOrderWindow()
{
    if (::IsWindow(m_hWnd)) DestroyWindow();
}

bool AddinOrderWindow::Make(HWND owner)
{
    const platform::DialogTemplate t = AddinOrderTemplate(m_caption.c_str());
    m_owner = ::IsWindow(owner) ? owner : HWND();
    return MakeFrom(t, owner);
}

bool AddinOrderWindow::MakeFrom(const platform::DialogTemplate& table, HWND parent)
{
    return CreateIndirect(&table, ::IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr) != FALSE;
}

BOOL AddinOrderWindow::OnInitDialog()
{
    CVkDlgOrderPanelBase::OnInitDialog();
    const HWND dialog = m_hWnd;
    m_book.Create(TakePlaceholder(dialog, Ids::Book), this, Ids::Book);
    // Five levels a side, as the item panel's book shows.
    m_book.SetMaxRows(5);
    m_price.Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, TakePlaceholder(dialog, Ids::Price), this, Ids::Price,
                   Ids::PriceEdit);
    m_amount.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, TakePlaceholder(dialog, Ids::Amount), this, Ids::Amount,
                    Ids::AmountEdit);
    // A click into the price selects it: a new price is typed over the old one.
    m_price.SetSelectAllOnClick(true);
    // Both fields on the ground the lot field has by itself.
    m_price.SetBackColor(RGB(255, 255, 255));
    m_price.SetTextColor(RGB(0, 0, 0));
    m_amount.SetMin(1);
    m_amount.SetValue(1);
    ::CheckRadioButton(dialog, Ids::Open, Ids::Close, Ids::Open);
    return TRUE;
}

void AddinOrderWindow::ShowOrder(const STKPTR& stock, const std::wstring& name, const std::wstring& priceText,
                                 std::uint32_t showing)
{
    m_showing = showing;
    LoadStock(stock, name);
    m_price.SetWindowTextW(priceText);
    // Each showing opens at the click that asked for it.
    PlaceNearOwner(m_hWnd, m_owner);
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
}

void AddinOrderWindow::LoadStock(const STKPTR& stock, const std::wstring& name)
{
    m_stock = stock;
    SetDlgItemTextW(m_hWnd, Ids::Code, stock.VKCode.c_str());
    SetDlgItemTextW(m_hWnd, Ids::Name, name.c_str());
    ShowError(L"");
    ApplyStock();
}

void AddinOrderWindow::SetPriceText(const std::wstring& text)
{
    if (!text.empty() && text != L"--") m_price.SetWindowTextW(text);
}

void AddinOrderWindow::ApplyStock()
{
    m_ownChange = true;
    CVkDlgOrderPanelBase::OnChangeStock(m_stock, Json::Value(), false);
    m_ownChange = false;
    m_book.SetStkPtr(m_stock);
    m_book.SetPriceTick(m_dPriceTick);
    m_book.TransDynData();
    m_price.SetIncrease(m_dPriceTick > 0 ? m_dPriceTick : 1);
    m_price.SetDeci(m_nPriceDecimals);
}

bool AddinOrderWindow::OnChangeStock(const STKPTR& stock, const Json::Value& params, bool force)
{
    // Only the instrument the window was asked for.
    if (!m_ownChange) return false;
    return CVkDlgOrderPanelBase::OnChangeStock(stock, params, force);
}

void AddinOrderWindow::OnAccountChanged(const Json::Value& account)
{
    CVkDlgOrderPanelBase::OnAccountChanged(account);
    if (m_stock.MarketID >= 0) ApplyStock();
}

bool AddinOrderWindow::StepFuncIdFilter(long msgId, const Json::Value& payload)
{
    return CVkDlgOrderPanelBase::StepFuncIdFilter(msgId, payload) || IsContractListAnswer(msgId, payload);
}

void AddinOrderWindow::ProcessVekoMsg(long id, const Json::Value& payload, const Json::Value& payload2)
{
    CVkDlgOrderPanelBase::ProcessVekoMsg(id, payload, payload2);
    if (IsContractListAnswer(id, payload) && m_jsonContract.isNull() && m_stock.MarketID >= 0) ApplyStock();
}

void AddinOrderWindow::OnDynData()
{
    if (m_book.m_hWnd) m_book.TransDynData();
}

std::wstring AddinOrderWindow::PriceText() const { return m_price.GetValue(); }

int AddinOrderWindow::Lots() const { return m_amount.GetValue(); }

void AddinOrderWindow::ShowError(const std::wstring& text) { SetDlgItemTextW(m_hWnd, Ids::Error, text.c_str()); }

bool AddinOrderWindow::PlaceOrder(bool buy)
{
    ShowError(L"");
    const std::wstring price = PriceText();
    if (price.empty()) {
        // An empty price would take the configured price type: nothing is sent without one.
        ShowError(L"请输入价格！");
        return false;
    }
    const std::wstring code = JsonGetWString(m_jsonContractRaw, L"63", m_stock.VKCode);
    if (code.empty() || m_jsonContractRaw.isNull()) {
        ShowError(L"合约不存在");
        return false;
    }
    const bool open = ::IsDlgButtonChecked(m_hWnd, Ids::Close) != BST_CHECKED;
    Json::Value order(Json::objectValue);
    order[L"54"] = JsonGetWString(m_jsonContractRaw, L"54", L"");
    order[L"63"] = code;
    order[L"112"] = buy ? L"0" : L"1";
    // A close takes yesterday's lots first and splits over the position dates.
    order[L"117"] = open ? L"0" : L"z";
    order[L"129"] = price;
    order[L"130"] = std::to_wstring(Lots());
    if (InsertOrderWithConformProcess(order, m_hWnd, open ? 1 : 2, true, true, false)) return true;
    ShowError(L"未下单");
    return false;
}

LRESULT AddinOrderWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case HideMsg:
        if (static_cast<std::uint32_t>(wParam) == m_showing) ShowWindow(SW_HIDE);
        return 0;
    case WM_CLOSE: ShowWindow(SW_HIDE); return 0;
    case FiveRangePriceMsg2: {
        SetPriceText(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
        return 0;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == Ids::Buy || LOWORD(wParam) == Ids::Sell)) {
            PlaceOrder(LOWORD(wParam) == Ids::Buy);
            return 0;
        }
        break;
    default: break;
    }
    return CVkDlgOrderPanelBase::WindowProc(message, wParam, lParam);
}

}  // namespace Veko::TradeStandIn
