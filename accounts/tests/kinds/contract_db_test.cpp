// The contract database over the recording quote data: rebuilds, the matching rules in both
// directions, the look-ups of contract records and the product-prefix test.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "KindsStage.h"
#include "common/AsciiUpper.h"
#include "entity/kinds/ContractDB.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"

namespace kindstest {
namespace {

using Veko::Account::ContractDB;
using Veko::Account::ProductPrefix;
using Veko::Account::SameProductPrefix;

Json::Value Key(const wchar_t* exchange, const wchar_t* code)
{
    Json::Value key(Json::objectValue);
    key[L"54"] = exchange;
    key[L"63"] = code;
    return key;
}

// Counts its calls and answers market 2100 with the call number as the serial, for the
// contracts whose code starts with "M".
class SerialAdapter : public Veko::Account::BusinessAdapter {
public:
    bool MapContract(const std::wstring&, const std::wstring& code, STKPTR& out) override
    {
        ++calls;
        if (code.empty() || code[0] != L'M') return false;
        out = STKPTR(KindsStage::Dce, code, KindsStage::Dce, calls);
        return true;
    }
    int calls { 0 };
};

class ContractDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stage.quotes->AddInstrument(KindsStage::Shfe, L"rb2701");
        stage.quotes->AddInstrument(KindsStage::Shfe, L"au2704C580");
        stage.quotes->AddInstrument(KindsStage::Dce, L"m2705");
        stage.quotes->AddInstrument(KindsStage::Czce, L"SR705");
    }

    // Two threads rebuild `rounds` times each, taking the two lists in turn from either end.
    void RebuildOnTwoThreads(const Json::Value (&lists)[2], int rounds)
    {
        std::vector<std::thread> rebuilders;
        for (int side = 0; side < 2; ++side)
            rebuilders.emplace_back([&, side] {
                for (int round = 0; round < rounds; ++round) db.RebuildMappings(lists[(side + round) % 2], true);
            });
        for (std::thread& rebuilder : rebuilders) rebuilder.join();
    }
    // Rebuilt from each list in turn, the tables are a fresh database's of that list.
    void ExpectFreshTablesAfter(std::initializer_list<Json::Value> lists)
    {
        for (const Json::Value& list : lists) RebuildAndExpectFreshTables(list, "");
    }
    // Rebuilds from `list`; the tables equal those a fresh database builds of it (`fresh`).
    void RebuildAndExpectFreshTables(const Json::Value& list, const char* step, ContractDB* fresh = nullptr)
    {
        db.RebuildMappings(list, true);
        ContractDB own;
        if (!fresh) fresh = &own;
        fresh->RebuildMappings(list, true);
        EXPECT_EQ(db.GetKeyToInstrument(), fresh->GetKeyToInstrument()) << step;
        EXPECT_EQ(db.GetInstrumentToKey(), fresh->GetInstrumentToKey()) << step;
        EXPECT_EQ(db.GetMarketIDs(), fresh->GetMarketIDs()) << step;
    }

    KindsStage stage;
    ContractDB db;
};

TEST_F(ContractDbTest, RebuildMapsEveryContractAndKeepsTheRecords)
{
    db.RebuildMappings(JsonOf(LR"([{"3": "6018"},
        {"54": "shfe", "63": "rb2701", "244": "10"},
        {"ExchangeCode": "DCE", "ContractCode": "m2705", "54": "DCE"},
        {"54": "SHFE", "63": "xx9999"},
        {"67": "no contract"}])"),
                       false);
    const auto keys = db.GetKeyToInstrument();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.at(L"SHFE").at(Key(L"SHFE", L"RB2701")), STKPTR(KindsStage::Shfe, L"rb2701"));
    EXPECT_EQ(keys.at(L"DCE").at(Key(L"DCE", L"M2705")), STKPTR(KindsStage::Dce, L"m2705"));
    EXPECT_EQ(keys.at(L"SHFE").at(Key(L"SHFE", L"XX9999")).MarketID, -1);
    const auto instruments = db.GetInstrumentToKey();
    EXPECT_EQ(instruments.at(KindsStage::Shfe).at(STKPTR(KindsStage::Shfe, L"RB2701")), Key(L"SHFE", L"RB2701"));
    EXPECT_EQ(instruments.at(KindsStage::Shfe).size(), 1u) << "unmatched contracts have no reverse entry";
    EXPECT_EQ(db.GetMarketIDs(), (std::set<int> { KindsStage::Shfe, KindsStage::Dce }));
    // The element without a key pair still names the empty exchange.
    EXPECT_EQ(db.GetExchanges(), (std::set<std::wstring> { L"", L"DCE", L"SHFE" }));
    EXPECT_EQ(db.GetContractInfo(Key(L"SHFE", L"RB2701"))[L"244"], Json::Value(L"10"));
    EXPECT_EQ(db.GetContractMap().size(), 3u);
}

TEST_F(ContractDbTest, DuplicatedContractKeepsItsFirstMappingAndItsLastRecord)
{
    Handle<SerialAdapter> adapter(new SerialAdapter);
    db.SetBusinessAdapter(adapter);
    db.RebuildMappings(JsonOf(LR"([{}, {"54": "DCE", "63": "M2705", "7": "first"}, {"54": "dce", "63": "m2705", "7": "last"}])"),
                       false);
    EXPECT_EQ(adapter->calls, 2);
    EXPECT_EQ(db.GetKeyToInstrument().at(L"DCE").at(Key(L"DCE", L"M2705")).Serial, 1);
    EXPECT_EQ(db.GetInstrumentToKey().at(KindsStage::Dce).begin()->first.Serial, 1);
    EXPECT_EQ(db.GetContractInfo(Key(L"DCE", L"M2705"))[L"7"], Json::Value(L"last"));
    EXPECT_EQ(stage.quotes->SearchCount(), 0u) << "the adapter's answer needs no search";
}

