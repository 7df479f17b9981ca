// The broker-account object through a test kind: construction, options and their table, the
// identity, the cache getters with their selections, GetData, Invoke and the features.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "../support/ManagerStage.h"
#include "../support/TableKindAccount.h"
#include "common/EAccountID.h"
#include "entity/InstructProvider.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"

namespace baseaccount_test {

using accounttest::TableKindAccount;
using Cache = TableKindAccount::Cache;
using Veko::Account::CopyWideBounded;
using Veko::Account::IsEAccountID;
using Veko::Account::NewEAccountID;
using Veko::Utility::Handle;

Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

class BaseEntityAccountTest : public ::testing::Test {
protected:
    Handle<TableKindAccount> account { new TableKindAccount };
};

TEST_F(BaseEntityAccountTest, ANewAccountIsUnknownWithItsConstructionNumbers)
{
    EXPECT_EQ(account->GetStatus(), Json(LR"({"Connect": false, "ConnectStatus": "Unknown"})"));
    EXPECT_TRUE(account->GetAccountID().isNull());
    EXPECT_EQ(account->BackgroundRefreshDelay, 3000);
    EXPECT_TRUE(account->EmuPushOnTestAcount);
    EXPECT_EQ(account->GetLogID(), 1000);
    EXPECT_EQ(account->GetUserHandle(), 0);
    EXPECT_TRUE(account->GetTradingDate().empty());
    account->SetStatusMember(L"75", Json::Value(L"20261231"));
    EXPECT_EQ(account->GetTradingDate(), L"20261231");
}

TEST_F(BaseEntityAccountTest, AppliedOptionsTakeTheTableDefaultsForMissingOrMistypedMembers)
{
    struct Row {
        const wchar_t* options;
        std::int32_t autoCheck, background, batchT;
        bool filterPush, emuOnTest;
    };
    const Row rows[] = {
        { L"{}", 10000, 5000, 200, false, true },
        { LR"({"AutoCheckInterval": "7"})", 10000, 5000, 200, false, true },
        { LR"({"AutoCheckInterval": 4294967296})", 10000, 5000, 200, false, true },
        { LR"({"AutoCheckInterval": 7.5, "BatchQueryCountT": -3})", 10000, 5000, -3, false, true },
        { LR"({"AutoCheckInterval": 7, "BackgroundRefreshDelay": 2.0})", 7, 2, 200, false, true },
        { LR"({"AllowFilterPush": 1, "EmuPushOnTestAcount": "false"})", 10000, 5000, 200, false, true },
        { LR"({"AllowFilterPush": true, "EmuPushOnTestAcount": false})", 10000, 5000, 200, true, false },
        { L"null", 10000, 5000, 200, false, true },
        { L"[1, 2]", 10000, 5000, 200, false, true },
    };
    for (const Row& row : rows) {
        account->ApplyOptions(Json(L"{\"AutoCheckInterval\": 1, \"AllowFilterPush\": true}"));
        account->ApplyOptions(Json(row.options));
        const std::string what = WideToUtf8(row.options);
        EXPECT_EQ(account->AutoCheckInterval, row.autoCheck) << what;
        EXPECT_EQ(account->BackgroundRefreshDelay, row.background) << what;
        EXPECT_EQ(account->BatchQueryCountT, row.batchT) << what;
        EXPECT_EQ(account->AllowFilterPush, row.filterPush) << what;
        EXPECT_EQ(account->EmuPushOnTestAcount, row.emuOnTest) << what;
    }
}

TEST_F(BaseEntityAccountTest, OptionsAreStoredAsGivenAndReadWholeOrByKey)
{
    EXPECT_TRUE(account->GetOption(L"").isNull());
    account->SetOption(L"PlatformInfo", Json(L"[null, {\"992\": \"1\"}]"));
    EXPECT_EQ(account->GetOption(L"PlatformInfo"), Json(L"[null, {\"992\": \"1\"}]"));
    EXPECT_TRUE(account->GetOption(L"Missing").isNull());
    account->SetOptions(Json(L"[1]"));
    EXPECT_TRUE(account->GetOption(L"PlatformInfo").isNull());
    EXPECT_EQ(account->GetOption(L""), Json(L"[1]"));
    account->SetOption(L"A", Json::Value(2));
    EXPECT_EQ(account->GetOption(L""), Json(L"{\"A\": 2}"));
    // Storing is not applying.
    account->SetOptions(Json(L"{\"AutoCheckInterval\": 5}"));
    EXPECT_EQ(account->AutoCheckInterval, 10000);
}

TEST_F(BaseEntityAccountTest, ALockedOptionsObjectIsNeverSeenHalfChanged)
{
    account->SetOptions(Json(L"{\"a\": 0, \"b\": 0}"));
    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 };
    std::thread reader([&] {
        while (!done) {
            const Json::Value options = account->GetOption(L"");
            if (options[L"a"] != options[L"b"]) ++torn;
        }
    });
    for (int i = 1; i <= 2000; ++i) {
        Json::Value& live = account->LockOptions();
        live[L"a"] = i;
        live[L"b"] = i;
        account->UnlockOptions();
    }
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(account->GetOption(L"b"), Json::Value(2000));
}

