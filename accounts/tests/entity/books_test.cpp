// The order and trade books on their own: the fixed-size records from STEP records, the
// answer arrays they are filed in, the sorted buffers, the average prices, and the trace texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "entity/books/AveragePrices.h"
#include "entity/books/BookRecords.h"
#include "entity/books/SortedBook.h"
#include "entity/books/TraceTexts.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextFormat.h"

namespace books_test {

using namespace Veko::Account;

// Cases are written as JSON text, so a record can hold a number, a null or an object where the
// book expects a text as easily as a proper text.
Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

TEST(BookRecordsTest, AnOrderRecordFillsItsEntryAndBadTextsReadAsZero)
{
    // The entry is compared field by field with this one record, which mixes good texts with a
    // word, a bare number and an overflowing number. A field that cannot be read must not spoil
    // the ones beside it.
    const Json::Value record = Json(LR"({"54": "SHFE", "63": "rb2705", "112": "1", "119": "1", "156": "2",
        "117": "0", "65": "O-7", "130": "5", "113": "abc", "158": 3, "114": "1e999", "46": "09:30:01",
        "7011": "c9"})");
    const OrderEntry entry = ParseOrderRecord(record, 4);
    EXPECT_EQ(BookTextToWide(entry.exchangeCode), L"SHFE");
    EXPECT_EQ(BookTextToWide(entry.contractCode), L"rb2705");
    EXPECT_EQ(entry.direction, '1');
    // The record carries "1" under "119" but has no "125", so this must stay 0. An order's class
    // is not taken from the key that a trade's class119 goes with.
    EXPECT_EQ(entry.class125, 0);
    EXPECT_EQ(entry.status, '2');
    EXPECT_EQ(BookTextToWide(entry.orderNo), L"O-7");
    EXPECT_EQ(entry.volume, 5);
    // "abc" is no number, 3 is no text, "1e999" is not finite.
    EXPECT_EQ(entry.tradedVolume, 0);
    EXPECT_EQ(entry.cancelledVolume, 0);
    // 1e999 is beyond the range of a double and would otherwise arrive as infinity, which would
    // spread into every sum made with the price.
    EXPECT_EQ(entry.avgPrice, 0.0);
    EXPECT_EQ(entry.kind, 6);
    EXPECT_EQ(entry.index, 4);
    EXPECT_EQ(BookTextToWide(entry.timeKey), L"09:30:01");
    EXPECT_EQ(BookTextToWide(entry.cursor), L"c9");
}

TEST(BookRecordsTest, LongCodesAreCutTo259UnitsWithoutHalfASurrogatePair)
{
    Json::Value record(Json::objectValue);
    record[L"63"] = std::wstring(300, L'x');
    // The character U+1F600 takes two UTF-16 units, here the 259th and 260th. A plain cut at 259
    // would keep the first half of the pair, so the whole pair is dropped and 258 units remain,
    // while the plain text above fills all 259.
    record[L"65"] = std::wstring(258, L'a') + L"\U0001F600" + L"b";
    const OrderEntry entry = ParseOrderRecord(record, 1);
    EXPECT_EQ(BookTextToWide(entry.contractCode), std::wstring(259, L'x'));
    EXPECT_EQ(BookTextToWide(entry.orderNo), std::wstring(258, L'a'));
}

TEST(BookRecordsTest, TheTradeAmountIsWrittenInTheGeneralFormatOnlyWhenItIsNotZero)
{
    // The amounts show six significant digits: 7 * 1234.5678 = 8641.9746 is written 8641.97, and
    // 100000 * 12345.6 = 1234560000 turns to exponent form. A zero volume and the two prices that
    // give no finite number leave no amount to write.
    struct Case {
        const wchar_t* volume;
        const wchar_t* price;
        const wchar_t* amount;  // null: no "133"
    } cases[] = {
        { L"3", L"20", L"60" },
        { L"7", L"1234.5678", L"8641.97" },
        { L"100000", L"12345.6", L"1.23456e+09" },
        { L"0", L"20", nullptr },
        { L"3", L"nan", nullptr },
        { L"3", L"1e999", nullptr },
    };
    for (const Case& c : cases) {
        Json::Value record(Json::objectValue);
        record[L"66"] = L"T1";
        record[L"113"] = c.volume;
        record[L"114"] = c.price;
        // The parse also writes into the record it is given, so each case builds its own record. A
        // "133" left from an earlier case would hide a missing one.
        const TradeEntry entry = ParseTradeRecordAndAmount(record);
        SCOPED_TRACE(std::wstring(c.volume) + L" @ " + c.price);
        EXPECT_TRUE(std::isfinite(entry.amount));
        // Indexing a non-const Json object creates a null member for a missing key. The case
        // without an amount therefore asks isMember, which leaves the record as it is.
        if (c.amount)
            EXPECT_EQ(record[L"133"], Json::Value(c.amount));
        else
            EXPECT_FALSE(record.isMember(L"133"));
    }
}