TEST_F(ContractDbTest, HeaderAloneEmptiesTheTablesAndOtherValuesChangeNothing)
{
    const Json::Value full = JsonOf(LR"([{}, {"54": "SHFE", "63": "rb2701"}])");
    db.RebuildMappings(full, false);
    for (const Json::Value& notAList : { Json::Value(), JsonOf(LR"({"1": {"54": "SHFE", "63": "x"}})"), Json::Value(L"[]") }) {
        db.RebuildMappings(notAList, false);
        EXPECT_EQ(db.GetKeyToInstrument().size(), 1u);
        EXPECT_EQ(db.GetContractMap().size(), 1u);
    }
    db.RebuildMappings(JsonOf(L"[{}]"), true);
    EXPECT_TRUE(db.GetKeyToInstrument().empty());
    EXPECT_TRUE(db.GetInstrumentToKey().empty());
    EXPECT_TRUE(db.GetMarketIDs().empty());
    EXPECT_EQ(db.GetContractMap().size(), 1u) << "a mapping rebuild keeps the records";
    EXPECT_EQ(db.GetExchanges().size(), 1u);
    db.RebuildMappings(JsonOf(L"[{}]"), false);
    EXPECT_TRUE(db.GetContractMap().empty());
    EXPECT_TRUE(db.GetExchanges().empty());
    // An array given only its element 1 still has no header to skip but element 0.
    Json::Value sparse(Json::arrayValue);
    sparse[Json::ArrayIndex(1)] = full[1];
    db.RebuildMappings(sparse, false);
    EXPECT_EQ(db.GetKeyToInstrument().size(), 1u);
    EXPECT_EQ(db.GetContractMap().size(), 1u);
}

TEST_F(ContractDbTest, OddListElementsGiveKeysOfTheirTextsAndNeverCrash)
{
    db.RebuildMappings(JsonOf(LR"([{}, {"54": 2000, "63": 5}, {"54": {"a": 1}, "63": [1]}, 7, null, "text", [1, 2],
        {"54": "SHFE"}, {"ExchangeCode": "SHFE"}])"),
                       false);
    // The numbers and the objects name contracts by their JSON texts, which no market lists.
    const auto keys = db.GetKeyToInstrument();
    ASSERT_EQ(keys.size(), 2u);
    for (const auto& [exchange, contracts] : keys) {
        ASSERT_EQ(contracts.size(), 1u) << exchange;
        EXPECT_TRUE(contracts.begin()->first[L"63"].isString());
        EXPECT_EQ(contracts.begin()->second.MarketID, -1);
    }
    EXPECT_EQ(db.GetContractMap().size(), 2u);
    EXPECT_TRUE(db.GetInstrumentToKey().empty());
}

TEST_F(ContractDbTest, OnlyCzceSearchesWithTheShortCodeOptions)
{
    EXPECT_EQ(db.LookupSTKPTR(Key(L"CZCE", L"SR705")), STKPTR(KindsStage::Czce, L"SR705"));
    EXPECT_EQ(db.LookupSTKPTR(Key(L"czce", L"SR705")), STKPTR(KindsStage::Czce, L"SR705"));
    EXPECT_EQ(db.LookupSTKPTR(Key(L"SHFE", L"RB2701")), STKPTR(KindsStage::Shfe, L"rb2701"));
    EXPECT_EQ(db.LookupSTKPTR(Key(L"NOPE", L"RB2701")).MarketID, -1);
    const auto searches = stage.quotes->Searches();
    ASSERT_EQ(searches.size(), 3u) << "an exchange without markets is not searched";
    EXPECT_EQ(searches[0].market, KindsStage::Czce);
    EXPECT_EQ(searches[0].options, JsonOf(LR"({"ShortCodeProbably": true, "ShortCodeMapType": [1]})"));
    EXPECT_TRUE(searches[1].options.isNull()) << "a key is compared as it is given";
    EXPECT_TRUE(searches[2].options.isNull());

    // The contracts' keys are upper-cased first: a record's "czce" searches with the options.
    stage.quotes->ClearSearches();
    db.RebuildMappings(JsonOf(LR"([{}, {"54": "czce", "63": "SR705"}])"), true);
    ASSERT_EQ(stage.quotes->SearchCount(), 1u);
    EXPECT_EQ(stage.quotes->Searches()[0].code, L"SR705");
    EXPECT_EQ(stage.quotes->Searches()[0].options, JsonOf(LR"({"ShortCodeProbably": true, "ShortCodeMapType": [1]})"));
    EXPECT_EQ(db.FindSTKPTR(Key(L"CZCE", L"SR705")), STKPTR(KindsStage::Czce, L"SR705"));
}