TEST_F(BaseEntityAccountTest, TheIdentityIsTheCreationIdUntilConnectAndIdsAreTestedByType)
{
    const Json::Value created = NewEAccountID();
    account->AddAccountID(created);
    EXPECT_EQ(account->GetAccountID(), created);

    const Json::Value other = NewEAccountID();
    EXPECT_NE(other[L"Identity"], created[L"Identity"]);
    EXPECT_EQ(other[L"Identity"].asString().size(), 36u);
    EXPECT_EQ(other[L"Generator"], Json::Value(L"UUID"));

    struct Row {
        const wchar_t* value;
        bool isId;
    };
    for (const Row& row : { Row { LR"({"Type": "EAccountID"})", true }, Row { L"null", false },
                            Row { LR"({"Generator": "UUID"})", false }, Row { LR"({"Type": 1})", false },
                            Row { LR"({"Type": "VAccountID"})", false }, Row { LR"("EAccountID")", false },
                            Row { LR"([{"Type": "EAccountID"}])", false } })
        EXPECT_EQ(IsEAccountID(Json(row.value)), row.isId) << WideToUtf8(row.value);
}

TEST_F(BaseEntityAccountTest, CancellableOrdersFollowTheStatusTable)
{
    account->Fill(Cache::Order, Json(LR"([{"65": "s0", "156": "0"}, {"65": "s1", "156": "1"}, {"65": "s2", "156": "2"},
        {"65": "s3", "156": "3"}, {"65": "s4", "156": "4"}, {"65": "s5", "156": "5"}, {"65": "se", "156": "e"},
        {"65": "sE", "156": "E"}, {"65": "sx", "156": ""}, {"65": "f1", "7024": "1"}])"));
    const auto ids = [](const Json::Value& orders) {
        std::set<std::wstring> names;
        for (const auto& order : orders) names.insert(order[L"65"].asString());
        return names;
    };
    EXPECT_EQ(ids(account->GetOrders(Json::Value(), Json(LR"({"CanBeCancelled": true})"))),
              (std::set<std::wstring> { L"s0", L"s1", L"s2", L"sx", L"f1" }));
    EXPECT_EQ(ids(account->GetOrders(Json::Value(), Json(LR"({"CanBeCancelled": false})"))),
              (std::set<std::wstring> { L"s3", L"s4", L"s5", L"se", L"sE" }));
    // Not a boolean counts as false.
    EXPECT_EQ(ids(account->GetOrders(Json(LR"({"156": "3"})"), Json(LR"({"CanBeCancelled": 1})"))),
              std::set<std::wstring> { L"s3" });
    EXPECT_EQ(ids(account->GetOrders(Json(LR"({"65": "s2"})"), Json::Value())), std::set<std::wstring> { L"s2" });
    // A selection without "CanBeCancelled" gives the whole cache, whatever the filter.
    EXPECT_EQ(account->GetOrders(Json(LR"({"65": "none"})"), Json(L"{}")).size(), 10u);
    EXPECT_EQ(account->GetData(Json::Value(L"Order"), Json(LR"({"156": "e"})")).size(), 1u);
}

TEST_F(BaseEntityAccountTest, GettersOverCachesThatAreNoCollectionsGiveEmptyArrays)
{
    EXPECT_EQ(account->GetOrders(Json(LR"({"65": "1"})"), Json::Value()), Json::Value(Json::arrayValue));
    account->Fill(Cache::Position, Json::Value(L"broken"));
    EXPECT_EQ(account->GetPositions(Json(LR"({"54": "SHFE"})")), Json::Value(Json::arrayValue));
    EXPECT_EQ(account->GetPositions(Json::Value()), Json::Value(L"broken"));
}