TEST(BookRecordsTest, TheGeneralFormatOfWholeNumbersIsTheFormattersOwn)
{
    // The values sit around the edges of the format: 999999 is the last whole number with six
    // digits, 1e6 the first that needs an exponent, 123456.5 has a seventh digit to round, -0.0
    // tests the sign, and 4294967296 is 2^32, one more than 32 bits can hold.
    for (const double value : { 0.0, -0.0, 1.0, -1.0, 3500.0, -3500.0, 999999.0, -999999.0, 1e6, -1e6, 123456.5,
                                0.5, 1e-7, 35000000.0, 4294967296.0 })
        EXPECT_EQ(GeneralNumberText(value), DoubleToWString(-1, value)) << value;
}

// What the costing reads of a trade record is what the full parse reads, "133" written alike.
TEST(BookRecordsTest, TheCostFieldsOfATradeAreTheParsedOnes)
{
    const std::wstring astral = std::wstring(L"rb") + L"\U0001F600";
    // The length 4 is needed to keep the NUL and the x behind it. Built from the pointer alone,
    // the string would end at "rb".
    const std::wstring nul = std::wstring(L"rb\0x", 4);
    // In turn the records are complete, without a class and with unreadable numbers, with numbers
    // where texts belong, with a code outside the basic plane and a time text that is too long,
    // and with a NUL inside the code and the time.
    const std::vector<Json::Value> records = {
        Json(LR"({"54": "SHFE", "63": "rb2705", "112": "1", "119": "1", "117": "2", "113": "7", "114": "1234.5678",
            "46": "09:30:01", "66": "T9"})"),
        Json(LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "113": "abc", "114": "1e999"})"),
        Json(LR"({"54": 5, "113": "3", "114": "3500", "46": 7})"),
        [&] {
            Json::Value r = Json(LR"({"54": "SHFE", "113": "2", "114": "10"})");
            r[L"63"] = astral;
            r[L"46"] = std::wstring(300, L't');
            return r;
        }(),
        [&] {
            Json::Value r = Json(LR"({"54": "SHFE", "113": "2", "114": "10"})");
            r[L"63"] = nul;
            r[L"46"] = nul;
            return r;
        }(),
    };
    for (const Json::Value& given : records) {
        SCOPED_TRACE(JsonToFastText(given));
        // Both readers may add "133" to their argument, so each gets its own copy. Comparing the
        // whole copies afterwards shows that they wrote the same amount, or both none, and touched
        // nothing else differently.
        Json::Value parsed = given, costed = given;
        const TradeEntry entry = ParseTradeRecordAndAmount(parsed);
        const TradeCostFields fields = ReadTradeCostFieldsAndAmount(costed);
        EXPECT_EQ(costed, parsed);
        EXPECT_EQ(fields.direction, entry.direction);
        EXPECT_EQ(fields.class119, entry.class119);
        EXPECT_EQ(fields.openClose, entry.openClose);
        EXPECT_EQ(fields.volume, entry.volume);
        EXPECT_EQ(fields.price, entry.price);
        EXPECT_EQ(fields.amount, entry.amount);
        // A u16string made from the entry's array ends at the first zero unit, so the unused rest
        // of the fixed-size field plays no part in the comparison.
        EXPECT_EQ(fields.timeKey, std::u16string(entry.timeKey));
        EXPECT_EQ(FieldBookText(given, L"66"), std::u16string(entry.tradeNo));
        // The list has both the code with the NUL inside and the bare "rb", besides the empty
        // text. The test does not fix which of them matches; it demands that the direct comparison
        // and the parsed entry give the same answer for each.
        for (const std::wstring& wanted : { std::wstring(L"SHFE"), std::wstring(L"rb2705"), astral, nul, std::wstring(L"rb"), std::wstring() }) {
            EXPECT_EQ(FieldIsBookText(given, L"54", wanted), BookTextToWide(entry.exchangeCode) == wanted);
            EXPECT_EQ(FieldIsBookText(given, L"63", wanted), BookTextToWide(entry.contractCode) == wanted);
        }
    }
    // The comparison works on the cut text: a record with 300 units equals a wanted text of 259.
    // Comparing the raw field would miss an entry whose stored code had been cut.
    Json::Value longCode(Json::objectValue);
    longCode[L"63"] = std::wstring(300, L'x');
    EXPECT_TRUE(FieldIsBookText(longCode, L"63", std::wstring(259, L'x'))) << "as the cut book text reads back";
}