TEST_F(ContractDbTest, HardMapPairsCodesBothWaysAfterUpperCasing)
{
    struct Case {
        const wchar_t* map;
        const wchar_t* code;
        std::set<std::wstring> equivalents;
    };
    const Case cases[] = {
        { LR"({"ab1": "Cd2"})", L"CD2", { L"AB1" } },
        { LR"({"ab1": "Cd2"})", L"AB1", { L"CD2" } },
        { LR"({"ab1": "Cd2"})", L"ab1", {} },
        { LR"({"ab1": "Cd2", "EF3": "cd2", "X": "AB1"})", L"CD2", { L"AB1", L"EF3" } },
        { LR"({"X1": 5, "Y1": {"a": "X1"}, "Z1": ["X1"]})", L"X1", {} },
        { LR"({"X1": ""})", L"", { L"X1" } },
        { LR"(["AB1", "CD2"])", L"AB1", {} },
        { LR"("AB1")", L"AB1", {} },
        { L"null", L"AB1", {} },
    };
    for (const Case& c : cases) {
        db.SetContractHardMap(JsonOf(c.map));
        EXPECT_EQ(db.GetEquivalentCodes(c.code), c.equivalents) << c.map << " " << c.code;
    }
}

TEST_F(ContractDbTest, EquivalentCodesMatchButAreNotRecorded)
{
    db.SetContractHardMap(JsonOf(LR"({"rb2701": "RBX1"})"));
    db.RebuildMappings(JsonOf(LR"([{}, {"54": "SHFE", "63": "RBX1"}])"), false);
    EXPECT_EQ(db.GetKeyToInstrument().at(L"SHFE").at(Key(L"SHFE", L"RBX1")), STKPTR(KindsStage::Shfe, L"rb2701"));
    EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", L"RBX1")), STKPTR(KindsStage::Shfe, L"rb2701"));

    // A key outside the list found by its equivalent is searched at every call.
    db.SetContractHardMap(JsonOf(LR"({"rb2701": "RBX1", "m2705": "MY"})"));
    stage.quotes->ClearSearches();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(db.FindSTKPTR(Key(L"DCE", L"MY")), STKPTR(KindsStage::Dce, L"m2705"));
    EXPECT_EQ(stage.quotes->SearchCount(), 2u);
    EXPECT_FALSE(db.GetKeyToInstrument().count(L"DCE"));
    EXPECT_EQ(db.GetContractInfo(Key(L"SHFE", L"RB2701"))[L"63"], Json::Value(L"RBX1"));
    EXPECT_TRUE(db.IsContractValid(Key(L"SHFE", L"RB2701")));
    EXPECT_FALSE(db.IsContractValid(Key(L"SHFE", L"RB2702")));
    EXPECT_TRUE(db.GetContractInfo(Key(L"SHFE", L"RB2702")).isNull());
    EXPECT_EQ(db.FindSTKPTR(Json::Value()).MarketID, -1);
}

// One member of a contract's information, read in place, is the whole record's member: also
// for a key found through an equivalent code, and null for a key or member it lacks.
TEST_F(ContractDbTest, AnInformationMemberIsTheOneOfTheWholeRecord)
{
    db.SetContractHardMap(JsonOf(LR"({"rb2701": "RBX1"})"));
    db.RebuildMappings(JsonOf(LR"([{}, {"54": "SHFE", "63": "RBX1", "999": "1"},
        {"54": "DCE", "63": "M2705", "999": "0"}])"),
                       false);
    struct Row {
        Json::Value key;
        const wchar_t* member;
        Json::Value expected;
    };
    const Row rows[] = {
        { Key(L"SHFE", L"RBX1"), L"999", Json::Value(L"1") },
        { Key(L"SHFE", L"RB2701"), L"999", Json::Value(L"1") },
        { Key(L"SHFE", L"RB2701"), L"63", Json::Value(L"RBX1") },
        { Key(L"DCE", L"M2705"), L"999", Json::Value(L"0") },
        { Key(L"DCE", L"M2705"), L"245", Json::Value() },
        { Key(L"SHFE", L"RB2702"), L"999", Json::Value() },
        { Json::Value(), L"999", Json::Value() },
    };
    for (const Row& row : rows) {
        const std::string what = WideToUtf8(JsonToFastText(row.key)) + " " + WideToUtf8(row.member);
        EXPECT_EQ(db.ContractInfoMember(row.key, row.member), row.expected) << what;
        const Json::Value whole = db.GetContractInfo(row.key);
        EXPECT_EQ(whole.isObject() ? whole[row.member] : Json::Value(), row.expected) << what;
    }
}

TEST_F(ContractDbTest, ContractsMatchedAtTheRebuildAreAnsweredWithoutASearch)
{
    db.RebuildMappings(JsonOf(LR"([{}, {"54": "SHFE", "63": "rb2701"}])"), true);
    stage.quotes->ClearSearches();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", L"RB2701")), STKPTR(KindsStage::Shfe, L"rb2701"));
    EXPECT_EQ(stage.quotes->SearchCount(), 0u);
}