TEST_F(BaseEntityAccountTest, PositionsAreFilteredUnlessOnlyPositionDataIsAsked)
{
    account->Fill(Cache::Position, Json(LR"({"a": {"54": "SHFE", "63": "AG2406"}, "b": {"54": "DCE", "63": "M2405"},
        "c": {"54": "SHFE"}})"));
    EXPECT_EQ(account->GetPositions(Json(LR"({"54": "SHFE"})")).size(), 2u);
    EXPECT_EQ(account->GetPositions(Json(LR"({"OnlyPosData": true, "54": "SHFE"})")).size(), 2u);
    EXPECT_EQ(account->GetPositions(Json(LR"({"OnlyPosData": true, "54": "CZCE"})")).size(), 2u);
    EXPECT_EQ(account->GetPositions(Json::Value()).size(), 3u);
}

TEST_F(BaseEntityAccountTest, GetDataAnswersByTypeNameAndElseFromTheResultCache)
{
    account->Fill(Cache::Fund, Json(LR"({"93": "100.00"})"));
    account->Fill(Cache::Contract, Json(LR"([{"54": "SHFE"}])"));
    account->Fill(Cache::TradeDetail, Json(LR"([{"66": "t1"}])"));
    account->CacheResult(Json::Value(7011), Json(LR"([{"3": "7011"}])"));
    struct Row {
        Json::Value type;
        const wchar_t* parameters;
        const wchar_t* answer;
    };
    const Row rows[] = {
        { Json::Value(L"Fund"), L"null", LR"({"93": "100.00"})" },
        { Json::Value(L"Contract"), L"null", LR"([{"54": "SHFE"}])" },
        { Json::Value(L"TradeDetail"), L"null", LR"([{"66": "t1"}])" },
        { Json::Value(L"STKPTR"), LR"({"Contract": {"54": "shfe", "63": "ag2406"}})", nullptr },
        { Json::Value(L"STKPTR"), LR"({"Contract": {"54": "CZCE", "63": "SR405"}})", L"null" },
        { Json::Value(L"ContractInfo"), LR"({"Contract": {"ExchangeCode": "dce", "ContractCode": "m2405"}})",
          LR"({"54": "DCE", "63": "M2405", "245": "1", "999": "0"})" },
        { Json::Value(L"NetPositionFlag"), LR"({"Contract": {"54": "SHFE", "63": "AG2406"}})", L"true" },
        { Json::Value(L"NetPositionFlag"), LR"({"Contract": {"54": "DCE", "63": "M2405"}})", L"false" },
        { Json::Value(L"NetPositionFlag"), L"null", L"false" },
        { Json::Value(L"NetPositionFlag"), LR"({"Contract": {"ExchangeCode": "shfe", "ContractCode": "ag2406"}})",
          L"true" },
        { Json::Value(L"NetPositionFlag"), LR"({"Contract": {"54": "SHFE", "63": "AG2407"}})", L"false" },
        { Json::Value(L"NetPositionFlag"), LR"({"Contract": {"54": "shfe", "63": "ag2406", "112": "0", "130": "2"}})",
          L"true" },
        { Json::Value(7011), L"null", LR"([{"3": "7011"}])" },
        { Json::Value(L"7011"), L"null", L"null" },
        { Json::Value(), L"null", L"null" },
        { Json(L"[7011]"), L"null", L"null" },
        { Json::Value(L"MarginRate"), L"null", L"null" },
    };
    for (const Row& row : rows) {
        const Json::Value answer = account->GetData(row.type, Json(row.parameters));
        const std::string what = WideToUtf8(JsonToFastText(row.type) + L" " + row.parameters);
        if (row.answer)
            EXPECT_EQ(answer, Json(row.answer)) << what;
        else
            EXPECT_EQ(answer, Veko::STKPTR(9001, L"AG2406").ToJson()) << what;
    }
    // The record an instrument names, through its STKPTR.
    Json::Value byInstrument(Json::objectValue);
    byInstrument[L"STKPTR"] = Veko::STKPTR(9002, L"M2405").ToJson();
    EXPECT_EQ(account->GetData(Json::Value(L"ContractInfo"), byInstrument)[L"63"], Json::Value(L"M2405"));
    // Without a contract the flag is the one of the instrument's record.
    EXPECT_EQ(account->GetData(Json::Value(L"NetPositionFlag"), byInstrument), Json::Value(false));
    byInstrument[L"STKPTR"] = Veko::STKPTR(9001, L"AG2406").ToJson();
    EXPECT_EQ(account->GetData(Json::Value(L"NetPositionFlag"), byInstrument), Json::Value(true));
    EXPECT_EQ(account->FindContract(Json(LR"({"54": "shfe", "63": "ag2406"})"))[L"999"], Json::Value(L"1"));
}

