/*
 * Draws the stop-loss and take-profit settings of a position as horizontal chart lines and lets
 * the user drag or delete them. CPositionStopLine holds one record and two CSubPositionStopLine
 * members that both read it. Mouse calls go to the selected side, or to the active sides in turn
 * until one is hit; result 2 selects a side until the state returns to idle. A dropped price
 * passes from the owner to the selected side, which undoes the display factor, then checks it
 * against the market. With a cloud service the change goes out as an instruction; without one the
 * local stop is rebuilt.
 */
#include "charts/tradelines/PositionStopLine.h"

#include <cmath>

#include "charts/component/UIPropertyMgr.h"
#include "charts/tradelines/OderLine.h"
#include "charts/tradelines/PositionLine.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "charts/tradelines/TradeLineRelateWnd.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VirtualAccountI.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/ModuleInfo.h"
#include "sdk/util/TextFormat.h"

namespace {

// A factor of 1, 0, NaN or infinity means no scaling, so callers can divide by an accepted factor
// without meeting zero. For example 0.5 applies, while 1.000000001 is within the tolerance and
// does not.
bool StopLineFactorApplies(double factor) { return std::isfinite(factor) && std::fabs(factor - 1.0) > 1e-8 && factor != 0; }

auto StopLineEngine() { return Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">(); }
auto StopLineCloud() { return Veko::Kernel::GetNamedService<Veko::Interface::CloudServiceI, L"CloudService">(); }
auto StopLineInstructions() { return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">(); }

// Accepts a list stored either as an array or as an object with named members, and gives the first
// entry of either. The result is a reference into the record, or to a static null value when
// nothing is found, so the record must outlive it.
const Json::Value& StopLineFirst(const Json::Value& record, const wchar_t* key)
{
    static const Json::Value none;
    if (!record.isObject()) return none;
    const Json::Value& list = record[key];
    if (list.isArray() && list.size() > 0) return list[0u];
    if (list.isObject() && list.size() > 0) return list[list.getMemberNames().front()];
    return none;
}

// A missing or non-integer id becomes "-1", so the instruction parameters carry some text in every
// case.
std::wstring StopLineConditionId(const Json::Value& record)
{
    const Json::Value& id = record.isObject() ? record[L"ConditionID"] : Json::Value::null;
    return id.isIntegral() ? IntToWString(id.asInt()) : std::wstring(L"-1");
}

// The cloud binds the broker account ("EAccountID"), not the trade account record around it.
Json::Value StopLineBrokerId(const Json::Value& account)
{
    return account.isObject() ? account[L"EAccountID"] : Json::Value();
}

bool StopLineBool(const Json::Value& object, const wchar_t* key)
{
    return object.isObject() && object[key].isBool() && object[key].asBool();
}

// Builds the nested path piece by piece, since operator[] creates missing members. The key is
// spelled "EAccountID" where it is read and "EAccountId" where it is written; the two must not be
// merged.
Json::Value StopLineRemovedNotice(const Json::Value& account)
{
    Json::Value notice(Json::objectValue);
    notice[L"Detail"][L"OrderAction"][L"SmartOrder"][L"Order"][L"EAccountId"] =
        account.isObject() ? account[L"EAccountID"] : Json::Value();
    return notice;
}

// Side 0 is the stop loss and side 1 the take profit. The price and switch keys must stay paired
// by this number, as CommitLocalMove reaches the opposite side with 1 - m_side.
const wchar_t* StopLinePriceKey(int side) { return side == 0 ? L"StopLossPrice" : L"StopProfitPrice"; }
const wchar_t* StopLineSwitchKey(int side) { return side == 0 ? L"AbsoluteStopLoss" : L"AbsoluteStopProfit"; }

}  // namespace

CSubPositionStopLine::CSubPositionStopLine(TradeLineMgr* mgr, int side, CPositionStopLine* owner)
    : CTradeLine(mgr), m_side(side), m_owner(owner)
{
    m_kind = TradeLineStopSide;
    // The id is made once and survives later SetData calls. The owner uses it as the map key for
    // this side, and Draw compares it with the ids in the manager's stop rows.
    m_id = CreateGuidString();
}

void CSubPositionStopLine::SetData(const Json::Value& data)
{
    m_data = data;
    // Everything derived from the former record is reset before reading, so a record without
    // "PositionStop" leaves the side inactive with price 0 instead of keeping old values.
    m_positionStop = Json::Value();
    const Json::Value& first = StopLineFirst(data, L"ConditionList");
    if (first.isObject() && first.isMember(L"PositionStop")) m_positionStop = first[L"PositionStop"];
    m_active = StopLineBool(m_positionStop, StopLineSwitchKey(m_side));
    m_stopPrice = 0;
    if ((m_side == 0 || m_side == 1) && m_positionStop.isObject()) {
        const Json::Value& price = m_positionStop[StopLinePriceKey(m_side)];
        // Only a finite number is taken as the price; text, null or a missing field leaves it at
        // 0.
        if ((price.isIntegral() || price.isDouble()) && std::isfinite(price.asDouble())) m_stopPrice = price.asDouble();
    }
    const std::wstring direction = TradeLineStringField(StopLineFirst(data, L"AttachObject"), L"Direction");
    // The record holds the direction of the position, while this field holds the direction that
    // closes it. A position with "0" gives "1", one with "1" gives "0", and other values give an
    // empty string, for which Draw builds no label.
    m_closingDirection = direction == L"0" ? L"1" : direction == L"1" ? L"0" : L"";
    m_volumeText.clear();
    if (data.isObject()) {
        const Json::Value& volume = data[L"OrderAction"][L"SmartOrder"][L"Order"][L"Volume"];
        if (volume.isIntegral()) m_volumeText = IntToWString(volume.asInt());
    }
}

bool CSubPositionStopLine::IsActive() { return m_active; }

double CSubPositionStopLine::GetStopPrice() { return m_stopPrice; }

std::wstring CSubPositionStopLine::GetClosingDirection() { return m_closingDirection; }

std::wstring CSubPositionStopLine::GetStopVolumeText() { return m_volumeText; }

// Paints the line at its stored price when at rest, and at the mouse or magnifier price while
// pressed. It also refreshes the rectangles that HitForMenu tests later, so hits refer to the last
// painted position.
void CSubPositionStopLine::Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& area)
{
    m_labelText.clear();
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    if (!IsActive() || !relate) return;
    TradeLineClipWhilePressed(relate, m_state, m_cursorClipped);
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const HGDIOBJ oldFont = SelectObject(dc, ui->fonts.aidLineInfo.font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = GetTextColor(dc);
    m_decimals = decimals;
    const double price = GetStopPrice();
    int covered = 0;
    int y = mouse.y;
    double shown = price;
    if (m_state != TradeLinePressed) {
        y = PriceToY(relate->IsInvertedAxis(), price, low, high, decimals, area, m_mgr->m_topOffset);
        // The row maps are looked up with the raw row, before TradeLineRowInArea changes it; a
        // lookup with the adjusted row could miss the entry. When several sides share a row, only
        // the last id in the list shows the covered lots, so the text is not painted once per
        // side.
        const auto row = m_mgr->m_stopRows.find(y);
        if (row != m_mgr->m_stopRows.end() && row->second.size() > 1 && row->second.back() == m_id) {
            const auto lots = m_mgr->m_stopRowVolumes.find(y);
            covered = lots != m_mgr->m_stopRowVolumes.end() ? lots->second : 0;
        }
        y = TradeLineRowInArea(y, area);
        const double factor = relate->GetPriceFactor();
        // Stored prices are unscaled and only the display is multiplied. With a factor of 2 a stop
        // at 100 is labelled 200, and OnDropAtPrice turns a drop at 200 back into 100.
        if (StopLineFactorApplies(factor)) shown = price * factor;
    } else if (m_owner && m_owner->IsMagnifierOpen()) {
        // With the magnifier open the line stays on the last dragged row and the price comes from
        // the magnifier, so mouse movement no longer shifts the line.
        y = m_dragRow;
        shown = relate->GetMagnifierPrice();
    } else {
        m_dragRow = y = mouse.y;
        shown = m_mgr->GetCursorPrice();
    }
    const std::wstring priceText = TradeLinePriceText(shown, m_decimals);
    // A thin band around the line is the grab area. For y = 200 it spans 198 to 202, and PtInRect
    // leaves out the bottom edge, so rows 198 to 201 hit; the line itself is drawn on 199. During
    // a drag the band stays where the drag began.
    if (m_state != TradeLinePressed) m_labelRect = RECT { area.left - 1, y - 2, area.right + 1, y + 2 };
    const std::wstring& direction = m_closingDirection;
    const std::wstring& volume = m_volumeText;
    const wchar_t* sideText = m_side == 0 ? L"止损" : L"止盈";
    COLORREF textColour = ui->colors.text;
    HGDIOBJ oldPen {};
    // For an unknown direction no pen is selected and the label stays empty. The same flag guards
    // the restore at the end, because oldPen is valid only if a pen was selected here.
    const bool penChosen = direction == L"1" || direction == L"0";
    if (penChosen) {
        oldPen = SelectObject(dc, ui->themePens.drawOrder.pen);
        // The direction here is the closing one, so "1" belongs to a long position and gets the
        // long label and the rising colour.
        textColour = direction == L"1" ? ui->colors.priceUp : ui->colors.priceDown;
        m_labelText = FormatText(direction == L"1" ? L"%s 多头%s %s手" : L"%s 空头%s %s手", priceText.c_str(), sideText,
                                 volume.c_str());
    }
    if (covered > 0 && !m_labelText.empty()) m_labelText = FormatText(L"%s(覆盖%d手)", m_labelText.c_str(), covered);
    MoveToEx(dc, area.left, y - 1, nullptr);
    LineTo(dc, area.right, y - 1);

    SIZE extent {};
    GetTextExtentPoint32W(dc, m_labelText.c_str(), static_cast<int>(m_labelText.size()), &extent);
    RECT box = TradeLineLabelBox(extent, y, area, relate->GetLabelSideX(), 2, 0);
    SIZE tagExtent {}, priceExtent {};
    GetTextExtentPoint32W(dc, sideText, 2, &tagExtent);
    GetTextExtentPoint32W(dc, priceText.c_str(), static_cast<int>(priceText.size()), &priceExtent);
    const TradeLineAxisBoxes axis = TradeLineButtonAndTag(relate, area, box.top, box.bottom, tagExtent.cx);
    const bool noStrip = axis.noStrip;
    const RECT button = axis.button;
    RECT tag = axis.tag;
    // Without a strip for button and tag, the label is placed from the left edge of the area, and
    // the tag shows the price instead of the side name.
    if (noStrip) {
        box.right = area.left + extent.cx + 3;
        tag = TradeLinePriceTagBox(priceExtent, y);
    }
    // The full label appears when details are switched on, during a drag or under the mouse.
    // Otherwise only the small tag remains, which keeps neighbouring lines readable.
    if (relate->IsShowLineDetails() || m_state == TradeLinePressed || IsMouseOver()) {
        FillRect(dc, &box, ui->brushes.background);
        FrameRect(dc, &box, ui->brushes.drawOrderLine);
        SetTextColor(dc, textColour);
        DrawTextW(dc, m_labelText.c_str(), -1, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    } else if (noStrip) {
        FillRect(dc, &tag, ui->brushes.background);
        SetTextColor(dc, textColour);
        DrawTextW(dc, priceText.c_str(), -1, &tag, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (!noStrip) {
        FillRect(dc, &button, ui->brushes.background);
        FrameRect(dc, &button, ui->brushes.drawOrderLine);
        DrawDeleteButton(dc, button, ui->colors.priceFlat);
        FillRect(dc, &tag, ui->brushes.background);
        SetTextColor(dc, ui->themePens.drawOrder.color);
        DrawTextW(dc, sideText, -1, &tag, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    m_closeRect = button;
    m_lineRect = tag;
    // The device context is shared with whatever is painted next, so pen, text colour, font and
    // background mode all go back to their former values.
    if (penChosen) SelectObject(dc, oldPen);
    SetTextColor(dc, oldColour);
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
}

// Returns 1 during a drag, 3 after the close button was handled, 2 when the line itself was hit
// and 0 for a miss. The button is tested before the band because the two can overlap, and a click
// on the button must not open the menu. The owner selects a side only on 2.
int CSubPositionStopLine::HitForMenu(UINT, POINT point)
{
    if (m_state == TradeLinePressed) return 1;
    if (PtInRect(&m_closeRect, point)) {
        OnDelete();
        return 3;
    }
    if (PtInRect(&m_labelRect, point)) {
        m_state = TradeLineMenuOpen;
        return 2;
    }
    return 0;
}

// Returns an empty string when the price is allowed, otherwise the message to show. With a long
// position and a reference of 100, a stop loss at 101 and a take profit at 99 are refused; for a
// short position the limits are mirrored. A price equal to the reference passes on both sides. A
// direction other than "0" is treated as long.
std::wstring CSubPositionStopLine::CheckStopPrice(double price)
{
    Veko::DynItemData quote {};
    if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
        if (m_mgr) quotes->CopyQuote(m_mgr->GetStockKey(), &quote, sizeof quote);
    // The name only words the message: the latest price when there is one, otherwise the previous
    // settlement price.
    const std::wstring name = quote.Now != 0 ? L"最新价" : L"昨结价";
    double reference = 0;
    const auto stock = m_mgr ? m_mgr->GetStockInfo() : nullptr;
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (advance && stock && stock->PriceRate != 0)
        reference = static_cast<double>(advance->PickValidValue(quote.Now, quote.LastClear)) / stock->PriceRate;
    const bool shortPosition = GetClosingDirection() == L"0";
    if (m_side == 0) {
        if (shortPosition && reference > price) return L"止损价不能低于" + name;
        if (!shortPosition && price > reference) return L"止损价不能高于" + name;
    } else {
        if (shortPosition && price > reference) return L"止盈价不能高于" + name;
        if (!shortPosition && reference > price) return L"止盈价不能低于" + name;
    }
    return {};
}

bool CSubPositionStopLine::RefuseMove(const std::wstring& message)
{
    // The drag ends and the cursor is released before the message box opens. The box is modal, and
    // a cursor still confined to the chart could not reach its button. The constant false lets
    // callers return this call directly.
    m_state = TradeLineIdle;
    ClipCursor(nullptr);
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    MessageBoxW(relate ? relate->GetHwnd() : HWND(), message.c_str(), L"提示", MB_OK | MB_ICONINFORMATION);
    return false;
}

// Takes the price in display scale and stores the unscaled one in m_dropPrice, which both commit
// paths read. The result is false when the move is refused or cannot be carried out.
bool CSubPositionStopLine::OnDropAtPrice(double price)
{
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    const double factor = relate ? relate->GetPriceFactor() : 1.0;
    m_dropPrice = StopLineFactorApplies(factor) ? price / factor : price;
    // No stop moves to a price that is not finite and positive.
    if (!std::isfinite(m_dropPrice) || m_dropPrice <= 0) {
        m_state = TradeLineIdle;
        ClipCursor(nullptr);
        return false;
    }
    return StopLineCloud() ? CommitCloudMove() : CommitLocalMove();
}

bool CSubPositionStopLine::CommitCloudMove()
{
    const auto cloud = StopLineCloud();
    if (!cloud || !m_mgr || !m_mgr->GetStockInfo()) return false;
    const std::wstring refusal = CheckStopPrice(m_dropPrice);
    if (!refusal.empty()) return RefuseMove(refusal);
    const auto engine = StopLineEngine();
    const Json::Value account = engine ? engine->GetActiveAccount() : Json::Value();
    const std::wstring bind = cloud->GetBindingIDOfAccount(StopLineBrokerId(account));
    const std::wstring cid = StopLineConditionId(m_data);
    Json::Value params(Json::objectValue);
    params[L"BindID"] = bind;
    params[L"ConditionID"] = cid;
    // The request carries an explicit price together with the side number, so one condition id is
    // enough to address either of its two stops.
    params[L"AssignNewPrice"] = true;
    params[L"Price"] = m_dropPrice;
    params[L"Type"] = m_side;
    if (const auto instructions = StopLineInstructions()) {
        Json::Value extra;
        instructions->ExecuteJson(L"ModifyProfitLossConditionOrder", params, extra);
        // The three decimals apply to the log text only; the instruction receives the price as a
        // full double.
        const std::wstring text = FormatText(L"止损止盈拖线改单|%s|%s|%.3f", bind.c_str(), cid.c_str(), m_dropPrice);
        if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">())
            log->Reserved9(2501, account, text, L"", L"");
    }
    return true;
}

bool CSubPositionStopLine::CommitLocalMove()
{
    // A copy is taken at the start because the restore step needs the old record unchanged, even
    // if m_data is replaced while the stop is being removed and created.
    const Json::Value record = m_data;
    const Json::Value positions = m_mgr ? m_mgr->m_positions : Json::Value();
    Json::Value stop(Json::objectValue);
    // Both switches and the opposite price are carried over, so moving one side leaves the other
    // as it was. Dragging the stop loss from 95 to 96 with a take profit at 110 builds a stop with
    // 96 and 110.
    stop[L"AbsoluteStopLoss"] = m_positionStop.isObject() ? m_positionStop[L"AbsoluteStopLoss"] : Json::Value();
    stop[L"AbsoluteStopProfit"] = m_positionStop.isObject() ? m_positionStop[L"AbsoluteStopProfit"] : Json::Value();
    // The price is converted to text and back with the decimals Draw last received, so the stored
    // value is the one the label shows.
    stop[StopLinePriceKey(m_side)] = WStringToDouble(TradeLinePriceText(m_dropPrice, m_decimals));
    const wchar_t* otherKey = StopLinePriceKey(1 - m_side);
    if (m_positionStop.isObject()) {
        stop[otherKey] = m_positionStop[otherKey];
        stop[L"FlowPrice"] = m_positionStop[L"FlowPrice"];
        stop[L"Fallback"] = m_positionStop[L"Fallback"];
    }
    const auto stock = m_mgr ? m_mgr->GetStockInfo() : nullptr;
    if (!stock || stock->PriceRate == 0) return false;
    const std::wstring refusal = CheckStopPrice(m_dropPrice);
    if (!refusal.empty()) return RefuseMove(refusal);
    const std::wstring volume = GetStopVolumeText();
    // A setting must cover at least one lot: "0" is refused and "1" passes. This is checked before
    // anything is removed.
    if (WStringToInt(volume) < 1) return RefuseMove(L"止损止盈设置的手数无效，不能修改");

    // The position comes first: without one of that direction the stop is kept and nothing is sent.
    const std::wstring direction = TradeLineStringField(StopLineFirst(record, L"AttachObject"), L"Direction");
    Json::Value position;
    if (positions.isArray())
        for (Json::ArrayIndex i = 0; i < positions.size(); ++i)
            if (positions[i].isObject() && TradeLineStringField(positions[i], L"112") == direction) position = positions[i];
    if (position.isNull()) return RefuseMove(L"没有找到该止损止盈设置对应的持仓，不能修改");

    position[L"129"] = L"";
    position[L"130"] = volume;
    position[L"41"] = L"3";
    position[L"42"] = L"1";
    Json::Value contract(Json::objectValue);
    contract[L"ExchangeCode"] = TradeLineStringField(position, L"54");
    contract[L"ContractCode"] = TradeLineStringField(position, L"63");
    contract[L"Direction"] = TradeLineStringField(position, L"112");
    contract[L"HedgeFlag"] = TradeLineStringField(position, L"119");
    contract[L"OpenPrice"] = WStringToDouble(TradeLineStringField(position, TradeLineCostField().c_str()));
    contract[L"TodayFlag"] = TradeLineStringField(position, L"742");
    contract[L"Volume"] = volume;
    // The contract is attached before the closing copy is made, so both the position and the
    // closing record contain it.
    position[L"Contract"] = contract;

    // The closing record is the position with its direction reversed: a value starting with "0"
    // becomes "1", and other values become "0". The position itself must keep its own direction,
    // as it is stored in the stop separately.
    Json::Value closing = position;
    const std::wstring held = TradeLineStringField(position, L"112");
    closing[L"112"] = held.rfind(L"0", 0) == 0 ? L"1" : L"0";
    const std::wstring today = TradeLineStringField(position, L"742");
    const bool startsWithDigit = !today.empty() && today[0] >= L'0' && today[0] <= L'9';
    // The flag may be a code or a word. "2" and "今仓" (opened today) both give "2" in field 117,
    // while "1" or an empty flag gives "1".
    const bool todays = today.rfind(L"2", 0) == 0 || (!startsWithDigit && today == L"今仓");
    closing[L"117"] = todays ? L"2" : L"1";
    closing[L"40"] = L"2";
    closing[L"130"] = volume;

    // The lots are passed as a number here but as text in field 130 and in the contract.
    stop[L"Volume"] = WStringToInt(volume);
    stop[L"TimeCondition"] = record.isObject() ? record[L"TimeCondition"] : Json::Value();
    stop[L"OrderMode"] = 2;
    stop[L"Position"] = position;
    const auto engine = StopLineEngine();
    if (!engine) return false;
    const Json::Value account = engine->GetActiveAccount();
    // The new stop is built before the old one goes: a stop that cannot be built keeps the old.
    Json::Value action;
    if (!engine->BuildStopPositionAction(action, account, closing, stop) || action.isNull())
        return RefuseMove(L"止损止盈设置无法生成，不能修改");
    // From here until CreateStopPosition succeeds the position has no stop, so every check that
    // can refuse the move must stay above this call.
    RemoveLocalStop(record);
    Json::Value answer;
    if (engine->CallAccountFunction(answer, account, action, L"CreateStopPosition")) return true;
    // Not created: the old stop comes back, so that the position is not left unprotected.
    Json::Value restored;
    if (engine->CallAccountFunction(restored, account, record, L"CreateStopPosition"))
        return RefuseMove(L"止损止盈设置修改失败，已保留原设置");
    // Reached only when both the new stop and the old one could not be created. The user is told
    // that the setting is gone and must be entered again.
    return RefuseMove(L"止损止盈设置修改失败，原设置已删除，请重新设置");
}

// Does nothing if a service or the account is unavailable and reports no result. The notice is
// posted only after the removal call was made.
void CSubPositionStopLine::RemoveLocalStop(const Json::Value& record)
{
    const auto engine = StopLineEngine();
    if (!engine) return;
    const Json::Value account = engine->GetActiveAccount();
    const auto virtuals = Veko::Kernel::GetNamedService<Veko::Interface::VirtualAccountMgrI, L"VirtualAccountMgr">();
    if (!virtuals || !account.isObject()) return;
    const auto virtualAccount = virtuals->GetVirtualAccount(account[L"VAccountID"]);
    if (!virtualAccount) return;
    virtualAccount->Invoke(L"RemoveStopPosition", record, Json::Value());
    PostJsonMsg(MsgTradeLinesStopRemoved, StopLineRemovedNotice(account));
}

// Asks first, then deletes. The cloud path sends one instruction naming the condition and the
// binding; the local path removes the whole record and creates it again if the other side is still
// in use.
void CSubPositionStopLine::OnDelete()
{
    // Released before the modal question, so that the mouse can reach its buttons.
    ClipCursor(nullptr);
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    if (MessageBoxW(relate ? relate->GetHwnd() : HWND(), L"您确定要删除该止损止盈设置吗？", L"提醒",
                    MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    const auto engine = StopLineEngine();
    if (const auto cloud = StopLineCloud()) {
        const auto instructions = StopLineInstructions();
        if (!instructions || !engine || m_data.isNull()) return;
        const Json::Value account = engine->GetActiveAccount();
        Json::Value params(Json::objectValue);
        params[L"ConditionID"] = StopLineConditionId(m_data);
        params[L"BindID"] = cloud->GetBindingIDOfAccount(StopLineBrokerId(account));
        Json::Value extra;
        instructions->ExecuteJson(L"DeleteConditionOrder", params, extra);
        return;
    }
    if (!engine) return;
    // A working copy, because the switch and price of this side are cleared below while m_data
    // must stay as it is.
    Json::Value record = m_data;
    const Json::Value account = engine->GetActiveAccount();
    const auto virtuals = Veko::Kernel::GetNamedService<Veko::Interface::VirtualAccountMgrI, L"VirtualAccountMgr">();
    if (virtuals && account.isObject())
        if (const auto virtualAccount = virtuals->GetVirtualAccount(account[L"VAccountID"]))
            virtualAccount->Invoke(L"RemoveStopPosition", record, Json::Value());
    if (!record.isObject() || !record[L"ConditionList"].isArray() || record[L"ConditionList"].size() == 0 ||
        !record[L"ConditionList"][0u].isObject())
        return;
    Json::Value& stop = record[L"ConditionList"][0u][L"PositionStop"];
    if (!stop.isObject()) return;
    stop[StopLineSwitchKey(m_side)] = false;
    stop[StopLinePriceKey(m_side)] = 0;
    // The removal above took both sides. With a stop loss at 95 and a take profit at 110, deleting
    // the stop loss leaves the profit switch on, so the record is created again with 110 alone. If
    // neither switch remains, only the notice is sent.
    if (StopLineBool(stop, L"AbsoluteStopLoss") || StopLineBool(stop, L"AbsoluteStopProfit")) {
        Json::Value answer;
        engine->CallAccountFunction(answer, account, record, L"CreateStopPosition");
    } else {
        PostJsonMsg(MsgTradeLinesStopRemoved, StopLineRemovedNotice(account));
    }
}

// Both sides keep a pointer to this object, and m_sides later holds pointers to these members. The
// object must therefore stay at one address and must not be copied.
CPositionStopLine::CPositionStopLine(TradeLineMgr* mgr)
    : CTradeLine(mgr), m_takeProfitSide(mgr, 1, this), m_stopLossSide(mgr, 0, this)
{
    m_kind = TradeLineStop;
}

// Gives null for an unknown id and for the empty string, as no side has an empty id.
CSubPositionStopLine* CPositionStopLine::FindSide(const std::wstring& id)
{
    const auto found = m_sides.find(id);
    return found == m_sides.end() ? nullptr : found->second;
}

void CPositionStopLine::SetState(int state)
{
    CTradeLine::SetState(state);
    m_stopLossSide.SetState(state);
    m_takeProfitSide.SetState(state);
    // Returning to idle ends the selection, so the next mouse call tests the sides afresh instead
    // of going to the former one.
    if (state == TradeLineIdle && !m_selectedSide.empty()) {
        if (CSubPositionStopLine* side = FindSide(m_selectedSide)) side->SetState(TradeLineIdle);
        m_selectedSide.clear();
    }
}

void CPositionStopLine::Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& mainRect)
{
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    if (!relate || !relate->IsShowStopLines()) return;
    // The stop loss is painted second and so lies on top where the two lines meet.
    m_takeProfitSide.Draw(dc, mouse, high, low, decimals, mainRect);
    m_stopLossSide.Draw(dc, mouse, high, low, decimals, mainRect);
}

void CPositionStopLine::SetData(const Json::Value& data)
{
    m_data = data;
    m_stopLossSide.SetData(data);
    m_takeProfitSide.SetData(data);
    // The map is filled here, so the mouse methods find no side before the first SetData. Later
    // calls write the same two keys again, as the ids do not change.
    m_sides[m_stopLossSide.GetId()] = &m_stopLossSide;
    m_sides[m_takeProfitSide.GetId()] = &m_takeProfitSide;
}

// A selected side receives the click even when the point lies elsewhere, which keeps a drag or an
// open menu with its side. Otherwise the sides are tried in id order, and the first non-zero
// result ends the search.
int CPositionStopLine::OnLButtonDown(UINT flags, POINT point)
{
    if (!m_selectedSide.empty()) {
        CSubPositionStopLine* side = FindSide(m_selectedSide);
        return side ? side->OnLButtonDown(flags, point) : 0;
    }
    for (auto& entry : m_sides) {
        if (!entry.second->IsActive()) continue;  // an inactive side draws nothing and cannot be hit
        const int result = entry.second->OnLButtonDown(flags, point);
        if (result == 0) continue;
        if (result == 2) {
            m_selectedSide = entry.first;
            // The manager is given the id of this object, not of the side; the side is known only
            // through m_selectedSide.
            if (m_mgr) m_mgr->m_currentId = m_id;
        }
        return result;
    }
    return 0;
}

// Follows the same routing as OnLButtonDown. A close click returns 3 and leaves the selection
// empty, since the side has already handled it.
int CPositionStopLine::HitForMenu(UINT flags, POINT point)
{
    if (!m_selectedSide.empty()) {
        CSubPositionStopLine* side = FindSide(m_selectedSide);
        return side ? side->HitForMenu(flags, point) : 0;
    }
    for (auto& entry : m_sides) {
        if (!entry.second->IsActive()) continue;
        const int result = entry.second->HitForMenu(flags, point);
        if (result == 0) continue;
        if (result == 2) {
            m_selectedSide = entry.first;
            if (m_mgr) m_mgr->m_currentId = m_id;
        }
        return result;
    }
    return 0;
}

int CPositionStopLine::OnMouseMove(UINT flags, POINT point, int& kind)
{
    if (!m_selectedSide.empty()) {
        CSubPositionStopLine* side = FindSide(m_selectedSide);
        kind = TradeLineStop;
        return side ? side->OnMouseMove(flags, point, kind) : 0;
    }
    for (auto& entry : m_sides) {
        if (!entry.second->IsActive()) continue;
        // The kind reported by the side is dropped, and the caller gets TradeLineStop, because it
        // deals with the pair as one line.
        int sideKind = 0;
        const int result = entry.second->OnMouseMove(flags, point, sideKind);
        if (result != 0) {
            kind = TradeLineStop;
            return result;
        }
    }
    return 0;
}

// Acts on the selected side only and does nothing without a selection.
void CPositionStopLine::OnDelete()
{
    if (CSubPositionStopLine* side = FindSide(m_selectedSide)) side->OnDelete();
}

bool CPositionStopLine::OnDropAtPrice(double price)
{
    m_cursorClipped = 2;
    // The cursor is freed before any early return, so a drop without a selected side cannot leave
    // it confined.
    ClipCursor(nullptr);
    if (m_selectedSide.empty()) return false;
    CSubPositionStopLine* side = FindSide(m_selectedSide);
    if (!side) {
        m_selectedSide.clear();
        return false;
    }
    return side->OnDropAtPrice(price);
}

bool CPositionStopLine::IsInRange(const RECT& rect)
{
    return m_stopLossSide.IsInRange(rect) || m_takeProfitSide.IsInRange(rect);
}

bool CPositionStopLine::IsMouseOver() { return m_stopLossSide.IsMouseOver() || m_takeProfitSide.IsMouseOver(); }

// Lists only the sides that are switched on, the stop loss first. The prices are the stored ones,
// without the display factor.
std::vector<TradeLineStopRows::Side> CPositionStopLine::ActiveSides()
{
    std::vector<Side> sides;
    for (CSubPositionStopLine* side : { &m_stopLossSide, &m_takeProfitSide })
        if (side->IsActive())
            sides.push_back(Side { side->GetId(), side->GetStopPrice(), WStringToInt(side->GetStopVolumeText()) });
    return sides;
}