TEST_F(ContractDbTest, DashRuleRecordsKeysOutsideTheListOnly)
{
    db.RebuildMappings(JsonOf(LR"([{}, {"54": "SHFE", "63": "au2704-C-580"}])"), false);
    ASSERT_EQ(db.GetKeyToInstrument().at(L"SHFE").at(Key(L"SHFE", L"AU2704-C-580")).MarketID, -1)
        << "the rebuild has no dash rule";
    const STKPTR option(KindsStage::Shfe, L"au2704C580");

    // In the list: the entry stays unmatched, the reverse table gains the pair, every call searches.
    stage.quotes->ClearSearches();
    EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", L"AU2704-C-580")), option);
    EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", L"AU2704-C-580")), option);
    EXPECT_EQ(stage.quotes->SearchCount(), 2u);
    EXPECT_EQ(db.GetKeyToInstrument().at(L"SHFE").at(Key(L"SHFE", L"AU2704-C-580")).MarketID, -1);
    EXPECT_EQ(db.GetInstrumentToKey().at(KindsStage::Shfe).at(option), Key(L"SHFE", L"AU2704-C-580"));
    EXPECT_TRUE(db.GetMarketIDs().empty());
    EXPECT_EQ(db.FindContractByKey(option, false), Key(L"SHFE", L"AU2704-C-580"));

    // Outside the list: both tables gain it and later calls need no search.
    stage.quotes->AddInstrument(KindsStage::Shfe, L"au2705P600");
    EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", L"AU2705-P-600")), STKPTR(KindsStage::Shfe, L"au2705P600"));
    stage.quotes->ClearSearches();
    EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", L"AU2705-P-600")), STKPTR(KindsStage::Shfe, L"au2705P600"));
    EXPECT_EQ(stage.quotes->SearchCount(), 0u);
    EXPECT_FALSE(db.IsMarketUsed(KindsStage::Shfe));

    // A code without a dash that matches nothing stays unmatched and is not recorded.
    EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", L"ZZ1")).MarketID, -1);
    EXPECT_FALSE(db.GetKeyToInstrument().at(L"SHFE").count(Key(L"SHFE", L"ZZ1")));
    // A rebuild drops what the look-ups recorded.
    db.RebuildMappings(JsonOf(LR"([{}, {"54": "SHFE", "63": "au2704-C-580"}])"), true);
    EXPECT_EQ(db.GetKeyToInstrument().at(L"SHFE").size(), 1u);
    EXPECT_TRUE(db.GetInstrumentToKey().empty());
}

TEST_F(ContractDbTest, ReverseLookupFindsKeysAndRecordsByTheReverseDashRule)
{
    db.RebuildMappings(JsonOf(LR"([{}, {"54": "SHFE", "63": "rb2701", "244": "10"},
        {"54": "SHFE", "63": "au2704-C-580", "244": "1000"}, {"54": "SHFE", "63": "ag2704-C-580"}])"),
                       false);
    EXPECT_EQ(db.FindContractByKey(STKPTR(KindsStage::Shfe, L"RB2701"), false), Key(L"SHFE", L"RB2701"));
    EXPECT_EQ(db.FindContractByKey(STKPTR(KindsStage::Shfe, L"rb2701"), true)[L"244"], Json::Value(L"10"));
    EXPECT_TRUE(db.FindContractByKey(STKPTR(-1, L"rb2701"), false).isNull());
    EXPECT_TRUE(db.FindContractByKey(STKPTR(-1, L"rb2701"), true).isNull());
    EXPECT_TRUE(db.FindContractByKey(STKPTR(KindsStage::Dce, L"rb2701"), true).isNull());

    const STKPTR option(KindsStage::Shfe, L"au2704C580");
    EXPECT_EQ(db.FindContractByKey(option, true)[L"244"], Json::Value(L"1000"));
    EXPECT_EQ(db.GetKeyToInstrument().at(L"SHFE").at(Key(L"SHFE", L"AU2704-C-580")), option);
    EXPECT_EQ(db.GetInstrumentToKey().at(KindsStage::Shfe).at(option), Key(L"SHFE", L"AU2704-C-580"));
    stage.quotes->ClearSearches();
    EXPECT_EQ(db.FindContractByKey(option, false), Key(L"SHFE", L"AU2704-C-580"));
    EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", L"AU2704-C-580")), option);
    EXPECT_EQ(stage.quotes->SearchCount(), 0u) << "both directions are now answered from the tables";
    // Another product's prefix is never searched for the instrument.
    EXPECT_TRUE(db.FindContractByKey(STKPTR(KindsStage::Shfe, L"cu2704C580"), false).isNull());
    EXPECT_EQ(stage.quotes->SearchCount(), 0u);
}