// An account that answers its contract list and nothing else: the interface's own look-up.
class ListOnlyAccount : public Veko::Interface::EntityAccountI {
public:
    explicit ListOnlyAccount(Json::Value list) : m_list(std::move(list)) {}
    Json::Value GetAccountID() override { return {}; }
    Json::Value GetLoginInfo() override { return {}; }
    Json::Value GetStatus() override { return {}; }
    Json::Value GetOption(const std::wstring&) override { return {}; }
    Json::Value GetContracts(const Json::Value&, const Json::Value&) override { return m_list; }

private:
    Json::Value m_list;
};

TEST_F(BaseEntityAccountTest, AListedContractIsFoundByItsCodeAndExchangeAsTheListHoldsIt)
{
    // Two records of one code on two exchanges, one of them twice; records whose code is no
    // text, or that are no object, are passed by.
    const wchar_t* const list = LR"([7, {"63": 2405}, {"54": "DCE", "63": "m2405", "245": "1"},
        {"54": "SHFE", "63": "ag2406", "245": "1"}, {"54": "DCE", "63": "m2405", "245": "2"},
        {"54": "CZCE", "63": "m2405", "245": "3"}, {"63": "ag2406 "},
        {"54": "上期所", "63": "螺纹2705", "245": "4"}, {"63": "\ud840\udc001", "245": "5"}])";
    struct Row {
        const wchar_t* exchange;
        const wchar_t* code;
        bool last;
        const wchar_t* tick;  // the found record's "245"; null for none found
    };
    const Row rows[] = {
        { L"", L"m2405", false, L"1" },     { L"", L"m2405", true, L"3" },
        { L"DCE", L"m2405", false, L"1" },  { L"DCE", L"m2405", true, L"2" },
        { L"CZCE", L"m2405", false, L"3" }, { L"SHFE", L"m2405", false, nullptr },
        { L"", L"M2405", false, nullptr },  { L"", L"ag2406", true, L"1" },
        { L"", L"2405", false, nullptr },   { L"", L"", false, nullptr },
        // Codes and exchanges beyond ASCII, one beyond the first plane.
        { L"上期所", L"螺纹2705", true, L"4" }, { L"上期", L"螺纹2705", false, nullptr },
        { L"", L"\U000200001", false, L"5" },  { L"", L"\U00020000", false, nullptr },
    };
    account->Fill(Cache::Contract, Json(list));
    const Handle<Veko::Interface::EntityAccountI> listOnly(new ListOnlyAccount(Json(list)));
    for (Veko::Interface::EntityAccountI* const asked : { static_cast<Veko::Interface::EntityAccountI*>(account.get()), listOnly.get() }) {
        for (const Row& row : rows) {
            const Json::Value found = asked->FindListedContract(row.exchange, row.code, row.last);
            const std::string what = WideToUtf8(std::wstring(row.exchange) + L"/" + row.code) + (row.last ? " last" : " first");
            // One member of the same record, and none of a member the record lacks.
            EXPECT_EQ(asked->FindListedContractMember(row.exchange, row.code, row.last, L"245"),
                      row.tick ? Json::Value(row.tick) : Json::Value())
                << what;
            EXPECT_TRUE(asked->FindListedContractMember(row.exchange, row.code, row.last, L"24").isNull()) << what;
            if (!row.tick) {
                EXPECT_TRUE(found.isNull()) << what;
                continue;
            }
            EXPECT_EQ(found[L"245"], Json::Value(row.tick)) << what;
            EXPECT_EQ(found[L"63"], Json::Value(row.code)) << what;
        }
    }
    // The interface's own status member, of an account whose status is no record.
    EXPECT_TRUE(listOnly->GetStatusMember(L"ConnectStatus").isNull());
    // A list that is no array has no records.
    account->Fill(Cache::Contract, Json::Value(L"broken"));
    EXPECT_TRUE(account->FindListedContract(L"", L"m2405", false).isNull());
    EXPECT_TRUE(account->FindListedContractMember(L"", L"m2405", false, L"245").isNull());
}

