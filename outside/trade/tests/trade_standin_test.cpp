/*
 * Pins down the behaviour that callers rely on from the in-memory trade engine, configuration,
 * contract service, function window and login provider. A test builds its own object, mostly held
 * in a Handle, puts state in through the concrete type's setters or a JSON document, and reads it
 * back through the calls a client makes. Out parameters are often filled with a marker value
 * first, because some calls must clear them on failure and others must leave them alone. The
 * configuration comes from the TRADE_FIXTURE file or from a document written in the test. The
 * confirmation-record test must also register its configuration, since the engine finds it through
 * the registry and not through a setter.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "FakeTheme.h"
#include "TradeConfig.h"
#include "TradeStandIn.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/core/Handle.h"
#include "sdk/json/reader.h"

using namespace Veko;
using TradeStandIn::DemoFunction;
using TradeStandIn::TradeConfig;
using TradeStandIn::TradeEngine;
using Utility::Handle;

namespace {

// Returns the interface type, so a test that uses this can reach only what the interface declares.
// Tests that need setters such as SetActiveAccount hold a Handle<TradeEngine> instead. Each call
// makes a new engine, so no property carries over between tests.
Handle<Interface::VKTEngineI> MakeEngine() { return Handle<Interface::VKTEngineI>(new TradeEngine()); }

// A text that doesn't parse is reported with EXPECT, which doesn't stop the test: the value is
// still returned and later comparisons run on it. When several checks fail together, look at the
// parse failure first.
Json::Value StandInParse(const std::wstring& text)
{
    Json::Value value;
    EXPECT_TRUE(Json::Reader().parse(text, value, false)) << platform::WideToUtf8(text);
    return value;
}

}  // namespace

TEST(TradeEngineProperties, SetNamesReadBackAndUnknownNamesLeaveTheCallersValue)
{
    const auto engine = MakeEngine();
    engine->SetProperty(L"Lock", 1);
    int lock = 0;
    EXPECT_EQ(engine->GetProperty(L"Lock", &lock), 1);
    EXPECT_EQ(lock, 1);
    EXPECT_TRUE(engine->IsTradeLocked());

    int unknown = 0;
    engine->GetProperty(L"NoSuchName", &unknown);
    EXPECT_EQ(unknown, 0);
    // A zero left in place looks the same as a zero written, so the unknown name is asked again
    // with -7. The caller's value must survive and also be the return value; with no pointer to
    // read a preset from, the answer is 0.
    int preset = -7;
    EXPECT_EQ(engine->GetProperty(L"NoSuchName", &preset), -7);
    EXPECT_EQ(preset, -7);
    EXPECT_EQ(engine->GetProperty(L"NoSuchName", nullptr), 0);

    engine->SetProperty(L"Lock", 0);
    EXPECT_FALSE(engine->IsTradeLocked());
}

TEST(TradeEngineProperties, ResetReadsZeroOrTheValueGiven)
{
    const auto engine = MakeEngine();
    engine->SetProperty(L"UnLockFailTimes", 4);
    engine->ResetProperty(L"UnLockFailTimes");
    EXPECT_EQ(engine->GetProperty(L"UnLockFailTimes"), 0);
    // Set to 4 again before the second reset, because the property already reads 0 and a reset
    // that did nothing would go unnoticed.
    engine->SetProperty(L"UnLockFailTimes", 4);
    engine->ResetProperty(L"UnLockFailTimes", 0);
    EXPECT_EQ(engine->GetProperty(L"UnLockFailTimes"), 0);
    // The reset value arrives here as a double and reads back as the int 3.
    engine->ResetProperty(L"UnLockFailTimes", 3.0);
    EXPECT_EQ(engine->GetProperty(L"UnLockFailTimes"), 3);
}

// Each caller's form: a pointer to a preset int, a plain read, an out record, the returned value.
TEST(TradeEngineAccount, NullUntilSetInEveryCallForm)
{
    Handle<TradeEngine> stand(new TradeEngine());
    // The setters are called on the concrete type and the reads go through this reference to the
    // same object, so the handle has to stay alive as long as the reference is used.
    Interface::VKTEngineI& engine = *stand;
    EXPECT_TRUE(engine.GetActiveAccount().isNull());
    // Starts as an object so that the null afterwards proves the call overwrote it. With no
    // account set, the out form clears the caller's value instead of leaving it.
    Json::Value out(Json::objectValue);
    EXPECT_TRUE(engine.GetActiveAccount(out).isNull());
    EXPECT_TRUE(out.isNull());

    Json::Value account(Json::objectValue);
    account[L"EAccountID"][L"ID"] = L"demo";
    stand->SetActiveAccount(account);
    EXPECT_EQ(engine.GetActiveAccount(), account);
    Json::Value filled;
    engine.GetActiveAccount(filled);
    EXPECT_EQ(filled, account);
    // The plain read form takes no pointer, and a property nobody has set gives 0.
    int hwnd = engine.GetProperty(L"HwndMainTrade");
    EXPECT_EQ(hwnd, 0);
}

TEST(TradeEngineAccount, ContractPositionsAreEmptyUntilATestSetsThem)
{
    Handle<TradeEngine> stand(new TradeEngine());
    Interface::VKTEngineI& engine = *stand;
    Json::Value out;
    // False comes with an empty array, not with null, so a caller that walks the rows without
    // checking the answer finds nothing to walk.
    EXPECT_FALSE(engine.GetContractPositions(out, Json::Value(), Json::Value()));
    EXPECT_TRUE(out.isArray());
    EXPECT_EQ(out.size(), 0u);

    Json::Value positions(Json::arrayValue);
    // append returns a reference to the element just added, so the index writes into the row
    // inside the array and not into a temporary.
    positions.append(Json::Value(Json::objectValue))[L"63"] = L"rb2410";
    stand->SetContractPositions(positions);
    EXPECT_TRUE(engine.GetContractPositions(out, Json::Value(), Json::Value()));
    EXPECT_EQ(out, positions);
    // Anything but an array reads as no positions.
    stand->SetContractPositions(Json::Value(3));
    EXPECT_FALSE(engine.GetContractPositions(out, Json::Value(), Json::Value()));
    EXPECT_TRUE(out.isArray());
}

TEST(TradeEngineSettings, SettingsClockAndPositions)
{
    Handle<TradeEngine> engine(new TradeEngine());
    EXPECT_EQ(engine->GetSetting(L"Control", L"LimitFrequencyTime", 0, 3, 0), 0);
    // The same read, with the same trailing arguments, gives 0 before this and 5 after it.
    engine->SetSetting(L"Control", L"LimitFrequencyTime", 5);
    EXPECT_EQ(engine->GetSetting(L"Control", L"LimitFrequencyTime", 0, 3, 0), 5);

    EXPECT_EQ(engine->GetLastQueryTime(), 0);
    // A fixed clock makes the query time predictable. Setting it changes nothing by itself: the
    // last query time stays 0 until UpdateLastQueryTime takes the clock's value.
    engine->SetQueryClock([]() -> std::int64_t { return 1'700'000'000; });
    engine->UpdateLastQueryTime();
    EXPECT_EQ(engine->GetLastQueryTime(), 1'700'000'000);

    // The second argument is the fallback and comes back unchanged while nothing is stored. The
    // read after SetWindowPos passes an empty fallback, so the text it gets can only be the stored
    // one.
    EXPECT_EQ(engine->GetWindowPos(L"TradeMainPos", L"0, 600, 400, 1200"), L"0, 600, 400, 1200");
    engine->SetWindowPos(L"TradeMainPos", L"1,2,3,4");
    EXPECT_EQ(engine->GetWindowPos(L"TradeMainPos", L""), L"1,2,3,4");

    engine->NotifyUserActivity();
    engine->AddMessage(16, Json::Value(), L"text", L"", L"云消息");
    EXPECT_EQ(engine->UserActivityCount(), 1);
    // ASSERT and not EXPECT, because the next line indexes the first message. The last argument of
    // AddMessage is what appears under "Source".
    ASSERT_EQ(engine->Messages().size(), 1u);
    EXPECT_EQ(engine->Messages()[0][L"Source"].asString(), L"云消息");

    Json::Value out;
    EXPECT_FALSE(engine->Request(out, Json::Value(), 6022, Json::Value(), Json::Value()));
    EXPECT_FALSE(engine->IsTradeConnected(Json::Value(), 0));
}

TEST(TradeConfigDocument, FixtureSectionsAndMissingFile)
{
    Handle<Interface::VKTConfigI> config(new TradeConfig(TradeConfig::ReadDocument(TRADE_FIXTURE)));
    Json::Value keys;
    ASSERT_TRUE(config->GetConfigValue(L"公共参数交易快捷键设置", L"快捷键详细配置", keys));
    ASSERT_TRUE(keys.isArray());
    EXPECT_EQ(keys[0u].asString(), L"买入=F1");
    Json::Value section;
    ASSERT_TRUE(config->GetSection(L"公共参数交易下单设置", section));
    EXPECT_EQ(section[L"版面设置"].asInt(), 1);
    EXPECT_TRUE(config->IsPwdErrorLimitOn());
    EXPECT_EQ(config->GetPwdErrorLimit(), 5);
    EXPECT_FALSE(config->IsMsgBoxAtTradeButton());

    // The 7 is a marker: a lookup that fails in GetConfigValue leaves the caller's value as it
    // was, unlike GetActiveAccount, which clears it.
    Json::Value untouched(7);
    EXPECT_FALSE(config->GetConfigValue(L"公共参数交易快捷键设置", L"无此项", untouched));
    EXPECT_EQ(untouched.asInt(), 7);

    // A path that can't be read still gives a usable configuration: sections are reported as not
    // found and the password limit reads 0, where the fixture gives 5.
    Handle<Interface::VKTConfigI> empty(new TradeConfig(TradeConfig::ReadDocument(L"/nonexistent/TradeStandIn.json")));
    EXPECT_FALSE(empty->GetSection(L"公共参数交易下单设置", section));
    EXPECT_EQ(empty->GetPwdErrorLimit(), 0);
}

TEST(TradeConfigDocument, AStoredSectionIsWhatTheNextReadGives)
{
    Handle<Interface::VKTConfigI> config(new TradeConfig(TradeConfig::ReadDocument(TRADE_FIXTURE)));
    Json::Value section;
    ASSERT_TRUE(config->GetSection(L"公共参数交易下单设置", section));
    // The edit is made on the caller's value, and SetSection is the step that stores it. The
    // second read goes into a separate variable so that it can be compared with what was stored.
    section[L"显示交易提示"] = false;
    EXPECT_TRUE(config->SetSection(L"公共参数交易下单设置", section));
    Json::Value again;
    ASSERT_TRUE(config->GetSection(L"公共参数交易下单设置", again));
    EXPECT_EQ(again, section);
    // Storing under a name the document doesn't have creates the section, and an empty object
    // still counts as found.
    EXPECT_TRUE(config->SetSection(L"新的一节", Json::Value(Json::objectValue)));
    EXPECT_TRUE(config->GetSection(L"新的一节", again));
    EXPECT_FALSE(config->SetSection(L"公共参数交易下单设置", Json::Value(3))) << "a section is an object";
    // The refused store must not have damaged the section, so it still equals the version with the
    // changed flag.
    ASSERT_TRUE(config->GetSection(L"公共参数交易下单设置", again));
    EXPECT_EQ(again, section);
}

TEST(TradeFunctionService, InvokeMakesAWindowAndTheCloseDestroysIt)
{
    Handle<DemoFunction> function(new DemoFunction());
    Interface::VKTFunctionRecord record;
    Json::Value result, extra;
    Json::Value params(Json::objectValue);
    params[L"Code"] = L"rb2705";
    const int made = function->InvokeFunction(&record, params, result, extra);
    ASSERT_NE(made, 0);
    // The window handle travels as an int. Casting to an unsigned 32-bit value first keeps a
    // handle with its top bit set from being sign-extended when it is widened to HWND.
    EXPECT_TRUE(IsWindow(HWND(static_cast<std::uint32_t>(made))));

    // Closing uses the same entry point as opening, told apart by the command. The record must
    // carry the window from the first call, since that is the window to destroy; the answer to a
    // close is 0.
    record.window = static_cast<std::uint32_t>(made);
    record.command = Interface::VKTFunctionHostClosing;
    Json::Value none;
    EXPECT_EQ(function->InvokeFunction(&record, params, none, none), 0);
    EXPECT_FALSE(IsWindow(HWND(static_cast<std::uint32_t>(made))));

    const auto calls = function->Calls();
    // Both calls are logged in order, the close included. The first entry keeps the handle it
    // answered, and the second shows that VKTFunctionHostClosing has the value 1003.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].answer, made);
    EXPECT_EQ(calls[0].parameters[L"Code"].asString(), L"rb2705");
    EXPECT_EQ(calls[1].command, 1003);
}

TEST(TradeShowLogin, BothInstructionsAreOfferedCountedAndHandedToTheOpener)
{
    TradeStandIn::ShowLoginProvider provider;
    const auto records = provider.GetInstructs({});
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ(records->front().at(L"Instruct"), L"VKTIShowLogin");
    EXPECT_EQ(records->back().at(L"Instruct"), L"ShowTrade");
    std::vector<std::wstring> opened;
    // Each opening is noted as name, colon, kind, so a missing kind shows up as a bare trailing
    // colon, as in "ShowTrade:". The lambda writes to a local vector by reference.
    provider.SetOpener([&](const std::wstring& name, const std::wstring& kind) { opened.push_back(name + L":" + kind); });
    Json::Value extra;
    provider.ExecuteJson(L"VKTIShowLogin", Json::Value(), extra);
    provider.ExecuteJson(L"Other", Json::Value(), extra);
    provider.Execute(L"ShowTrade", {}, {});
    // The status bar's account items name the kind their login offers.
    provider.Execute(L"ShowTrade", { { L"LoginType", L"9" }, { L"Source", L"Statusbar" } }, {});
    Json::Value typed(Json::objectValue);
    typed[L"LoginType"] = L"0";
    provider.ExecuteJson(L"ShowTrade", typed, extra);
    // Five instructions were executed but "Other" is neither counted nor passed to the opener,
    // which leaves 4. The kind is taken from "LoginType" both in the string map of Execute and in
    // the JSON parameters of ExecuteJson.
    EXPECT_EQ(provider.Runs(), 4);
    EXPECT_EQ(opened, (std::vector<std::wstring> { L"VKTIShowLogin:", L"ShowTrade:", L"ShowTrade:9", L"ShowTrade:0" }));
}

TEST(TradeEngineCloud, TheCloudIsBoundUnlessATestSaysOtherwise)
{
    const Handle<TradeEngine> engine(new TradeEngine());
    EXPECT_TRUE(engine->IsCloudBound(0));
    // The setter takes only the flag, so the binding isn't stored per number passed to
    // IsCloudBound.
    engine->SetCloudBound(false);
    EXPECT_FALSE(engine->IsCloudBound(7));
}

TEST(TradeContractService, ACodeHoldingAnAmpersandIsACombinationSeenThroughTheInterface)
{
    const Veko::Utility::Handle<Veko::Interface::VKTContractI> contracts(new TradeStandIn::TradeContracts());
    // The ampersand alone decides: "a&" counts although nothing follows it, and an empty code is
    // simply not a combination.
    const struct {
        const wchar_t* code;
        bool combination;
    } cases[] = { { L"SP rb2705&rb2710", true }, { L"a&", true }, { L"rb2705", false }, { L"", false } };
    for (const auto& c : cases) EXPECT_EQ(contracts->IsCombinationCode(c.code), c.combination) << c.code;
}

TEST(TradeConfigDocument, TheShippedOrderDefaultsAndAccountOptionsAllOff)
{
    const Handle<Interface::VKTConfigI> config(new TradeConfig(TradeConfig::ReadDocument(TRADE_FIXTURE)));
    std::wstring text;
    ASSERT_TRUE(config->GetDefaultHedgeFlag(text, L"期货"));
    EXPECT_EQ(text, L"1");
    ASSERT_TRUE(config->GetOpenPriceType(text, L"期货"));
    EXPECT_EQ(text, L"1");
    ASSERT_TRUE(config->GetClosePriceType(text, L"期货"));
    EXPECT_EQ(text, L"1");
    EXPECT_EQ(config->GetOpenPriceOffset(L"期货"), 0);
    EXPECT_EQ(config->GetClosePriceOffset(L"期货"), 0);
    EXPECT_TRUE(config->IsOrderCheckEnabled());
    EXPECT_TRUE(config->IsLinkageOn());
    EXPECT_TRUE(config->CancelSameSideOnOverClose(L"期货", Json::Value()));
    EXPECT_FALSE(config->IsOpenLegFirst(L"期货")) << "the closing leg first";
    // The check itself is off while the failure limit is on with 5 attempts, so the two settings
    // have to be read separately.
    EXPECT_FALSE(config->NeedTradePasswordCheck(Json::Value()));
    EXPECT_TRUE(config->LimitPasswordFailures(Json::Value()));
    EXPECT_EQ(config->GetPasswordFailureLimit(Json::Value()), 5);
    Json::Value account(Json::objectValue);
    account[L"EAccountID"][L"Identity"] = L"E1";
    for (const wchar_t* option : { L"下单无需确认", L"撤单无需确认", L"改单无需确认", L"全平无需确认" })
        EXPECT_FALSE(config->GetAccountOption(account, option)) << option;

    Json::Value stored;
    // Nothing is stored under this section and key yet, so the read reports false. After the write
    // the same read succeeds and returns the number 5, still a number and not a text.
    EXPECT_FALSE(config->ReadSetting(L"快捷数量", L"rb", stored));
    EXPECT_TRUE(config->WriteSetting(L"快捷数量", L"rb", Json::Value(5)));
    ASSERT_TRUE(config->ReadSetting(L"快捷数量", L"rb", stored));
    EXPECT_EQ(stored, Json::Value(5));
}

// An account's options are under its identity, an id without one under the id's compact text;
// a section that is empty, no object or missing holds none.
TEST(TradeConfigDocument, AnAccountsOptionIsFoundUnderItsKeyInEveryFormOfTheSection)
{
    Json::Value bare(Json::objectValue);
    bare[L"EAccountID"] = Json::Value(L"E9");
    // The key is computed with toFastString and not written out, so the document below is filled
    // under the compact text of this very id.
    const std::wstring bareKey = bare[L"EAccountID"].toFastString();
    Json::Value e1(Json::objectValue);
    e1[L"EAccountID"][L"Identity"] = L"E1";
    Json::Value keyed(Json::objectValue);
    keyed[L"E1"][L"下单无需确认"] = true;
    keyed[bareKey][L"下单无需确认"] = true;
    const struct {
        const char* what;
        Json::Value options;  // null: no section
        bool e1, bare;
    } cases[] = {
        { "keyed", keyed, true, true },
        { "empty", Json::Value(Json::objectValue), false, false },
        { "no object", Json::Value(Json::arrayValue), false, false },
        { "missing", Json::Value(), false, false },
    };
    for (const auto& c : cases) {
        Json::Value document(Json::objectValue);
        // Leaving the member out is what separates "missing" from "empty", where the section
        // exists as an object without members.
        if (!c.options.isNull()) document[L"AccountOptions"] = c.options;
        const Handle<Interface::VKTConfigI> config(new TradeConfig(document));
        EXPECT_EQ(config->GetAccountOption(e1, L"下单无需确认"), c.e1) << c.what;
        EXPECT_EQ(config->GetAccountOption(bare, L"下单无需确认"), c.bare) << c.what;
        EXPECT_FALSE(config->GetAccountOption(e1, L"撤单无需确认")) << c.what;
        // Asking leaves the document as it was: no section appears that was not there.
        Json::Value section;
        // Indexing a JSON object by a name it lacks adds a null member, so a careless read could
        // create the section. The lookup is therefore repeated after IsOrderCheckEnabled, which
        // has to answer true from its default alone.
        EXPECT_FALSE(config->GetSection(L"OrderDefaults", section)) << c.what;
        EXPECT_TRUE(config->IsOrderCheckEnabled()) << c.what;
        EXPECT_FALSE(config->GetSection(L"OrderDefaults", section)) << c.what;
    }
}

TEST(TradeConfigDocument, AnOptionIsPerAccountAndBadValuesReadAsTheDefaults)
{
    Json::Value document(Json::objectValue);
    document[L"AccountOptions"][L"E1"][L"撤单无需确认"] = true;
    document[L"AccountOptions"][L"E2"][L"撤单无需确认"] = L"true";
    // A value of the wrong type counts as absent: the number 3 is no hedge flag, so "1" is read,
    // and the text "2" is no offset, so 0 is read. Linkage is a real boolean, so its false takes
    // effect.
    document[L"OrderDefaults"][L"HedgeFlag"] = 3;
    document[L"OrderDefaults"][L"OpenPriceOffset"] = L"2";
    document[L"OrderDefaults"][L"Linkage"] = false;
    const Handle<Interface::VKTConfigI> config(new TradeConfig(document));
    Json::Value e1(Json::objectValue), e2(Json::objectValue);
    e1[L"EAccountID"][L"Identity"] = L"E1";
    e2[L"EAccountID"][L"Identity"] = L"E2";
    EXPECT_TRUE(config->GetAccountOption(e1, L"撤单无需确认"));
    EXPECT_FALSE(config->GetAccountOption(e1, L"下单无需确认"));
    EXPECT_FALSE(config->GetAccountOption(e2, L"撤单无需确认")) << "a text is no switch";
    EXPECT_FALSE(config->GetAccountOption(Json::Value(), L"撤单无需确认"));
    std::wstring hedge;
    config->GetDefaultHedgeFlag(hedge, L"期货");
    EXPECT_EQ(hedge, L"1");
    EXPECT_EQ(config->GetOpenPriceOffset(L"期货"), 0);
    EXPECT_FALSE(config->IsLinkageOn());
}

TEST(TradeConfigDocument, UnattendedBothConfirmationsDeclineAndAScriptedYesConfirms)
{
    // Unattended, a message box is answered without anyone at the screen. With no scripted answer
    // these boxes come back as IDNO, so both confirmations return false.
    platform::headless::SetUnattended(true);
    platform::ClearDialogAnswers();
    const Handle<Interface::VKTConfigI> config(new TradeConfig(TradeConfig::ReadDocument(TRADE_FIXTURE)));
    Json::Value order(Json::objectValue);
    order[L"63"] = L"rb2705";
    order[L"112"] = L"0";
    order[L"117"] = L"0";
    order[L"129"] = L"3500";
    order[L"130"] = L"1";
    EXPECT_FALSE(config->ConfirmInsertOrder(L"期货", Json::Value(), order, Json::Value(), 0, false));
    EXPECT_FALSE(config->ConfirmTrade(L"期货", L"确定全部平仓？", Json::Value(), 0));
    // One scripted answer serves the next box only, which is the repeated order confirmation; the
    // order is the same as the one declined above, so the answer alone makes the difference.
    platform::ScriptDialogAnswers({ { IDYES } });
    EXPECT_TRUE(config->ConfirmInsertOrder(L"期货", Json::Value(), order, Json::Value(), 0, false));
    const auto shown = platform::ShownMessageBoxes();
    // Two declined boxes and one confirmed make three, in the order they were shown.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, L"提示");
    // The text is built from the order's members: "63" gives rb2705, "112" of "0" gives 买入, "117"
    // of "0" gives 开仓, "129" gives the price 3500 and "130" the quantity 1.
    EXPECT_EQ(shown[0].text, L"确认下单：rb2705 买入 开仓 价格 3500 数量 1？");
    EXPECT_EQ(shown[0].result, IDNO);
    EXPECT_EQ(shown[1].text, L"确定全部平仓？");
    // The second button is the default, so a box that is merely dismissed with the default key
    // declines the order.
    EXPECT_EQ(shown[0].type & MB_DEFMASK, MB_DEFBUTTON2);
    platform::ClearDialogAnswers();
}

TEST(TradeContractService, TodayPositionsApartOnTheSimulatorsExchangesAndKeysWithoutAnAccount)
{
    const Handle<TradeStandIn::TradeContracts> contracts(new TradeStandIn::TradeContracts());
    // The exchange code is compared exactly: "SHFE" keeps today's positions apart, while "shfe"
    // does not.
    const struct {
        const wchar_t* exchange;
        bool apart;
    } exchanges[] = { { L"SHFE", true }, { L"INE", true }, { L"DCE", false }, { L"shfe", false }, { L"", false } };
    for (const auto& c : exchanges) {
        Json::Value order(Json::objectValue);
        order[L"54"] = c.exchange;
        order[L"63"] = L"x";
        EXPECT_EQ(contracts->SeparatesTodayPositions(order), c.apart) << c.exchange;
    }
    // A quote key needs the market number of the exchange. SHFE is given 7 here, so rb2705 becomes
    // (7, rb2705). DCE gets no number, so its key is refused and MarketID is set to -1 instead of
    // keeping the 7 from the call before.
    contracts->SetMarket(L"SHFE", 7);
    Json::Value contract(Json::objectValue);
    contract[L"ExchangeCode"] = L"SHFE";
    contract[L"ContractCode"] = L"rb2705";
    STKPTR key;
    ASSERT_TRUE(contracts->GetQuoteKey(key, contract));
    EXPECT_EQ(key, STKPTR(7, L"rb2705"));
    contract[L"ExchangeCode"] = L"DCE";
    EXPECT_FALSE(contracts->GetQuoteKey(key, contract));
    EXPECT_EQ(key.MarketID, -1);
    Json::Value normal;
    Json::Value record(Json::objectValue);
    record[L"54"] = L"SHFE";
    record[L"63"] = L"rb2705";
    ASSERT_TRUE(contracts->NormalizeContract(normal, record));
    EXPECT_EQ(normal[L"ExchangeCode"], Json::Value(L"SHFE"));
    // The record names its contract by "54" and "63", the normalized value by "ExchangeCode" and
    // "ContractCode"; the comparison has to accept one form on each side.
    EXPECT_TRUE(contracts->IsSameContract(record, normal));
    // A code that is a number and not a text is refused, and the contract left from the successful
    // call is cleared to null.
    record[L"63"] = 5;
    EXPECT_FALSE(contracts->NormalizeContract(normal, record));
    EXPECT_TRUE(normal.isNull());
    Json::Value found;
    EXPECT_FALSE(contracts->FindContractOfCode(found, Json::Value(), L"rb2705")) << "no account";
}

TEST(TradeEngineVersion, TheVersionNamesTheStandInAndAnUnknownAccountHasNoTradeAccount)
{
    const Handle<Interface::VKTEngineI> engine = MakeEngine();
    std::wstring version;
    ASSERT_TRUE(engine->GetVersion(version));
    EXPECT_TRUE(version.starts_with(L"VKTrade ")) << platform::WideToUtf8(version);
    // An unknown account leaves the caller's rows alone, so the marker text must still be there
    // afterwards.
    Json::Value rows(L"kept");
    Json::Value contract(Json::objectValue);
    contract[L"ExchangeCode"] = L"SHFE";
    contract[L"ContractCode"] = L"rb2705";
    EXPECT_FALSE(engine->QueryTradeAccount(Json::Value(L"no such account"), contract, rows));
    EXPECT_EQ(rows, Json::Value(L"kept"));
}

// The smart order a panel's order becomes: its texts as they stand (also beyond ASCII and held
// wide), the fallbacks of missing, empty and non-text members, and refusals of what cannot go.
// Without an entity account no tick is asked.
TEST(TradeEngineOrders, ASmartOrderIsBuiltFromTheOrdersTextsAndFallbacks)
{
    // Direction must be the text "0" or "1": "2" and the number 0 are refused. The contract code
    // must be a text that isn't empty. The exchange is less strict: a missing "54" is refused, but
    // one that is a number goes through as an empty text.
    const auto engine = MakeEngine();
    const Json::Value account = StandInParse(LR"({"EAccountID": {"Type": "E", "Identity": "a1"}})");
    // The account's EAccountID goes into the built order whole, under the name EntityAccountID, so
    // this fragment is spliced into each expected text.
    const std::wstring id = LR"("EntityAccountID": {"Type": "E", "Identity": "a1"})";
    // Without "40", or with "2", the order is a limit order and "129" must be a number above zero.
    // With "1", "3" or "G" it is a market order and needs no price. The volume must be a text of
    // plain ASCII digits, above zero: 123456789 passes, while the ten digits of 1234567890, "+1",
    // " 1" and "1.5" are refused.
    const struct {
        const wchar_t* order;
        std::wstring built;  // empty: refused
    } cases[] = {
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "129": "3500", "130": "1",
              "119": "1", "41": "3", "42": "1"})",
          L"{" + id + LR"(, "Contract": {"ExchangeCode": "SHFE", "ContractCode": "rb2705"}, "Direction": "0",
              "OffsetFlag": "0", "Volume": 1, "PriceType": "LimitPrice", "LimitPriceType": "CustomPrice",
              "LimitPrice": 3500.0, "ExtRawData": {"119": "1", "41": "3", "42": "1"}})" },
        // The whole-name pair before "54"/"63"; a market type carries no price.
        { LR"({"ExchangeCode": "INE", "ContractCode": "sc2703", "54": "SHFE", "63": "rb2705", "112": "1",
              "117": "1", "40": "1", "130": "12", "119": "2", "41": "1", "42": "3"})",
          L"{" + id + LR"(, "Contract": {"ExchangeCode": "INE", "ContractCode": "sc2703"}, "Direction": "1",
              "OffsetFlag": "1", "Volume": 12, "PriceType": "市价", "ExtRawData": {"119": "2", "41": "1", "42": "3"}})" },
        { LR"({"54": "DCE", "63": "m2509", "112": "1", "129": "3500.5", "130": "3"})",
          L"{" + id + LR"(, "Contract": {"ExchangeCode": "DCE", "ContractCode": "m2509"}, "Direction": "1",
              "OffsetFlag": "0", "Volume": 3, "PriceType": "LimitPrice", "LimitPriceType": "CustomPrice",
              "LimitPrice": 3500.5, "ExtRawData": {"119": "1", "41": "3", "42": "1"}})" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "1", "130": "123456789"})",
          L"{" + id + LR"(, "Contract": {"ExchangeCode": "SHFE", "ContractCode": "rb2705"}, "Direction": "0",
              "OffsetFlag": "0", "Volume": 123456789, "PriceType": "市价", "ExtRawData": {"119": "1", "41": "3", "42": "1"}})" },
        // Empty texts and members that are no text take the fallbacks, an exchange too.
        { LR"({"54": 7, "63": "m2509", "112": "0", "117": "", "119": 5, "41": "", "42": null, "40": "G", "130": "2"})",
          L"{" + id + LR"(, "Contract": {"ExchangeCode": "", "ContractCode": "m2509"}, "Direction": "0",
              "OffsetFlag": "0", "Volume": 2, "PriceType": "市价", "ExtRawData": {"119": "1", "41": "3", "42": "1"}})" },
        { LR"({"54": "郑商所", "63": "螺纹2705", "112": "0", "117": "平", "42": "市", "40": "3", "130": "1"})",
          L"{" + id + LR"(, "Contract": {"ExchangeCode": "郑商所", "ContractCode": "螺纹2705"}, "Direction": "0",
              "OffsetFlag": "平", "Volume": 1, "PriceType": "市价", "ExtRawData": {"119": "1", "41": "3", "42": "市"}})" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "2", "129": "3500", "130": "1"})", L"" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": 0, "129": "3500", "130": "1"})", L"" },
        { LR"({"54": "SHFE", "63": "", "112": "0", "129": "3500", "130": "1"})", L"" },
        { LR"({"54": "SHFE", "63": 5, "112": "0", "129": "3500", "130": "1"})", L"" },
        { LR"({"63": "rb2705", "112": "0", "129": "3500", "130": "1"})", L"" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "129": "3500", "130": "0"})", L"" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "129": "3500", "130": "1.5"})", L"" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "129": "3500"})", L"" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "40": "1", "130": 1})", L"" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "40": "1", "130": "1234567890"})", L"" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "40": "1", "130": "+1"})", L"" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "40": "1", "130": " 1"})", L"" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "40": "1", "130": "١"})", L"" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "40": "1", "130": "1１"})", L"" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "129": "abc", "130": "1"})", L"" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "129": "0", "130": "1"})", L"" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "129": "-1", "130": "1"})", L"" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "130": "1"})", L"" },
    };
    for (const auto& c : cases) {
        // The marker must vanish either way: a build replaces it with the order, a refusal with
        // null.
        Json::Value built(L"left over");
        const bool made = engine->BuildSmartOrder(built, account, StandInParse(c.order), 1);
        EXPECT_EQ(made, !c.built.empty()) << platform::WideToUtf8(c.order);
        const Json::Value expected = c.built.empty() ? Json::Value() : StandInParse(c.built);
        EXPECT_EQ(built, expected) << platform::WideToUtf8(c.order) << "\n" << platform::WideToUtf8(built.toStyledString());
        // The written text is compared as well, to catch a difference that equality of the values
        // would overlook.
        EXPECT_EQ(built.toStyledString(), expected.toStyledString()) << platform::WideToUtf8(c.order);
    }

    // Texts held wide (an unpaired surrogate is no UTF-8) go as they are.
    const std::wstring unpaired(L"rb\xD800");
    // The code is left out here and added by assignment, because a lone surrogate can't be part of
    // the parsed text.
    Json::Value order = StandInParse(LR"({"54": "SHFE", "112": "0", "40": "1", "130": "1"})");
    order[L"63"] = unpaired;
    order[L"119"] = std::wstring(L"\xDC00");
    Json::Value built;
    ASSERT_TRUE(engine->BuildSmartOrder(built, account, order, 1));
    EXPECT_EQ(built[L"Contract"][L"ContractCode"].asString(), unpaired);
    EXPECT_EQ(built[L"ExtRawData"][L"119"].asString(), std::wstring(L"\xDC00"));
    EXPECT_EQ(built[L"Contract"][L"ExchangeCode"], Json::Value(L"SHFE"));
}

// Every record built is its own: one changed after its build, or built on other threads at the
// same time, limit and market alike, leaves the next ones as they were.
TEST(TradeEngineOrders, SmartOrdersBuiltOneAfterAnotherOrAtOnceAreEachTheirOwn)
{
    const auto engine = MakeEngine();
    const Json::Value account = StandInParse(LR"({"EAccountID": {"Type": "E", "Identity": "a1"}})");
    const Json::Value orders[] = {
        StandInParse(LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "129": "3500", "130": "1"})"),
        StandInParse(LR"({"54": "INE", "63": "sc2703", "112": "1", "117": "1", "40": "1", "130": "12", "41": "1"})"),
    };
    // The references come from the engine itself, as the content is checked elsewhere; what
    // matters here is that later builds stay equal to these. The written form is saved before
    // anything is changed.
    Json::Value expected[2];
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(engine->BuildSmartOrder(expected[i], account, orders[i], 1));
    const std::wstring written[] = { expected[0].toStyledString(), expected[1].toStyledString() };
    for (int i = 0; i < 2; ++i) {
        Json::Value built;
        ASSERT_TRUE(engine->BuildSmartOrder(built, account, orders[i], 1));
        built[L"Contract"][L"ContractCode"] = L"changed";
        built[L"ExtRawData"][L"119"] = 9;
        built[L"Direction"] = Json::Value(Json::arrayValue);
        built[L"Added"] = true;
        // Only the first order is a limit order and has a price to change. The edits around it
        // cover nested members, a changed type and an added member, so sharing any of these with a
        // later build would show up in the threads' comparisons.
        if (i == 0) built[L"LimitPrice"] = -1;
        built[L"PriceType"] = L"changed";
    }
    std::vector<std::thread> builders;
    std::atomic<int> wrong { 0 };
    for (int t = 0; t < 4; ++t)
        builders.emplace_back([&, t] {
            for (int round = 0; round < 300; ++round) {
                // Adding the thread number makes neighbouring threads start on different orders,
                // so limit and market builds can overlap. Each thread makes 300 builds, 150 of
                // each kind.
                const int i = (round + t) % 2;
                Json::Value built;
                if (!engine->BuildSmartOrder(built, account, orders[i], 1) || built != expected[i] ||
                    built.toStyledString() != written[i])
                    ++wrong;
                // Changing the finished record on purpose would disturb the other threads' results
                // if any part of it were shared.
                built[L"Volume"] = round;
            }
        });
    // The threads use this function's locals by reference, so they must be joined before the count
    // is read and before those locals go away.
    for (std::thread& builder : builders) builder.join();
    EXPECT_EQ(wrong.load(), 0);
}

// The confirmation's record asks the account's "下单无需确认" at every call; each answer is the
// caller's own, members and their order alike, however many threads ask and whatever the caller
// does to an earlier one (the panel turns the stop off in its copy).
TEST(TradeEngineOrders, TheConfirmationInfoFollowsTheAccountsOptionAndEachAnswerIsItsOwn)
{
    // Supplies the registry through which the engine finds the configuration. It is declared
    // before the engine and the configuration, so it is destroyed after them.
    uitest::ContainerStage stage;
    stage.AddRegistry();
    const auto engine = MakeEngine();
    const Json::Value quiet = StandInParse(LR"({"EAccountID": {"Identity": "E1"}})");
    const Json::Value asking = StandInParse(LR"({"EAccountID": {"Identity": "E2"}})");
    const auto expected = [](bool needConfirm) {
        Json::Value record = StandInParse(LR"({"NeedConfirm": true, "PositionStopEnable": false, "PositionStop": null})");
        // The member already exists in the parsed record, so assigning to it changes its value and
        // keeps its place, which matters for the comparison of written texts.
        record[L"NeedConfirm"] = needConfirm;
        return record;
    };
    const auto answer = [&](const Json::Value& account) {
        Json::Value out(L"left over");
        EXPECT_TRUE(engine->GetOrderConfirmInfo(out, account, Json::Value(), 1));
        return out;
    };
    // Without the configuration every order is confirmed.
    EXPECT_EQ(answer(quiet), expected(true));

    // Registered only after the engine has already answered once. The quiet account's answer turns
    // from true to false on the same engine, which shows that the configuration is looked up at
    // the call and not kept from construction.
    const Handle<TradeConfig> config(new TradeConfig(StandInParse(LR"({"AccountOptions": {"E1": {"下单无需确认": true}}})")));
    stage.registry->RegisterAPI(config);
    const struct {
        const char* what;
        // Holds a reference, so the accounts above must outlive this table, which the threads also
        // read.
        const Json::Value& account;
        bool needConfirm;
    } cases[] = {
        { "an account without confirmation", quiet, false },
        { "another account", asking, true },
        { "no account", Json::Value::null, true },
    };
    for (const auto& c : cases) {
        Json::Value first = answer(c.account);
        EXPECT_EQ(first, expected(c.needConfirm)) << c.what;
        EXPECT_EQ(first.toStyledString(), expected(c.needConfirm).toStyledString()) << c.what;
        first[L"NeedConfirm"] = !c.needConfirm;
        first[L"PositionStopEnable"] = true;
        // PositionStop is null in the answer, and indexing into it turns it into an object. The
        // next answer must have the null again.
        first[L"PositionStop"][L"StopLossPrice"] = 3400;
        EXPECT_EQ(answer(c.account), expected(c.needConfirm)) << c.what << ": after a change to an earlier answer";
    }

    std::vector<std::thread> askers;
    std::atomic<int> wrong { 0 };
    for (int t = 0; t < 4; ++t)
        askers.emplace_back([&, t] {
            for (int round = 0; round < 300; ++round) {
                // Three cases over 300 rounds give each thread 100 calls per case, with the
                // starting case shifted by the thread number.
                const auto& c = cases[(round + t) % 3];
                Json::Value out;
                engine->GetOrderConfirmInfo(out, c.account, Json::Value(), 1);
                if (out != expected(c.needConfirm)) ++wrong;
                out[L"NeedConfirm"] = round;
            }
        });
    for (std::thread& asker : askers) asker.join();
    EXPECT_EQ(wrong.load(), 0);
    // Comes after the joins, because the askers depend on the registered configuration until their
    // last call.
    stage.registry->UnregisterAPI(config);
}
