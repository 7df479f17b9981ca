// Closing the available positions of a filter: one question for all, the trade-password
// re-check, then one closing order per position placed through the order insertion, which
// runs its own checks on each.
#include <algorithm>
#include <map>

#include "PositionOperations.h"
#include "controls/OrderUniformControl.h"
#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwnd.h"
#include "platform/windlg.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/util/TextFormat.h"

namespace {

using namespace positionops;

constexpr UINT NoPositionStyle = 0x40010;  // topmost, error icon

// The side that closes a position. A position without a side is a long one here, unlike the
// other operations' rule, which makes it a short.
const wchar_t* ClosingSide(const Json::Value& position)
{
    if (!Has(position, L"112")) return L"1";
    return Text(position, L"112") == L"0" ? L"1" : L"0";
}

std::wstring CloseQuestion(const Json::Value& filter)
{
    if (filter.isNull()) return L"对所有可用持仓执行平仓操作，是否继续？";
    if (!Has(filter, L"63")) return L"对指定合约的可用持仓进行平仓操作，是否继续？";
    std::wstring question = FormatText(L"对合约（%s）的可用", Text(filter, L"63").c_str());
    if (Has(filter, L"112")) question += L" " + DirectionShortName(First(Text(filter, L"112"))) + L" ";
    return question + L"持仓进行平仓操作，是否继续？";
}

Json::Value ClosingOrder(const Json::Value& position, const Json::Value& orderTemplate, long long volume)
{
    Json::Value order(Json::objectValue);
    order[L"54"] = Member(position, L"54");
    order[L"63"] = Member(position, L"63");
    order[L"119"] = Member(position, L"119");
    order[L"112"] = ClosingSide(position);
    order[L"40"] = Text(orderTemplate, L"40");
    order[L"129"] = Text(orderTemplate, L"129");
    order[L"41"] = Text(orderTemplate, L"41", L"3");
    order[L"42"] = Text(orderTemplate, L"42", L"1");
    const wchar_t date = First(Text(position, L"742", L"0"));
    if (date == L'0' || date == L'1') order[L"117"] = L"1";
    else if (date == L'2') order[L"117"] = L"2";
    order[L"130"] = FormatText(L"%I64d", volume);
    return order;
}

}  // namespace

bool COrderUniformControl::ClosePositionByAvaliableWithConform(const Json::Value& filter,
                                                               const Json::Value& orderTemplate, int orderKind,
                                                               HWND window, bool confirm)
{
    if (!IsTradeConnected(window)) return false;
    const Json::Value account = m_jsonAccount;
    const std::uint32_t exits = m_nTradeExits;
    const auto entities = Veko::Kernel::GetNamedService<Veko::Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    const auto entity = entities->GetEntityAccount(Member(account, L"EAccountID"));
    // Nothing was closed: a caller must not take it for done.
    if (!entity) return false;

    const Json::Value positions = entity->GetPositions(filter);
    if (!IsContainer(positions)) {
        VKUI_MsgBox(::IsWindow(window) ? CWnd::FromHandle(window) : nullptr, L"没有可平持仓！", L"提示", RedText,
                    NoPositionStyle);
        return false;
    }

    if (confirm) {
        const auto config = Veko::Kernel::GetNamedService<Veko::Interface::VKTConfigI, L"VKTConfig">();
        const bool ask = !(orderKind == 2 && config->GetAccountOption(account, L"全平无需确认"));
        if (ask) {
            Json::Value details;
            Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">()->GetOrderConfirmInfo(
                details, account, orderTemplate, orderKind);
            if (!config->ConfirmTrade(PositionCategory, CloseQuestion(filter), details, window.value)) return false;
            if (AccountLeftSince(account, exits, filter)) return false;
        }
        if (!TradePasswordChecked() || AccountLeftSince(account, exits, filter)) return false;
    }

    const long long wanted = Lots(orderTemplate, L"130");
    // A position listed twice is closed once.
    std::map<std::wstring, bool> closed;
    for (const Json::Value& position : positions) {
        if (!position.isObject()) continue;
        const long long available = Lots(position, L"137");
        if (available <= 0) continue;
        if (!closed.emplace(PositionIdentity(position), true).second) continue;
        const long long volume = wanted > 0 ? std::min(available, wanted) : available;
        const Json::Value order = ClosingOrder(position, orderTemplate, volume);
        WriteOrderLog(L"：平仓", order);
        InsertOrderWithConformProcess(order, HWND(), 2, false, true, false);
        // An order box may have switched the account: the rest is not for the new one.
        if (AccountLeftSince(account, exits, order)) break;
    }
    return true;
}
