// The public add-in's combination order over a recording engine whose active account knows
// two option contracts (tick 0.2) and quote data that prices them: what "组合下单" shows, the one
// combination a Yes sends, and the requests and bodies that send nothing at all.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "AddinFakes.h"
#include "ComboOrderAddin.h"
#include "FakeTheme.h"
#include "TradeStandIn.h"
#include "base_data_service.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/json/reader.h"

namespace comboorderaddintest {

namespace hl = platform::headless;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Interface::VKTFunctionRecord;
using namespace Veko::TradeStandIn;

using ComboEngine = addinfakes::AddinEngine;

// The two calls' contracts, on a tick of 0.02.
class ComboContracts : public addinfakes::AddinContracts {
public:
    // Replaces the base's default codes. The base files each record under SHFE, which is the
    // exchange code the sent orders are expected to carry.
    ComboContracts() : AddinContracts({ { L"au2704C600", L"0.02" }, { L"au2704C620", L"0.02" } }) {}
};

// au2704C600 bid 12.40 ask 12.60, au2704C620 bid 5.20 ask 5.40, at a rate of 100 unless changed.
class ComboQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    // A code without a quote has no item either, so an unknown contract fails here as well as in
    // the contract records.
    std::shared_ptr<Veko::BaseItemData> GetItemData(const STKPTR& key) override
    {
        if (!quotes.count(key.VKCode)) return nullptr;
        auto item = std::make_shared<Veko::BaseItemData>();
        item->VKCode = item->Name = key.VKCode;
        // Tests for the entry and not for its value, so a rate set to 0 is handed out as 0 instead
        // of falling back to 100.
        item->PriceRate = rates.count(key.VKCode) ? rates[key.VKCode] : 100;
        return item;
    }
    // Answers the number of bytes written, and 0 when the buffer is too small or the code is
    // unknown. In both of those cases the buffer is left untouched.
    std::int32_t CopyQuote(const STKPTR& key, void* dst, std::uint32_t len) override
    {
        if (len < sizeof(Veko::DynItemData) || !quotes.count(key.VKCode)) return 0;
        Veko::DynItemData quote;
        quote.Levels[0].BidPrice = quotes[key.VKCode].first;
        quote.Levels[0].AskPrice = quotes[key.VKCode].second;
        std::memcpy(dst, &quote, sizeof quote);
        return static_cast<std::int32_t>(sizeof quote);
    }
    // Bid and ask as whole numbers still to be divided by the item's rate: 1260 at a rate of 100
    // is a price of 12.60.
    std::map<std::wstring, std::pair<int, int>> quotes { { L"au2704C600", { 1240, 1260 } }, { L"au2704C620", { 520, 540 } } };
    std::map<std::wstring, int> rates;
};

Json::Value ParsedJson(const wchar_t* text)
{
    Json::Value value;
    Json::Reader().parse(text, value, false);
    return value;
}

// The defaults, together with the name "-705-@", form the request that the add-in accepts. A test
// changes one of the three to get a request that must be refused.
VKTFunctionRecord Request(const wchar_t* name, std::int32_t command = 1001, std::int32_t kind = 7)
{
    VKTFunctionRecord record;
    record.command = command;
    // The kind has no named member here, so it is copied in at its byte offset, which makes no
    // demand on alignment.
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + Veko::Interface::VKTRecordSubCommandOffset, &kind, sizeof kind);
    Veko::Interface::WriteRecordText(record, Veko::Interface::VKTRecordCallerOffset, Veko::Interface::VKTRecordCallerUnits, name);
    return record;
}

// A buy of 1 au2704C600 and a sell of 1 au2704C620, `copies` times.
Json::Value Spread(int copies = 2)
{
    // BS holds a character code: 48 is '0' and comes out as Direction "0", a buy, while 49 is '1',
    // a sell.
    Json::Value body = ParsedJson(LR"({"Type": 0, "CombinationName": "基本策略-牛市价差", "OrderList": [
        {"STK": {"MarketID": 2000, "VKCode": "au2704C600", "Market": -1, "Serial": -1}, "OC": 48, "BS": 48, "BD": 48, "Volume": 1},
        {"STK": {"MarketID": 2000, "VKCode": "au2704C620", "Market": -1, "Serial": -1}, "OC": 48, "BS": 49, "BD": 48, "Volume": 1}]})");
    // Copies multiply the volume of each leg: 1 lot at 2 copies gives orders of 2 lots.
    body[L"CombinationVolume"] = copies;
    return body;
}