// The keys kept from a list give the tables a rebuild of that list gives, against the quote
// data of the moment, and only under the revision the list was read with.
TEST_F(ContractDbTest, KeptKeysRebuildAsTheListWouldAndOnlyForTheirRevision)
{
    db.SetContractHardMap(JsonOf(LR"({"rb2701": "RBX1"})"));
    const Json::Value list = JsonOf(LR"([{}, {"54": "SHFE", "63": "RBX1"}, {"54": "DCE", "63": "m2705"},
        {"54": "dce", "63": "M2705"}, {"54": "SHFE", "63": "au2704-C-580"}, {"54": "SHFE", "63": "au2704C580"},
        {"54": "CZCE", "63": "SR705"}, {"54": "DCE", "63": "y2705"}, {"ExchangeCode": "CFFEX", "ContractCode": "if2701"},
        {"54": "SHFE", "63": "au2706-C-600"}])");
    stage.quotes->AddInstrument(KindsStage::Shfe, L"au2706C600");
    db.RebuildMappings(list, false, 7);
    // A look-up's record by the dash rule, which every rebuild drops.
    EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", L"AU2705-P-600")).MarketID, -1);
    stage.quotes->AddInstrument(KindsStage::Shfe, L"au2705P600");
    EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", L"AU2705-P-600")).MarketID, KindsStage::Shfe);

    // The quote data change: y2705 appears, m2705 goes.
    stage.quotes->AddInstrument(KindsStage::Dce, L"y2705");
    stage.quotes->RemoveInstrument(KindsStage::Dce, L"m2705");
    EXPECT_FALSE(db.RebuildKeptMappings(6));
    EXPECT_FALSE(db.RebuildKeptMappings(8));
    EXPECT_TRUE(db.GetKeyToInstrument().at(L"SHFE").count(Key(L"SHFE", L"AU2705-P-600"))) << "nothing rebuilt";
    const auto rebuildsAsTheList = [&](const char* step) {
        stage.quotes->ClearSearches();
        ASSERT_TRUE(db.RebuildKeptMappings(7)) << step;
        EXPECT_GT(stage.quotes->SearchCount(), 0u) << step;
        ContractDB fromList;
        fromList.SetContractHardMap(JsonOf(LR"({"rb2701": "RBX1"})"));
        fromList.RebuildMappings(list, true);
        EXPECT_EQ(db.GetKeyToInstrument(), fromList.GetKeyToInstrument()) << step;
        EXPECT_EQ(db.GetInstrumentToKey(), fromList.GetInstrumentToKey()) << step;
        EXPECT_EQ(db.GetMarketIDs(), fromList.GetMarketIDs()) << step;
    };
    rebuildsAsTheList("a contract early in the list and one late changed");
    rebuildsAsTheList("nothing changed since");
    rebuildsAsTheList("nothing changed since, again");
    // Matches the look-ups record by both dash rules, which even a rebuild that finds every
    // instrument as before drops.
    EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", L"AU2705-P-600")).MarketID, KindsStage::Shfe);
    rebuildsAsTheList("a look-up recorded a key");
    EXPECT_EQ(db.FindContractByKey(STKPTR(KindsStage::Shfe, L"au2706C600"), false), Key(L"SHFE", L"AU2706-C-600"));
    EXPECT_TRUE(db.GetInstrumentToKey().at(KindsStage::Shfe).count(STKPTR(KindsStage::Shfe, L"au2706C600")));
    rebuildsAsTheList("a reverse look-up recorded an instrument");
    EXPECT_FALSE(db.GetInstrumentToKey().at(KindsStage::Shfe).count(STKPTR(KindsStage::Shfe, L"au2706C600")));
    stage.quotes->AddInstrument(KindsStage::Cffex, L"if2701");
    rebuildsAsTheList("the last contract changed");
    EXPECT_EQ(db.GetKeyToInstrument().at(L"CFFEX").at(Key(L"CFFEX", L"IF2701")), STKPTR(KindsStage::Cffex, L"if2701"));
    stage.quotes->AddInstrument(KindsStage::Dce, L"m2705");
    stage.quotes->RemoveInstrument(KindsStage::Cffex, L"if2701");
    rebuildsAsTheList("the first changed contract changed back, the last one too");
    stage.quotes->RemoveInstrument(KindsStage::Dce, L"m2705");
    rebuildsAsTheList("the quote data as at the first kept rebuild");
    EXPECT_EQ(db.GetKeyToInstrument().at(L"DCE").at(Key(L"DCE", L"Y2705")), STKPTR(KindsStage::Dce, L"y2705"));
    EXPECT_EQ(db.GetKeyToInstrument().at(L"DCE").at(Key(L"DCE", L"M2705")).MarketID, -1);
    EXPECT_EQ(db.GetKeyToInstrument().at(L"SHFE").size(), 4u) << "the recorded key is gone";
    // The dashed code is still a candidate of the reverse dash rule.
    EXPECT_EQ(db.FindContractByKey(STKPTR(KindsStage::Shfe, L"au2704C580"), false), Key(L"SHFE", L"AU2704C580"));
    EXPECT_EQ(db.GetContractMap().size(), 8u) << "the records stay as the list gave them";

    // A list that is no array keeps nothing; a header alone is kept, empty.
    db.RebuildMappings(Json::Value(L"none"), true, 8);
    EXPECT_FALSE(db.RebuildKeptMappings(8));
    db.RebuildMappings(JsonOf(L"[{}]"), true, 9);
    EXPECT_FALSE(db.RebuildKeptMappings(7));
    ASSERT_TRUE(db.RebuildKeptMappings(9));
    EXPECT_TRUE(db.GetKeyToInstrument().empty());
    // A list given without a revision keeps its keys under none; one with the kept keys
    // leaves their revision.
    db.RebuildMappings(JsonOf(L"[{}, {\"67\": \"no key\"}]"), true);
    ASSERT_TRUE(db.RebuildKeptMappings(9));
    db.RebuildMappings(list, true);
    EXPECT_FALSE(db.RebuildKeptMappings(9));
    EXPECT_EQ(db.GetKeyToInstrument().size(), 4u);
}

