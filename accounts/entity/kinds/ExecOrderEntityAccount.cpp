/*
 * Keeps the exercise-order list in step with answers 6103 and pushes 56103, and takes the pending
 * volume out of what a long position has available. An accepted message first changes the list,
 * then, if positions are cached, RecalcFrozenVolumes runs the base's computation and the freeze on
 * top, and a change message is posted. The list finds a position's orders through the key function
 * given in the constructor, so both sides must build their keys with GetPositionKey.
 */
#include "entity/kinds/ExecOrderEntityAccount.h"

#include <utility>

#include "common/AccountMessages.h"
#include "entity/kinds/FuturesKeys.h"

namespace Veko::Account {

namespace {

constexpr int ExecOrderQuery = 6103;
constexpr int ExecOrderPush = 56103;

bool IsExecOrderAnswer(const Json::Value& answer) { return answer.isArray() && answer.size() > 1; }

}  // namespace

// The lambda calls a pure virtual method, so it must not run before the derived object is built;
// here it is only stored.
ExecOrderEntityAccount::ExecOrderEntityAccount()
    : execOrders([this](const Json::Value& record) { return GetPositionKey(MakeExecOrderKeySource(record)); })
{
}

void ExecOrderEntityAccount::FreezeExecOrderVolume(Json::Value& position)
{
    const std::int64_t available = KindLeadingInt(position, L"137");
    const std::int64_t frozen = KindLeadingInt(position, L"145");
    const Json::Value key = GetPositionKey(position);
    static const Json::Value longSide(L"0");
    if (!key.isObject() || key[L"112"] != longSide) return;
    const std::int64_t pending = execOrders.PendingVolumeOf(key);
    // With "137" at 10, "145" at 2 and 3 pending, the position ends with 7 and 5. The shift starts
    // from the values found, so a second run without a fresh computation would take the 3 off
    // twice.
    position[L"137"] = std::to_wstring(available - pending);
    position[L"145"] = std::to_wstring(pending + frozen);
}

void ExecOrderEntityAccount::ApplyExecOrderFreeze()
{
    Matrix::CAutoLock guard(accountLock);
    if (!positionCache.isArray()) return;
    // Element 0 is skipped; positions start at 1.
    for (Json::ArrayIndex i = 1; i < positionCache.size(); ++i) FreezeExecOrderVolume(positionCache[i]);
}

void ExecOrderEntityAccount::RecalcFrozenVolumes()
{
    ContractListEntityAccount::RecalcFrozenVolumes();
    ApplyExecOrderFreeze();
}

bool ExecOrderEntityAccount::PreDispatchAnswer(int function, const Json::Value& answer)
{
    if ((function != ExecOrderQuery && function != ExecOrderPush) || !IsExecOrderAnswer(answer)) return false;
    if (function == ExecOrderQuery)
        StoreExecOrders(answer);
    else
        UpsertExecOrder(answer);
    if (!HasPositions()) return false;
    RecalcFrozenVolumes();
    Json::Value message(Json::objectValue);
    message[L"AccountID"] = GetAccountID();
    // A push concerns one order and names its position; a query answer replaces the whole list, so
    // no key is given.
    if (function == ExecOrderPush) message[L"PositionKey"] = GetPositionKey(MakeExecOrderKeySource(answer[1u]));
    message[L"VolumeChanged"] = L"Valid";
    PostAccountMsg(EAccountPositionChangedMsg, std::move(message));
    return false;
}

void ExecOrderEntityAccount::RefreshAll(Utility::Handle<RefreshThread> thread)
{
    for (const int function : { 6019, ExecOrderQuery, 6013, 6014, 6012 }) {
        if (thread && thread->StopRequested()) return;
        SendBlocking(function);
    }
}

}  // namespace Veko::Account
