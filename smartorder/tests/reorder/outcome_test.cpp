// How an attempt ends: the finish-state codes of the order statuses, the attempt read back
// from the account's order cache, the add line, and the result texts, the shipped ones
// covering every code the engine ends with.
#include <filesystem>
#include <fstream>

#include "PlugInStage.h"
#include "entity/BaseEntityAccount.h"
#include "smartorder/reorder/ReorderOutcome.h"
#include "veko_scratch_folder.h"

namespace smartordertest {

namespace {

using namespace Veko::AutoOrder;

TEST(ReorderOutcome, EachOrderStatusHasItsCodeAtANormalEndAndAfterAStop)
{
    // The code after a stop is the normal code less 12, as 18 and 6 for status 4. The one
    // exception is e, whose normal code is 1010 while its stopped code is 10. Statuses are
    // compared whole and by case: E and 33 have no code and give 0, although e and 3 have one.
    const struct {
        const wchar_t* status;
        std::int32_t normal, stopped;
        // Having a code does not mean that the attempt is over: 6 maps to 20 or 8 and still does
        // not end it. Only 3, 4, 5 and e do.
        bool ends;
    } cases[] = {
        { L"x", 13, 1, false }, { L"0", 14, 2, false }, { L"1", 15, 3, false },  { L"2", 16, 4, false },
        { L"3", 17, 5, true },  { L"4", 18, 6, true },  { L"5", 19, 7, true },   { L"6", 20, 8, false },
        { L"8", 21, 9, false }, { L"e", 1010, 10, true }, { L"h", 23, 11, false }, { L"p", 24, 12, false },
        { L"E", 0, 0, false },  { L"7", 0, 0, false },  { L"", 0, 0, false },    { L"33", 0, 0, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapFinishState(c.status, false), c.normal) << c.status;
        EXPECT_EQ(MapFinishState(c.status, true), c.stopped) << c.status;
        EXPECT_EQ(EndsAttempt(c.status), c.ends) << c.status;
    }
}

TEST(ReorderOutcome, AnAttemptIsReadBackFromTheAccountsOrderCache)
{
    PlugInStage stage("smartorder_reorder_outcome");
    const Json::Value accountId = Veko::Account::NewEAccountID();
    // QueryAttempt is given just the account id, so the account must be on the stage for its cache
    // to be found.
    const auto account = stage.File(accountId, 1300);
    Json::Value row(Json::objectValue);
    // The row is found by field 65, the order id. Field 156 is the status, 130 the total and 113
    // the traded volume; the volumes are texts here and come back as numbers.
    row[L"65"] = L"801";
    row[L"156"] = L"4";
    row[L"157"] = L"已撤单";
    row[L"163"] = L"撤单成功";
    row[L"130"] = L"10";
    row[L"113"] = L"6";
    Json::Value orders(Json::arrayValue);
    orders.append(row);
    account->Fill(accounttest::TableKindAccount::Cache::Order, orders);

    const AttemptState stopped = QueryAttempt(accountId, L"801", true);
    // Field 157 and field 163 are joined by two dashes, in that order.
    EXPECT_EQ(stopped.text, L"已撤单--撤单成功");
    EXPECT_TRUE(stopped.ended);
    EXPECT_EQ(stopped.total, 10);
    EXPECT_EQ(stopped.traded, 6);
    // Status 4 gives 6 because the last argument says the re-order was stopped; the same row read
    // without a stop gives 18 on the next line.
    EXPECT_EQ(stopped.code, 6);
    EXPECT_EQ(QueryAttempt(accountId, L"801", false).code, 18);
    // An order missing from the cache reads as not ended, with code 0, so a caller cannot take it
    // for a finished attempt.
    const AttemptState none = QueryAttempt(accountId, L"999", false);
    EXPECT_EQ(none.text, L"");
    EXPECT_FALSE(none.ended);
    EXPECT_EQ(none.total + none.traded + none.code, 0);
}

TEST(ReorderOutcome, TheAddLineReadsTextsAsTextsAndNumbersAsNumbers)
{
    Json::Value record(Json::objectValue);
    record[L"ReorderId"] = L"R-1";
    // A reference into the record, so the later changes to order show in the next FormatAddLine
    // call.
    Json::Value& order = record[L"Order"];
    order[L"Contract"][L"ExchangeCode"] = L"SHFE";
    order[L"Contract"][L"ContractCode"] = L"rb2705";
    order[L"Volume"] = 3;
    order[L"Direction"] = L"0";
    order[L"OffsetFlag"] = L"1";
    order[L"PriceType"] = L"2";
    order[L"LimitPriceType"] = L"对手价";
    order[L"LimitPriceOffset"] = 2;
    order[L"LimitPrice"] = L"3500";
    EXPECT_EQ(FormatAddLine(record), L"新增|R-1|SHFE|rb2705|3|0|1|2|对手价|2|3500");
    order[L"LimitPrice"] = 3500.0;
    order[L"Volume"] = L"3";
    // Nothing is converted: the volume given as text prints 0, and the price given as a number
    // prints empty.
    EXPECT_EQ(FormatAddLine(record), L"新增|R-1|SHFE|rb2705|0|0|1|2|对手价|2|") << "a numeric price prints empty";
    // Even a null record keeps all its separators. Only the two numeric fields, volume and price
    // offset, print 0.
    EXPECT_EQ(FormatAddLine(Json::Value()), L"新增||||0|||||0|");
}

TEST(ReorderOutcome, ResultTextsComeFromTheArrayTheLaterEntryWinning)
{
    vekotest::ScratchFolder folder(std::filesystem::temp_directory_path(), "smartorder_result_texts");
    const auto write = [&](const char* name, const char* text) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is handed to the loader.
        std::ofstream(folder.Path() / name) << text;
        return (folder.Path() / name).wstring();
    };
    ResultTexts texts;
    // Code 17 appears twice and keeps the later text. Code 25 has no text and gets the default.
    // The entry without a code is stored under 0, and the bare 5 after it overwrites that with the
    // default.
    LoadResultTexts(write("a.json", R"([{"ResultCode": 17, "ResultMsg": "成交"}, {"ResultCode": 25},
        {"ResultCode": 17, "ResultMsg": "全部成交"}, {"ResultMsg": "零"}, 5])"),
                    texts);
    EXPECT_EQ(texts.Get(17), L"全部成交");
    EXPECT_EQ(texts.Get(25), L"DefaultError");
    EXPECT_EQ(texts.Get(0), L"DefaultError") << "an element that is no object reads as code 0 with the default, after 零";
    // A code that is not listed gives an empty text, not DefaultError, which is kept for entries
    // without one.
    EXPECT_EQ(texts.Get(99), L"");
    ResultTexts none;
    // A root that is no array, a text that is no JSON and a missing file each leave the table
    // empty without throwing.
    LoadResultTexts(write("b.json", R"({"ResultCode": 17, "ResultMsg": "成交"})"), none);
    LoadResultTexts(write("c.json", "garbage"), none);
    LoadResultTexts((folder.Path() / "missing.json").wstring(), none);
    EXPECT_EQ(none.Size(), 0u);
}

TEST(ReorderOutcome, TheShippedTextsNameEveryCodeTheEngineEndsWith)
{
    ResultTexts shipped;
    LoadResultTexts((std::filesystem::path(VEKO_STAGE_CFG_DIR) / "Strategy" / "ReorderMsgCfg.json").wstring(), shipped);
    // Get returns an empty text for a code the file lacks, so a new end code needs both an entry
    // in the shipped file and a place in this list.
    for (std::int32_t code : { 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,   17,   18,
                               19, 20, 21, 23, 24, 25, 26, 29, 30, 31, 32, 1009, 1010, 1100 })
        EXPECT_FALSE(shipped.Get(code).empty()) << code;
}

}  // namespace

}  // namespace smartordertest