// Every rebuild from a list compares it with the keys kept from the last one; after each change
// of the list in place, the tables are those a database that never saw it makes.
TEST_F(ContractDbTest, AListChangedInPlaceRebuildsAsAFreshDatabaseWould)
{
    const Json::Value hardMap = JsonOf(LR"({"rb2701": "RBX1"})");
    db.SetContractHardMap(hardMap);
    stage.quotes->AddInstrument(KindsStage::Dce, L"y2705");
    stage.quotes->AddInstrument(KindsStage::Ine, L"sc2701");
    // Elements 1 and 2 are one contract, in every step but the last.
    Json::Value list = JsonOf(LR"([{}, {"54": "INE", "63": "sc2701"}, {"54": "ine", "63": "SC2701"},
        {"54": "SHFE", "63": "RBX1"}, {"54": "SHFE", "63": "rb2701"}, {"54": "DCE", "63": "m2705"},
        {"67": "no key"}, {"54": "CZCE", "63": 705}, {"54": "SHFE", "63": "au2704-C-580"}])");
    const auto rebuildsAsFresh = [&](const char* step, bool keysAsBefore) {
        stage.quotes->ClearSearches();
        db.RebuildMappings(list, true);
        const std::size_t searches = stage.quotes->SearchCount();
        ContractDB fresh;
        fresh.SetContractHardMap(hardMap);
        stage.quotes->ClearSearches();
        fresh.RebuildMappings(list, true);
        EXPECT_EQ(db.GetKeyToInstrument(), fresh.GetKeyToInstrument()) << step;
        EXPECT_EQ(db.GetInstrumentToKey(), fresh.GetInstrumentToKey()) << step;
        EXPECT_EQ(db.GetMarketIDs(), fresh.GetMarketIDs()) << step;
        // Kept keys are searched once each, where a list read anew searches every contract,
        // the duplicate too.
        if (keysAsBefore) {
            EXPECT_LT(searches, stage.quotes->SearchCount()) << step;
        }
    };
    struct Step {
        const char* name;
        bool keysAsBefore;
        std::function<void()> change;
    };
    const Step steps[] = {
        { "nothing changed", true, [] {} },
        { "a letter case changed only", true, [&] { list[3][L"54"] = L"shfe"; } },
        { "another member changed only", true, [&] { list[5][L"244"] = L"10"; } },
        { "a code changed", false, [&] { list[5][L"63"] = L"y2705"; } },
        { "an exchange changed", false, [&] { list[8][L"54"] = L"DCE"; } },
        { "a contract added at the end", false, [&] { list.append(JsonOf(LR"({"54": "DCE", "63": "m2705"})")); } },
        { "the last contract removed", false, [&] { list.resize(list.size() - 1); } },
        // RBX1 and rb2701 find the same instrument: the first in the list owns its reverse pair.
        { "two contracts swapped", false, [&] { list[3].swap(list[4]); } },
        { "a record without a key given one", false, [&] { list[6] = JsonOf(LR"({"54": "DCE", "63": "m2705"})"); } },
        { "a record's key taken away", false, [&] { list[5].removeMember(L"63"); } },
        { "a duplicate made another contract", false, [&] { list[2][L"63"] = L"SC2702"; } },
    };
    rebuildsAsFresh("the first list", false);
    for (const Step& step : steps) {
        step.change();
        rebuildsAsFresh(step.name, step.keysAsBefore);
    }
    list.append(list[1]);
    rebuildsAsFresh("a duplicate again", false);
    rebuildsAsFresh("the same list again", true);

    // A look-up's record by the dash rule goes at the next rebuild of the same list.
    stage.quotes->AddInstrument(KindsStage::Shfe, L"au2705P600");
    EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", L"AU2705-P-600")).MarketID, KindsStage::Shfe);
    rebuildsAsFresh("after a recorded match", true);
    EXPECT_FALSE(db.GetKeyToInstrument().at(L"SHFE").count(Key(L"SHFE", L"AU2705-P-600")));
    // A quote change is seen through the kept keys.
    stage.quotes->RemoveInstrument(KindsStage::Ine, L"sc2701");
    rebuildsAsFresh("after a quote change", true);

    // The search finds another instrument for an early contract, and a late one differs: the
    // new tables keep what the search found for the contracts before it.
    stage.quotes->AddInstrument(KindsStage::Ine, L"sc2701");
    list[list.size() - 1] = JsonOf(LR"({"54": "DCE", "63": "y2705"})");
    rebuildsAsFresh("a quote change and a late contract changed", false);
    EXPECT_EQ(db.GetKeyToInstrument().at(L"INE").at(Key(L"INE", L"SC2701")).MarketID, KindsStage::Ine);

    list.resize(1);
    rebuildsAsFresh("the header alone", false);
    EXPECT_TRUE(db.GetKeyToInstrument().empty());
}