TEST(BookRecordsTest, AppendingFilesTheRecordAndCountsItInTheHeader)
{
    // A null cache becomes an array whose first element is the header, and without a function
    // number that header says 6019. "6" and "7" both hold the number of records, the header not
    // counted.
    Json::Value cache;
    AppendAnswerRecord(cache, Json(LR"({"65": "1"})"));
    EXPECT_EQ(cache, Json(LR"([{"3": "6019", "6": "1", "7": "1"}, {"65": "1"}])"));
    // The 6013 is ignored here because the cache already has a header. The function number matters
    // only when a header has to be made, as for the empty array below.
    AppendAnswerRecord(6013, cache, Json(LR"({"65": "2"})"));
    EXPECT_EQ(cache[0u], Json(LR"({"3": "6019", "6": "2", "7": "2"})"));
    // Two records and the header make three, so a record's position in the cache is one more than
    // its place among the records.
    EXPECT_EQ(cache.size(), 3u);

    Json::Value empty(Json::arrayValue);
    AppendAnswerRecord(6013, empty, Json(LR"({"66": "9"})"));
    EXPECT_EQ(empty, Json(LR"([{"3": "6013", "6": "1", "7": "1"}, {"66": "9"}])"));
}

TEST(BookRecordsTest, MergingTakesOnlyNonEmptyTexts)
{
    Json::Value target = Json(LR"({"65": "1", "113": "2", "156": "1"})");
    // "113" is replaced and "46" is added. The empty "156" must not wipe the known "1", and the
    // number, the object and the null are passed over because they are no texts.
    MergeRecordFields(target, Json(LR"({"113": "3", "156": "", "114": 5, "x": {"a": "b"}, "7": null, "46": "t"})"));
    EXPECT_EQ(target, Json(LR"({"65": "1", "113": "3", "156": "1", "46": "t"})"));
    // A source that is not an object has no fields to give, so the target keeps its four.
    MergeRecordFields(target, Json::Value(L"text"));
    EXPECT_EQ(target.size(), 4u);
}

// A buffer made as the account makes its order book.
struct OrderBuffer {
    // SetUp runs in the constructor's body, after the book below has been built on the buffer. The
    // book therefore has to look at the record size when it is used, not when it is constructed.
    OrderBuffer() { buffer.SetUp(0, sizeof(OrderEntry), 128); }
    void Add(const wchar_t* number, std::int32_t index)
    {
        Json::Value record(Json::objectValue);
        record[L"65"] = number;
        book.Insert(ParseOrderRecord(record, index));
    }
    // The entries are read by position and without a search, so this shows the order the buffer
    // has at that moment and does not itself cause a sort.
    std::vector<std::wstring> Numbers()
    {
        std::vector<std::wstring> numbers;
        for (std::size_t i = 0; i < buffer.Count(); ++i) numbers.push_back(BookTextToWide(book.EntryAt(i)->orderNo));
        return numbers;
    }
    // The buffer must stay declared before the book, since members are initialised in the order of
    // declaration and the book is built on the buffer.
    TListBuffer buffer;
    OrderBook book { buffer };
};

TEST(SortedBookTest, InsertionsKeepTheBookInUtf16OrderAndSearchesFindEveryKey)
{
    OrderBuffer orders;
    // U+FF21 sorts after U+1F600 by UTF-16 unit (0xD83D), though not by code point.
    for (const wchar_t* n : { L"20", L"3", L"\uFF21", L"100", L"\U0001F600", L"3" }) orders.Add(n, 1);
    EXPECT_TRUE(orders.buffer.sorted);
    // Numbers are compared as texts, not by value, so "100" comes before "20" and "20" before "3".
    // The second "3" is kept as a record of its own.
    EXPECT_EQ(orders.Numbers(),
              (std::vector<std::wstring> { L"100", L"20", L"3", L"3", L"\U0001F600", L"\uFF21" }));
    for (const wchar_t* n : { L"100", L"20", L"3", L"\U0001F600", L"\uFF21" }) {
        OrderEntry key {};
        CopyBookText(key.orderNo, n);
        EXPECT_GE(orders.book.Find(key.orderNo), 0) << n;
    }
    // "4" would belong in the middle, between "3" and U+1F600, and the empty key before
    // everything. Both have to end in -1 and not in the place where they would be inserted.
    EXPECT_EQ(orders.book.Find(u"4"), -1);
    EXPECT_EQ(orders.book.Find(u""), -1);
}

TEST(SortedBookTest, RecordsAppendedUnsortedAreSortedByTheNextSearch)
{
    OrderBuffer orders;
    for (const wchar_t* n : { L"c", L"a", L"b" }) {
        Json::Value record(Json::objectValue);
        record[L"65"] = n;
        const OrderEntry entry = ParseOrderRecord(record, 1);
        // Appending to the buffer directly goes past the book's Insert, so the records lie as they
        // came: c, a, b.
        orders.buffer.Append(&entry);
    }
    // "a" was appended second but is found at 0, since the search sorts first and gives the
    // position after sorting.
    EXPECT_EQ(orders.book.Find(u"a"), 0);
    EXPECT_EQ(orders.Numbers(), (std::vector<std::wstring> { L"a", L"b", L"c" }));

    // A buffer of another record size is not this book.
    TListBuffer other;
    OrderBook wrong(other);
    // A zeroed entry has an empty number, so the search for the empty key below would find it if
    // Insert had filed it.
    const OrderEntry entry {};
    wrong.Insert(entry);
    EXPECT_EQ(other.Count(), 0u);
    EXPECT_EQ(wrong.Find(u""), -1);
}

