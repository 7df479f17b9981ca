// The hidden-contract store: hiding by contract and by product, filtering lists, the user's
// file read back (its damaged and older forms included) and written after every change, the
// lock shared by threads, the market category of a contract and the report contract service.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "sdk/component/ReportContractSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/MarketCategory.h"
#include "shell/ReportContractSvc.h"
#include "support/HiddenContractStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace hidden_contract_store_test {

using Veko::STKPTR;
using zrfunc::GetHiddenContractStore;
using ContractList = zrfunc::HiddenContractStore::ContractList;

class HiddenContractStoreTest : public testing::Test {
protected:
    HiddenContractStoreTest()
    {
        rb2410 = stage.Contract(10, L"rb2410", L"螺纹钢2410", L"rb");
        rb2501 = stage.Contract(10, L"rb2501", L"螺纹钢2501", L"rb");
        ag2412 = stage.Contract(10, L"ag2412", L"白银2412", L"ag");
    }

    void WriteFile(const std::string& text) { stage.columns.userFolder.Write("HidReportContracts.json", text); }
    static std::vector<std::wstring> Codes(const ContractList& list)
    {
        std::vector<std::wstring> codes;
        for (const STKPTR& key : list) codes.push_back(key.VKCode);
        return codes;
    }

    zrfunctest::HiddenContractStage stage;
    STKPTR rb2410, rb2501, ag2412;
};

TEST_F(HiddenContractStoreTest, HidingACodeThatDiffersOnlyInCaseAddsNothing)
{
    auto store = GetHiddenContractStore();
    store->Hide(L"SYSBLK_SHFE", STKPTR(10, L"ag2412"));
    store->Hide(L"SYSBLK_SHFE", STKPTR(10, L"AG2412"));
    store->Hide(L"SYSBLK_SHFE", STKPTR(11, L"AG2412"));
    EXPECT_EQ(Codes(store->GetHiddenContracts(L"SYSBLK_SHFE")), (std::vector<std::wstring> { L"ag2412", L"AG2412" }));

    ContractList shown { STKPTR(10, L"AG2412"), rb2410, STKPTR(11, L"ag2412"), STKPTR(12, L"ag2412") };
    store->FilterHidden(L"SYSBLK_SHFE", shown);
    EXPECT_EQ(Codes(shown), (std::vector<std::wstring> { L"rb2410", L"ag2412" }));
    EXPECT_EQ(shown.back().MarketID, 12);

    // Another category hides nothing of it.
    ContractList other { ag2412 };
    store->FilterHidden(L"SYSBLK_DCE", other);
    EXPECT_EQ(other.size(), 1u);
}

TEST_F(HiddenContractStoreTest, AHiddenProductRemovesEveryMonthOfIt)
{
    auto store = GetHiddenContractStore();
    ContractList untouched { rb2410, ag2412 };
    store->FilterHidden(L"Special_1000", untouched);
    EXPECT_EQ(untouched.size(), 2u);

    store->Hide(L"Special_1000", rb2410);
    store->Hide(L"Special_1000", rb2501);
    // Unknown to the data service: nothing to name it by.
    store->Hide(L"Special_1000", STKPTR(10, L"zz9999"));
    EXPECT_EQ(store->GetAll(), (zrfunc::HiddenContractStore::ProductSet { { L"螺纹钢", L"rb" } }));
    EXPECT_TRUE(store->GetHiddenMap().empty());

    ContractList shown { rb2501, ag2412, rb2410 };
    store->FilterHidden(L"Special_1000", shown);
    EXPECT_EQ(Codes(shown), (std::vector<std::wstring> { L"ag2412" }));
}

TEST_F(HiddenContractStoreTest, TheProductCategoryLeadsTheListWhileAProductIsHidden)
{
    auto store = GetHiddenContractStore();
    store->Hide(L"SYSBLK_B", ag2412);
    store->Hide(L"SYSBLK_A", rb2410);
    auto list = store->GetHiddenList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].first, L"SYSBLK_A");

    store->Hide(L"Special_1000", rb2410);
    list = store->GetHiddenList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].first, L"Special_1000");
    EXPECT_TRUE(list[0].second.empty());
    EXPECT_EQ(list[1].first, L"SYSBLK_A");
    EXPECT_EQ(Codes(list[2].second), (std::vector<std::wstring> { L"ag2412" }));
}

