// The controller's defaults, account, filter, dispatch, prices, entry names, log line and the
// questions that gate an order.
#include <cfloat>

#include "order_control_fixture.h"
#include "sdk/core/Exception.h"

namespace ordercontroltest {
namespace {

// Checks the controller piece by piece, from what its constructor reads to the question asked
// before an order. Most tests walk a table of cases through one call and print the failing row's
// input. A service is registered at the point where the test needs it, so the behaviour without it
// can be checked first in the same test. Two window classes derived from the probe supply real
// run-time class names for the entry names and the log line. The environment below is registered
// during static initialisation, before any test can run.
const auto* const g_screen = testing::AddGlobalTestEnvironment(new HeadlessScreen);

// The three rows show a full set of defaults, a partial one and none. Missing members give hedge
// flag '1', price type "1" and offset 0. The confirmation is switched off in the second row
// because the options stand under "E1", the test account's identity; the same option under "E2" in
// the third row has no effect.
TEST_F(OrderControlTest, TheConstructorReadsTheFuturesDefaultsAndAnEmptyHedgeFlagIsSpeculation)
{
    const struct {
        const wchar_t* defaults;
        const wchar_t* options;
        std::int32_t hedge;
        const wchar_t* openType;
        int openOffset;
        const wchar_t* closeType;
        int closeOffset;
        bool noInsertConfirm;
    } cases[] = {
        { LR"({"HedgeFlag": "", "OpenPriceType": "4", "OpenPriceOffset": 2, "ClosePriceType": "5", "ClosePriceOffset": -1})",
          L"{}", L'1', L"4", 2, L"5", -1, false },
        { LR"({"HedgeFlag": "3"})", LR"({"E1": {"下单无需确认": true}})", L'3', L"1", 0, L"1", 0, true },
        { L"{}", LR"({"E2": {"下单无需确认": true}})", L'1', L"1", 0, L"1", 0, false },
    };
    for (const auto& c : cases) {
        // Must come before the probe is built, since its constructor is what reads the
        // configuration.
        Configure(c.defaults, c.options);
        const COrderUniformControlProbe control(Account());
        EXPECT_EQ(control.m_chHedgeFlag, c.hedge) << c.defaults;
        EXPECT_EQ(control.m_chHedgeFlagTwin, c.hedge);
        EXPECT_EQ(control.m_strOpenPriceType, c.openType);
        EXPECT_EQ(control.m_nOpenPriceOffset, c.openOffset);
        EXPECT_EQ(control.m_strClosePriceType, c.closeType);
        EXPECT_EQ(control.m_nClosePriceOffset, c.closeOffset);
        EXPECT_EQ(control.m_bNoInsertConfirm, c.noInsertConfirm) << c.options;
        // Takes this row's configuration out again, so that the next row's is the one the
        // constructor finds.
        stage.registry->UnregisterAPI(config);
    }
}

TEST_F(OrderControlTest, WithoutTheConfigurationTheDefaultsStayAndTheOffsetGoesOnlyWithTheConfiguredType)
{
    // Built with no configuration registered: construction succeeds, the hedge flag stays 0 and
    // the price types stay empty.
    COrderUniformControlProbe bare(Account());
    EXPECT_EQ(bare.m_chHedgeFlag, 0);
    EXPECT_EQ(bare.m_strOpenPriceType, L"");
    Configure(LR"({"OpenPriceType": "1", "OpenPriceOffset": 2, "ClosePriceType": "4", "ClosePriceOffset": 3})");
    // Registering the configuration does not reach an existing controller by itself; this
    // notification makes it read the defaults again.
    bare.OnUserCfgChanged();
    EXPECT_EQ(bare.m_chHedgeFlag, L'1');
    // The first argument picks the side of the defaults, 1 for opening and 2 for closing, and the
    // offset comes back only if the given type is the one configured for that side. Type "4" gives
    // 3 for closing but 0 for opening, and kind 0 has no configured type, so it gives 0.
    EXPECT_EQ(bare.ConfiguredOffset(1, L"1"), 2);
    EXPECT_EQ(bare.ConfiguredOffset(1, L"4"), 0) << "not the configured opening type";
    EXPECT_EQ(bare.ConfiguredOffset(2, L"4"), 3);
    EXPECT_EQ(bare.ConfiguredOffset(0, L"1"), 0);
}

// Found at the first look-up, gone at a later one: the defaults' reading raises.
TEST_F(OrderControlTest, AConfigurationGoneBetweenTwoReadsRaises)
{
    struct LeavingConfig : Veko::TradeStandIn::TradeConfig {
        using TradeConfig::TradeConfig;
        bool GetDefaultHedgeFlag(std::wstring& flag, const std::wstring& category) override
        {
            // Removes the configuration from inside the read that found it. The object lives on
            // through the test's own handle, so this call can still finish.
            if (registry) registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(this));
            // Answers in full after leaving the registry, so the exception must come from a later
            // look-up and not from this read.
            return TradeConfig::GetDefaultHedgeFlag(flag, category);
        }
        componenttest::CountingAPIMgr* registry { nullptr };
    };
    Handle<LeavingConfig> leaving(new LeavingConfig(Json::Value(Json::objectValue)));
    // Without this pointer the class behaves as an ordinary configuration and stays registered.
    leaving->registry = stage.registry.get();
    stage.registry->RegisterAPI(leaving);
    // The braces build a temporary. With parentheses the statement would declare a function named
    // Account and construct nothing, so nothing could be thrown.
    EXPECT_THROW(COrderUniformControlProbe { Account() }, Veko::Utility::NullHandleException);
}

TEST_F(OrderControlTest, TheAccountGivesTheLogIdAndTheEngineTheConnection)
{
    // Braces again, since empty parentheses around the value type would make this a function
    // declaration.
    COrderUniformControlProbe control { Json::Value() };
    EXPECT_FALSE(control.IsTradeConnected(HWND())) << "no engine";
    control.UpdateTradeAccount(Account());
    EXPECT_EQ(control.m_nLogId, 0) << "no entity-account manager";

    struct LoggedAccount : accounttest::FakeAccount {
        using FakeAccount::FakeAccount;
        std::int32_t GetLogID() override { return 77; }
    };
    Handle<accounttest::FakeAccountMgr> entities(new accounttest::FakeAccountMgr);
    // Built from the entity id alone, the part of the account record by which the manager is
    // asked. The log id 77 then comes from this account.
    entities->accounts.push_back(Handle<accounttest::FakeAccount>(new LoggedAccount(Account()[L"EAccountID"], {})));
    stage.registry->RegisterAPI(entities);
    control.UpdateTradeAccount(Account());
    EXPECT_EQ(control.m_nLogId, 77);
    // The log id is kept, but the controller does take the new account over: the engine is asked
    // about "other" further down.
    control.UpdateTradeAccount(Parse(LR"({"EAccountID": "other"})"));
    EXPECT_EQ(control.m_nLogId, 77) << "an account the manager lacks keeps the log id";

    stage.registry->RegisterAPI(engine);
    engine->connected = false;
    EXPECT_FALSE(control.IsTradeConnected(HWND()));
    engine->connected = true;
    EXPECT_TRUE(control.IsTradeConnected(HWND()));
    // Two and not three, because the first question of this test was put while no engine was
    // registered.
    ASSERT_EQ(engine->connectedAsked.size(), 2u);
    EXPECT_EQ(engine->connectedAsked[1], Parse(LR"({"EAccountID": "other"})"));
}

// The stand-in's engine: connected only while the account's "ConnectStatus" is the text "OK";
// the account of a record without an entity id is the active one.
TEST_F(OrderControlTest, TheEngineIsConnectedOnlyWhileTheAccountsStateIsOK)
{
    // Lets a test change the reported state between two calls without building a new account or
    // registering the manager again.
    struct StatedAccount : accounttest::FakeAccount {
        using FakeAccount::FakeAccount;
        Json::Value GetStatus() override { return status; }
        Json::Value status;
    };
    Handle<StatedAccount> account(new StatedAccount(Account()[L"EAccountID"], {}));
    Handle<accounttest::FakeAccountMgr> entities(new accounttest::FakeAccountMgr);
    entities->accounts.push_back(account);
    stage.registry->RegisterAPI(entities);
    Handle<Veko::TradeStandIn::TradeEngine> standIn(new Veko::TradeStandIn::TradeEngine);
    // The match is exact and needs a text: "ok", "OK " with a trailing space, an array holding
    // "OK", null and a state that is itself the text "OK" all count as not connected. Further
    // members beside "ConnectStatus" do no harm.
    const struct {
        const wchar_t* status;
        bool connected;
    } cases[] = {
        { LR"({"ConnectStatus": "OK"})", true },
        { LR"({"ConnectStatus": "OK", "75": "20270105"})", true },
        { LR"({"ConnectStatus": "Failed"})", false },
        { LR"({"ConnectStatus": "ok"})", false },
        { LR"({"ConnectStatus": "OK "})", false },
        { LR"({"ConnectStatus": ["OK"]})", false },
        { LR"({"ConnectStatus": null})", false },
        { LR"({"Status": "OK"})", false },
        { LR"("OK")", false },
        { L"null", false },
    };
    for (const auto& c : cases) {
        account->status = Parse(c.status);
        EXPECT_EQ(standIn->IsTradeConnected(Account(), 0), c.connected) << c.status;
        // A state set in the program (held wide) reads as the parsed one.
        Json::Value set = account->status;
        // Writes the same text back through the program's own setter, which changes how it is held
        // but not what it says. The two checks before it keep rows without such a text as they
        // are.
        if (set.isObject() && set[L"ConnectStatus"].isString()) set[L"ConnectStatus"] = set[L"ConnectStatus"].asString();
        account->status = set;
        EXPECT_EQ(standIn->IsTradeConnected(Account(), 0), c.connected) << c.status;
    }
    account->status = Parse(LR"({"ConnectStatus": "OK"})");
    // A record without an entity id falls back on the active account, and none is set yet. After
    // SetActiveAccount the same record is connected. An entity id that the manager does not know
    // gets no such fallback and stays unconnected.
    EXPECT_FALSE(standIn->IsTradeConnected(Parse(LR"({"VAccountID": "V1"})"), 0)) << "no active account";
    standIn->SetActiveAccount(Account());
    EXPECT_TRUE(standIn->IsTradeConnected(Parse(LR"({"VAccountID": "V1"})"), 0)) << "the active account's";
    EXPECT_FALSE(standIn->IsTradeConnected(Parse(LR"({"EAccountID": "other"})"), 0)) << "an account the manager lacks";
    stage.registry->UnregisterAPI(entities);
}

// Only message 58007020 is looked into. Its "RawContent" must be an array whose first entry
// carries, as text, a function number the controller handles; "6012", a text that is no number, an
// object in place of the array and an empty array are all held back. Other messages pass whatever
// their payload, even null.
TEST_F(OrderControlTest, TheFilterPassesOtherMessagesAndTheAnswersOfTheTenFunctions)
{
    const struct {
        long message;
        const wchar_t* payload;
        bool passes;
    } cases[] = {
        { 58007020, LR"({"RawContent": [{"3": "6021"}, {}]})", true },
        { 58007020, LR"({"RawContent": [{"3": "56006"}]})", true },
        { 58007020, LR"({"RawContent": [{"3": "6011"}]})", true },
        { 58007020, LR"({"RawContent": [{"3": "6012"}]})", false },
        { 58007020, LR"({"AccountID": "E1"})", false },
        { 58007020, LR"({"RawContent": [{"3": "abc"}]})", false },
        { 58007020, LR"({"RawContent": {"3": "6021"}})", false },
        { 58007020, LR"({"RawContent": []})", false },
        { 58007020, L"null", false },
        { 58007001, L"null", true },
        { 58007154, LR"({"SmartOrderId": "S1"})", true },
    };
    COrderUniformControlProbe control(Account());
    for (const auto& c : cases) EXPECT_EQ(control.StepFuncIdFilter(c.message, Parse(c.payload)), c.passes) << c.payload;
}

// The expected lists fix the order as well as the flags: the trade operation comes before the
// cancel one. "56005" differs from the first three in the cancel flag, and "56006" leaves the
// cancel operation out. A function number given as a JSON number is not recognised, although the
// same digits as text are.
TEST_F(OrderControlTest, AnswersAreDispatchedByFunctionNumberToTheTwoRegistryOperations)
{
    using Calls = std::vector<std::pair<std::wstring, bool>>;
    const struct {
        const wchar_t* header;
        bool handled;
        Calls calls;
    } cases[] = {
        { LR"({"3": "6120"})", true, { { L"trade", false }, { L"cancel", true } } },
        { LR"({"3": "6022"})", true, { { L"trade", false }, { L"cancel", true } } },
        { LR"({"3": "6101"})", true, { { L"trade", false }, { L"cancel", true } } },
        { LR"({"3": "56005"})", true, { { L"trade", false }, { L"cancel", false } } },
        { LR"({"3": "56006"})", true, { { L"trade", false } } },
        { LR"({"3": "9999"})", false, {} },
        { LR"({"3": 56006})", false, {} },
        { LR"({"3": "x"})", false, {} },
        { L"{}", false, {} },
    };
    for (const auto& c : cases) {
        // A new probe for each row, so the recorded calls start empty.
        COrderUniformControlProbe control(Account());
        EXPECT_EQ(control.OnStepDataReturn(HWND(), Parse(c.header), Json::Value()), c.handled) << c.header;
        // Copied into pairs because the probe's record type has no equality operator to compare
        // lists with.
        Calls seen;
        for (const auto& call : control.calls) seen.emplace_back(call.what, call.flag);
        EXPECT_EQ(seen, c.calls) << c.header;
    }
}

TEST_F(OrderControlTest, ALoginAnswerEmptiesThePendingCancelsAndTheMonitor)
{
    COrderUniformControlProbe control(Account());
    control.m_mapCancelItems[Json::Value(L"1")] = Json::Value(L"a");
    control.m_mapCancelOrderKind[Json::Value(L"1")] = 2;
    control.AddSmartOrderToMonitor(Parse(LR"({"AccountIdList": [{"SmartOrderId": "S1", "AccountId": "E1"}]})"));
    // Shows that the monitor really took the order; otherwise the check for emptiness after the
    // login would prove nothing.
    ASSERT_EQ(control.m_mapSmartOrders.size(), 1u);
    EXPECT_TRUE(control.OnStepDataReturn(HWND(), Parse(LR"({"3": "6011"})"), Json::Value()));
    EXPECT_TRUE(control.m_mapCancelItems.empty());
    EXPECT_TRUE(control.m_mapCancelOrderKind.empty());
    EXPECT_TRUE(control.m_mapSmartOrders.empty());
    // The login answer is handled on its own path and reaches neither registry operation.
    EXPECT_TRUE(control.calls.empty());
}

// The return value tells whether the record concerns the controller's contract. "54" is compared
// with the exchange and "63" with the code, with upper and lower case apart. A value that is
// missing or no text reads as empty: exchange "5" does not match the number 5, which reads as "",
// while an empty contract matches the numbers 5 and 7, since all of these read as "".
TEST_F(OrderControlTest, TheContractFilterComparesExchangeAndCodeExactly)
{
    const struct {
        const wchar_t* contract;
        const wchar_t* body;
        bool concerns;
    } cases[] = {
        { LR"({"ExchangeCode": "SHFE", "ContractCode": "rb2705"})", LR"({"54": "SHFE", "63": "rb2705", "65": "1"})", true },
        { LR"({"ExchangeCode": "SHFE", "ContractCode": "rb2705"})", LR"({"54": "SHFE", "63": "RB2705"})", false },
        { LR"({"ExchangeCode": "SHFE", "ContractCode": "rb2705"})", LR"({"54": "DCE", "63": "rb2705"})", false },
        { L"null", L"{}", true },
        { LR"({"ExchangeCode": "5"})", LR"({"54": 5})", false },
        { L"{}", LR"({"54": 5, "63": 7})", true },
    };
    for (const auto& c : cases) {
        COrderUniformControlProbe control(Account());
        control.m_jsonContract = Parse(c.contract);
        EXPECT_EQ(control.UpdateTradeItems(HWND(), Json::Value(), Json::Value(), Parse(c.body), false), c.concerns)
            << c.contract << " " << c.body;
    }
}

Veko::DynItemData Quote(int bid, int ask, int last)
{
    // The braces set every member to zero, so what a test does not give is 0. The limits are fixed
    // at 3200 and 3800.
    Veko::DynItemData quote {};
    quote.Levels[0].BidPrice = bid;
    quote.Levels[0].AskPrice = ask;
    quote.Now = last;
    quote.RiseLimit = 3800;
    quote.FallLimit = 3200;
    return quote;
}

TEST_F(OrderControlTest, ResolveOrderPriceTakesANumberTextElseThePriceTypeOverTheQuote)
{
    stage.registry->RegisterAPI(contracts);
    stage.registry->RegisterAPI(quotes);
    contracts->ticks[L"rb2705"] = L"1";
    // Has a tick and a quote but a last price of 0, to show what a price type makes of a missing
    // last price.
    contracts->ticks[L"zero"] = L"1";
    quotes->quotes[L"rb2705"] = Quote(3499, 3500, 3501);
    quotes->quotes[L"zero"] = Quote(3499, 3500, 0);
    // Marks a price the call did not write. Zero would not do, because type "6" really returns the
    // price 0.
    constexpr double Untouched = -7;
    const struct {
        const wchar_t* order;
        const wchar_t* text;
        const wchar_t* type;
        int offset;
        wchar_t kind;
        double price;
        // With a tick of 1, a buy ("112" of "0") of type "1" takes the ask, 3500, and a sell with
        // offset 2 takes the bid less two ticks, 3499 - 2 = 3497. "12." is not accepted as a
        // number, so the type decides and the quote is read, while "12.5" is used as typed without
        // a look-up. An empty type reads nothing, and an unknown code is looked up but leaves the
        // price alone.
        bool readsQuote;
    } cases[] = {
        { LR"({"63": "rb2705", "112": "0"})", L"", L"1", 0, L'2', 3500, true },
        { LR"({"63": "rb2705", "112": "1"})", L"", L"1", 2, L'2', 3497, true },
        { LR"({"63": "rb2705"})", L"", L"4", 0, L'2', 3499, true },
        { LR"({"63": "zero", "112": "0"})", L"", L"5", 0, L'2', DBL_MAX, true },
        { LR"({"63": "rb2705", "112": "0"})", L"", L"6", 0, L'1', 0, true },
        { LR"({"63": "rb2705", "112": "0"})", L"", L"w", 0, L'w', Untouched, true },
        { LR"({"63": "rb2705", "112": "0"})", L"", L"x", 0, L'2', Untouched, true },
        { LR"({"63": "rb2705", "112": "0"})", L"12.", L"1", 0, L'2', 3500, true },
        { LR"({"63": "rb2705", "112": "0"})", L"12.5", L"1", 0, L'2', 12.5, false },
        { LR"({"63": "rb2705", "112": "0"})", L"", L"", 0, L'2', Untouched, false },
        { LR"({"63": "none", "112": "0"})", L"", L"1", 0, L'2', Untouched, true },
        { LR"({"63": 5, "112": 0})", L"", L"1", 0, L'2', Untouched, true },
    };
    for (const auto& c : cases) {
        // Reset for each row, so that the check below concerns this row's call alone.
        quotes->lookups = 0;
        double price = Untouched;
        EXPECT_EQ(ResolveOrderPrice(Account(), Parse(c.order), c.text, c.type, c.offset, price), c.kind)
            << c.order << " " << c.text << " " << c.type;
        EXPECT_EQ(price, c.price) << c.order << " " << c.text << " " << c.type;
        EXPECT_EQ(quotes->lookups > 0, c.readsQuote) << c.text << " " << c.type;
    }
}

TEST_F(OrderControlTest, GetPriceUsesTheSnapshotDivisorAndSide)
{
    COrderUniformControlProbe control(Account());
    // Ten times the usual prices, to go with the divisor 10 passed below.
    const Veko::DynItemData quote = Quote(34990, 35000, 35010);
    double price = 0;
    // A buy takes the ask, 35000 / 10 = 3500, plus one tick of 0.5, which makes 3500.5. The sell
    // below takes the bid, 34990 / 10 = 3499, less the tick: 3498.5. The offset thus worsens the
    // price on either side.
    EXPECT_EQ(control.GetPrice(quote, 10, L'0', 0.5, L"", L"1", 1, price, false), static_cast<unsigned long>(L'2'));
    EXPECT_DOUBLE_EQ(price, 3500.5);
    EXPECT_EQ(control.GetPrice(quote, 10, L'1', 0.5, L"", L"1", 1, price, false), static_cast<unsigned long>(L'2'));
    EXPECT_DOUBLE_EQ(price, 3498.5);
    // A typed price wins over type and offset: "+7" gives 7, with no tick added.
    EXPECT_EQ(control.GetPrice(quote, 10, L'0', 0.5, L"+7", L"1", 1, price, false), static_cast<unsigned long>(L'2'));
    EXPECT_DOUBLE_EQ(price, 7);
    // The price still holds 7 from the call before, so the 0 checked next was written by this
    // call.
    EXPECT_EQ(control.GetPrice(quote, 10, L'0', 0.5, L"", L"9", 0, price, false), static_cast<unsigned long>(L'3'));
    EXPECT_DOUBLE_EQ(price, 0);
}

TEST_F(OrderControlTest, AMissingContractServiceRaisesWhereAPriceNeedsIt)
{
    stage.registry->RegisterAPI(quotes);
    double price = 0;
    // The quotes are registered, so the exception comes from the contract service that is still
    // absent.
    EXPECT_THROW(ResolveOrderPrice(Account(), Parse(LR"({"63": "rb2705"})"), L"", L"1", 0, price),
                 Veko::Utility::NullHandleException);
    // A typed price returns before the contract service is needed, so the same order now gets
    // through.
    EXPECT_EQ(ResolveOrderPrice(Account(), Parse(LR"({"63": "rb2705"})"), L"3500", L"1", 0, price), L'2');
}

}  // namespace