// A long list changed near its end keeps the tables of the contracts before the change and
// takes the others out (rebuild after rebuild, in the room of the tables the last ones left):
// each step answers as a database that never saw the earlier lists, and a contract renamed,
// added or taken away is found, or not, by its new key and its instrument.
TEST_F(ContractDbTest, ALongListChangedNearItsEndAnswersAsAFreshDatabaseWould)
{
    for (int month = 2701; month <= 2740; ++month) stage.quotes->AddInstrument(KindsStage::Shfe, L"rb" + std::to_wstring(month));
    stage.quotes->AddInstrument(KindsStage::Dce, L"y2705");
    Json::Value list(Json::arrayValue);
    list.append(Json::Value(Json::objectValue));
    for (int month = 2701; month <= 2730; ++month) {
        Json::Value record(Json::objectValue);
        record[L"54"] = L"SHFE";
        record[L"63"] = L"rb" + std::to_wstring(month);
        list.append(record);
    }
    // Only the last contracts are of DCE's market: its MarketID goes with them.
    list.append(JsonOf(LR"({"54": "DCE", "63": "m2705"})"));
    list.append(JsonOf(LR"({"54": "DCE", "63": "y2705"})"));
    const auto answersAsFresh = [&](const char* step, const std::vector<Json::Value>& gone) {
        ContractDB fresh;
        RebuildAndExpectFreshTables(list, step, &fresh);
        for (Json::ArrayIndex i = 1; i < list.size(); ++i) {
            const Json::Value key = Key(list[i][L"54"].asString().c_str(), Veko::Account::AsciiUpper(list[i][L"63"].asString()).c_str());
            const STKPTR found = db.FindSTKPTR(key);
            EXPECT_EQ(found, fresh.FindSTKPTR(key)) << step << " " << i;
            if (found.MarketID >= 0) {
                EXPECT_EQ(db.FindContractByKey(found, false), fresh.FindContractByKey(found, false)) << step << " " << i;
            }
        }
        for (const Json::Value& key : gone) {
            EXPECT_EQ(db.FindSTKPTR(key).MarketID, -1) << step;
            const STKPTR instrument(key[L"54"].asString() == L"DCE" ? KindsStage::Dce : KindsStage::Shfe, key[L"63"].asString());
            EXPECT_TRUE(db.FindContractByKey(instrument, false).isNull()) << step;
        }
    };
    answersAsFresh("the first list", {});
    list[list.size() - 1][L"63"] = L"rb2735";
    list[list.size() - 1][L"54"] = L"SHFE";
    answersAsFresh("the last contract renamed", { Key(L"DCE", L"Y2705") });
    EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", L"RB2735")).VKCode, L"rb2735");
    list[list.size() - 2] = JsonOf(LR"({"54": "SHFE", "63": "rb2736"})");
    answersAsFresh("the market's last contract renamed", { Key(L"DCE", L"M2705"), Key(L"DCE", L"Y2705") });
    EXPECT_FALSE(db.IsMarketUsed(KindsStage::Dce));
    list.append(JsonOf(LR"({"54": "SHFE", "63": "rb2737"})"));
    answersAsFresh("a contract added", {});
    list[25][L"63"] = L"rb2738";
    answersAsFresh("a contract renamed before the last few", { Key(L"SHFE", L"RB2725") });
    list.resize(list.size() - 1);
    answersAsFresh("the last contract taken away", { Key(L"SHFE", L"RB2737") });
    list[25][L"63"] = L"rb2725";
    answersAsFresh("the contract named as before", { Key(L"SHFE", L"RB2738") });
}

// The tables in use share their storage with those a rebuild keeps: what look-ups record (a key
// outside the list, a listed dashed key matched by the reverse rule) stays out of the kept
// tables of a list of many chunks, so the next rebuild, from the same list or from one changed
// in its last contract, answers as a fresh database does.
TEST_F(ContractDbTest, MatchesRecordedBetweenRebuildsStayOutOfTheKeptTables)
{
    constexpr int count = 1200;
    const auto month = [](int n) { return std::to_wstring(10000 + n); };
    for (int n = 0; n <= count; ++n) stage.quotes->AddInstrument(KindsStage::Shfe, L"rb" + month(n));
    stage.quotes->AddInstrument(KindsStage::Shfe, L"au2705P600");
    Json::Value list(Json::arrayValue);
    list.append(Json::Value(Json::objectValue));
    list.append(JsonOf(LR"({"54": "SHFE", "63": "au2704-C-580"})"));
    for (int n = 0; n < count; ++n) list.append(Key(L"SHFE", (L"rb" + month(n)).c_str()));
    const STKPTR option(KindsStage::Shfe, L"au2704C580");
    const auto record = [&](const char* step) {
        EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", L"AU2705-P-600")), STKPTR(KindsStage::Shfe, L"au2705P600")) << step;
        EXPECT_EQ(db.FindContractByKey(option, false), Key(L"SHFE", L"AU2704-C-580")) << step;
        EXPECT_EQ(db.GetKeyToInstrument().at(L"SHFE").at(Key(L"SHFE", L"AU2704-C-580")), option) << step;
    };
    const auto answersAsFresh = [&](const char* step) {
        RebuildAndExpectFreshTables(list, step);
        EXPECT_EQ(db.GetKeyToInstrument().at(L"SHFE").count(Key(L"SHFE", L"AU2705-P-600")), 0u) << step;
        EXPECT_EQ(db.GetKeyToInstrument().at(L"SHFE").at(Key(L"SHFE", L"AU2704-C-580")).MarketID, -1) << step;
    };
    db.RebuildMappings(list, true);
    record("the first list");
    answersAsFresh("the same list");
    record("the same list");
    list[list.size() - 1][L"63"] = L"rb" + month(count);
    answersAsFresh("the last contract renamed");
    EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", (L"RB" + month(count)).c_str())), STKPTR(KindsStage::Shfe, L"rb" + month(count)));
    EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", (L"RB" + month(count - 1)).c_str())).MarketID, -1);
    EXPECT_EQ(db.FindSTKPTR(Key(L"SHFE", (L"RB" + month(0)).c_str())), STKPTR(KindsStage::Shfe, L"rb" + month(0)));
    record("the renamed list");
    answersAsFresh("the renamed list again");
}