class ComboOrderAddinTest : public testing::Test {
protected:
    // The quotes are registered before the add-in is made. The engine and the contracts are handed
    // to it directly, and the fixture keeps its own handles, so a test can still change prices,
    // rates or the connection afterwards.
    ComboOrderAddinTest()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        hl::SetUnattended(true);
        platform::ClearDialogAnswers();
        stage.AddRegistry();
        stage.AddTheme();
        stage.theme->items[L"Font"][L"通用文字字体"] = { { L"字体", L"宋体" }, { L"大小", L"-12" } };
        stage.registry->RegisterAPI(quotes);
        engine->SetActiveAccount(addinfakes::AddinAccount());
        // Process id and test name make the directory unique, so tests running side by side do not
        // read each other's log. It is removed up front as well, because a process id can come
        // round again and LogLines would count the old lines.
        m_log = std::filesystem::temp_directory_path() / ("vktrade_combo_" + std::to_string(::getpid()) + "_" +
                                                          testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_log);
        addin = Handle<ComboOrderAddin>(new ComboOrderAddin(engine, contracts, (m_log / "addin.log").wstring()));
    }
    ~ComboOrderAddinTest() override
    {
        // Messages still queued run now, while the stage, the engine and the add-in exist; the
        // members are destroyed only after this body.
        hl::PumpUntilIdle();
        platform::ClearDialogAnswers();
        std::error_code ignored;
        std::filesystem::remove_all(m_log, ignored);
    }
    // The request with the box answered Yes (or left to the unattended default).
    int Invoke(VKTFunctionRecord record, const Json::Value& body, bool yes = true)
    {
        // Drops answers left from an earlier call, so that a script nobody used up cannot answer
        // this call's box.
        platform::ClearDialogAnswers();
        if (yes) platform::ScriptDialogAnswers({ { IDYES } });
        Json::Value result, extra;
        const int answer = addin->InvokeFunction(&record, body, result, extra);
        hl::PumpUntilIdle();
        return answer;
    }
    std::vector<std::string> LogLines()
    {
        // A log that was never written gives an empty list, since reading from a stream that
        // failed to open ends the loop at once.
        std::ifstream in(m_log / "addin.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Members are destroyed from the last to the first, so the add-in's handle is released before
    // those of the services it works with, and the stage goes last. Keep the add-in below them.
    uitest::ContainerStage stage;
    Handle<ComboEngine> engine { new ComboEngine };
    Handle<ComboContracts> contracts { new ComboContracts };
    Handle<ComboQuotes> quotes { new ComboQuotes };
    Handle<ComboOrderAddin> addin;

private:
    std::filesystem::path m_log;
};

// The buy takes the ask, 1260 / 100 = 12.6, and the sell takes the bid, 520 / 100 = 5.2. Box and
// orders must agree on both prices and on the 2 lots.
TEST_F(ComboOrderAddinTest, AYesSendsOneCombinationOfOpeningOrdersAtTheCounterPrices)
{
    EXPECT_EQ(addin->GetName(), L"Veko.Platform.Service.VKTAddinPublic");
    EXPECT_EQ(Invoke(Request(L"-705-@"), Spread(2)), 1);
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"组合下单");
    EXPECT_NE(boxes[0].text.find(L"au2704C600 买 2手 12.6"), std::wstring::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(L"au2704C620 卖 2手 5.2"), std::wstring::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2)) << "No is the default";

    // An assertion and not an expectation, because the next line indexes the first sent argument
    // and would read past the end if nothing had been sent.
    ASSERT_EQ(engine->names, (std::vector<std::wstring> { L"InsertComboOrder" }));
    const Json::Value& orders = engine->sent[0][L"Orders"];
    ASSERT_EQ(orders.size(), 2u);
    struct Expected {
        const wchar_t* code;
        const wchar_t* side;
        double price;
    };
    const Expected expected[] = { { L"au2704C600", L"0", 12.6 }, { L"au2704C620", L"1", 5.2 } };
    for (Json::ArrayIndex i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(orders[i][L"Contract"][L"ContractCode"].asString(), expected[i].code);
        EXPECT_EQ(orders[i][L"Contract"][L"ExchangeCode"].asString(), L"SHFE");
        EXPECT_EQ(orders[i][L"Direction"].asString(), expected[i].side);
        EXPECT_EQ(orders[i][L"OffsetFlag"].asString(), L"0");
        EXPECT_EQ(orders[i][L"Volume"], Json::Value(2));
        EXPECT_EQ(orders[i][L"PriceType"].asString(), L"LimitPrice");
        // The price comes from a division by the rate, so it is compared with a tolerance far
        // below the tick of 0.02.
        EXPECT_NEAR(orders[i][L"LimitPrice"].asDouble(), expected[i].price, 1e-9);
    }
    EXPECT_EQ(LogLines(), (std::vector<std::string> { "VKTAddinPublic 1001 0 1" }));
}