TEST_F(HiddenContractStoreTest, UnhideDropsTheWholeCategoryAndNothingElse)
{
    auto store = GetHiddenContractStore();
    store->Hide(L"SYSBLK_A", rb2410);
    store->Hide(L"SYSBLK_A", ag2412);
    store->Hide(L"SYSBLK_B", ag2412);
    store->Hide(L"Special_1000", ag2412);
    const auto before = store->GetHiddenMap();

    store->Unhide(L"SYSBLK_NONE");
    EXPECT_EQ(store->GetHiddenMap(), before);
    EXPECT_EQ(store->GetAll().size(), 1u);

    store->Unhide(L"SYSBLK_A");
    EXPECT_EQ(store->GetHiddenMap().count(L"SYSBLK_A"), 0u);
    EXPECT_EQ(store->GetHiddenMap().count(L"SYSBLK_B"), 1u);
    store->Unhide(L"Special_1000");
    EXPECT_TRUE(store->GetAll().empty());
    ContractList shown { ag2412 };
    store->FilterHidden(L"Special_1000", shown);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(HiddenContractStoreTest, EveryChangeIsInTheFileAtOnce)
{
    auto store = GetHiddenContractStore();
    store->Hide(L"SYSBLK_A", rb2410);
    Json::Value file = stage.File();
    ASSERT_TRUE(file[L"SYSBLK_A"].isArray());
    EXPECT_EQ(file[L"SYSBLK_A"][0][L"VKCode"].asString(), L"rb2410");
    EXPECT_EQ(file[L"SYSBLK_A"][0][L"MarketID"].asInt(), 10);
    EXPECT_TRUE(file[L"SYSBLK_A"][0].isMember(L"Market"));
    EXPECT_TRUE(file[L"SYSBLK_A"][0].isMember(L"Serial"));

    store->Hide(L"Special_1000", ag2412);
    file = stage.File();
    ASSERT_TRUE(file[L"Special_1000"].isArray());
    EXPECT_EQ(file[L"Special_1000"][0][L"Code"].asString(), L"ag");
    EXPECT_EQ(file[L"Special_1000"][0][L"Name"].asString(), L"白银");

    store->Unhide(L"SYSBLK_A");
    EXPECT_FALSE(stage.File().isMember(L"SYSBLK_A"));

    // A new store (the next start) reads what the last one held; the old one, still held,
    // is empty and no longer writes the file.
    zrfunc::DestroyHiddenContractStore();
    EXPECT_TRUE(store->GetAll().empty());
    store->Hide(L"SYSBLK_LATE", ag2412);
    EXPECT_EQ(GetHiddenContractStore()->GetAll(), (zrfunc::HiddenContractStore::ProductSet { { L"白银", L"ag" } }));
    EXPECT_FALSE(stage.File().isMember(L"SYSBLK_LATE"));
}

TEST_F(HiddenContractStoreTest, AnEmptiedCategoryIsWrittenAsNullAndReadBackEmpty)
{
    auto store = GetHiddenContractStore();
    store->SetHidden({ { L"SYSBLK_A", {} }, { L"SYSBLK_B", { ag2412 } } }, { { L"螺纹钢", L"rb" } });
    const Json::Value file = stage.File();
    EXPECT_TRUE(file.isMember(L"SYSBLK_A"));
    EXPECT_TRUE(file[L"SYSBLK_A"].isNull());

    // The product codes come from the new pairs.
    ContractList shown { rb2501, ag2412 };
    store->FilterHidden(L"Special_1000", shown);
    EXPECT_EQ(Codes(shown), (std::vector<std::wstring> { L"ag2412" }));

    zrfunc::DestroyHiddenContractStore();
    const auto map = GetHiddenContractStore()->GetHiddenMap();
    ASSERT_EQ(map.count(L"SYSBLK_A"), 1u);
    EXPECT_TRUE(map.at(L"SYSBLK_A").empty());
    EXPECT_EQ(Codes(map.at(L"SYSBLK_B")), (std::vector<std::wstring> { L"ag2412" }));
}

TEST_F(HiddenContractStoreTest, AnOlderProductEntryIsReadAsItsContractsProductAndSavedAsAPair)
{
    WriteFile(R"({"Special_1000": [{"MarketID": 10, "VKCode": "rb2410", "Market": -1, "Serial": -1},
                                   {"MarketID": 10, "VKCode": "unknown1"},
                                   {"Name": "白银"}, 5],
                  "SYSBLK_A": [{"MarketID": -1, "VKCode": "x"}, {"VKCode": "nomarket"}, "text",
                               {"MarketID": 10, "VKCode": "ag2412"}],
                  "SYSBLK_BAD": 7,
                  "SYSBLK_NULL": null})");
    auto store = GetHiddenContractStore();
    EXPECT_EQ(store->GetAll(),
              (zrfunc::HiddenContractStore::ProductSet { { L"白银", L"" }, { L"螺纹钢", L"rb" } }));
    const auto map = store->GetHiddenMap();
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(Codes(map.at(L"SYSBLK_A")), (std::vector<std::wstring> { L"ag2412" }));
    EXPECT_TRUE(map.at(L"SYSBLK_NULL").empty());

    store->Save();
    const Json::Value file = stage.File();
    ASSERT_TRUE(file[L"Special_1000"].isArray());
    ASSERT_EQ(file[L"Special_1000"].size(), 2u);
    const Json::Value& saved = file[L"Special_1000"][1];
    EXPECT_EQ(saved[L"Code"].asString(), L"rb");
    EXPECT_EQ(saved[L"Name"].asString(), L"螺纹钢");
    EXPECT_FALSE(saved.isMember(L"VKCode"));
}

