// ExecOrderEntityAccount: the contract-list account that keeps its broker's option exercise
// orders (6103 answers, 56103 pushes) and moves the volume of pending exercise orders of each
// long position from its available ("137") to its frozen volume ("145") after every
// recomputation of the frozen volumes. The futures and stock-options kinds derive from it, each
// with its own position key and the key source its exercise orders are filed under.
//
// Threads: answers on the trade-API callback thread, raw pushes on the normal centre's
// workers, readers on any thread. The list guards itself (execOrderLock). Lock order:
// accountLock before execOrderLock; nothing takes accountLock while holding execOrderLock
// (the list lets go of its lock before PreDispatchAnswer asks for the positions).
#pragma once

#include "entity/kinds/ContractListEntityAccount.h"
#include "entity/kinds/ExecOrderList.h"

namespace Veko::Account {

class ExecOrderEntityAccount : public ContractListEntityAccount {
public:
    ExecOrderEntityAccount();

    // Under accountLock: FreezeExecOrderVolume for every cached position.
    virtual void ApplyExecOrderFreeze();
    // With accountLock held: a long position's "137" less, and its "145" more, by the volume of
    // the pending exercise orders filed under its key; other positions stay as they are.
    void FreezeExecOrderVolume(Json::Value& position);
    // The record an exercise order is filed under: its position key is GetPositionKey of it.
    virtual Json::Value MakeExecOrderKeySource(const Json::Value& record) = 0;

    void StoreExecOrders(const Json::Value& answer) { execOrders.StoreExecOrders(answer); }
    void UpsertExecOrder(const Json::Value& push) { execOrders.UpsertExecOrder(push); }
    void RebuildExecOrderIndex() { execOrders.RebuildExecOrderIndex(); }
    bool HasExecOrder(const std::wstring& number) { return execOrders.HasExecOrder(number); }
    std::int32_t ExecOrderIndexOf(const std::wstring& number) { return execOrders.ExecOrderIndexOf(number); }

    // The kind hooks.
    // The base's recomputation, then ApplyExecOrderFreeze.
    void RecalcFrozenVolumes() override;
    // 6103 and 56103 of two or more elements fill the list and, while positions are cached,
    // freeze anew and post 58007124 "Valid". Always false: the normal dispatch follows.
    bool PreDispatchAnswer(int function, const Json::Value& answer) override;
    // Blocking 6019, 6103, 6013, 6014 and 6012; a thread asked to stop ends it before the next.
    void RefreshAll(Utility::Handle<RefreshThread> thread) override;

protected:
    ExecOrderList execOrders;
};

}  // namespace Veko::Account
