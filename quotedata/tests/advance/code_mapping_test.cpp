// Exchange map, trade codes and codes with suffixes.
#include "AdvanceTest.h"
#include "sdk/json/reader.h"

namespace advtest {
namespace {

Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(text, value)) << text;
    return value;
}

// The key has just these two members, the form whose answers the service remembers. A test that
// needs a third member adds it to a copy.
Json::Value TradeCode(const std::wstring& exchange, const std::wstring& contract)
{
    Json::Value code(Json::objectValue);
    code[L"ExchangeCode"] = exchange;
    code[L"ContractCode"] = contract;
    return code;
}

TEST(ExchangeMapLoad, SkipsMalformedMembersOneByOne)
{
    ExchangeMap map;
    // The set sorts 2001 and 2000 and keeps the repeated 3000 once. The 0 beside 3000 shows that
    // an array element which is no usable int can end up as market 0 without costing the rest of
    // the array.
    map.Load(Parse(LR"({"shfe": [2001, 2000], "DCE": "x", "czce": [3000, "a", 2.5, 4294967296, 3000],
                       "Ine": {"a": 1}, "cffex": []})"));
    EXPECT_EQ(map.MarketsOf(L"SHFE"), (std::set<int> { 2000, 2001 }));
    EXPECT_EQ(map.MarketsOf(L"Shfe"), (std::set<int> { 2000, 2001 }));
    EXPECT_EQ(map.MarketsOf(L"CZCE"), (std::set<int> { 0, 3000 }));
    EXPECT_TRUE(map.MarketsOf(L"DCE").empty());
    EXPECT_TRUE(map.MarketsOf(L"INE").empty());
    EXPECT_TRUE(map.MarketsOf(L"CFFEX").empty());
    // Two names have markets, yet the size is 3. A member can be counted without any market, so an
    // empty answer from MarketsOf does not prove that a name is absent.
    EXPECT_EQ(map.Size(), 3u);

    // A root that is no object leaves the map empty. The first pass starts from the three members
    // loaded above, so it also shows that Load replaces the old content.
    for (const wchar_t* other : { L"[[2000]]", L"\"SHFE\"", L"null", L"7" }) {
        map.Load(Parse(other));
        EXPECT_EQ(map.Size(), 0u) << other;
    }
}

TEST(ExchangeMapLoad, FoldsOnlyAsciiLetters)
{
    ExchangeMap map;
    // The raw string hands the backslash escape to the JSON reader, which decodes it to é. The
    // lookup folds s and h but leaves é alone, so the key with É finds nothing.
    map.Load(Parse(LR"({"sh\u00e9": [1], "郑商所": [2]})"));
    EXPECT_EQ(map.MarketsOf(L"SH\u00e9"), (std::set<int> { 1 }));
    EXPECT_TRUE(map.MarketsOf(L"SH\u00c9").empty());
    EXPECT_EQ(map.MarketsOf(L"郑商所"), (std::set<int> { 2 }));
}

// Two pairs of markets share a suffix: 1001 and 1021 use SZ, 2000 and 2001 use SHFE in different
// case. DCE is the suffix of market 3000 but has no usable list in the exchange map, so lookup by
// exchange and lookup by suffix differ there.
class CodeMappingTest : public AdvanceTest {
protected:
    void SetUp() override
    {
        // The map must be set before MakeService, which reads it once; set later, it would not
        // reach this service.
        stage.SetExchangeMap(Parse(LR"({"shfe": [2001, 2000], "DCE": "x", "CZCE": [2100]})"));
        stage.Market(1000, L"SH");
        stage.Market(1001, L"SZ");
        stage.Market(1021, L"SZ");
        stage.Market(9000, L"HK");
        stage.Market(2000, L"SHFE");
        stage.Market(2001, L"shfe");
        stage.Market(2100, L"CZCE");
        stage.Market(3000, L"DCE");
        stage.Item(1000, L"600000");
        stage.Item(1021, L"300001");
        stage.Item(9000, L"00700");
        stage.Item(2000, L"cu2409");
        stage.Item(2000, L"al2409", 0, 1, L"AL409X");
        stage.Item(2001, L"ag2412");
        stage.Item(2001, L"a.b");
        stage.Item(2100, L"SR2409", 0, 1, L"SR2409");
        stage.Item(3000, L"m2501");
        service = stage.MakeService();
    }

    Handle<AdvanceDataSvc> service;
};

