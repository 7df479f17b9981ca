/*
 * Shows a temporary line that follows the mouse while the user picks a price for a new stop on an
 * existing position. SetupFromPosition supplies cost price, direction and lots, and Draw then
 * labels the current price as stop loss or take profit and marks its distance from the cost. A
 * drop sends the price to the cloud service through PlaceStopSetting. The line is pressed from
 * construction on, and any change of state removes it from the manager.
 */
#include "charts/tradelines/PositionStopTemp.h"

#include <cmath>

#include "charts/component/UIPropertyMgr.h"
#include "charts/tradelines/OderLine.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "charts/tradelines/TradeLineRelateWnd.h"
#include "controls/VKUIFunctions.h"
#include "platform/afx/afxstr.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/ModuleInfo.h"
#include "sdk/util/TextFormat.h"

namespace {

// Rejects 0, 1 and non-finite factors, so an accepted factor can be used both to multiply and to
// divide.
bool StopTempFactorApplies(double factor) { return std::isfinite(factor) && std::fabs(factor - 1.0) > 1e-8 && factor != 0; }

}  // namespace

CPositionStopTemp::CPositionStopTemp(TradeLineMgr* mgr) : CTradeLine(mgr)
{
    m_kind = TradeLineStopTemp;
    // The line starts out pressed because it exists only during a drag; SetState compares against
    // this value.
    m_state = TradeLinePressed;
    m_id = CreateGuidString();
}

// Sets only what Draw needs. PositionId reads the position record in m_data, which has to be
// supplied separately before a drop.
void CPositionStopTemp::SetupFromPosition(double basePrice, const std::wstring& direction, int volume)
{
    m_basePrice = basePrice;
    m_direction = direction;
    m_volume = volume;
}

void CPositionStopTemp::SetState(int state)
{
    // The manager deletes this line: nothing may touch it afterwards.
    if (state != m_state && m_mgr) m_mgr->RemoveLine(this);
}

// The direction is that of the held position, "0" for long and "1" for short, not the closing one.
// With a last price of 100, a long position gets stop loss at 98 and take profit at 103, and a
// short one the reverse. A price equal to the last one counts as stop loss.
std::wstring CPositionStopTemp::SideTextAt(double price, double last) const
{
    if (m_direction == L"0") return price <= last ? L"止损" : L"止盈";
    if (m_direction == L"1") return last <= price ? L"止损" : L"止盈";
    return {};
}

// The id sent with the order is built from six fields joined by underscores. Their order is part
// of the id, so changing it would name a different position.
std::wstring CPositionStopTemp::PositionId() const
{
    return TradeLineStringField(m_data, L"63") + L"_" + TradeLineStringField(m_data, L"54") + L"_" +
           TradeLineStringField(m_data, L"112") + L"_" + TradeLineStringField(m_data, L"119") + L"_" +
           TradeLineStringField(m_data, L"135") + L"_" + TradeLineStringField(m_data, L"742");
}

// Returns 0 when stock information is missing or its rate is zero. The quote starts zeroed, so
// without a quote service the result is 0 as well.
double CPositionStopTemp::LastPrice()
{
    const auto stock = m_mgr ? m_mgr->GetStockInfo() : nullptr;
    if (!stock || stock->PriceRate == 0) return 0;
    Veko::DynItemData quote {};
    if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
        quotes->CopyQuote(m_mgr->GetStockKey(), &quote, sizeof quote);
    return static_cast<double>(quote.Now) / stock->PriceRate;
}

