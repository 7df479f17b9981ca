/*
 * Drives the service's access to extended data and checks where each value comes from. Values live
 * in a process-wide store, are loaded from one JSON file per market and kind when the caller asks
 * for it, and are written later through a queue of save tasks. Product information takes a second
 * step: the contract's base data names a variety, whose description is then looked up. The stage
 * empties the shared stores after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ServiceStage.h"
#include "sdk/json/reader.h"

using namespace basequotesvctest;

namespace {

Json::Value Object(std::initializer_list<std::pair<const wchar_t*, Json::Value>> members)
{
    // Created as an object so that an empty list gives an empty object and not null. A name given
    // twice keeps its last value.
    Json::Value object(Json::objectValue);
    for (const auto& [name, value] : members) object[name] = value;
    return object;
}

class ExtDataAccessTest : public ServiceStage {
protected:
    // Market 2000 "SHFE" with cu2501, al2501 and ag2501; the varieties cu and al described.
    void SetUp() override
    {
        ServiceStage::SetUp();
        svc.AddMarket(2000);
        // The whole record is copied, given its code and stored again, so the other fields stay as
        // AddMarket set them. The descriptions below carry the same code, SHFE.
        BaseMarketData market = *svc.GetMarketData(2000);
        market.Code = L"SHFE";
        ASSERT_TRUE(svc.SetMarketData(market));
        for (const wchar_t* code : { L"cu2501", L"al2501", L"ag2501" }) {
            BaseItemData item;
            item.MarketID = 2000;
            item.VKCode = code;
            svc.AddItem(item);
        }
        Json::Value descriptions(Json::arrayValue);
        descriptions.append(Object({ { L"12", L"SHFE" }, { L"2004", L"cu" }, { L"1", L"铜" } }));
        descriptions.append(Object({ { L"12", L"SHFE" }, { L"2004", L"al" }, { L"1", L"铝" } }));
        FuturesInfo::Instance().BuildGroupInfo(descriptions);
    }

    std::filesystem::path KindFile(int marketId, const std::string& kind) const
    {
        // For market 2000 and kind FuturesBaseData this is 2000/ExtData/FuturesBaseData.json in
        // the data folder.
        return DataPath(std::to_string(marketId) + "/ExtData/" + kind + ".json");
    }
};

}  // namespace

TEST_F(ExtDataAccessTest, ProductInfoFollowsTheVarietyOfTheFuturesBaseData)
{
    // The contract's code says "ag", its base data says "cu": the base data wins.
    svc.SetExtDataRecord(Key(2000, L"ag2501", L"FuturesBaseData"), Object({ { L"2004", L"cu" } }), false);
    EXPECT_EQ(svc.GetExtData(Key(2000, L"ag2501", L"ProductInfo"), false)[L"1"].asString(), L"铜");

    // Base data without a text "2004" names no variety.
    svc.SetExtDataRecord(Key(2000, L"al2501", L"FuturesBaseData"), Object({ { L"2004", 7 } }), false);
    EXPECT_TRUE(svc.GetExtData(Key(2000, L"al2501", L"ProductInfo"), false).isNull());

    // Not in the table, or without base data: the code itself is the variety.
    EXPECT_EQ(svc.GetExtData(Key(2000, L"AL", L"ProductInfo"), false)[L"1"].asString(), L"铝");
    // This contract has no base data, so the variety looked for is "cu2501" itself, which no
    // description carries. "AL" above does match "al", so case is ignored here.
    EXPECT_TRUE(svc.GetExtData(Key(2000, L"cu2501", L"ProductInfo"), false).isNull());
    // Market 2001 was never added, so a matching variety code alone is not enough.
    EXPECT_TRUE(svc.GetExtData(Key(2001, L"cu", L"ProductInfo"), false).isNull());
}

TEST_F(ExtDataAccessTest, ValuesMissingInTheStoreAreLoadedFromTheMarketsFileOnlyWhenAsked)
{
    WriteBytes(KindFile(2000, "FuturesBaseData"), R"({"cu2501": {"2005": 77}, "al2501": {"2005": 78}})");
    const DataKey cu = Key(2000, L"cu2501", L"FuturesBaseData");
    Json::Value out;
    // With false only the store is asked, and the file written above is left alone.
    EXPECT_FALSE(svc.GetExtDataValue(cu, out, false));
    EXPECT_TRUE(out.isNull());
    EXPECT_TRUE(svc.GetExtData(cu, false).isNull());

    EXPECT_TRUE(svc.GetExtDataValue(cu, out, true));
    EXPECT_EQ(out[L"2005"].asInt(), 77);
    // One file holds all contracts of a kind, so the second contract's value comes from the same
    // document.
    EXPECT_EQ(svc.GetExtData(Key(2000, L"al2501", L"FuturesBaseData"), true)[L"2005"].asInt(), 78);
    // The file can be read but has no entry for this contract, so the call still fails.
    EXPECT_FALSE(svc.GetExtDataValue(Key(2000, L"ag2501", L"FuturesBaseData"), out, true));
}

TEST_F(ExtDataAccessTest, RemovingAValueDeletesTheKindsFile)
{
    WriteBytes(KindFile(2000, "FuturesBaseData"), R"({"cu2501": {"2005": 77}})");
    const DataKey cu = Key(2000, L"cu2501", L"FuturesBaseData");
    // Brings the value into the store first, so that the removal has to clear both the store and
    // the file.
    ASSERT_FALSE(svc.GetExtData(cu, true).isNull());
    svc.RemoveExtData(cu);
    // Asks with loading allowed: if the file were still there, the value would come back from it.
    EXPECT_TRUE(svc.GetExtData(cu, true).isNull());
    EXPECT_FALSE(std::filesystem::exists(KindFile(2000, "FuturesBaseData")));
}

TEST_F(ExtDataAccessTest, SaveTasksReachTheSaveQueue)
{
    ExtDataMgr& store = ExtDataMgr::Instance();
    // The last argument decides whether a save task is queued: this call adds one, the next adds
    // none.
    svc.SetExtDataRecord(Key(2000, L"cu2501", L"FuturesBaseData"), Object({ { L"2005", 77 } }), true);
    svc.SetExtDataRecord(Key(2000, L"al2501", L"FuturesBaseData"), Object({ { L"2005", 78 } }), false);
    svc.QueueExtDataTask(LR"({"Type": "SaveTask", "Object": "ExtData", "Market": 0, "DataType": ""})");
    // An empty text, plain words, an array and a broken object are all dropped, which leaves two
    // tasks: the one from the first record and the one queued as text.
    for (const wchar_t* bad : { L"", L"SaveTask", L"[1, 2]", L"{\"Type\": " }) svc.QueueExtDataTask(bad);

    const auto tasks = store.SaveQueue().TakeAll();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0], Object({ { L"Type", L"SaveTask" }, { L"Object", L"ExtData" }, { L"Market", 2000 },
                                 { L"DataType", L"FuturesBaseData" } }));
    EXPECT_EQ(tasks[1][L"Market"].asInt(), 0);
    EXPECT_EQ(tasks[1][L"DataType"].asString(), L"");
}

TEST_F(ExtDataAccessTest, FuturesInfoComesFromTheNamedFile)
{
    Json::Value document(Json::arrayValue);
    document.append(Object({ { L"2004", L"cu" }, { L"1", L"铜" } }));
    FuturesInfo::Instance().StoreFuturesFile(document, FuturesInfo::CNFileName);
    EXPECT_EQ(svc.GetFuturesInfo(FuturesInfo::CNFileName, L"cu")[L"1"].asString(), L"铜");
    EXPECT_TRUE(svc.GetFuturesInfo(FuturesInfo::CMEFileName, L"cu").isNull());
    // The key has to match exactly here, unlike the variety look-up for product information, where
    // "AL" finds "al".
    EXPECT_TRUE(svc.GetFuturesInfo(FuturesInfo::CNFileName, L"CU").isNull());
}