TEST_F(HiddenContractStoreTest, AFileThatIsNotJsonLeavesTheStoreEmpty)
{
    for (const char* text : { "not json {", "[1, 2]", "7" }) {
        zrfunctest::HiddenContractStage own;
        own.columns.userFolder.Write("HidReportContracts.json", text);
        auto store = GetHiddenContractStore();
        EXPECT_TRUE(store->GetHiddenList().empty()) << text;
        store->Hide(L"SYSBLK_A", STKPTR(10, L"x1"));
        EXPECT_EQ(own.File()[L"SYSBLK_A"].size(), 1u) << text;
    }
}

TEST_F(HiddenContractStoreTest, WithoutAUserFolderNothingIsReadOrWritten)
{
    WriteFile(R"({"SYSBLK_A": [{"MarketID": 10, "VKCode": "ag2412"}]})");
    stage.columns.users->dataFolder.clear();
    auto store = GetHiddenContractStore();
    EXPECT_TRUE(store->GetHiddenMap().empty());
    store->Hide(L"SYSBLK_B", rb2410);
    store->Save();
    EXPECT_FALSE(std::filesystem::exists("HidReportContracts.json"));

    stage.columns.stage.registry->UnregisterAPI(stage.columns.users);
    store->Load();
    EXPECT_TRUE(store->GetHiddenMap().empty());
    store->Hide(L"SYSBLK_B", rb2410);
    store->Save();
    stage.columns.stage.registry->RegisterAPI(stage.columns.users);
    stage.columns.users->dataFolder = platform::Utf8ToWide(stage.columns.userFolder.Path().string());
    // Held in memory only: the file is as it was.
    EXPECT_EQ(Codes(GetHiddenContractStore()->GetHiddenContracts(L"SYSBLK_B")), std::vector<std::wstring> { L"rb2410" });
    store->Load();
    EXPECT_EQ(store->GetHiddenMap().count(L"SYSBLK_B"), 0u);
    EXPECT_EQ(Codes(store->GetHiddenContracts(L"SYSBLK_A")), std::vector<std::wstring> { L"ag2412" });
}

