// Locking positions: for each contract item one opening order on the smaller side evens out
// its buy and sell volume. A list is asked once before its first order, a single item with its
// own wording; both re-check the trade password.
#include <set>

#include "PositionOperations.h"
#include "controls/OrderUniformControl.h"
#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwnd.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/util/TextFormat.h"

namespace {

using namespace positionops;

auto LockEngine() { return Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">(); }
auto LockConfig() { return Veko::Kernel::GetNamedService<Veko::Interface::VKTConfigI, L"VKTConfig">(); }

// Buy minus sell volume over the positions; a position without a buy side counts as a sell.
long long LockDifference(const Json::Value& positions)
{
    long long difference = 0;
    std::set<std::wstring> seen;
    for (const Json::Value& position : positions) {
        if (!position.isObject() || !seen.insert(PositionIdentity(position)).second) continue;
        const long long lots = Lots(position, L"135");
        difference += First(Text(position, L"112")) == L'0' ? lots : -lots;
    }
    return difference;
}

Json::Value LockOrder(const Json::Value& item, const Json::Value& orderTemplate, const std::wstring& tick,
                      long long difference)
{
    Json::Value order = BuildContractKey(item);
    order[L"117"] = L"0";
    order[L"41"] = L"3";
    order[L"42"] = L"1";
    order[L"129"] = Text(orderTemplate, L"129");
    order[L"40"] = Text(orderTemplate, L"40");
    order[L"245"] = tick;
    order[L"112"] = difference > 0 ? L"1" : L"0";
    order[L"130"] = FormatText(L"%I64d", difference > 0 ? difference : -difference);
    order[L"119"] = Text(item, L"119");
    return order;
}

}  // namespace

void COrderUniformControl::LockPositionWithConformProcess(const Json::Value& items, const Json::Value& orderTemplate,
                                                          int orderKind, HWND window, bool confirm)
{
    if (!IsTradeConnected(window)) return;
    const Json::Value account = m_jsonAccount;
    const std::uint32_t exits = m_nTradeExits;
    if (!IsContainer(items)) return;
    const bool list = items.size() > 1;

    if (list && confirm) {
        Json::Value details;
        LockEngine()->GetOrderConfirmInfo(details, account, orderTemplate, orderKind);
        if (!LockConfig()->ConfirmTrade(PositionCategory, L"对指定合约的持仓进行锁仓操作，是否继续？", details, window.value))
            return;
        if (AccountLeftSince(account, exits, items)) return;
        if (!TradePasswordChecked() || AccountLeftSince(account, exits, items)) return;
    }

    for (const Json::Value& item : items) {
        if (!item.isObject()) continue;
        // By the contract alone: a side or date the item carries for its question would leave
        // the other side out of the sums and make the lock order the whole position.
        Json::Value positions;
        LockEngine()->GetContractPositions(positions, account, BuildContractKey(item));
        const long long difference = IsContainer(positions) ? LockDifference(positions) : 0;
        if (difference == 0) {
            if (list || !confirm) continue;
            VKUI_MsgBox(::IsWindow(window) ? CWnd::FromHandle(window) : nullptr,
                        FormatText(L"合约（%s）当前已处于锁仓状态，锁仓操作中止！", Text(item, L"63").c_str()).c_str(),
                        L"提示", 0, InformationStyle);
            return;
        }
        Json::Value contract;
        Veko::Kernel::GetNamedService<Veko::Interface::VKTContractI, L"VKTContract">()->GetContractRecord(
            contract, account, item, Json::Value());
        const std::wstring tick = Text(contract, L"245", L"0");

        if (!list && confirm) {
            Json::Value priced = orderTemplate.isObject() ? orderTemplate : Json::Value(Json::objectValue);
            priced[L"245"] = tick;
            Json::Value details;
            LockEngine()->GetOrderConfirmInfo(details, account, priced, orderKind);
            const std::wstring question = ContractItemQuestion(item, L"的持仓进行锁仓操作，是否继续？");
            if (!LockConfig()->ConfirmTrade(PositionCategory, question, details, window.value)) return;
            if (AccountLeftSince(account, exits, item)) return;
            if (!TradePasswordChecked() || AccountLeftSince(account, exits, item)) return;
        }

        const Json::Value order = LockOrder(item, orderTemplate, tick, difference);
        WriteOrderLog(L"：锁仓", order);
        InsertOrderWithConformProcess(order, window, orderKind, false, true, false);
        if (AccountLeftSince(account, exits, order)) return;
    }
}
