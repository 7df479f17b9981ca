// Reversing positions: per position, its closable volume is closed and opened on the other side
// by one combination order of two legs, sent through the engine's "InsertComboOrder" and
// watched by the smart-order monitor. A leg without a price, or one the engine cannot build,
// stops the operation before that position's combination goes out: a lone opening leg would
// double the position instead of turning it.
#include <cfloat>
#include <cmath>
#include <set>

#include "PositionOperations.h"
#include "controls/OrderUniformControl.h"
#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwnd.h"
#include "platform/windlg.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/trade/OrderEntry.h"
#include "sdk/util/TextFormat.h"

namespace {

using namespace positionops;

constexpr UINT NothingAvailableStyle = 0x40024;

auto ReverseEngine() { return Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">(); }
auto ReverseConfig() { return Veko::Kernel::GetNamedService<Veko::Interface::VKTConfigI, L"VKTConfig">(); }
auto ReverseContracts() { return Veko::Kernel::GetNamedService<Veko::Interface::VKTContractI, L"VKTContract">(); }

void ShowReverseBox(HWND window, const std::wstring& text, COLORREF color, UINT style)
{
    VKUI_MsgBox(::IsWindow(window) ? CWnd::FromHandle(window) : nullptr, text.c_str(), L"提示", color, style);
}

bool HasPrice(double price) { return std::isfinite(price) && price < DBL_MAX; }

// A record as the compact one-line text of a log line.
std::wstring ReverseLogText(const Json::Value& record)
{
    std::wstring text = record.toFastString();
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

// The leg record: what the engine builds for the order laid over its confirmation record; null
// when it cannot build the order.
Json::Value LegRecord(const Json::Value& account, const Json::Value& order, const Json::Value& confirmInfo,
                      int orderKind)
{
    Json::Value built;
    if (!ReverseEngine()->BuildSmartOrder(built, account, order, orderKind) || !built.isObject()) return {};
    return CompleteRecord(built, confirmInfo);
}

}  // namespace

void COrderUniformControl::ReversePositionWithConformProcess(const Json::Value& item, const Json::Value& orderTemplate,
                                                             int orderKind, HWND window, bool confirm)
{
    if (!IsTradeConnected(window)) return;
    const Json::Value account = m_jsonAccount;
    const std::uint32_t exits = m_nTradeExits;
    const auto entities = Veko::Kernel::GetNamedService<Veko::Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    const auto entity = entities->GetEntityAccount(Member(account, L"EAccountID"));
    if (!entity) return;
    const int logId = entity->GetLogID();
    const std::wstring code = Text(item, L"63");

    Json::Value positions;
    ReverseEngine()->GetContractPositions(positions, account, item);
    if (!IsContainer(positions)) {
        ShowReverseBox(window, FormatText(L"合约（%s)没有持仓，反手操作终止！", code.c_str()), 0, InformationStyle);
        return;
    }
    long long available = 0;
    for (const Json::Value& position : positions) available += Lots(position, L"137");
    if (available < 1 && confirm) {
        const std::wstring message = FormatText(L"合约（%s)可用持仓数为0，反手操作终止！", code.c_str());
        ShowReverseBox(window, message, RedText, NothingAvailableStyle);
        WriteOrderLogText(logId, message, L"");
        return;
    }

    Json::Value contract;
    ReverseContracts()->GetContractRecord(contract, account, item, Json::Value());
    Json::Value work = orderTemplate.isObject() ? orderTemplate : Json::Value(Json::objectValue);
    work[L"245"] = Text(contract, L"245", L"0");

    if (confirm) {
        Json::Value details;
        ReverseEngine()->GetOrderConfirmInfo(details, account, work, orderKind);
        const std::wstring question = ContractItemQuestion(item, L"的可用持仓执行反手操作，是否继续？");
        if (!ReverseConfig()->ConfirmTrade(PositionCategory, question, details, window.value)) {
            WriteOrderLogText(logId, L"：用户终止反手", ReverseLogText(work));
            return;
        }
        if (AccountLeftSince(account, exits, work)) return;
        if (!TradePasswordChecked()) {
            WriteOrderLogText(logId, L"：用户交易密码验证失败，被迫终止反手", ReverseLogText(work));
            return;
        }
        if (AccountLeftSince(account, exits, work)) return;
    }

    const std::wstring label = FormatText(L"合约（%s)", code.c_str());
    const std::wstring priceType = Text(work, L"40", m_strClosePriceType.c_str());
    const int offset = priceType == m_strClosePriceType ? m_nClosePriceOffset : 0;
    const bool needsPrice = !IsMarketPriceType(First(priceType));
    wchar_t condition41 = L'3', condition42 = L'1';
    {
        int unused = 0;
        wchar_t c41 = 0, c42 = 0;
        std::wstring first, second;
        if (ReverseContracts()->GetPriceKindConditions(priceType, unused, c41, c42, first, second)) {
            condition41 = c41;
            condition42 = c42;
        }
    }
    Json::Value parameters(Json::objectValue);
    parameters[L"Parallelism"] = 1;
    parameters[L"TimeSpan"] = 0.1;

    // A position listed twice is reversed once.
    std::set<std::wstring> reversed;
    for (const Json::Value& position : positions) {
        if (!position.isObject()) continue;
        const long long closable = Lots(position, L"135") - Lots(position, L"145");
        if (closable <= 0 || !reversed.insert(PositionIdentity(position)).second) continue;

        Json::Value close(Json::objectValue);
        close[L"54"] = Text(position, L"54");
        close[L"63"] = Text(position, L"63");
        const std::wstring side = Text(position, L"112");
        close[L"112"] = GetOppositeDirection(side.c_str());
        const std::wstring date = Text(position, L"742");
        close[L"117"] = GetCloseOffsetFlag(date.c_str());
        close[L"130"] = FormatText(L"%I64d", closable);
        close[L"41"] = std::wstring(1, condition41);
        close[L"42"] = std::wstring(1, condition42);
        close[L"119"] = Text(position, L"119", std::wstring(1, static_cast<wchar_t>(m_chHedgeFlag)).c_str());
        close[L"125"] = Text(position, L"125", L"0");

        double closePrice = DBL_MAX;
        const wchar_t closeKind = ResolveOrderPrice(account, close, L"", priceType, offset, closePrice);
        if (!HasPrice(closePrice) && needsPrice) {
            ShowReverseBox(window, L"取不到有效平仓价格，反手操作终止！", 0, InformationStyle);
            WriteOrderLogText(logId, label + L"：取不到有效平仓价格，反手操作终止", L"");
            return;
        }
        close[L"40"] = priceType;
        close[L"245"] = work[L"245"];
        Json::Value closeInfo;
        ReverseEngine()->GetOrderConfirmInfo(closeInfo, account, close, orderKind);
        close[L"40"] = std::wstring(1, closeKind);
        close[L"129"] = OrderPriceText(closePrice, _wtof(Text(work, L"245", L"0").c_str()));
        const Json::Value closeLeg = LegRecord(account, close, closeInfo, orderKind);

        Json::Value open = close;
        open[L"117"] = L"0";
        double openPrice = DBL_MAX;
        ResolveOrderPrice(account, open, L"", priceType, offset, openPrice);
        if (!HasPrice(openPrice) && needsPrice) {
            ShowReverseBox(window, L"取不到有效开仓价格，反手操作终止！", 0, InformationStyle);
            WriteOrderLogText(logId, label + L"：取不到有效开仓价格，反手操作终止", L"");
            return;
        }
        Json::Value openInfo;
        ReverseEngine()->GetOrderConfirmInfo(openInfo, account, open, orderKind);
        const Json::Value openLeg = LegRecord(account, open, openInfo, orderKind);
        if (closeLeg.isNull() || openLeg.isNull()) {
            WriteOrderLogText(logId, label + L"：委托无法生成，反手操作终止",
                              ReverseLogText(closeLeg.isNull() ? close : open));
            return;
        }

        Json::Value legs(Json::arrayValue);
        const bool openFirst = ReverseConfig()->IsOpenLegFirst(PositionCategory);
        legs.append(openFirst ? openLeg : closeLeg);
        legs.append(openFirst ? closeLeg : openLeg);
        Json::Value combination;
        if (!ReverseEngine()->BuildComboOrder(combination, account, legs, parameters)) {
            WriteOrderLogText(logId, label + L"：委托无法生成，反手操作终止", ReverseLogText(legs));
            return;
        }
        Json::Value answer;
        ReverseEngine()->CallAccountFunction(answer, account, combination, L"InsertComboOrder");
        WriteOrderLogText(logId, L"：反手", ReverseLogText(answer));
        AddSmartOrderToMonitor(answer);
    }
}
