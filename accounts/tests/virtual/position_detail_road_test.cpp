// A position detail made through the full virtual account, as a smart order makes it before its
// send: the record, its key as a futures broker account gives it (exchanges that split today's
// lots, that key by speculation flag, and neither; opening and closing; long and short), its
// indexes and messages, against what the local data makes for the same request when it
// looks the broker account up by id itself; and the broker-account filter.
#include <string>
#include <vector>

#include "vaccount_fixture.h"
#include "entity/kinds/FuturesKeys.h"
#include "virtual/account/FullVirtualAccount.h"
#include "virtual/localdata/LocalDataServices.h"
#include "virtual/localdata/VAccountMessages.h"

namespace positiondetailroad_test {
namespace {

using accounttest::LocalDataAccount;
using accounttest::LocalDataStage;
using localdatatest::Record;
using storagetest::VAccountID;
using Veko::Account::FullVirtualAccount;
using Veko::Account::LocalAccount;
using Veko::Utility::Handle;

class ReachableAccount : public FullVirtualAccount {
public:
    using BaseVirtualAccount::DataLock;
    using BaseVirtualAccount::Store;
};

// Keys as a futures broker account makes them.
class FuturesKeyAccount : public LocalDataAccount {
public:
    using LocalDataAccount::LocalDataAccount;
    Json::Value GetData(const Json::Value& type, const Json::Value& parameters) override
    {
        if (type == Json::Value(L"GetPositionKey")) return Veko::Account::FuturesPositionKey(parameters);
        return LocalDataAccount::GetData(type, parameters);
    }
};

struct DetailCase {
    const char* name;
    const wchar_t* exchange;
    const wchar_t* direction;
    const wchar_t* offset;  // "117", left out when null
    const wchar_t* flag;    // "119", left out when null
    Json::Value key;        // as stored: without "742"
};

Json::Value Key(const wchar_t* exchange, const wchar_t* direction, const wchar_t* flag = nullptr)
{
    Json::Value key = Record({ { L"54", exchange }, { L"63", L"cu2603" }, { L"112", direction } });
    if (flag) key[L"119"] = flag;
    return key;
}

Json::Value Request(const DetailCase& c, int volume)
{
    Json::Value request = Record({ { L"54", c.exchange }, { L"63", L"cu2603" }, { L"112", c.direction },
                                   { L"130", std::to_wstring(volume) }, { L"129", L"70010" } });
    if (c.offset) request[L"117"] = c.offset;
    if (c.flag) request[L"119"] = c.flag;
    return request;
}

// The record without its own id and time, which differ from one detail to the next.
Json::Value WithoutIdAndTime(Json::Value record)
{
    record.removeMember(L"PositionDetailID");
    record.removeMember(L"CreatedAt");
    return record;
}

class PositionDetailRoadTest : public ::testing::Test {
protected:
    PositionDetailRoadTest()
    {
        stage.manager->accounts.clear();
        stage.manager->accounts.push_back(broker);
        stage.manager->accounts.push_back(loose);
        account->SetAccountID(VAccountID(L"V1"));
        account->SetOptions(Record({ { L"EnablePersistent", false } }));
        account->AttachEntityAccount(ea);
        account->Open(false);
        stage.ClearPosted();
        stage.log->lines.clear();
    }
    ~PositionDetailRoadTest() override { account->Close(); }

    Json::Value Detail(const Json::Value& entityAccountId, const Json::Value& request, int volume,
                       const Json::Value& userData = {})
    {
        Json::Value detail = Record({ { L"TradePlanID", plan }, { L"EntityAccountID", entityAccountId },
                                      { L"VolumeOriginal", volume }, { L"PositionKey", request } });
        if (!userData.isNull()) detail[L"UserData"] = userData;
        return detail;
    }
    Json::Value Stored(const Json::Value& id)
    {
        std::lock_guard guard(account->DataLock());
        return account->Store().GetPositionDetail(id);
    }