TEST(SortedBookTest, ManyInsertionsInScrambledOrderKeepDuplicatesInTheirOrderOfArrival)
{
    OrderBuffer orders;
    // 3000 insertions of 1000 numbers, each number three times, in a scrambled order.
    constexpr int Numbers = 1000;
    std::vector<std::wstring> expected;
    std::map<std::wstring, int> firstArrival;
    for (int i = 0; i < 3 * Numbers; ++i) {
        // 7919 and 1000 share no factor, so each run of 1000 steps meets every number once: 0,
        // 919, 838 and so on. Equal numbers come 1000 insertions apart, at i, i + 1000 and i +
        // 2000.
        const std::wstring number = L"N" + std::to_wstring(std::int64_t(i) * 7919 % Numbers);
        orders.Add(number.c_str(), i);
        expected.push_back(number);
        // emplace leaves an existing key alone, so the map keeps the index of the first arrival
        // through the two later rounds.
        firstArrival.emplace(number, i);
    }
    // All numbers are plain ASCII, so sorting the wide strings gives the same order as the book's
    // UTF-16 comparison.
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(orders.Numbers(), expected);
    for (std::size_t i = 1; i < orders.buffer.Count(); ++i) {
        const OrderEntry& before = *orders.book.EntryAt(i - 1);
        const OrderEntry& after = *orders.book.EntryAt(i);
        // The index is the count of insertions at arrival. Among equal numbers it has to rise
        // strictly, or a later record was put before an earlier one.
        if (CompareBookText(before.orderNo, after.orderNo) == 0) {
            ASSERT_LT(before.index, after.index) << i;
        }
    }
    for (const auto& [number, first] : firstArrival) {
        OrderEntry key {};
        CopyBookText(key.orderNo, number);
        const long at = orders.book.Find(key.orderNo);
        ASSERT_GE(at, 0) << number;
        // A look-up finds the one of the three that came first.
        EXPECT_EQ(orders.book.EntryAt(std::size_t(at))->index, first) << number;
    }
    // "N1000" would fall between "N100" and "N101", "M" before the first record and "O" behind the
    // last, so a miss is tried inside the book and at both of its ends.
    EXPECT_EQ(orders.book.Find(u"N1000"), -1);
    EXPECT_EQ(orders.book.Find(u"M"), -1);
    EXPECT_EQ(orders.book.Find(u"O"), -1);
}

TEST(SortedBookTest, AnEmptiedBookFindsNothingAndRecordsAppendedAfterInsertionsSortBehindTheirEquals)
{
    OrderBuffer orders;
    for (const wchar_t* n : { L"b", L"a", L"c" }) orders.Add(n, 1);
    // After the insertions the book has been in use, so the two searches check that nothing
    // remembered about the three records outlives the clearing.
    orders.buffer.Clear();
    EXPECT_EQ(orders.book.Find(u"a"), -1);
    EXPECT_EQ(orders.book.Find(u"b"), -1);

    orders.Add(L"b", 1);
    orders.Add(L"d", 2);
    // The buffer now holds b, d, b, a with the indexes 1, 2, 3, 4. The next search has to sort
    // them and still leave the inserted b before the appended one.
    for (const auto& [number, index] : { std::pair { L"b", 3 }, std::pair { L"a", 4 } }) {
        Json::Value record(Json::objectValue);
        record[L"65"] = number;
        const OrderEntry entry = ParseOrderRecord(record, index);
        orders.buffer.Append(&entry);
    }
    const long b = orders.book.Find(u"b");
    ASSERT_EQ(b, 1);
    EXPECT_EQ(orders.book.EntryAt(1)->index, 1);
    EXPECT_EQ(orders.book.EntryAt(2)->index, 3);
    EXPECT_EQ(orders.Numbers(), (std::vector<std::wstring> { L"a", L"b", L"b", L"d" }));
    // "c" was in the book before it was cleared and has not been added again, so it must not be
    // found.
    EXPECT_EQ(orders.book.Find(u"c"), -1);
    // Insertions after the sort land among the sorted records.
    orders.Add(L"c", 5);
    EXPECT_EQ(orders.Numbers(), (std::vector<std::wstring> { L"a", L"b", L"b", L"c", L"d" }));
    EXPECT_EQ(orders.book.Find(u"c"), 3);
}