// The account's look-up against a search of the same list, while the list is replaced by 6018
// answers of the same size with the codes moved, appended to, emptied and refilled.
TEST_F(BaseEntityAccountTest, AListedContractFollowsEveryReplacementOfTheList)
{
    const wchar_t* const lists[] = {
        LR"([{"3": "6018"}, {"54": "DCE", "63": "A", "245": "1"}, {"54": "SHFE", "63": "B", "245": "2"},
             {"54": "CZCE", "63": "A", "245": "3"}])",
        LR"([{"3": "6018"}, {"54": "DCE", "63": "B", "245": "4"}, {"54": "SHFE", "63": "A", "245": "5"},
             {"54": "DCE", "63": "A", "245": "6"}])",
        LR"([{"3": "6018"}, {"54": "DCE", "63": "B", "245": "4"}, {"54": "SHFE", "63": "A", "245": "5"},
             {"54": "DCE", "63": "A", "245": "6"}, {"54": "DCE", "63": "A", "245": "7"}, {"63": "C", "245": "8"}])",
        LR"([])",
        LR"([{"3": "6018"}, {"54": "上期所", "63": "螺纹", "245": "9"}, {"54": "DCE", "63": "螺纹", "245": "10"},
             {"54": "DCE", "63": "A"}])",
    };
    for (const wchar_t* list : lists) {
        account->SetQueryResult(Json::Value(6018), Json(list));
        const Handle<Veko::Interface::EntityAccountI> scan(new ListOnlyAccount(Json(list)));
        for (const wchar_t* exchange : { L"", L"DCE", L"SHFE", L"CZCE", L"上期所" })
            for (const wchar_t* code : { L"A", L"B", L"C", L"螺纹", L"a" })
                for (const bool last : { false, true }) {
                    for (const wchar_t* member : { L"245", L"54" }) {
                        const Json::Value whole = scan->FindListedContract(exchange, code, last);
                        EXPECT_EQ(account->FindListedContractMember(exchange, code, last, member),
                                  whole.isObject() && whole.isMember(member) ? whole[member] : Json::Value())
                            << WideToUtf8(std::wstring(list) + L" " + exchange + L"/" + code + L" " + member);
                    }
                    EXPECT_EQ(account->FindListedContract(exchange, code, last), scan->FindListedContract(exchange, code, last))
                        << WideToUtf8(std::wstring(list) + L" " + exchange + L"/" + code) << (last ? " last" : " first");
                }
    }
    // A record found is a copy: a later list leaves it as it was given.
    account->SetQueryResult(Json::Value(6018), Json(lists[0]));
    const Json::Value found = account->FindListedContract(L"", L"A", true);
    account->SetQueryResult(Json::Value(6018), Json(lists[1]));
    EXPECT_EQ(found[L"245"], Json::Value(L"3"));
}

