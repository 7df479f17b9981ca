// A base for test fakes of a virtual account: every operation answers nothing, so a fake
// overrides only what its test reaches.
#pragma once

#include "sdk/component/EntityAccountI.h"
#include "sdk/component/VirtualAccountI.h"
#include "sdk/core/Handle.h"

namespace virtualtest {

namespace If = Veko::Interface;
using Veko::Utility::Handle;

class NullVirtualAccount : public If::VirtualAccountI {
public:
    Json::Value GetAccountID() override { return {}; }
    Json::Value GetAccountInfo() override { return {}; }
    void SetOptions(const Json::Value&) override {}
    void SaveData(const Json::Value&) override {}
    void LoadData(const Json::Value&) override {}
    Json::Value GetStorageStatus(const Json::Value&) override { return {}; }
    void DetachAllEntityAccounts() override {}
    void DetachEntityAccount(Handle<If::EntityAccountI>) override {}
    void DetachEntityAccount(const Json::Value&) override {}
    void AttachEntityAccount(Handle<If::EntityAccountI>) override {}
    void AttachEntityAccount(const Json::Value&) override {}
    bool IsEntityAccountAttached(Handle<If::EntityAccountI>) override { return false; }
    bool IsEntityAccountAttached(const Json::Value&) override { return false; }
    void SetEntityAccounts(const IdSet&) override {}
    IdSet GetEntityAccounts(const Json::Value&) override { return {}; }
    Json::Value GetFund(const Json::Value&) override { return {}; }
    Json::Value GetTradeDetails(const Json::Value&) override { return {}; }
    RecordSet GetOrders(const Json::Value&) override { return {}; }
    RecordSet GetPositionDetails(const Json::Value&) override { return {}; }
    Json::Value GetData(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value Reserved20(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value GetPositionDetail(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value GetOrder(const Json::Value&, const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value CreateTradePlanID() override { return {}; }
    Json::Value GetTradePlanID(const Json::Value&) override { return {}; }
    Json::Value GetTradePlans(const Json::Value&) override { return {}; }
    void DeleteTradePlan(const Json::Value&, const Json::Value&) override {}
    void SetTradePlan(const Json::Value&, const Json::Value&) override {}
    Json::Value GetTradePlan(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value DeletePositionDetail(const Json::Value&) override { return {}; }
    Json::Value AddPositionDetail(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value ModifyPositionDetail(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value GetStrategyOrderDetail(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value GetTradeAction(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value ExecuteTradeAction(const Json::Value&, const Json::Value&, const Json::Value&, const Json::Value&) override
    {
        return {};
    }
    void Reserved35(const Json::Value&) override {}
    void Refresh(const Json::Value&) override {}
    Json::Value Invoke(const std::wstring&, const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value Reserved38(const Json::Value&) override { return {}; }
    Json::Value Reserved39(const Json::Value&, const Json::Value&) override { return {}; }
    void UnlockData() override {}
    Json::Value* LockData() override { return nullptr; }
    void UnlockTradePlan(const Json::Value&, const Json::Value&) override {}
    Json::Value& LockTradePlan(const Json::Value&, const Json::Value&) override { return scratch; }
    void UnlockPositionDetail(const Json::Value&, const Json::Value&) override {}
    Json::Value& LockPositionDetail(const Json::Value&, const Json::Value&) override { return scratch; }
    bool MovePositionDetail(const Json::Value&, const Json::Value&, const Json::Value&) override { return false; }
    Json::Value scratch;
};

}  // namespace virtualtest