TEST_F(CodeMappingTest, TradeCodeFindsFirstMarketOfExchange)
{
    EXPECT_EQ(service->Exchanges().Size(), 2u);
    const STKPTR found = service->TradeCodeToStock(TradeCode(L"Shfe", L"ag2412"));
    EXPECT_EQ(found, STKPTR(2001, L"ag2412"));
    // The markets of SHFE are asked in ascending order: 2000 has no ag2412, 2001 has it.
    const auto calls = stage.base->FindCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].marketId, 2000);
    EXPECT_EQ(calls[1].marketId, 2001);
    EXPECT_EQ(calls[1].code, L"ag2412");
    EXPECT_TRUE(calls[1].options.isNull());

    // Market 3000 does hold m2501, but the map dropped the string value of DCE, so the exchange
    // leads nowhere. INE is not in the map, zz9999 is in neither SHFE market, and the empty
    // exchange matches no name.
    for (const auto& [exchange, contract] : std::vector<std::pair<std::wstring, std::wstring>> {
             { L"DCE", L"m2501" }, { L"INE", L"sc2501" }, { L"SHFE", L"zz9999" }, { L"", L"cu2409" } }) {
        EXPECT_EQ(service->TradeCodeToStock(TradeCode(exchange, contract)), STKPTR()) << contract;
    }
    EXPECT_EQ(service->TradeCodeToStock(Json::Value(L"SHFE")), STKPTR());
}

TEST_F(CodeMappingTest, TradeCodeAnswersRepeatsFromItsCache)
{
    const Json::Value code = TradeCode(L"SHFE", L"cu2409");
    const STKPTR first = service->TradeCodeToStock(code);
    EXPECT_EQ(first, STKPTR(2000, L"cu2409"));
    stage.base->ClearFindCalls();
    EXPECT_EQ(service->TradeCodeToStock(code), first);
    EXPECT_TRUE(stage.base->FindCalls().empty());

    // A miss is not remembered.
    EXPECT_EQ(service->TradeCodeToStock(TradeCode(L"SHFE", L"zz9999")), STKPTR());
    EXPECT_EQ(service->TradeCodeToStock(TradeCode(L"SHFE", L"zz9999")), STKPTR());
    // Both misses asked the two markets of SHFE, which makes 4 calls.
    EXPECT_EQ(stage.base->FindCalls().size(), 4u);

    // The cache is keyed by the two members alone: a third one is looked up every time.
    stage.base->ClearFindCalls();
    Json::Value extra = code;
    extra[L"Account"] = L"8001";
    EXPECT_EQ(service->TradeCodeToStock(extra), first);
    EXPECT_EQ(service->TradeCodeToStock(extra), first);
    EXPECT_EQ(stage.base->FindCalls().size(), 2u);

    // Cached answers outlive the base data service.
    stage.DropBaseData();
    EXPECT_EQ(service->TradeCodeToStock(code), first);
    // al2409 is an item of market 2000 but was not asked for before, so no cached answer exists to
    // stand in for the base data.
    EXPECT_EQ(service->TradeCodeToStock(TradeCode(L"SHFE", L"al2409")), STKPTR());
}

// Picking the markets ignores the case of the exchange, but the short-code options depend on the
// spelling CZCE. With them SR409 reaches SR2409; spelled czce, the same market is asked with null
// options and the code is not found.
TEST_F(CodeMappingTest, OnlyExactZhengzhouCodeProbesShortCodes)
{
    EXPECT_EQ(service->TradeCodeToStock(TradeCode(L"CZCE", L"SR409")), STKPTR(2100, L"SR2409"));
    const auto calls = stage.base->FindCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].options[L"ShortCodeProbably"].asBool());
    ASSERT_TRUE(calls[0].options[L"ShortCodeMapType"].isArray());
    EXPECT_EQ(calls[0].options[L"ShortCodeMapType"].size(), 1u);
    EXPECT_EQ(calls[0].options[L"ShortCodeMapType"][0].asInt(), 1);

    stage.base->ClearFindCalls();
    EXPECT_EQ(service->TradeCodeToStock(TradeCode(L"czce", L"SR409")), STKPTR());
    ASSERT_EQ(stage.base->FindCalls().size(), 1u);
    EXPECT_TRUE(stage.base->FindCalls()[0].options.isNull());
}

TEST_F(CodeMappingTest, FindStocksCollectsHitsOfEveryMarket)
{
    // Added after the service was made and still found, since stocks are looked up at the time of
    // the call. Market 3000 lacks the code and 4000 is not on the stage; neither ends the search.
    stage.Item(2001, L"CU2409");
    const auto found = service->FindStocks(L"Cu2409", { 2001, 3000, 4000, 2000 });
    EXPECT_EQ(found, (std::set<STKPTR> { STKPTR(2000, L"cu2409"), STKPTR(2001, L"CU2409") }));
    EXPECT_TRUE(service->FindStocks(L"cu2409", {}).empty());
    stage.DropBaseData();
    EXPECT_TRUE(service->FindStocks(L"cu2409", { 2000 }).empty());
}

