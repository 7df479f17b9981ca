// Order cancellation: the cancellable orders of a filter, each cancelled through the entity
// account with its log line, then registered together under a marker that places nothing, so
// that the registry shows a refused cancel once. Also the trade-password re-check that every
// confirmed operation of the controller runs after its question.
#include "PositionOperations.h"
#include "controls/OrderUniformControl.h"
#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwnd.h"
#include "platform/windlg.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/json/reader.h"

namespace {

constexpr UINT CancelQuestionStyle = MB_YESNO;

auto CancellationConfig() { return Veko::Kernel::GetNamedService<Veko::Interface::VKTConfigI, L"VKTConfig">(); }

// The handle may be empty, so callers test it before asking for orders.
Veko::Utility::Handle<Veko::Interface::EntityAccountI> CancellationEntity(const Json::Value& account)
{
    const auto entities = Veko::Kernel::GetNamedService<Veko::Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    return entities->GetEntityAccount(positionops::Member(account, L"EAccountID"));
}

// The account itself picks out what can still be cancelled. The answer is a snapshot, and callers
// test it with IsContainer before using it.
Json::Value CancellableOrders(const Veko::Utility::Handle<Veko::Interface::EntityAccountI>& entity,
                              const Json::Value& filter)
{
    Json::Value selection(Json::objectValue);
    selection[L"CanBeCancelled"] = true;
    return entity->GetOrders(filter, selection);
}

// The registration key of cancels that place nothing once they are through.
Json::Value DefaultCancelKey()
{
    Json::Value key;
    Json::Reader().parse(L"{\"Identity\" : \"Default\"}", key, false);
    return key;
}

}  // namespace

// True at once when the configuration asks for no check. Otherwise a box runs, during which the
// account may change, so both callers here ask AccountLeftSince afterwards.
bool COrderUniformControl::TradePasswordChecked()
{
    const auto config = CancellationConfig();
    if (!config->NeedTradePasswordCheck(Json::Value())) return true;
    const int limit = config->GetPasswordFailureLimit(Json::Value());
    const bool limited = config->LimitPasswordFailures(Json::Value());
    return VKUI_CheckPwdWhenTrade2(m_jsonAccount, limited, limit) != FALSE;
}

// Each step can end the operation: no connection, no entity account, nothing to cancel (the only
// one told in a box here), a question not answered with yes, a failed password check, or an
// account that changed meanwhile.
void COrderUniformControl::CancelAllOrderByStockWithConformProcess(const Json::Value& filter, HWND window)
{
    if (!IsTradeConnected(window)) return;
    // A copy, not a reference: the boxes below run nested message loops in which the member may
    // change, and AccountLeftSince compares it with the account and exit count taken here.
    const Json::Value account = m_jsonAccount;
    const std::uint32_t exits = m_nTradeExits;
    const auto entity = CancellationEntity(account);
    if (!entity) return;
    CWnd* parent = ::IsWindow(window) ? CWnd::FromHandle(window) : nullptr;
    if (!positionops::IsContainer(CancellableOrders(entity, filter))) {
        VKUI_MsgBox(parent, L"当前合约没有可撤委托。", L"提示", 0, positionops::InformationStyle);
        return;
    }
    // With this account option on, the question is skipped, but the password check below still
    // applies.
    if (!CancellationConfig()->GetAccountOption(account, L"撤单无需确认")) {
        if (AskOrderQuestion(window, L"是否撤销当前合约所有可撤委托？", CancelQuestionStyle, positionops::RedText) != IDYES)
            return;
        if (AccountLeftSince(account, exits, filter)) return;
    }
    // The order matters: the account is compared after the password box has closed.
    // CancelOrderByFilter reads m_jsonAccount afresh, so without this test it could cancel the
    // orders of an account switched to in the meantime.
    if (!TradePasswordChecked() || AccountLeftSince(account, exits, filter)) return;
    CancelOrderByFilter(filter);
}

// Goes the same way as the method above but puts no yes-or-no question, so the password box is the
// only one between the snapshot of the account and the cancelling.
void COrderUniformControl::CancelOrderByFilterWithConformProcess(const Json::Value& filter, HWND window)
{
    if (!IsTradeConnected(window)) return;
    const Json::Value account = m_jsonAccount;
    const std::uint32_t exits = m_nTradeExits;
    const auto entity = CancellationEntity(account);
    if (!entity) return;
    if (!positionops::IsContainer(CancellableOrders(entity, filter))) {
        VKUI_MsgBox(::IsWindow(window) ? CWnd::FromHandle(window) : nullptr, L"当前合约没有可撤委托。", L"提示", 0,
                    positionops::InformationStyle);
        return;
    }
    if (!TradePasswordChecked() || AccountLeftSince(account, exits, filter)) return;
    CancelOrderByFilter(filter);
}

// Acts at once on the current account: the connection, the question and the password are left to
// the caller. It ends silently when there is no entity account or no order left to cancel.
void COrderUniformControl::CancelOrderByFilter(const Json::Value& filter)
{
    const auto entity = CancellationEntity(m_jsonAccount);
    if (!entity) return;
    // Asked again: what became uncancellable since a question is not sent.
    const Json::Value orders = CancellableOrders(entity, filter);
    if (!positionops::IsContainer(orders)) return;
    Json::Value items(Json::arrayValue);
    for (const Json::Value& order : orders) {
        // The request is an array of two, a null and then the order; the log line is given the
        // same array.
        Json::Value request(Json::arrayValue);
        request.append(Json::Value());
        request.append(order);
        // The answer does not steer the loop: a refused cancel is recorded like the others, and
        // the next order is still tried.
        const Json::Value answer = entity->CancelOrder(request, Json::Value());
        WriteOrderLog(L"：撤单", request);
        Json::Value item(Json::objectValue);
        item[L"65"] = positionops::Text(order, L"65");
        item[L"5"] = positionops::Text(answer, L"5");
        items.append(item);
    }
    // Registered once after the loop: three orders give one call with three items, each pairing
    // the order's "65" with the answer's "5".
    AddCancelItems(items, DefaultCancelKey(), 0);
}