TEST_F(BaseEntityAccountTest, InvokeRunsTheNamedFunctionsAndStealDataKeepsContractsAndTradeAccounts)
{
    account->Fill(Cache::Order, Json(LR"([{"65": "1"}])"));
    account->Fill(Cache::Position, Json(LR"([{"63": "AG2406"}])"));
    account->Fill(Cache::TradeDetail, Json(LR"([{"66": "1"}])"));
    account->Fill(Cache::Fund, Json(LR"({"93": "1"})"));
    account->Fill(Cache::Contract, Json(LR"([{"63": "AG2406"}])"));
    account->Fill(Cache::TradeAccount, Json(LR"([{"52": "A1"}])"));
    account->CacheResult(Json::Value(7011), Json(L"[{}]"));

    for (const Json::Value& name : { Json::Value(), Json::Value(5), Json(L"[\"StealData\"]"), Json::Value(L"stealdata") })
        EXPECT_TRUE(account->Invoke(name, Json::Value(), Json::Value()).isNull()) << WideToUtf8(JsonToFastText(name));
    EXPECT_EQ(account->Cached(Cache::Order).size(), 1u);

    EXPECT_EQ(account->Invoke(Json::Value(L"EnumContractByCode"), Json::Value(L"M2405"), Json::Value()),
              Json(LR"([{"54": "DCE", "63": "M2405"}])"));
    EXPECT_TRUE(account->Invoke(Json::Value(L"EnumContractByCode"), Json::Value(5), Json::Value()).isNull());
    EXPECT_EQ(account->Invoke(Json::Value(L"MatchPositionKey"), Json::Value(), Json::Value()), Json::Value(false));
    const Json::Value volumes = account->Invoke(Json::Value(L"GroupPositionVolumeByToday"), Json::Value(), Json::Value());
    EXPECT_EQ(volumes[L"Today"], Json::Value(Json::Int64(0)));
    EXPECT_EQ(volumes[L"TodayCount"], Json::Value(Json::Int64(0)));
    EXPECT_TRUE(volumes.isMember(L"Total") && volumes.isMember(L"TotalCount"));

    account->Invoke(Json::Value(L"ClearDataCache"), Json::Value(7011), Json::Value());
    EXPECT_TRUE(account->GetData(Json::Value(7011), Json::Value()).isNull());

    EXPECT_TRUE(account->Invoke(Json::Value(L"StealData"), Json::Value(), Json::Value()).isNull());
    EXPECT_EQ(account->Cached(Cache::Order), Json::Value(Json::arrayValue));
    EXPECT_EQ(account->Cached(Cache::Position), Json::Value(Json::arrayValue));
    EXPECT_EQ(account->Cached(Cache::TradeDetail), Json::Value(Json::arrayValue));
    EXPECT_TRUE(account->Cached(Cache::Fund).isNull());
    EXPECT_EQ(account->Cached(Cache::Contract), Json(LR"([{"63": "AG2406"}])"));
    EXPECT_EQ(account->Cached(Cache::TradeAccount), Json(LR"([{"52": "A1"}])"));
}

TEST_F(BaseEntityAccountTest, TheBaseOffersNoFeature)
{
    EXPECT_EQ(account->GetFeatures(), Json(LR"({"ContractInfo": false, "ContractList": false, "CloseTodayFirst": false})"));
    EXPECT_EQ(account->GetFeature(L"CloseTodayFirst"), Json::Value(false));
    EXPECT_TRUE(account->GetFeature(L"closetodayfirst").isNull());
    EXPECT_TRUE(account->IsSupported(Json::Value()));
}

TEST(CopyWideBoundedTest, CopiesLessThanTheCapacityAndAlwaysEndsTheText)
{
    wchar_t buffer[4] = { L'x', L'x', L'x', L'x' };
    EXPECT_EQ(CopyWideBounded(buffer, 4, L"abcdef"), 3u);
    EXPECT_EQ(std::wstring(buffer), L"abc");
    EXPECT_EQ(CopyWideBounded(buffer, 4, L"é"), 1u);
    EXPECT_EQ(std::wstring(buffer), L"é");
    EXPECT_EQ(CopyWideBounded(buffer, 1, L"abc"), 0u);
    EXPECT_EQ(buffer[0], L'\0');
    EXPECT_EQ(CopyWideBounded(buffer, 0, L"abc"), 0u);
    EXPECT_EQ(CopyWideBounded(buffer, 4, nullptr), 0u);
}

// The instruction with two accounts filed at the real manager.
TEST(RefreshTestInstructionTest, EmptiesTheCachesOfEveryFiledAccountAndKeepsTheirContracts)
{
    accounttest::ManagerStage stage;
    Handle<TableKindAccount> accounts[] = { new TableKindAccount, new TableKindAccount };
    for (auto& account : accounts) {
        account->Fill(Cache::Order, Json(LR"([{"65": "1"}])"));
        account->Fill(Cache::Contract, Json(LR"([{"63": "AG2406"}])"));
        stage.manager->AddEntityAccount(account, NewEAccountID());
    }
    Veko::Account::InstructProvider provider;
    provider.Execute(L"EAccountRefreshTestPrepare", {}, {});
    for (auto& account : accounts) {
        EXPECT_EQ(account->Cached(Cache::Order), Json::Value(Json::arrayValue));
        EXPECT_EQ(account->Cached(Cache::Contract), Json(LR"([{"63": "AG2406"}])"));
    }
    stage.manager->OnStop();
}

}  // namespace baseaccount_test