TEST_F(ComboOrderAddinTest, NoOrTheUnattendedDefaultSendsNothing)
{
    // Calls the add-in directly because Invoke can script a Yes or nothing, but not a No.
    platform::ScriptDialogAnswers({ { IDNO } });
    VKTFunctionRecord record = Request(L"-705-@");
    Json::Value result, extra;
    EXPECT_EQ(addin->InvokeFunction(&record, Spread(), result, extra), 0);
    EXPECT_EQ(Invoke(Request(L"-705-@"), Spread(), false), 0);
    EXPECT_EQ(platform::ShownMessageBoxes().size(), 1u) << "the box was asked";
    EXPECT_TRUE(engine->sent.empty());
}

TEST_F(ComboOrderAddinTest, ALegWithoutASoundCounterPriceNextToASoundOneSendsNoOrderAtAll)
{
    struct Case {
        const char* what;
        std::pair<int, int> quote;
        int rate;
    };
    // Each row spoils the ask of the bought leg, while the sold leg keeps its sound bid of 5.20.
    // 1261 / 100 = 12.61 is 630.5 ticks of 0.02, and 0 / 0 is no number. -12.60 is a whole -630
    // ticks, so a check of the tick alone would let it through.
    const Case cases[] = {
        { "no ask", { 1240, 0 }, 100 },
        { "NaN", { 0, 0 }, 0 },
        { "off the tick", { 1240, 1261 }, 100 },
        { "negative", { 1240, -1260 }, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Quote and rate are both set in each round, so the rate of 0 from the NaN row does not
        // leak into the rows after it.
        quotes->quotes[L"au2704C600"] = c.quote;
        quotes->rates[L"au2704C600"] = c.rate;
        EXPECT_EQ(Invoke(Request(L"-705-@"), Spread()), 0);
        EXPECT_TRUE(platform::ShownMessageBoxes().empty()) << "nothing is asked either";
        EXPECT_TRUE(engine->sent.empty());
    }
}

TEST_F(ComboOrderAddinTest, RequestsAndBodiesThatDoNotHoldTogetherSendNothing)
{
    // Both helpers start from a fresh sound Spread and replace one member, of the body here and of
    // the first leg below. A refusal can therefore be put down to that member.
    const auto with = [](const wchar_t* member, const Json::Value& value) {
        Json::Value body = Spread();
        body[member] = value;
        return body;
    };
    const auto leg = [](const wchar_t* member, const Json::Value& value) {
        Json::Value body = Spread();
        body[L"OrderList"][0u][member] = value;
        return body;
    };
    Json::Value unknown = Spread();
    // The second leg is the unknown one, so the refusal must also hold when the first leg has
    // already resolved.
    unknown[L"OrderList"][1u][L"STK"][L"VKCode"] = L"au2704C999";
    Json::Value noList = Spread();
    noList.removeMember(L"OrderList");
    // The rows mark the edges too: 10001 copies is one past the 10000 that go through further
    // down, and 1.5 must not be rounded to a whole number. Numbers given as text are refused, not
    // converted.
    const struct {
        const char* what;
        VKTFunctionRecord record;
        Json::Value body;
    } cases[] = {
        { "a close", Request(L"-705-@", 1002), Spread() },
        { "another kind", Request(L"-705-@", 1001, 100), Spread() },
        { "another name", Request(L"-1534-@"), Spread() },
        { "the name of one leg", Request(L"-704-@"), Spread() },
        { "no order list", Request(L"-705-@"), noList },
        { "a list that is no array", Request(L"-705-@"), with(L"OrderList", Json::Value(L"x")) },
        { "no copies", Request(L"-705-@"), with(L"CombinationVolume", 0) },
        { "copies not whole", Request(L"-705-@"), with(L"CombinationVolume", 1.5) },
        { "copies as text", Request(L"-705-@"), with(L"CombinationVolume", L"2") },
        { "too many copies", Request(L"-705-@"), with(L"CombinationVolume", 10001) },
        { "no volume", Request(L"-705-@"), leg(L"Volume", 0) },
        { "a volume as text", Request(L"-705-@"), leg(L"Volume", L"1") },
        { "STK no object", Request(L"-705-@"), leg(L"STK", L"au2704C600") },
        { "an unknown contract", Request(L"-705-@"), unknown },
        { "a body that is no object", Request(L"-705-@"), Json::Value(3) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Invoke(c.record, c.body), 0);
    }
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    // The engine keeps what it was sent over the whole loop, so one check at the end covers all
    // rows.
    EXPECT_TRUE(engine->sent.empty());
    // The most copies go; without a logged-in account nothing does.
    EXPECT_EQ(Invoke(Request(L"-705-@"), Spread(10000)), 1);
    // The same request is sent while the engine is connected, so the missing connection alone
    // explains the refusal. The one sent entry is the order of 10000 copies.
    engine->connected = false;
    EXPECT_EQ(Invoke(Request(L"-705-@"), Spread()), 0);
    EXPECT_EQ(engine->sent.size(), 1u);
    // Refused requests are logged as well: 15 rows and the two calls after them make 17 lines.
    EXPECT_EQ(LogLines().size(), std::size(cases) + 2);
}

}  // namespace comboorderaddintest
