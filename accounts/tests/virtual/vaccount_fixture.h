// A base virtual account over the local-data stage (broker account "EA1" with its manager, the
// system log and a recording normal centre), and executors that record what was asked of them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage_fixture.h"
#include "executors/StrategyOrderExecutor.h"
#include "virtual/account/BaseVirtualAccount.h"
#include "virtual/account/VirtualAccountMessages.h"

namespace vaccounttest {

using localdatatest::Record;
using storagetest::VAccountID;
using Veko::Account::BaseVirtualAccount;
using Veko::Utility::Handle;

inline Json::Value ActionID(const wchar_t* identity)
{
    return Record({ { L"Type", L"ActionID" }, { L"Generator", L"UUID" }, { L"Identity", identity } });
}

// An account the test reaches into: the registry of its trade actions.
class OpenAccount : public BaseVirtualAccount {
public:
    using BaseVirtualAccount::TradeActions;
};

// An executor that records its calls; CanStart answers `startable`.
class RecordingExecutor : public virtual Veko::Account::TradeActionExecutor {
public:
    RecordingExecutor(const Json::Value& planId, const wchar_t* identity)
        : TradeActionExecutor(VAccountID(L"V1"),
                              Record({ { L"TradePlanID", planId }, { L"ActionID", ActionID(identity) },
                                       { L"ActionStatus", L"Init" } }))
    {
    }
    void Start() override { ++starts; }
    bool CanStart() override { return startable; }
    void Cancel(const Json::Value& option) override { cancels.push_back(option); }

    bool startable { true };
    int starts { 0 };
    std::vector<Json::Value> cancels;
};

class StrategyExecutor : public Veko::Account::StrategyOrderExecutor {
public:
    StrategyExecutor(const Json::Value& planId, const wchar_t* identity)
        : TradeActionExecutor(VAccountID(L"V1"), Record({ { L"TradePlanID", planId }, { L"ActionID", ActionID(identity) } })),
          StrategyOrderExecutor(Json::Value(), Json::Value())
    {
    }
    void Start() override {}
    Json::Value GetStrategyOrderDetail() override { return Record({ { L"Legs", 2 } }); }
};

class VAccountTest : public ::testing::Test {
protected:
    VAccountTest() { account->SetAccountID(id); }

    std::vector<std::wstring> Texts(int tag = -1) const
    {
        std::vector<std::wstring> texts;
        for (const auto& line : stage.log->lines)
            if (tag < 0 || line.tag == tag) texts.push_back(line.text);
        return texts;
    }

    accounttest::LocalDataStage stage;
    Json::Value id { VAccountID(L"V1") };
    Handle<OpenAccount> account { new OpenAccount };
};

}  // namespace vaccounttest