TEST_F(CodeMappingTest, CodeWithSuffix)
{
    struct Case {
        STKPTR stock;
        const wchar_t* text;
    };
    // The suffix keeps the market's own spelling, SHFE or shfe, and the code part can be the
    // item's separate text, as AL409X for al2409. m2501 has an item, yet its code part is empty
    // before .DCE; a stock without an item gives no text at all.
    const Case cases[] = {
        { STKPTR(1000, L"600000"), L"600000.SH" },  { STKPTR(1021, L"300001"), L"300001.SZ" },
        { STKPTR(9000, L"00700"), L"00700.HK" },    { STKPTR(2000, L"cu2409"), L"cu2409.SHFE" },
        { STKPTR(2000, L"AL2409"), L"AL409X.SHFE" }, { STKPTR(2001, L"ag2412"), L"ag2412.shfe" },
        { STKPTR(3000, L"m2501"), L".DCE" },        { STKPTR(3000, L"nothing"), L"" },
        { STKPTR(1001, L"600000"), L"" },
    };
    for (const Case& c : cases) EXPECT_EQ(service->GetCodeWithSuffix(c.stock), c.text) << c.stock.ToText();
}

TEST_F(CodeMappingTest, ParseCodeWithSuffix)
{
    struct Case {
        const wchar_t* text;
        STKPTR stock;
    };
    // The last dot splits the text, so a.b.SHFE gives a.b. SZ names two markets, and 300001 is
    // found although 1001 lacks it. An empty half on either side is a miss, and so is cu2409.CZCE,
    // as that code is held by market 2000.
    const Case cases[] = {
        { L"600000.sh", STKPTR(1000, L"600000") }, { L"300001.Sz", STKPTR(1021, L"300001") },
        { L"00700.HK", STKPTR(9000, L"00700") },   { L"a.b.SHFE", STKPTR(2001, L"a.b") },
        { L"ag2412.Shfe", STKPTR(2001, L"ag2412") }, { L"m2501.dce", STKPTR(3000, L"m2501") },
        { L"600000.", STKPTR() },                  { L"600000", STKPTR() },
        { L".SH", STKPTR() },                      { L"600000.SZ", STKPTR() },
        { L"cu2409.CZCE", STKPTR() },              { L"cu2409.NYMEX", STKPTR() },
        { L"", STKPTR() },
    };
    for (const Case& c : cases) {
        const STKPTR found = service->ParseCodeWithSuffix(c.text);
        EXPECT_EQ(found, c.stock) << c.text << " gave " << found.ToText();
        // Checked on its own as well, so a miss must also carry the MarketID of a default-built
        // STKPTR.
        EXPECT_EQ(found.MarketID, c.stock.MarketID);
    }
}

TEST_F(CodeMappingTest, ParseRetriesUpperCaseInEachMarketOfTheCode)
{
    // Nothing matches, so the whole search order shows: market 2000 gets the code as written and
    // then in upper case before 2001 is asked at all.
    EXPECT_EQ(service->ParseCodeWithSuffix(L"zz9.shfe"), STKPTR());
    const auto calls = stage.base->FindCalls();
    std::vector<std::pair<int, std::wstring>> asked;
    for (const auto& call : calls) asked.emplace_back(call.marketId, call.code);
    const std::vector<std::pair<int, std::wstring>> expected {
        { 2000, L"zz9" }, { 2000, L"ZZ9" }, { 2001, L"zz9" }, { 2001, L"ZZ9" } };
    EXPECT_EQ(asked, expected);

    stage.DropBaseData();
    EXPECT_EQ(service->ParseCodeWithSuffix(L"600000.SH"), STKPTR());
}

}  // namespace
}  // namespace advtest

namespace advtest {
namespace {

// A service keeps the map as it stood when it was made. The second one still answers SHFE after
// the stage's map is replaced, and the one made afterwards sees DCE.
TEST_F(AdvanceTest, ExchangeMapIsReadOnceWhenTheServiceIsMade)
{
    EXPECT_EQ(stage.MakeService()->Exchanges().Size(), 0u);
    stage.SetExchangeMap(Parse(LR"({"SHFE": [2000]})"));
    const auto service = stage.MakeService();
    stage.SetExchangeMap(Parse(LR"({"DCE": [3000]})"));
    EXPECT_EQ(service->Exchanges().MarketsOf(L"SHFE"), (std::set<int> { 2000 }));
    EXPECT_TRUE(service->Exchanges().MarketsOf(L"DCE").empty());
    EXPECT_EQ(stage.MakeService()->Exchanges().MarketsOf(L"DCE"), (std::set<int> { 3000 }));
}

}  // namespace
}  // namespace advtest
