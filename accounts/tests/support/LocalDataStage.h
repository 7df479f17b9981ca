// Doubles for the virtual account's local data: broker accounts that answer the net flag, the
// trading date, position keys and positions the test sets; a virtual account that only has an
// id; a log that keeps the system-log lines; and a stage that files them with a recording
// normal message centre in this library's own fake container.
#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "GatewayStage.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/VirtualAccountI.h"

namespace accounttest {

using Veko::Utility::Handle;

// A broker account: "NetPositionFlag" answers `net`; "GetPositionKey" answers those of the
// order's "48", "63" and "112" it has, with a "742" the local data must drop; the status carries "TradeDate".
class LocalDataAccount : public FakeAccount {
public:
    explicit LocalDataAccount(Json::Value id) : FakeAccount(std::move(id), Json::Value()) {}

    Json::Value GetStatus() override
    {
        Json::Value status(Json::objectValue);
        status[L"TradeDate"] = tradeDate;
        return status;
    }
    Json::Value GetData(const Json::Value& type, const Json::Value& parameters) override
    {
        if (type == Json::Value(L"NetPositionFlag")) {
            askedNet.push_back(parameters);
            return netAnswer.isNull() ? Json::Value(net) : netAnswer;
        }
        if (type == Json::Value(L"GetPositionKey")) {
            Json::Value key(Json::objectValue);
            for (const wchar_t* field : { L"48", L"63", L"112" })
                if (parameters.isObject() && parameters.isMember(field)) key[field] = parameters[field];
            key[L"742"] = L"session";
            return key;
        }
        return {};
    }
    Json::Value GetPositions(const Json::Value& key) override
    {
        askedPositions.push_back(key);
        return positions;
    }
    Json::Value RefreshData(const Json::Value& type, const Json::Value&, const Json::Value&) override
    {
        refreshed.push_back(type);
        return {};
    }

    bool net { false };
    Json::Value netAnswer;  // when not null, the answer to "NetPositionFlag" as it stands
    std::vector<Json::Value> askedNet;  // the parameters "NetPositionFlag" was asked with
    int tradeDate { 0 };
    Json::Value positions { Json::arrayValue };
    std::vector<Json::Value> askedPositions;
    std::vector<Json::Value> refreshed;  // the types of the refreshes asked for
};

class LocalDataOwner : public Veko::Interface::VirtualAccountI {
public:
    explicit LocalDataOwner(Json::Value id) : id(std::move(id)) {}
    Json::Value GetAccountID() override { return id; }
    Json::Value GetAccountInfo() override { return {}; }
    void SetOptions(const Json::Value&) override {}
    void SaveData(const Json::Value&) override {}
    void LoadData(const Json::Value&) override {}
    Json::Value GetStorageStatus(const Json::Value&) override { return {}; }
    void DetachAllEntityAccounts() override {}
    void DetachEntityAccount(Handle<Veko::Interface::EntityAccountI>) override {}
    void DetachEntityAccount(const Json::Value&) override {}
    void AttachEntityAccount(Handle<Veko::Interface::EntityAccountI>) override {}
    void AttachEntityAccount(const Json::Value&) override {}
    bool IsEntityAccountAttached(Handle<Veko::Interface::EntityAccountI>) override { return false; }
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
    Json::Value ExecuteTradeAction(const Json::Value&, const Json::Value&, const Json::Value&,
                                   const Json::Value&) override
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

    Json::Value id;
};

struct SystemLogLine {
    int logger { 0 };
    int level { 0 };
    int tag { 0 };
    std::wstring module;
    std::wstring text;
};

// The gateway's log, keeping the system-log lines too.
class SystemLog : public RecordingLog {
public:
    void WriteLog(int id, unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
                  const std::wstring&) override
    {
        std::lock_guard guard(m_lock);
        lines.push_back({ id, level, tag, module, text });
    }

    std::vector<SystemLogLine> lines;

private:
    std::mutex m_lock;
};

// The manager with one broker account under {"Type": "EAccountID", "Identity": "EA1"}, the log,
// and the normal centre recording what is posted.
class LocalDataStage : public componenttest::ServiceRegistryStage {
public:
    LocalDataStage()
    {
        container->RegisterService(NormalMsgCenterName, centre);
        Add(manager);
        Add(log);
        manager->accounts.push_back(account);
    }

    static Json::Value EntityID(const wchar_t* identity)
    {
        Json::Value id(Json::objectValue);
        id[L"Type"] = L"EAccountID";
        id[L"Identity"] = identity;
        return id;
    }
    Handle<LocalDataAccount> AddAccount(const wchar_t* identity)
    {
        Handle<LocalDataAccount> added(new LocalDataAccount(EntityID(identity)));
        manager->accounts.push_back(added);
        return added;
    }

    // The bodies posted under `msgId`, in order.
    std::vector<Json::Value> Posted(std::uint32_t msgId) const
    {
        std::vector<Json::Value> bodies;
        for (const auto& call : centre->calls)
            if (call.operation.rfind("Post", 0) == 0 && call.msgId == msgId) bodies.push_back(call.payload);
        return bodies;
    }
    // The ids posted, in order, leaving out the data-changed notes.
    std::vector<std::uint32_t> PostedIds(std::uint32_t without) const
    {
        std::vector<std::uint32_t> ids;
        for (const auto& call : centre->calls)
            if (call.operation.rfind("Post", 0) == 0 && call.msgId != without) ids.push_back(call.msgId);
        return ids;
    }
    std::size_t Count(std::uint32_t msgId) const { return Posted(msgId).size(); }
    void ClearPosted() { centre->calls.clear(); }

    Handle<componenttest::RecordingMsgCenter> centre { new componenttest::RecordingMsgCenter };
    // Also the trade-API callback's answer sink, for the tests against the trade simulator.
    Handle<SinkManager> manager { new SinkManager };
    Handle<SystemLog> log { new SystemLog };
    Handle<LocalDataAccount> account { new LocalDataAccount(EntityID(L"EA1")) };
};

}  // namespace accounttest