// Orders and trades as a 6019 and a 6013 answer give them.
Json::Value Answer(int function, const wchar_t* records)
{
    // The header takes place 0, so the first record of an answer is at 1. The pricing tests count
    // their orders from there.
    Json::Value header(Json::objectValue);
    MakeAnswerHeader(header, function);
    Json::Value answer(Json::arrayValue);
    answer.append(header);
    for (const Json::Value& record : Json(records)) answer.append(record);
    return answer;
}

TEST(AveragePricesTest, TheAverageCountsTheOrdersOwnDirectionInVolumeAndItsContractInAmount)
{
    // B already has a price and must keep it although a trade at 9 exists. C's "0" does not count
    // as a price, so it is worked out anew and ends as "-".
    Json::Value orders = Answer(6019, LR"([
        {"65": "A", "63": "rb", "112": "0"},
        {"65": "B", "63": "rb", "112": "0", "114": "7"},
        {"65": "C", "63": "rb", "112": "0", "114": "0"},
        {"65": "D", "63": "rb", "112": "1"},
        {"65": "E", "63": "rb", "112": "0"}])");
    const Json::Value trades = Answer(6013, LR"([
        {"65": "C", "63": "rb", "112": "0", "113": "4", "114": "abc"},
        {"65": "A", "63": "rb", "112": "0", "113": "3", "114": "20"},
        {"65": "B", "63": "rb", "112": "0", "113": "9", "114": "9"},
        {"65": "A", "63": "rb", "112": "0", "113": "2", "114": "10"},
        {"65": "A", "63": "rb", "112": "1", "113": "5", "114": "4"},
        {"65": "E", "63": "hc", "112": "0", "113": "5", "114": "4"},
        {"65": "Z", "63": "rb", "112": "0", "113": "5", "114": "4"}])");
    // The second answer starts as a copy of the orders, so the two can be equal at the end only if
    // each new price was written to both.
    Json::Value answer = orders;
    UpdateAveragePrices(orders, trades, &answer);
    // A: volume 2 + 3 of its direction, amount 20 + 60 + 20 of every direction: 100 / 5.
    EXPECT_EQ(orders[1u][L"114"], Json::Value(L"20"));
    EXPECT_EQ(orders[2u][L"114"], Json::Value(L"7"));
    // C's trade has no price, D has no trades, E's trade is of another contract.
    EXPECT_EQ(orders[3u][L"114"], Json::Value(L"-"));
    EXPECT_EQ(orders[4u][L"114"], Json::Value(L"-"));
    EXPECT_EQ(orders[5u][L"114"], Json::Value(L"-"));
    EXPECT_EQ(answer, orders);
}

TEST(AveragePricesTest, TwoTradesOfTheOrdersDirectionGiveTheirWeightedPrice)
{
    Json::Value orders = Answer(6019, LR"([{"65": "7", "63": "rb", "112": "0"}])");
    const Json::Value trades = Answer(6013, LR"([
        {"65": "7", "63": "rb", "112": "0", "113": "2", "114": "10"},
        {"65": "7", "63": "rb", "112": "0", "113": "3", "114": "20"}])");
    UpdateAveragePrices(orders, trades, nullptr);
    // (2 * 10 + 3 * 20) / 5 = 16, weighted by volume; the plain mean of the two prices would be
    // 15.
    EXPECT_EQ(orders[1u][L"114"], Json::Value(L"16"));

    // Empty caches change nothing.
    Json::Value untouched = orders;
    // Without its price the order is open to pricing again. With no trades at all not even the "-"
    // may be written, so the copy has to stay as it was.
    untouched[1u].removeMember(L"114");
    Json::Value copy = untouched;
    UpdateAveragePrices(copy, Json::Value(Json::arrayValue), nullptr);
    EXPECT_EQ(copy, untouched);
}