TEST_F(HiddenContractStoreTest, ThreadsHidingAtOnceLoseNothing)
{
    auto store = GetHiddenContractStore();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([store, t] {
            for (int i = 0; i < 25; ++i) {
                store->Hide(L"SYSBLK_A", STKPTR(10, L"c" + std::to_wstring(t * 100 + i)));
                ContractList list { STKPTR(10, L"c0") };
                store->FilterHidden(L"SYSBLK_A", list);
                store->GetHiddenList();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(store->GetHiddenContracts(L"SYSBLK_A").size(), 100u);
    EXPECT_EQ(stage.File()[L"SYSBLK_A"].size(), 100u);
}

TEST_F(HiddenContractStoreTest, ProductCodesAndNames)
{
    EXPECT_EQ(zrfunc::GetProductCode(rb2410), L"rb");
    EXPECT_EQ(zrfunc::GetProductCode(STKPTR(10, L"zz9999")), L"");
    // A variety without a description.
    EXPECT_EQ(zrfunc::GetProductCode(stage.Contract(10, L"odd1", L"odd1", L"")), L"");
    EXPECT_EQ(zrfunc::GetProductCode(stage.columns.quotes.service, ag2412), L"ag");
    EXPECT_EQ(zrfunc::GetProductCode({}, rb2410), L"");

    const std::pair<const wchar_t*, const wchar_t*> names[] = {
        { L"螺纹钢2110", L"螺纹钢" }, { L"IF2412", L"IF" }, { L"2412", L"" }, { L"", L"" }, { L"a1b2", L"a1b" },
        { L"白银", L"白银" },
    };
    for (const auto& [text, stripped] : names) EXPECT_EQ(zrfunc::StripTrailingDigits(text), stripped) << text;
}

TEST_F(HiddenContractStoreTest, MarketCategoryByGroupFlag)
{
    const auto& quotes = stage.columns.quotes.service;
    const std::pair<int, const wchar_t*> flags[] = {
        { 111, L"个股期权" }, { 100, L"期货" }, { 211, L"期货" }, { 130, L"外盘" }, { 152, L"外盘" },
        { 20, L"证券" },     { 205, L"证券" }, { 7, L"" },
    };
    int group = 1;
    for (const auto& [flag, name] : flags) {
        Veko::MarketGroup record;
        record.Flag = flag;
        Veko::BaseItemData item;
        item.MarketID = 20;
        item.VKCode = L"g" + std::to_wstring(group);
        item.Name = item.VKCode;
        item.GroupID = group;
        stage.columns.Row(20, item.VKCode, {});
        ASSERT_TRUE(quotes->AssignGroup(20, group, record));
        STKPTR key(20, item.VKCode);
        quotes->SetItemData(key, item);
        EXPECT_EQ(Veko::GetMarketCategoryName(key), name) << flag;
        ++group;
    }
    EXPECT_EQ(Veko::GetMarketCategoryName(STKPTR(3000, L"Au(T+D)")), L"黄金");
    EXPECT_EQ(Veko::GetMarketCategoryName(STKPTR(2000, L"XAU")), L"");
}

TEST_F(HiddenContractStoreTest, TheServiceForwardsToTheStore)
{
    const auto service = zrfunc::RegisterReportContractSvc();
    ASSERT_TRUE(service);
    EXPECT_EQ(service->GetName(), L"Veko.Platform.Service.ReportContractSvc");
    EXPECT_EQ(service->GetVersion(), 1);
    const auto found =
        Veko::Kernel::GetNamedService<Veko::Interface::ReportContractSvcI, L"ReportContractSvc">();
    ASSERT_TRUE(found);
    found->Hide(L"SYSBLK_A", ag2412);
    found->Hide(L"Special_1000", rb2410);
    EXPECT_EQ(Codes(GetHiddenContractStore()->GetHiddenContracts(L"SYSBLK_A")), std::vector<std::wstring> { L"ag2412" });
    EXPECT_EQ(found->GetHiddenList().front().first, L"Special_1000");
    ContractList shown { rb2501, ag2412 };
    found->FilterHidden(L"Special_1000", shown);
    EXPECT_EQ(shown.size(), 1u);
    found->SetHidden(found->GetHiddenMap(), {});
    EXPECT_TRUE(found->GetAll().empty());

    zrfunc::UnregisterReportContractSvc(service);
    EXPECT_FALSE((Veko::Kernel::GetNamedService<Veko::Interface::ReportContractSvcI, L"ReportContractSvc">()));
    // Saved at the stop; the next use reads it again.
    EXPECT_EQ(Codes(GetHiddenContractStore()->GetHiddenContracts(L"SYSBLK_A")), std::vector<std::wstring> { L"ag2412" });
}

}  // namespace hidden_contract_store_test