// Rebuilds on two threads at once, from lists that differ near their end, share the tables the
// rebuilds leave behind while a third thread looks contracts up: every look-up finds a contract
// both lists hold, and the last rebuild leaves the tables a fresh database makes.
TEST_F(ContractDbTest, RebuildsOnSeveralThreadsAnswerAsAFreshDatabaseWould)
{
    for (int month = 2701; month <= 2760; ++month) stage.quotes->AddInstrument(KindsStage::Shfe, L"rb" + std::to_wstring(month));
    Json::Value lists[2] = { Json::Value(Json::arrayValue), Json::Value(Json::arrayValue) };
    for (Json::Value& list : lists) {
        list.append(Json::Value(Json::objectValue));
        for (int month = 2701; month <= 2740; ++month) list.append(Key(L"SHFE", (L"rb" + std::to_wstring(month)).c_str()));
    }
    for (int month = 2736; month <= 2740; ++month) lists[1][Json::ArrayIndex(month - 2700)][L"63"] = L"rb" + std::to_wstring(month + 20);
    db.RebuildMappings(lists[0], true);
    std::atomic<bool> stop { false };
    std::atomic<int> misses { 0 };
    std::thread reader([&] {
        while (!stop)
            for (int month = 2701; month <= 2735; ++month)
                if (db.FindSTKPTR(Key(L"SHFE", (L"RB" + std::to_wstring(month)).c_str())).MarketID != KindsStage::Shfe) ++misses;
    });
    RebuildOnTwoThreads(lists, 100);
    stop = true;
    reader.join();
    EXPECT_EQ(misses, 0);
    ExpectFreshTablesAfter({ lists[0], lists[1], lists[0] });
}

// Look-ups that record matches write the tables in use while rebuilds on other threads copy the
// kept tables those share: over lists of many chunks, the recorded matches are answered while
// they last, never reach the kept tables, and the last rebuild leaves a fresh database's tables.
TEST_F(ContractDbTest, MatchesRecordedWhileRebuildsRunStayInTheTablesInUse)
{
    constexpr int count = 1100;
    const auto code = [](int n) { return L"rb" + std::to_wstring(10000 + n); };
    for (int n = 0; n < count + 20; ++n) stage.quotes->AddInstrument(KindsStage::Shfe, code(n));
    for (int n = 0; n < 20; ++n) stage.quotes->AddInstrument(KindsStage::Shfe, L"au27" + std::to_wstring(n) + L"P600");
    Json::Value lists[2] = { Json::Value(Json::arrayValue), Json::Value(Json::arrayValue) };
    for (Json::Value& list : lists) {
        list.append(Json::Value(Json::objectValue));
        for (int n = 0; n < count; ++n) list.append(Key(L"SHFE", code(n).c_str()));
    }
    for (int n = count - 5; n < count; ++n) lists[1][Json::ArrayIndex(n + 1)][L"63"] = code(n + 20);
    db.RebuildMappings(lists[0], true);
    std::atomic<bool> stop { false };
    std::atomic<int> misses { 0 };
    std::thread recorder([&] {
        while (!stop)
            for (int n = 0; n < 20; ++n) {
                const std::wstring dashed = L"AU27" + std::to_wstring(n) + L"-P-600";
                if (db.FindSTKPTR(Key(L"SHFE", dashed.c_str())).MarketID != KindsStage::Shfe) ++misses;
                if (db.FindSTKPTR(Key(L"SHFE", (L"RB" + std::to_wstring(10000 + n)).c_str())).MarketID != KindsStage::Shfe) ++misses;
            }
    });
    RebuildOnTwoThreads(lists, 60);
    stop = true;
    recorder.join();
    EXPECT_EQ(misses, 0);
    ExpectFreshTablesAfter({ lists[1], lists[0] });
}

TEST_F(ContractDbTest, ContractsByCodeListEveryExchangeAscending)
{
    db.RebuildMappings(JsonOf(LR"([{}, {"54": "SHFE", "63": "x1"}, {"54": "DCE", "63": "X1"}, {"54": "INE", "63": "Y1"}])"),
                       false);
    EXPECT_EQ(db.EnumContractByCode(L"x1"), JsonOf(LR"([{"54": "DCE", "63": "X1"}, {"54": "SHFE", "63": "X1"}])"));
    EXPECT_TRUE(db.EnumContractByCode(L"Z1").isNull());
    db.SetContractHardMap(JsonOf(LR"({"Y1": "Z1"})"));
    EXPECT_EQ(db.EnumContractByCode(L"Z1"), JsonOf(LR"([{"54": "INE", "63": "Y1"}])"));
    EXPECT_TRUE(db.EnumContractByCode(L"z1").isNull()) << "the caller's text meets the hard map as it is";
    EXPECT_EQ(db.EnumContractsOnExchanges(L"Z1"), Json::Value());
}

TEST(ProductPrefixTest, PrefixIsWhatComesBeforeTheFirstDigitAfterTheFirstCharacter)
{
    const std::pair<const wchar_t*, const wchar_t*> prefixes[] = {
        { L"rb2701", L"rb" }, { L"1a23", L"1a" }, { L"9", L"" }, { L"SR", L"" }, { L"", L"" }, { L"a1", L"a" },
        { L"au2704-C-580", L"au" },
    };
    for (const auto& [code, prefix] : prefixes) EXPECT_EQ(ProductPrefix(code), prefix) << code;
    const std::tuple<const wchar_t*, const wchar_t*, bool> pairs[] = {
        { L"rb2701", L"RB2705", true }, { L"rb2701", L"ru2701", false }, { L"rb2701", L"r2701", false },
        { L"SR", L"SR", false }, { L"a1", L"A9", true }, { L"a1", L"SR", false },
    };
    for (const auto& [a, b, same] : pairs) EXPECT_EQ(SameProductPrefix(a, b), same) << a << " " << b;
}

}  // namespace
}  // namespace kindstest