TEST(AveragePricesTest, TradesGoToTheFirstOrderOfTheirNumberAndKeysCompareByTheirFirst127Units)
{
    // The order's keys end in x and the trade's in y, each at the 128th unit. The two match only
    // because that unit is left out of the comparison.
    const std::wstring longNumber(127, L'7');
    const std::wstring longContract(127, L'c');
    Json::Value orders = Answer(6019, LR"([
        {"65": "A", "63": "rb", "112": "0"},
        {"65": "A", "63": "rb", "112": "0"},
        {"65": "P", "63": "rb", "112": "0", "114": "5"},
        {"65": "P", "63": "rb", "112": "0"},
        {"63": "rb", "112": "0"}])");
    Json::Value order(Json::objectValue);
    order[L"65"] = longNumber + L"x";
    order[L"63"] = longContract + L"x";
    order[L"112"] = L"1";
    orders.append(order);
    Json::Value trades = Answer(6013, LR"([
        {"65": "A", "63": "rb", "112": "0", "113": "2", "114": "10"},
        {"65": "P", "63": "rb", "112": "0", "113": "2", "114": "10"},
        {"63": "rb", "112": "0", "113": "1", "114": "3"}])");
    // Numbers and contracts that differ only after their 127th unit are the same.
    Json::Value trade(Json::objectValue);
    trade[L"65"] = longNumber + L"y";
    trade[L"63"] = longContract + L"y";
    trade[L"112"] = L"1";
    trade[L"113"] = L"4";
    trade[L"114"] = L"2.5";
    trades.append(trade);
    UpdateAveragePrices(orders, trades, nullptr);
    EXPECT_EQ(orders[1u][L"114"], Json::Value(L"10"));
    // The second "A" and the second "P" get nothing: their trades went to the first of them,
    // and the first "P" keeps its own price.
    EXPECT_EQ(orders[2u][L"114"], Json::Value(L"-"));
    EXPECT_EQ(orders[3u][L"114"], Json::Value(L"5"));
    EXPECT_EQ(orders[4u][L"114"], Json::Value(L"-"));
    // An order without number takes the trades without number.
    EXPECT_EQ(orders[5u][L"114"], Json::Value(L"3"));
    EXPECT_EQ(orders[6u][L"114"], Json::Value(L"2.5"));
}

TEST(AveragePricesTest, EachOfThousandsOfOrdersGetsTheAverageOfItsOwnTrades)
{
    constexpr int Orders = 3000;
    Json::Value orders(Json::arrayValue), trades(Json::arrayValue);
    // Row 0 is the header's place and is not priced, so an empty object is enough to hold it.
    orders.append(Json::Value(Json::objectValue));
    trades.append(Json::Value(Json::objectValue));
    for (int i = 0; i < Orders; ++i) {
        Json::Value order(Json::objectValue);
        order[L"65"] = std::to_wstring(i * 7);
        // The 13 contracts are shared by all the orders, so the contract alone does not tell whose
        // trade it is; the order number has to.
        order[L"63"] = L"c" + std::to_wstring(i % 13);
        order[L"112"] = L"0";
        orders.append(order);
    }
    // Order i has i % 4 trades, at prices i and i + 2: its average is i, or i + 1 with two or more.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < Orders; ++i) {
            // In each round the orders with i % 4 greater than the round get one more trade. Order
            // 3 gets its trades in rounds 0, 1 and 2, so the trades of one order lie far apart in
            // the cache.
            if (i % 4 <= round) continue;
            Json::Value trade(Json::objectValue);
            trade[L"65"] = std::to_wstring(i * 7);
            trade[L"63"] = L"c" + std::to_wstring(i % 13);
            trade[L"112"] = L"0";
            trade[L"113"] = L"1";
            trade[L"114"] = std::to_wstring(round == 0 ? i : i + 2);
            trades.append(trade);
        }
    }
    UpdateAveragePrices(orders, trades, nullptr);
    for (int i = 0; i < Orders; ++i) {
        const std::wstring price = FieldText(orders[Json::ArrayIndex(i + 1)], L"114");
        const int count = i % 4;
        std::wstring expected = L"-";
        if (count == 1) expected = GeneralNumberText(i);
        if (count == 2) expected = GeneralNumberText(i + 1);
        // Three trades are one at i and two at i + 2. For order 3 that is (3 + 2 * 5) / 3 =
        // 4.33333, and the 2.0 keeps the division from dropping the fraction.
        if (count == 3) expected = GeneralNumberText((i + 2.0 * (i + 2)) / 3);
        ASSERT_EQ(price, expected) << i;
    }
}

// The orders priced once through the rows by order number and once over every trade.
std::pair<Json::Value, Json::Value> PricedBothWays(Json::Value orders, const Json::Value& trades, TradeRowsByOrder& rows,
                                                   std::uint64_t generation)
{
    // Pricing writes into the orders it is given, so the copy is taken first. Otherwise the second
    // pass would find the orders already priced.
    Json::Value overAll = orders;
    UpdateAveragePrices(overAll, trades, nullptr);
    // The rows have to be brought in step with the trades before they are used for pricing. The
    // generation tells them whether the cache is still the one they were filed from.
    rows.Sync(trades, generation);
    UpdateAveragePrices(orders, trades, nullptr, &rows);
    return { std::move(orders), std::move(overAll) };
}