// Windows named as the trade add-ins name theirs; one inside a namespace.
namespace addin {
// The name holds the key "CDlgCancelExercise" with more text on both sides. Both window classes
// stand outside the unnamed namespace, and renaming or moving one changes the run-time name the
// tests below expect.
class CDlgCancelExercisePanel : public COrderUniformControlProbe {
public:
    using COrderUniformControlProbe::COrderUniformControlProbe;
};
}  // namespace addin
class CHideOrderDlg : public COrderUniformControlProbe {
public:
    using COrderUniformControlProbe::COrderUniformControlProbe;
};

namespace {

// A key may stand anywhere in the class name, but upper and lower case count: "xCDlgTradeSpeed2"
// is found and "cdlgtradespeed" is not. "CDlgCancelExercise" does not contain "CDlgExercise", so
// the two entries stay apart. For a name that could match twice, the table's order settles which
// entry is given.
TEST_F(OrderControlTest, TheEntryNameComesFromTheRunTimeClassAndTheFirstKeyItHolds)
{
    const struct {
        const wchar_t* name;
        const wchar_t* entry;
    } cases[] = {
        { L"CDlgTradeSpeed", L"闪电下单" },         { L"xCDlgTradeSpeed2", L"闪电下单" },
        { L"CDlgCancelExercise", L"放弃行权下单" }, { L"CDlgExercise", L"行权下单" },
        { L"cdlgtradespeed", L"" },                 { L"", L"" },
        { L"CDlgShortcutTradeCDlgTradeThree", L"键盘下单" },
    };
    for (const auto& c : cases) EXPECT_EQ(GetOrderEntryName(c.name), c.entry) << c.name;

    const addin::CDlgCancelExercisePanel panel(Account());
    // The run-time name carries its namespaces, which is why the look-up has to search within the
    // name and not compare it whole.
    EXPECT_EQ(panel.RunTimeClassName(), L"ordercontroltest::addin::CDlgCancelExercisePanel");
    EXPECT_EQ(GetOrderEntryName(panel.RunTimeClassName()), L"放弃行权下单");
    const CHideOrderDlg dragged(Account());
    EXPECT_EQ(GetOrderEntryName(dragged.RunTimeClassName()), L"委托线拖动改单");
}

TEST_F(OrderControlTest, TheOrderLogLineGoesUnderTheLogIdWithTheEntryAndTheCompactRequest)
{
    CHideOrderDlg dragged(Account());
    dragged.WriteOrderLog(L"：改单-撤单", Parse(LR"({"65": "12", "63": "rb2705"})"));  // no log service: skipped
    stage.registry->RegisterAPI(log);
    dragged.m_nLogId = 9;
    dragged.WriteOrderLog(L"：改单-撤单", Parse(LR"({"65": "12", "63": "rb2705"})"));
    // One record for two calls: the one made before the log was registered left nothing behind and
    // was not sent later.
    ASSERT_EQ(log->records.size(), 1u);
    const auto& line = log->records[0];
    EXPECT_EQ(line.id, 9);
    EXPECT_EQ(line.level, 40);
    EXPECT_EQ(line.tag, 14);
    EXPECT_EQ(line.module, L"下单入口");
    // The entry name found through the run-time class, followed directly by the text the caller
    // gave.
    EXPECT_EQ(line.entry, L"委托线拖动改单：改单-撤单");
    // Members come out sorted by key, "63" before "65", though the request was parsed the other
    // way round, and there are no spaces between them.
    EXPECT_EQ(line.text, LR"({"63":"rb2705","65":"12"})");
}

TEST_F(OrderControlTest, UnattendedEveryGatingQuestionDeclinesAndAScriptedAnswerIsTaken)
{
    COrderUniformControlProbe control(Account());
    // The declining answer follows the buttons shown: Cancel for an OK/Cancel box, No for a Yes/No
    // box.
    EXPECT_EQ(control.AskOrderQuestion(HWND(), L"确定撤单？", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(control.AskOrderQuestion(HWND(), L"确定下单？", COrderUniformControl::QuestionStyle), IDNO);
    // Scripted after the first two questions, so it goes to the third one.
    platform::ScriptDialogAnswers({ { IDYES } });
    EXPECT_EQ(control.AskOrderQuestion(HWND(), L"确定平仓？", COrderUniformControl::QuestionStyle), IDYES);
    const auto shown = platform::ShownMessageBoxes();
    // Boxes that were answered unattended are listed too, in the order they were asked.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].caption, L"提示");
    EXPECT_EQ(shown[2].text, L"确定平仓？");
    // The controller adds MB_DEFBUTTON2 to the style it was given, which puts the default on the
    // second, declining button.
    EXPECT_EQ(shown[2].type, COrderUniformControl::QuestionStyle | MB_DEFBUTTON2);
    EXPECT_EQ(shown[0].result, IDCANCEL);
}

}  // namespace
}  // namespace ordercontroltest
