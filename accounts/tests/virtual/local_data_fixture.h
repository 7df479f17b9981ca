// A local account owned by a virtual account with an id, over the stage's broker account
// "EA1", called under the owner's recursive data lock for the whole test, as the owner does.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "../support/LocalDataStage.h"
#include "common/TradePlanID.h"
#include "sdk/util/JsonGetters.h"
#include "virtual/localdata/LocalAccount.h"
#include "virtual/localdata/VAccountMessages.h"

namespace localdatatest {

using Veko::Account::LocalAccount;
using Veko::Utility::Handle;

inline Json::Value Record(std::initializer_list<std::pair<const wchar_t*, Json::Value>> members)
{
    Json::Value record(Json::objectValue);
    for (const auto& [name, value] : members) record[name] = value;
    return record;
}

// STEP order data: contract "48", direction "112", open/close "117", volume "130", traded "113".
inline Json::Value OrderData(const wchar_t* flag, int volume, int traded = 0, const wchar_t* direction = L"0")
{
    return Record({ { L"48", L"IF2601" }, { L"112", direction }, { L"117", flag },
                    { L"130", std::to_wstring(volume) }, { L"113", std::to_wstring(traded) } });
}
inline Json::Value OrderPush(int traded, const wchar_t* flag, const wchar_t* status = L"2",
                             const wchar_t* direction = L"0")
{
    return Record({ { L"113", std::to_wstring(traded) }, { L"117", flag }, { L"112", direction }, { L"156", status } });
}
inline Json::Value TradePush(const wchar_t* number, int volume, const wchar_t* price, const wchar_t* flag = L"0",
                             const wchar_t* direction = L"0")
{
    Json::Value trade = Record({ { L"112", direction }, { L"117", flag }, { L"113", std::to_wstring(volume) },
                                 { L"114", price } });
    if (number) trade[L"66"] = number;
    return trade;
}

// A broker account id the stage's manager does not know.
inline Json::Value LocalDataStageID() { return accounttest::LocalDataStage::EntityID(L"unknown"); }

class LocalDataTest : public ::testing::Test {
protected:
    LocalDataTest()
    {
        account.SetOwner(owner.get());
        ownerLock.lock();
    }
    ~LocalDataTest() override { ownerLock.unlock(); }

    // A detail of `plan` in direction "0" on "EA1" that already holds `volume` (fills included).
    Json::Value HeldDetail(const Json::Value& plan, int volume, double cost = 100.0, const wchar_t* direction = L"0")
    {
        const Json::Value id = account.AddPositionDetail(plan, ea, volume, OrderData(L"0", volume, 0, direction), {});
        Json::Value record = account.GetPositionDetail(id);
        record[L"Volume"] = volume;
        record[L"VolumeCalculated"] = volume;
        record[L"OpenCost"] = cost;
        account.SetPosition(id, record);
        return id;
    }
    int Member(const Json::Value& detail, const wchar_t* name)
    {
        return JsonGetInt(account.GetPositionDetail(detail), name, -999);
    }
    double Cost(const Json::Value& detail) { return JsonGetDouble(account.GetPositionDetail(detail), L"OpenCost", -1); }
    // Sends an order for the detail and has it accepted under `orderId`.
    void Accepted(int request, const wchar_t* orderId, const Json::Value& data, const Json::Value& detail)
    {
        account.AddPreOrder(ea, request, data, plan, detail, {});
        ASSERT_TRUE(account.AcceptOrder(ea, request, Json::Value(orderId)));
    }

    accounttest::LocalDataStage stage;
    Handle<accounttest::LocalDataOwner> owner { new accounttest::LocalDataOwner(
        Record({ { L"Type", L"VAccountID" }, { L"Identity", L"V1" } })) };
    std::recursive_mutex ownerLock;
    LocalAccount account;
    Json::Value ea { stage.account->id };
    Json::Value plan { Veko::Account::NewTradePlanID() };
};

}  // namespace localdatatest