TEST(AveragePricesTest, TheRowsByOrderNumberPriceAsThePassOverEveryTrade)
{
    struct Case {
        const wchar_t* orders;
        const wchar_t* trades;
    };
    // In the first case the first A gets (2 * 10 + 3 * 20) / 2 = 40, and E gets 4 / (3 + 1) = 1,
    // its hc trade adding volume but no amount.
    const Case cases[] = {
        // Trades of a number go to its first order, also when that one has a price; another
        // direction counts in the amount only, another contract in the volume only.
        { LR"([{"65": "A", "63": "rb", "112": "0"}, {"65": "A", "63": "rb", "112": "0"},
               {"65": "P", "63": "rb", "112": "0", "114": "5"}, {"65": "P", "63": "rb", "112": "0"},
               {"65": "E", "63": "rb", "112": "1"}])",
          LR"([{"65": "A", "63": "rb", "112": "0", "113": "2", "114": "10"},
               {"65": "P", "63": "rb", "112": "0", "113": "2", "114": "10"},
               {"65": "A", "63": "rb", "112": "1", "113": "3", "114": "20"},
               {"65": "E", "63": "hc", "112": "1", "113": "3", "114": "20"},
               {"65": "E", "63": "rb", "112": "1", "113": "1", "114": "4"}])" },
        // Numbers that are not plain ASCII, or no text at all, and records that are no object.
        { LR"([{"65": "委托1", "63": "螺纹", "112": "0"}, {"65": 7, "63": "rb", "112": "0"},
               {"63": "rb", "112": "0"}, 3])",
          LR"([{"65": "委托1", "63": "螺纹", "112": "0", "113": "2", "114": "10"},
               {"65": "委托2", "63": "螺纹", "112": "0", "113": "2", "114": "30"},
               {"65": 7, "63": "rb", "112": "0", "113": "1", "114": "6"}, "x",
               {"63": "rb", "112": "0", "113": "1", "114": "3"}])" },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Each case starts with fresh rows, since both cases use generation 1 and nothing filed
        // for the one may serve the other.
        TradeRowsByOrder rows;
        const auto [throughRows, overAll] = PricedBothWays(Answer(6019, cases[i].orders), Answer(6013, cases[i].trades),
                                                           rows, 1);
        EXPECT_EQ(throughRows, overAll) << i;
        // The two ways would also agree if neither priced anything, so the first order must have
        // got a real price.
        EXPECT_NE(FieldText(overAll[1u], L"114"), L"-") << i;
    }
}

TEST(AveragePricesTest, TheRowsByOrderNumberFollowAppendedAndReplacedTrades)
{
    const Json::Value orders = Answer(6019, LR"([{"65": "A", "63": "rb", "112": "0"}, {"65": "B", "63": "rb", "112": "0"}])");
    Json::Value trades = Answer(6013, LR"([{"65": "A", "63": "rb", "112": "0", "113": "2", "114": "10"}])");
    TradeRowsByOrder rows;
    // The trades and the rows are captured by reference, so each call sees the cache as it is
    // then, together with the rows left by the calls before.
    const auto priced = [&](std::uint64_t generation) {
        const auto [throughRows, overAll] = PricedBothWays(orders, trades, rows, generation);
        EXPECT_EQ(throughRows, overAll);
        return std::make_pair(FieldText(throughRows[1u], L"114"), FieldText(throughRows[2u], L"114"));
    };
    EXPECT_EQ(priced(1), std::make_pair(std::wstring(L"10"), std::wstring(L"-")));

    // Appended trades are filed at the next use.
    trades.append(Json(LR"({"65": "B", "63": "rb", "112": "0", "113": "1", "114": "30"})"));
    trades.append(Json(LR"({"65": "A", "63": "rb", "112": "0", "113": "2", "114": "20"})"));
    // The generation has not moved, but the cache is longer. A is now (2 * 10 + 2 * 20) / 4 = 15,
    // which needs the old row and the new one, each counted once.
    EXPECT_EQ(priced(1), std::make_pair(std::wstring(L"15"), std::wstring(L"30")));

    // A cache replaced by one as long, its generation moved: no row of the old one is read.
    trades = Answer(6013, LR"([{"65": "B", "63": "rb", "112": "0", "113": "1", "114": "8"},
        {"65": "B", "63": "rb", "112": "0", "113": "1", "114": "4"},
        {"65": "B", "63": "rb", "112": "0", "113": "2", "114": "3"}])");
    // The old cache and the new one both have three trades, so the length gives no hint and the
    // generation has to. B is (8 + 4 + 2 * 3) / 4 = 4.5, and A has no trades left.
    EXPECT_EQ(priced(2), std::make_pair(std::wstring(L"-"), std::wstring(L"4.5")));

    // A shorter cache starts the rows again even under the same generation.
    trades = Answer(6013, LR"([{"65": "A", "63": "rb", "112": "0", "113": "1", "114": "9"}])");
    EXPECT_EQ(priced(2), std::make_pair(std::wstring(L"9"), std::wstring(L"-")));
}

