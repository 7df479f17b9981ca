// The commission and margin tables: the 6078 and 6079 answers, the look-ups by contract, the
// commission file of the trading day and its merge into the contract records.
#include <gtest/gtest.h>

#include <fstream>

#include "KindsStage.h"
#include "entity/kinds/ContractDB.h"
#include "sdk/files/JsonFile.h"

namespace kindstest {
namespace {

using Veko::Account::ContractDB;
using Rates = ContractDB::Rates;

// Reads the file byte for byte: binary mode keeps line ends as they are, so a result can be
// compared with the exact bytes written. A file that can't be opened gives an empty string, not an
// error.
std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets its own folder and its own empty ContractDB, so no rates carry over from one test
// to the next. Members are destroyed in reverse order, so the ContractDB goes before the stage.
class ContractRatesTest : public ::testing::Test {
protected:
    std::wstring File(const char* name) const { return (stage.folder / name).wstring(); }

    KindsStage stage;
    ContractDB db;
};

TEST_F(ContractRatesTest, AnswersAddExchangesAndReplaceOnlyTheirContracts)
{
    // The first element carries neither "54" nor "63", so it files nothing; the two records after
    // it land under one exchange each.
    db.StoreRateAnswer(Rates::Commission, JsonOf(LR"([{"3": "6078", "5": "r1"},
        {"54": "SHFE", "63": "rb2701", "r": 1}, {"54": "DCE", "63": "m2705", "r": 2}])"));
    auto rates = db.GetRates(Rates::Commission);
    ASSERT_EQ(rates.size(), 2u);
    // The contract code is matched without regard to case, so "RB2701" replaces the "rb2701"
    // record: SHFE still holds one contract, its "r" goes from 1 to 3, and DCE, absent from this
    // answer, keeps its record.
    db.StoreRateAnswer(Rates::Commission, JsonOf(LR"([{}, {"54": "SHFE", "63": "RB2701", "r": 3}])"));
    rates = db.GetRates(Rates::Commission);
    EXPECT_EQ(rates.size(), 2u);
    EXPECT_EQ(rates.at(L"SHFE").size(), 1u);
    // A look-up raises the exchange to upper case, so "shfe" reaches the table filed under "SHFE".
    EXPECT_EQ(db.GetRate(Rates::Commission, JsonOf(LR"({"54": "shfe", "63": "rb2701"})"))[L"r"], Json::Value(3));
    // Look-ups also take the long member names; an answer's records need "54" and "63" themselves,
    // as BadAnswersAndRecordsChangeNothing shows.
    EXPECT_EQ(db.GetRate(Rates::Commission, JsonOf(LR"({"ExchangeCode": "DCE", "ContractCode": "m2705"})"))[L"r"],
              Json::Value(2));
    EXPECT_TRUE(db.GetRate(Rates::Margin, JsonOf(LR"({"54": "DCE", "63": "m2705"})")).isNull())
        << "a commission record is no margin record";
    EXPECT_TRUE(db.GetRates(Rates::Margin).empty());
    // An answer may also be an object: its member values are taken as records and the member name
    // "a" plays no part.
    db.StoreRateAnswer(Rates::Margin, JsonOf(LR"({"a": {"54": "DCE", "63": "m2705", "m": 9}})"));
    EXPECT_EQ(db.GetRate(Rates::Margin, JsonOf(LR"({"54": "DCE", "63": "M2705"})"))[L"m"], Json::Value(9));
}

TEST_F(ContractRatesTest, LowerCaseExchangeIsStoredButNeverFound)
{
    // Storing keeps the exchange as it was sent, while a look-up searches for the upper-case form.
    // The record therefore sits under "shfe", and every spelling tried below ends up searching
    // "SHFE".
    db.StoreRateAnswer(Rates::Commission, JsonOf(LR"([{}, {"54": "shfe", "63": "rb2701"}])"));
    EXPECT_EQ(db.GetRates(Rates::Commission).count(L"shfe"), 1u);
    for (const wchar_t* exchange : { L"shfe", L"SHFE", L"Shfe" }) {
        Json::Value record(Json::objectValue);
        record[L"54"] = exchange;
        record[L"63"] = L"rb2701";
        EXPECT_TRUE(db.GetRate(Rates::Commission, record).isNull()) << exchange;
    }
}

TEST_F(ContractRatesTest, BadAnswersAndRecordsChangeNothing)
{
    // The last answer mixes elements that are no objects with records lacking "54" or "63", or
    // naming them the long way. None of them may leave even an empty exchange entry, as the tables
    // must stay wholly empty.
    for (const wchar_t* answer : { L"null", L"5", LR"("text")", L"true", LR"([1, "a", null, [], {"63": "rb2701"},
          {"ExchangeCode": "SHFE", "ContractCode": "rb2701"}, {"54": "SHFE"}])" }) {
        db.StoreRateAnswer(Rates::Commission, JsonOf(answer));
        db.StoreRateAnswer(Rates::Margin, JsonOf(answer));
    }
    EXPECT_TRUE(db.GetRates(Rates::Commission).empty());
    EXPECT_TRUE(db.GetRates(Rates::Margin).empty());
    for (const wchar_t* record : { L"null", L"[]", LR"({"63": "x"})", LR"("SHFE")" })
        EXPECT_TRUE(db.GetRate(Rates::Commission, JsonOf(record)).isNull()) << record;
    // A "54" that is no text files under the empty exchange, where no look-up goes.
    db.StoreRateAnswer(Rates::Commission, JsonOf(LR"([{"54": 5, "63": "x1"}])"));
    EXPECT_EQ(db.GetRates(Rates::Commission).count(L""), 1u);
    EXPECT_TRUE(db.GetRate(Rates::Commission, JsonOf(LR"({"54": 5, "63": "x1"})")).isNull());
}

TEST_F(ContractRatesTest, TheFileKeepsTheDaysTableAndOtherDaysAreIgnored)
{
    // Sent as SHFE before DCE and rb2701 before ag2706, so that the order checked in the file
    // below can't come from the order of arrival.
    db.StoreRateAnswer(Rates::Commission, JsonOf(LR"([{}, {"54": "SHFE", "63": "rb2701", "r": 1},
        {"54": "SHFE", "63": "ag2706", "r": 2}, {"54": "DCE", "63": "m2705", "r": 3}])"));
    ASSERT_TRUE(db.SaveCommissionRates(File("c.json"), L"20270105"));
    const Json::Value written = Veko::Utility::ReadJsonFile(File("c.json"), {});
    EXPECT_EQ(written[L"TradeDate"], Json::Value(L"20270105"));
    // Markets are written in sorted order, DCE then SHFE, and contracts are sorted within a
    // market, which puts AG2706 before RB2701.
    ASSERT_EQ(written[L"Commissions"].size(), 2u);
    EXPECT_EQ(written[L"Commissions"][0u][L"Market"], Json::Value(L"DCE"));
    // The written key has the contract code in upper case, though the answer said "ag2706".
    EXPECT_EQ(written[L"Commissions"][1u][L"ContractCommissions"][0u][L"Contract"],
              JsonOf(LR"({"54": "SHFE", "63": "AG2706"})"));
    EXPECT_EQ(written[L"Commissions"][1u][L"ContractCommissions"][0u][L"Commission"][L"r"], Json::Value(2));
    EXPECT_EQ(FileBytes(stage.folder / "c.json").substr(0, 1), "{") << "plain UTF-8 without a byte-order mark";

    ContractDB other;
    other.LoadCommissionRates(File("c.json"), L"20270105");
    EXPECT_EQ(other.GetRates(Rates::Commission), db.GetRates(Rates::Commission));
    EXPECT_EQ(other.CommissionTradeDate(), L"20270105");
    // The day must match as written: the same date with dashes counts as another day, and the load
    // drops the table held so far instead of keeping it.
    other.LoadCommissionRates(File("c.json"), L"2027-01-05");
    EXPECT_TRUE(other.GetRates(Rates::Commission).empty());
    other.LoadCommissionRates(File("missing.json"), L"20270105");
    EXPECT_TRUE(other.GetRates(Rates::Commission).empty());

    // An empty table writes nulls, and reads back empty.
    ASSERT_TRUE(other.SaveCommissionRates(File("empty.json"), L"20270106"));
    EXPECT_TRUE(Veko::Utility::ReadJsonFile(File("empty.json"), {})[L"Commissions"].isNull());
    // An empty path is reported as a failed save.
    EXPECT_FALSE(other.SaveCommissionRates(L"", L"20270106"));
}

TEST_F(ContractRatesTest, BrokenFilesLeaveTheTableEmptyAndTheFileAsItIs)
{
    const std::string good = R"({"TradeDate": "20270105", "Commissions": [{"Market": "SHFE", "ContractCommissions":
        [{"Contract": {"54": "SHFE", "63": "RB2701"}, "Commission": {"r": 1}}]}]})";
    // Each entry spoils one level of the good file: the text, the root, the day, the list, a
    // market, a contract key or a commission. The last one starts with an acceptable market and
    // then holds a 7, so one bad element refuses the whole file.
    const std::string files[] = {
        good.substr(0, good.size() / 2),
        "not json at all",
        R"([{"TradeDate": "20270105"}])",
        R"({"TradeDate": 20270105, "Commissions": []})",
        R"({"TradeDate": "20270105", "Commissions": {"Market": "SHFE"}})",
        R"({"TradeDate": "20270105", "Commissions": [{"Market": 5, "ContractCommissions": []}]})",
        R"({"TradeDate": "20270105", "Commissions": [{"Market": "SHFE", "ContractCommissions": "x"}]})",
        R"({"TradeDate": "20270105", "Commissions": [{"Market": "SHFE", "ContractCommissions": [{"Contract": "k", "Commission": {}}]}]})",
        R"({"TradeDate": "20270105", "Commissions": [{"Market": "SHFE", "ContractCommissions": [{"Contract": {"54": "SHFE", "63": "RB2701"}, "Commission": 1}]}]})",
        R"({"TradeDate": "20270105", "Commissions": [{"Market": "DCE", "ContractCommissions": null}, 7]})",
    };
    const std::filesystem::path path = stage.folder / "broken.json";
    for (const std::string& bytes : files) {
        // Refilled before each load, so an empty table afterwards proves that the failed load
        // cleared it, not that it was empty all along.
        db.StoreRateAnswer(Rates::Commission, JsonOf(LR"([{"54": "SHFE", "63": "old"}])"));
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the load reads them.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        db.LoadCommissionRates(path.wstring(), L"20270105");
        EXPECT_TRUE(db.GetRates(Rates::Commission).empty()) << bytes;
        EXPECT_EQ(FileBytes(path), bytes);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << good;
    db.LoadCommissionRates(path.wstring(), L"20270105");
    EXPECT_EQ(db.GetRates(Rates::Commission).at(L"SHFE").size(), 1u) << "the good file of the same series loads";

    // A file far beyond any account's table is not read.
    {
        // The enclosing block closes the stream, flushing the tail of the file before the load.
        std::ofstream huge(path, std::ios::binary | std::ios::trunc);
        huge << R"({"TradeDate": "20270105", "Commissions": [{"Market": "SHFE", "ContractCommissions": [)";
        const std::string entry = R"({"Contract": {"54": "SHFE", "63": "RB2701"}, "Commission": {"r": 1}},)";
        // Writes at least 33 MiB of repeated entries. The closing entry has no trailing comma, so
        // the JSON is well formed and its day matches: size alone is the reason it is refused.
        for (std::size_t written = 0; written < 33u * 1024u * 1024u; written += entry.size()) huge << entry;
        huge << R"({"Contract": {"54": "SHFE", "63": "X"}, "Commission": {}}]}]})";
    }
    db.LoadCommissionRates(path.wstring(), L"20270105");
    EXPECT_TRUE(db.GetRates(Rates::Commission).empty());
}