void CPositionStopTemp::Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& area)
{
    m_labelText.clear();
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    if (!relate) return;
    TradeLineClipWhilePressed(relate, m_state, m_cursorClipped);
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const HGDIOBJ oldFont = SelectObject(dc, ui->fonts.aidLineInfo.font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = GetTextColor(dc);
    int y = 0;
    if (m_magnifierOpen) {
        // While the magnifier is open the line keeps its last mouse row, and the price comes from
        // the magnifier.
        y = m_dragRow;
        m_price = relate->GetMagnifierPrice();
    } else {
        m_dragRow = y = mouse.y;
        std::wstring text;
        relate->GetCursorPriceText(text);
        m_price = WStringToDouble(text);
        // A cursor text that does not give a finite number counts as 0, so the arithmetic below
        // stays defined.
        if (!std::isfinite(m_price)) m_price = 0;
    }
    m_baseRow = PriceToY(relate->IsInvertedAxis(), m_basePrice, low, high, m_labelDecimals, area, m_mgr->m_topOffset);
    const double factor = relate->GetPriceFactor();
    // The price is kept unscaled so that it compares directly with the last price and the cost.
    // With a factor of 2 and the cursor at 210, m_price is 105 and the label shows 210; against a
    // cost of 100 the marker shows 5.
    if (StopTempFactorApplies(factor)) m_price /= factor;
    m_labelDecimals = decimals;
    const double shown = StopTempFactorApplies(factor) ? m_price * factor : m_price;
    m_sideText = SideTextAt(m_price, LastPrice());

    HGDIOBJ oldPen {};
    const bool known = m_direction == L"0" || m_direction == L"1";
    if (known) {
        oldPen = SelectObject(dc, ui->themePens.drawOrder.pen);
        m_labelText = FormatText(m_direction == L"0" ? L"%s 多头%s %d手" : L"%s 空头%s %d手",
                                 TradeLinePriceText(shown, decimals).c_str(), m_sideText.c_str(), m_volume);
    }
    MoveToEx(dc, area.left, y - 1, nullptr);
    LineTo(dc, area.right, y - 1);
    SIZE extent {};
    GetTextExtentPoint32W(dc, m_labelText.c_str(), static_cast<int>(m_labelText.size()), &extent);
    const bool atRight = relate->GetLabelSideX() < (area.right - area.left) / 2;
    // The only trade line whose label stands 18 pixels inside the right edge.
    RECT box = TradeLineLabelBox(extent, y, area, relate->GetLabelSideX(), 20, 18);
    FillRect(dc, &box, ui->brushes.background);
    FrameRect(dc, &box, ui->brushes.drawOrderLine);
    SetTextColor(dc, m_direction == L"1" ? ui->colors.priceDown : ui->colors.priceUp);
    DrawTextW(dc, m_labelText.c_str(), -1, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

    // The distance marker from the cost-price row to the mouse row.
    const int x = atRight ? box.left : box.right;
    const std::wstring distance = TradeLinePriceText(m_price - m_basePrice, m_labelDecimals);
    SIZE size {};
    GetTextExtentPoint32W(dc, distance.c_str(), static_cast<int>(distance.size()), &size);
    int top = 0;
    if (m_baseRow < y) {
        MoveToEx(dc, x, m_baseRow, nullptr);
        LineTo(dc, x, y - 1);
        // Centres the text box between the two rows. With the cost row at 100, the mouse row at
        // 200 and text 12 high, top is 100 + 87 / 2 = 143 and the box ends at 157. The other
        // branch does the same with the rows exchanged.
        top = m_baseRow + (y - m_baseRow - size.cy - 1) / 2;
    } else {
        MoveToEx(dc, x, y, nullptr);
        LineTo(dc, x, m_baseRow - 1);
        top = y + (m_baseRow - y - size.cy - 1) / 2;
    }
    RECT marker { x - size.cx / 2 - 1, top, x + size.cx + 2, top + size.cy + 2 };
    FillRect(dc, &marker, ui->brushes.background);
    FrameRect(dc, &marker, ui->brushes.drawOrderLine);
    DrawTextW(dc, distance.c_str(), -1, &marker, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

    SetTextColor(dc, oldColour);
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
    // Restored only if a pen was selected, since oldPen is otherwise empty.
    if (known) SelectObject(dc, oldPen);
}

// Makes no hit test: any click frees the cursor, requests a full repaint and returns 1.
int CPositionStopTemp::OnLButtonDown(UINT, POINT)
{
    ClipCursor(nullptr);
    if (CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr) InvalidateRect(relate->GetHwnd(), nullptr, TRUE);
    return 1;
}

// Returns false in every case, whether or not an order was sent, so the caller cannot read success
// from it. Without a cloud service nothing is placed.
bool CPositionStopTemp::OnDropAtPrice(double price)
{
    if (Veko::Kernel::GetNamedService<Veko::Interface::CloudServiceI, L"CloudService">()) PlaceStopSetting(price);
    return false;
}

bool CPositionStopTemp::PlaceStopSetting(double price)
{
    const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
    const auto cloud = Veko::Kernel::GetNamedService<Veko::Interface::CloudServiceI, L"CloudService">();
    if (!engine || !cloud || !m_mgr) return false;
    // Starting at 0 means a property that is not filled in counts as unlocked.
    int locked = 0;
    engine->GetProperty(L"Lock", &locked);
    if (locked == 1) {
        VKUI_MsgBox(nullptr, L"交易已经锁定，不能新建云条件单！", L"提示", 255, 64);
        return false;
    }
    // No stop is placed at a price that is not finite and positive.
    if (!std::isfinite(price) || price <= 0) return false;
    const Json::Value account = engine->GetActiveAccount();
    const auto contracts = Veko::Kernel::GetNamedService<Veko::Interface::VKTContractI, L"VKTContract">();
    if (!contracts) return false;
    Json::Value contract;
    contracts->GetContractInfo(contract, account, m_mgr->GetStockKey().ToJson());
    // The contract data is used only as a check: without field 63 the chart's contract is not
    // known to the account and no order is sent.
    if (!contract.isObject() || !contract.isMember(L"63")) return false;
    const std::wstring positionId = PositionId();
    // The binding belongs to the broker account the active account names.
    const std::wstring bind = cloud->GetBindingIDOfAccount(account.isObject() ? account[L"EAccountID"] : Json::Value());
    CTradeLineRelateWnd* relate = m_mgr->RelateWnd();
    const double factor = relate ? relate->GetPriceFactor() : 1.0;
    // The drop price is in display scale and the order needs the unscaled one: 210 with a factor
    // of 2 is placed as 105.
    const double placed = StopTempFactorApplies(factor) ? price / factor : price;
    Json::Value params(Json::objectValue);
    params[L"PositionID"] = positionId;
    params[L"BindID"] = bind;
    params[L"Price"] = placed;
    params[L"HWnd"] = static_cast<Json::Int64>(relate ? relate->GetHwnd().value : 0);
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (instructions) {
        Json::Value extra;
        instructions->ExecuteJson(L"AddProfitLossConditionOrder", params, extra);
        const std::wstring text = FormatText(L"新增画线止损止盈|%s|%s|%.3f", positionId.c_str(), bind.c_str(), placed);
        if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">())
            log->Reserved9(2501, account, text, L"", L"");
    }
    // The question comes after the instruction, so cancelling it only skips the settings dialog
    // and does not affect the order.
    if (!GetUIPropertyMgr()->settings.stopLines) {
        const int answer = MessageBoxW(relate ? relate->GetHwnd() : HWND(), L"您尚未勾选“显示止损止盈线”，是否前往设置？",
                                       L"提示", MB_OKCANCEL | MB_ICONINFORMATION);
        if (answer == IDOK && instructions)
            instructions->Execute(L"PopupSettingDlg", { { L"MainTab", L"1" }, { L"SubTab", L"0" } }, {});
    }
    return true;
}