TEST(AveragePricesTest, SummedFillsSetTheVolumeThePriceAndTheStatus)
{
    // The trade with volume -4 must not count. Adding it to order 7 would turn the 2 into -2, but
    // the test expects a volume of 2 at the price 10.
    const Json::Value trades = Answer(6013, LR"([
        {"65": "7", "63": "rb", "112": "0", "113": "2", "114": "10"},
        {"65": "7", "63": "rb", "112": "0", "113": "-4", "114": "10"},
        {"65": "8", "63": "rb", "112": "0", "113": "3", "114": "20"}])");
    struct Case {
        const wchar_t* volume;
        const wchar_t* status;
        const wchar_t* newStatus;
    } cases[] = { { L"5", L"1", L"2" }, { L"2", L"1", L"3" }, { L"5", L"4", L"4" }, { L"2", L"4", L"3" } };
    // A fill of 2 out of 5 moves the status from "1" to "2" but leaves a "4" alone. A fill that
    // reaches the whole volume gives "3" from either status.
    for (const Case& c : cases) {
        Json::Value record = Json(LR"({"65": "7", "63": "rb", "112": "0"})");
        record[L"130"] = c.volume;
        record[L"156"] = c.status;
        OrderEntry entry = ParseOrderRecord(record, 1);
        // The sums go into both the entry and the record, so the checks below look at each; the
        // new status is read from the record.
        SumOrderFills(trades, entry, record);
        SCOPED_TRACE(std::wstring(c.volume) + L" " + c.status);
        EXPECT_EQ(entry.tradedVolume, 2);
        EXPECT_EQ(entry.avgPrice, 10.0);
        EXPECT_EQ(record[L"113"], Json::Value(L"2"));
        EXPECT_EQ(record[L"114"], Json::Value(L"10"));
        EXPECT_EQ(record[L"156"], Json::Value(c.newStatus));
    }
    Json::Value none = Json(LR"({"65": "9", "130": "1", "156": "1"})");
    OrderEntry entry = ParseOrderRecord(none, 1);
    SumOrderFills(trades, entry, none);
    // With no trade for its number the order gets no "113" or "114", not even zeros, and its
    // status stays.
    EXPECT_EQ(none, Json(LR"({"65": "9", "130": "1", "156": "1"})"));
    EXPECT_EQ(entry.tradedVolume, 0);
}

TEST(TraceTextsTest, EmptyRecordsGiveTheBareTexts)
{
    EXPECT_EQ(TradeTraceText(Json::Value()), L"|||手||  |||委托编号:|成交编号:|");
    // A record without a direction or class still gets captions, because 卖 and 保值 are what any
    // value other than the known ones falls back to.
    EXPECT_EQ(PositionTraceText(Json::Value(Json::objectValue)), L"||卖|保值|总手:|可用数量:|冻结数量:|保证金:|");
    EXPECT_EQ(OrderLogText(Json::Value()), L"|||已成交:|||委托号:|价格:,|委托数量:||  |");
}

TEST(TraceTextsTest, FilledRecordsGiveTheirFieldsAndCaptions)
{
    // "99" belongs to no part of the text, so its 5 must not show up in it.
    EXPECT_EQ(TradeTraceText(Json(LR"({"54": "SHFE", "63": "rb", "270": "螺纹", "113": "2", "114": "3500",
        "173": "09:30", "116": "20270105", "118": "买", "348": "开", "65": "7", "66": "T9", "99": 5})")),
              L"SHFE|rb|螺纹|2手|3500|09:30  20270105|买|开|委托编号:7|成交编号:T9|");
    // In the last case the direction is the number 0 and not the text "0", so it reads as 卖. A
    // "742" other than "1" or "2" leaves the end of the text empty.
    struct Case {
        const wchar_t* record;
        const wchar_t* text;
    } cases[] = {
        { LR"({"54": "S", "63": "rb", "112": "0", "119": "1", "135": "5", "137": "3", "145": "2", "152": "9.5", "742": "1"})",
          L"S|rb|买|投机|总手:5|可用数量:3|冻结数量:2|保证金:9.5|昨仓" },
        { LR"({"112": "1", "119": "2", "742": "2"})", L"||卖|套利|总手:|可用数量:|冻结数量:|保证金:|今仓" },
        { LR"({"112": 0, "119": "3", "742": "0"})", L"||卖|保值|总手:|可用数量:|冻结数量:|保证金:|" },
    };
    for (const Case& c : cases) EXPECT_EQ(PositionTraceText(Json(c.record)), c.text) << c.record;
    // "40" and "129" share one part of the text, joined by a comma as 2,35, and the comma stays
    // even when both are missing.
    EXPECT_EQ(OrderLogText(Json(LR"({"54": "S", "63": "rb", "270": "n", "113": "1", "118": "b", "348": "o",
        "65": "7", "40": "2", "129": "35", "130": "3", "157": "q", "160": "t", "159": "d", "163": "z"})")),
              L"S|rb|n|已成交:1|b|o|委托号:7|价格:2,35|委托数量:3|q|t  d|z");
}

}  // namespace books_test