TEST_F(ContractRatesTest, CommissionMembersCompleteTheContractRecordsAtAFullRebuild)
{
    // "244" and "nested.a" clash with the contract record below, while "c1" and "nested.b" exist
    // only here, so the merge shows both which side wins and what is filled in.
    db.StoreRateAnswer(Rates::Commission, JsonOf(LR"([{}, {"54": "SHFE", "63": "rb2701", "244": "99", "c1": "0.1",
        "nested": {"a": 1, "b": 2}}])"));
    const Json::Value list = JsonOf(LR"([{}, {"54": "SHFE", "63": "rb2701", "244": "10", "nested": {"a": 5}},
        {"54": "DCE", "63": "m2705"}])");
    // With true, the rebuild makes no contract records, so there is nothing yet for the commission
    // members to complete; the call with false does both.
    db.RebuildMappings(list, true);
    EXPECT_FALSE(db.GetContractInfo(JsonOf(LR"({"54": "SHFE", "63": "RB2701"})")).isObject()) << "no records yet";
    db.RebuildMappings(list, false);
    const Json::Value info = db.GetContractInfo(JsonOf(LR"({"54": "SHFE", "63": "RB2701"})"));
    EXPECT_EQ(info[L"244"], Json::Value(L"10")) << "the record's own members stay";
    EXPECT_EQ(info[L"c1"], Json::Value(L"0.1"));
    // The merge goes into nested objects: "a" keeps the record's 5 over the commission's 1, and
    // the missing "b" is added as 2.
    EXPECT_EQ(info[L"nested"], JsonOf(LR"({"a": 5, "b": 2})"));
    EXPECT_EQ(info[L"63"], Json::Value(L"rb2701"));
    // The commission table has nothing for m2705, and members of another contract's commission
    // must not spill over to it.
    EXPECT_FALSE(db.GetContractInfo(JsonOf(LR"({"54": "DCE", "63": "M2705"})")).isMember(L"c1"));
}

}  // namespace
}  // namespace kindstest
