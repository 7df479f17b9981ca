// Order modification: each old order is cancelled and its replacement waits in the pending-cancel
// registry until the cancel is through. Lists that do not pair up are refused before anything is
// cancelled, so no old order goes without its replacement.
#include "controls/OrderUniformControl.h"
#include "controls/VKUIFunctions.h"
#include "platform/windlg.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/util/JsonGetters.h"

namespace {

// Runs a modification as a fixed sequence: connection test, list test, question, password, and
// only then the cancels. ModifyListSize and PairsUp judge the lists, while AllCancelsPending finds
// a modification whose cancels are all on their way. Old order i and replacement i belong together
// by index alone, so neither list may be reordered or filtered on the way. For each pair the
// cancels are sent first and the replacement is registered afterwards with what they returned.
constexpr UINT ModifyQuestionStyle = 0x40021;  // question icon, OK and Cancel, topmost
constexpr COLORREF ModifyQuestionColor = 0xff;

// Whatever is not an array, null included, counts as 0 entries, so a missing list and an empty one
// are treated alike.
Json::ArrayIndex ModifyListSize(const Json::Value& list) { return list.isArray() ? list.size() : 0; }

bool PairsUp(const Json::Value& oldOrders, const Json::Value& newOrders)
{
    if (ModifyListSize(oldOrders) != ModifyListSize(newOrders)) return false;
    for (const Json::Value& replacement : newOrders)
        if (!replacement.isObject()) return false;
    return true;
}

}  // namespace

// An empty list yields true, so the caller has to rule it out first. One order without a pending
// cancel is enough for false; the cancel loop then skips the pending ones singly.
bool COrderUniformControl::AllCancelsPending(const Json::Value& oldOrders)
{
    for (const Json::Value& order : oldOrders)
        if (!IsCancelPending(JsonGetWString(order, L"65", L""))) return false;
    return true;
}

bool COrderUniformControl::ModifyOrderWithConformProcess(const std::wstring& question, const Json::Value& oldOrders,
                                                         const Json::Value& newOrders, HWND window, int orderKind)
{
    if (!IsTradeConnected(window)) return false;
    if (m_jsonAccount.isNull())
        m_jsonAccount = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">()->GetActiveAccount();
    // Later steps use this copy and not the member, so question, password check and cancels
    // concern one account even if the member changes while a dialog is open.
    const Json::Value account = m_jsonAccount;
    const std::uint32_t exits = m_nTradeExits;

    const bool paired = ModifyListSize(oldOrders) > 0 && PairsUp(oldOrders, newOrders);
    // A second drag or confirmation while the first cancel is on its way sends no second cancel:
    // the first replacement is the one that waits.
    if (paired && AllCancelsPending(oldOrders)) {
        WriteOrderLog(L"：改单-撤单在途，未重发", oldOrders);
        return false;
    }
    if (!paired) {
        // Nothing is cancelled on this path. Two empty lists give true after OK; two old orders
        // with one replacement give false whichever button is pressed.
        if (AskOrderQuestion(window, L"新下单参数不正确！", ModifyQuestionStyle, ModifyQuestionColor) != IDOK) return false;
        // Cancelling what has no sound replacement would leave the old order gone and nothing placed.
        return ModifyListSize(oldOrders) == 0 && ModifyListSize(newOrders) == 0;
    }

    const auto config = Veko::Kernel::GetNamedService<Veko::Interface::VKTConfigI, L"VKTConfig">();
    if (!config->GetAccountOption(account, L"改单无需确认")) {
        if (AskOrderQuestion(window, question, ModifyQuestionStyle, ModifyQuestionColor) != IDOK) return false;
        // Time passes while a dialog is open, so the account is tested again after each one,
        // against the copy and the exit count taken at the start.
        if (AccountLeftSince(account, exits, newOrders)) return false;
    }
    if (config->NeedTradePasswordCheck(account)) {
        const bool limit = config->LimitPasswordFailures(account);
        if (!VKUI_CheckPwdWhenTrade2(account, limit, config->GetPasswordFailureLimit(account))) return false;
        if (AccountLeftSince(account, exits, newOrders)) return false;
    }

    const auto entities = Veko::Kernel::GetNamedService<Veko::Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    const auto entity = entities->GetEntityAccount(account.isObject() ? account[L"EAccountID"] : Json::Value());
    if (!entity) return false;

    Json::Value condition(Json::objectValue);
    condition[L"CanBeCancelled"] = true;
    for (Json::ArrayIndex i = 0; i < oldOrders.size(); ++i) {
        const Json::Value found = entity->GetOrders(oldOrders[i], condition);
        // With no cancellable order found, the replacement is dropped too; registering it would
        // leave it waiting for a cancel that was never sent.
        if (!found.isArray() || found.size() == 0) continue;
        Json::Value items(Json::arrayValue);
        // One old entry may match several working orders; their cancels are gathered in one list
        // and share a single replacement.
        for (const Json::Value& working : found) {
            if (IsCancelPending(JsonGetWString(working, L"65", L""))) {
                WriteOrderLog(L"：改单-撤单在途，未重发", working);
                continue;
            }
            Json::Value parameters(Json::arrayValue);
            parameters.append(Json::Value());
            parameters.append(working);
            const Json::Value answer = entity->CancelOrder(parameters, Json::Value(L""));
            WriteOrderLog(L"：改单-撤单", working);
            Json::Value item(Json::objectValue);
            item[L"65"] = JsonGetWString(working, L"65", L"");
            item[L"5"] = JsonGetWString(answer, L"5", L"");
            items.append(item);
        }
        // Empty here means that each order found already had a cancel pending, so this replacement
        // is not registered.
        if (items.size() == 0) continue;
        Json::Value replacement = newOrders[i];
        // The contract's 245, which ResolveOrderPrice reads as the tick, is added only to this
        // copy; the caller's list stays as it was. A contract without it gives "0.0".
        if (!replacement.isMember(L"245")) {
            Json::Value contract;
            Veko::Kernel::GetNamedService<Veko::Interface::VKTContractI, L"VKTContract">()->FindContractOfCode(
                contract, account, JsonGetWString(replacement, L"63", L""));
            replacement[L"245"] = JsonGetWString(contract, L"245", L"0.0");
        }
        RegisterCancelItems(items, replacement, orderKind, true);
    }
    // True also when each pair was skipped, so it does not prove that a cancel was sent.
    return true;
}