    LocalDataStage stage;
    Json::Value ea { LocalDataStage::EntityID(L"EA1") };
    Json::Value looseId { LocalDataStage::EntityID(L"EA2") };  // known to the manager, not attached
    Handle<FuturesKeyAccount> broker { new FuturesKeyAccount(LocalDataStage::EntityID(L"EA1")) };
    Handle<FuturesKeyAccount> loose { new FuturesKeyAccount(LocalDataStage::EntityID(L"EA2")) };
    Handle<ReachableAccount> account { new ReachableAccount };
    Json::Value plan { Veko::Account::NewTradePlanID() };
};

TEST_F(PositionDetailRoadTest, TheDetailIsTheOneTheLocalDataMakesForTheRequest)
{
    const std::vector<DetailCase> cases = {
        { "SHFE long opening today", L"SHFE", L"0", L"0", nullptr, Key(L"SHFE", L"0", L"1") },
        { "SHFE short, hedge flag", L"SHFE", L"1", L"0", L"3", Key(L"SHFE", L"1", L"3") },
        { "SHFE closing yesterday's", L"SHFE", L"1", L"1", nullptr, Key(L"SHFE", L"0", L"1") },
        { "INE closing today's", L"INE", L"0", L"2", nullptr, Key(L"INE", L"1", L"1") },
        { "DCE without an offset", L"DCE", L"1", nullptr, L"2", Key(L"DCE", L"1", L"2") },
        { "CZCE short", L"CZCE", L"1", L"0", nullptr, Key(L"CZCE", L"1", L"1") },
        { "CFFEX empty flag", L"CFFEX", L"0", L"0", L"", Key(L"CFFEX", L"0", L"1") },
        { "GFEX keys by contract and side", L"GFEX", L"0", L"0", L"3", Key(L"GFEX", L"0") },
        { "GFEX closing", L"GFEX", L"0", L"1", nullptr, Key(L"GFEX", L"1") },
    };
    Json::Int64 lastCreated = 0;
    int volume = 1;
    for (const DetailCase& c : cases) {
        SCOPED_TRACE(c.name);
        stage.ClearPosted();
        const Json::Value request = Request(c, volume);
        const Json::Value userData = Record({ { L"Case", volume } });
        const Json::Value id = account->AddPositionDetail(Detail(ea, request, volume, userData), {});
        ASSERT_TRUE(id.isString());
        EXPECT_EQ(id.asString().size(), 36u);

        const Json::Value stored = Stored(id);
        const Json::Value expected = Record({ { L"EntityAccountID", ea }, { L"TradePlanID", plan },
                                              { L"PositionDetailID", id }, { L"PositionKey", c.key },
                                              { L"VolumeOriginal", volume }, { L"VolumeFrozen", 0 },
                                              { L"VolumeFrozenByOrder", 0 }, { L"VolumeCalculated", 0 },
                                              { L"Volume", 0 }, { L"OpenCost", 0.0 }, { L"UserData", userData },
                                              { L"CreatedAt", stored[L"CreatedAt"] } });
        EXPECT_EQ(stored, expected) << stored.toFastString();
        // The kinds are the stored form's: integers, and a real cost.
        for (const wchar_t* name : { L"VolumeOriginal", L"VolumeFrozen", L"VolumeFrozenByOrder", L"VolumeCalculated",
                                     L"Volume", L"CreatedAt" })
            EXPECT_EQ(stored[name].type(), Json::intValue) << name;
        EXPECT_EQ(stored[L"OpenCost"].type(), Json::realValue);
        ASSERT_TRUE(stored[L"CreatedAt"].isInt64());
        EXPECT_GT(stored[L"CreatedAt"].asInt64(), lastCreated) << "details keep the order they were made in";
        lastCreated = stored[L"CreatedAt"].asInt64();

        // The local data's own road, which looks the broker account up by the id.
        Json::Value byId;
        {
            std::lock_guard guard(account->DataLock());
            byId = account->Store().AddPositionDetail(plan, ea, volume, request, userData);
        }
        EXPECT_EQ(WithoutIdAndTime(Stored(byId)), WithoutIdAndTime(stored));
        std::lock_guard guard(account->DataLock());
        EXPECT_EQ(account->Store().GetDetailTradePlanID(id), plan);
        EXPECT_EQ(account->Store().PlanDetailIndex.at(plan).count(id), 1u);
        EXPECT_FALSE(account->Store().FindDetailByKey(plan, c.key).isNull());

        const auto added = stage.Posted(Veko::Account::VAccountPositionDetailAddedMsg);
        ASSERT_EQ(added.size(), 2u);
        EXPECT_EQ(added[0], Record({ { L"AccountID", VAccountID(L"V1") }, { L"TradePlanID", plan },
                                     { L"EntityAccountID", ea }, { L"PositionDetailID", id } }));
        EXPECT_EQ(stage.Posted(Veko::Account::VAccountDataChangedMsg).at(0),
                  Record({ { L"AccountID", VAccountID(L"V1") } }));
        ++volume;
    }
    std::lock_guard guard(account->DataLock());
    EXPECT_EQ(account->Store().PositionDetails.size(), 2 * cases.size());
    EXPECT_EQ(account->Store().GetPlanDetailIDs(plan).size(), 2 * cases.size());
}

// The filter asks whether the broker account is bound to this virtual account: one the manager
// has but the account is not bound to gets no detail unless the filter is off, and then the
// detail is keyed by it all the same; an id no one has gets a detail without a key.
TEST_F(PositionDetailRoadTest, TheBrokerAccountFilterDecidesBeforeAnythingIsMade)
{
    const DetailCase c { "DCE", L"DCE", L"0", L"0", nullptr, Key(L"DCE", L"0", L"1") };
    const Json::Value off = Record({ { L"EAccountFilter", false } });
    struct FilterCase {
        const char* name;
        Json::Value entityAccountId;
        Json::Value options;
        bool made;
        Json::Value key;
    } cases[] = {
        { "bound", ea, Json::Value(), true, c.key },
        { "known, not bound", looseId, Json::Value(), false, {} },
        { "known, not bound, filter off", looseId, off, true, c.key },
        { "unknown", LocalDataStage::EntityID(L"none"), Json::Value(), false, {} },
        { "unknown, filter off", LocalDataStage::EntityID(L"none"), off, true, Json::Value() },
    };
    // Through the account's own look-up of the broker account, and with the one its caller holds.
    for (const bool held : { false, true }) {
        for (const FilterCase& f : cases) {
            SCOPED_TRACE(std::string(f.name) + (held ? ", the broker account held" : ""));
            stage.ClearPosted();
            const Json::Value detail = Detail(f.entityAccountId, Request(c, 2), 2);
            const Json::Value id = held ? account->AddPositionDetailFor(
                                              Veko::Account::FindEntityAccountOf(f.entityAccountId), detail, f.options)
                                        : account->AddPositionDetail(detail, f.options);
            EXPECT_EQ(id.isString(), f.made);
            EXPECT_EQ(stage.Count(Veko::Account::VAccountPositionDetailAddedMsg), f.made ? 1u : 0u);
            if (!f.made) continue;
            const Json::Value stored = Stored(id);
            EXPECT_EQ(stored[L"EntityAccountID"], f.entityAccountId);
            EXPECT_EQ(stored[L"PositionKey"], f.key);
            EXPECT_TRUE(stored.isMember(L"UserData")) << "a detail without user data holds it as null";
            EXPECT_TRUE(stored[L"UserData"].isNull());
            EXPECT_EQ(stored.size(), 12u);
        }
    }
}

}  // namespace
}  // namespace positiondetailroad_test
