// The engine's combinations: what BuildComboOrder makes of its legs, and what "InsertComboOrder"
// refuses before anything could be sent (the sending itself is held against the trade
// simulator by the staged position-operation tests).
#include <gtest/gtest.h>

#include <set>

#include "TradeStandIn.h"
#include "log_fakes.h"
#include "platform/codec.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "FakeTheme.h"
#include "sdk/core/Handle.h"
#include "sdk/json/reader.h"

namespace {

using Veko::TradeStandIn::TradeEngine;
using Veko::Utility::Handle;

Json::Value ComboJson(const wchar_t* text)
{
    Json::Value value;
    Json::Reader().parse(text, value, false);
    return value;
}

// The legs are stored under "Orders" and the parameters become members beside them, not a nested
// object.
TEST(TradeEngineCombination, TheLegsAndParametersMakeTheCombinationAndBadLegsNone)
{
    Handle<TradeEngine> engine(new TradeEngine());
    const Json::Value legs = ComboJson(LR"([{"Volume": 2, "OffsetFlag": "1"}, {"Volume": 2, "OffsetFlag": "0"}])");
    Json::Value combination;
    ASSERT_TRUE(engine->BuildComboOrder(combination, Json::Value(), legs, ComboJson(LR"({"Parallelism": 1, "TimeSpan": 0.1})")));
    EXPECT_EQ(combination, ComboJson(LR"({"Orders": [{"Volume": 2, "OffsetFlag": "1"}, {"Volume": 2, "OffsetFlag": "0"}],
                                          "Parallelism": 1, "TimeSpan": 0.1})"));
    // The parameters must keep their number types: 1 stays an integer and 0.1 a double.
    EXPECT_TRUE(combination[L"Parallelism"].isInt());
    EXPECT_TRUE(combination[L"TimeSpan"].isDouble());

    // Legs must be an array that is not empty and holds objects throughout. An object with a leg
    // as its member does not count, and the single 3 after a sound leg spoils the whole list.
    for (const wchar_t* bad : { L"[]", L"null", L"{}", LR"({"a": {"Volume": 1}})", LR"([{"Volume": 1}, 3])" }) {
        // Filled beforehand so that the null check proves a failed build clears the output instead
        // of leaving it alone.
        combination = Json::Value(L"left over");
        EXPECT_FALSE(engine->BuildComboOrder(combination, Json::Value(), ComboJson(bad), Json::Value()));
        EXPECT_TRUE(combination.isNull());
    }
}

TEST(TradeEngineCombination, ACombinationWithALegThatCouldNotBeBuiltOrWithoutAnAccountIsNotSent)
{
    Handle<TradeEngine> engine(new TradeEngine());
    // From the top: an order without the "Orders" list, an empty list, a sound leg beside one of
    // no volume, a price just below the largest finite double beside a leg without a price, and a
    // list that is text. One bad leg refuses the whole combination.
    const wchar_t* arguments[] = {
        LR"({"Volume": 1, "PriceType": "市价"})",
        LR"({"Orders": []})",
        LR"({"Orders": [{"Volume": 1, "PriceType": "市价"}, {"Volume": 0, "PriceType": "市价"}]})",
        LR"({"Orders": [{"Volume": 1, "PriceType": "LimitPrice", "LimitPrice": 1.79769e+308}, {"Volume": 1,
             "PriceType": "LimitPrice"}]})",
        LR"({"Orders": "x"})",
        // Sound, but no virtual account stands behind the record.
        LR"({"Orders": [{"Volume": 1, "PriceType": "LimitPrice", "LimitPrice": 3500}]})",
    };
    for (const wchar_t* argument : arguments) {
        Json::Value answer;
        EXPECT_FALSE(engine->CallAccountFunction(answer, Json::Value(), ComboJson(argument), L"InsertComboOrder"));
        // A refused combination still answers with an object whose list is empty, so a caller can
        // read "AccountIdList" without a check for null.
        EXPECT_EQ(answer, ComboJson(LR"({"AccountIdList": []})"));
    }
    Json::Value answer;
    // The name differs by its last character. An unknown function leaves the answer null, which
    // tells it apart from a known function that refused.
    EXPECT_FALSE(engine->CallAccountFunction(answer, Json::Value(), ComboJson(arguments[2]), L"InsertComboOrder2"));
    EXPECT_TRUE(answer.isNull()) << "a function the engine does not have";
}

// Keeps each system line as "module: text" and drops the level and the remaining argument; the
// expected lines below are written in that form.
class SystemLines : public logtest::RecordingLog {
public:
    void WriteToSystemLog(int, const std::wstring& text, const std::wstring&, const std::wstring& module) override
    {
        lines.push_back(module + L": " + text);
    }
};

// A virtual-account manager that knows no account.
class NoVirtualAccounts : public Veko::Kernel::ServiceInterface, public Veko::Interface::VirtualAccountMgrI {
public:
    NoVirtualAccounts() : ServiceInterface(L"Veko.Platform.Service.VirtualAccountMgr", 1) {}
    void DeleteVirtualAccount(const Json::Value&) override {}
    // An empty handle is the answer for an unknown account, so the engine has to check the handle
    // before using it.
    Handle<Veko::Interface::VirtualAccountI> GetVirtualAccount(const Json::Value&) override { return {}; }
    std::set<Json::Value> GetVirtualAccountIDs() override { return {}; }
    Handle<Veko::Interface::VirtualAccountI> CreateVirtualAccount(const Json::Value&) override { return {}; }
};

// An order or a stop record for an account without its 期货户 (no manager at all, an account
// the manager does not know, an account that names none) is refused with one log line each;
// nothing answers it.
TEST(TradeEngineCombination, WithoutTheVirtualAccountAnOrderOrAStopIsRefusedWithALogLine)
{
    uitest::ContainerStage stage;
    stage.AddRegistry();
    Handle<SystemLines> log(new SystemLines);
    stage.registry->RegisterAPI(log);
    Handle<TradeEngine> engine(new TradeEngine());
    const struct {
        const wchar_t* action;
        const wchar_t* argument;
    } cases[] = {
        { L"CreateStopPosition", LR"({"63": "rb2705", "StopPrice": 3390})" },
        { L"InsertSmartOrder", LR"({"Volume": 1, "PriceType": "LimitPrice", "LimitPrice": 3400})" },
    };
    // The first account names a virtual account that the manager does not know; the second names
    // none at all.
    const wchar_t* const accounts[] = { LR"({"VAccountID": "V404"})", LR"({"EAccountID": "E1"})" };
    Handle<NoVirtualAccounts> manager(new NoVirtualAccounts);
    // The round without a manager has to come first, since the registration is not taken back
    // within the test.
    for (const bool withManager : { false, true }) {
        if (withManager) stage.registry->RegisterAPI(manager);
        for (const wchar_t* account : accounts)
            for (const auto& c : cases) {
                // The trace goes into gtest's narrow output, so the wide text is converted to
                // UTF-8.
                SCOPED_TRACE(platform::WideToUtf8(std::wstring(c.action) + L" " + account));
                Json::Value answer;
                EXPECT_FALSE(engine->CallAccountFunction(answer, ComboJson(account), ComboJson(c.argument), c.action));
                // Both shapes of refusal are accepted here, since what this test pins down is the
                // log line.
                EXPECT_TRUE(answer.isNull() || answer == ComboJson(LR"({"AccountIdList": []})"));
            }
    }
    // Two manager states, two accounts and two actions make 8 lines. It is an assertion because
    // the loop below reads lines in pairs and needs their number to be even.
    ASSERT_EQ(log->lines.size(), 8u);
    // The actions are the innermost loop above, so they alternate: even lines belong to the stop,
    // odd ones to the order.
    for (std::size_t i = 0; i < log->lines.size(); i += 2) {
        EXPECT_EQ(log->lines[i], L"VKTrade: CreateStopPosition: 无期货户，未发送");
        EXPECT_EQ(log->lines[i + 1], L"VKTrade: InsertSmartOrder: 无期货户，未发送");
    }
}

}  // namespace

namespace {

// The stop record of a long position's closing sell and its stop: the record the local stop
// list keeps, and none for what could not protect the position.
TEST(TradeEngineStopRecord, TheClosingOrderAndTheStopMakeTheRecordAndUnsoundOnesNone)
{
    Handle<TradeEngine> engine(new TradeEngine());
    const Json::Value account = ComboJson(LR"({"EAccountID": {"249": "demo"}})");
    // The members are field numbers as text. In the record, 54 and 63 come back as exchange and
    // contract code, 112 as the direction and 130 as the volume.
    const Json::Value closing = ComboJson(LR"({"54": "SHFE", "63": "rb2705", "112": "1", "117": "1", "130": "2"})");
    const Json::Value stop = ComboJson(LR"({"AbsoluteStopLoss": true, "StopLossPrice": 3450, "AbsoluteStopProfit": false,
        "StopProfitPrice": 0, "TimeCondition": 1, "Volume": 2, "Position": {"112": "0", "119": "1", "742": "0"}})");
    Json::Value record;
    ASSERT_TRUE(engine->BuildStopPositionAction(record, account, closing, stop));
    EXPECT_FALSE(record[L"Id"].asString().empty());
    EXPECT_EQ(record[L"Contracts"], ComboJson(LR"([{"ExchangeCode": "SHFE", "ContractCode": "rb2705"}])"));
    // The direction is turned round: the closing order sells with "1", so the position it protects
    // is the long one, "0". The order inside the record keeps the "1".
    EXPECT_EQ(record[L"AttachObject"][0u][L"Direction"], Json::Value(L"0")) << "the protected position is long";
    EXPECT_EQ(record[L"OrderAction"][L"SmartOrder"][L"Order"][L"Volume"], Json::Value(2));
    EXPECT_EQ(record[L"OrderAction"][L"SmartOrder"][L"Order"][L"Direction"], Json::Value(L"1"));
    // The account's id is copied whole, under a key spelled differently: "EAccountID" in the
    // account, "EAccountId" in the order.
    EXPECT_EQ(record[L"OrderAction"][L"SmartOrder"][L"Order"][L"EAccountId"], account[L"EAccountID"]);
    // The stop is kept unchanged as the condition, including the side that is switched off.
    EXPECT_EQ(record[L"ConditionList"][0u][L"PositionStop"], stop);
    EXPECT_EQ(record[L"TimeCondition"], Json::Value(1));
    Json::Value second;
    ASSERT_TRUE(engine->BuildStopPositionAction(second, account, closing, stop));
    EXPECT_NE(second[L"Id"], record[L"Id"]) << "each stop its own id";

    // Each row spoils one of the two inputs and leaves the other sound. A stop price of 3450 does
    // not count while its side is off, and a side that is on needs a number above 0: the text
    // "3550" is not converted.
    const struct {
        const char* what;
        const wchar_t* order;  // null: the closing sell above
        const wchar_t* stop;   // null: the stop above
    } bad[] = {
        { "no lots", LR"({"54": "SHFE", "63": "rb2705", "112": "1", "130": "0"})", nullptr },
        { "no contract", LR"({"112": "1", "130": "2"})", nullptr },
        { "no side", LR"({"54": "SHFE", "63": "rb2705", "112": "x", "130": "2"})", nullptr },
        { "no stop side on", nullptr, LR"({"AbsoluteStopLoss": false, "AbsoluteStopProfit": false, "StopLossPrice": 3450})" },
        { "a side on at 0", nullptr, LR"({"AbsoluteStopLoss": true, "StopLossPrice": 0})" },
        { "a side on at a text", nullptr, LR"({"AbsoluteStopProfit": true, "StopProfitPrice": "3550"})" },
        { "a stop that is no object", nullptr, L"[1]" },
    };
    for (const auto& c : bad) {
        // Starts with a value so that the check below shows the output is cleared on refusal; a
        // half-built record must not reach the stop list.
        Json::Value out(L"left over");
        EXPECT_FALSE(engine->BuildStopPositionAction(out, account, c.order ? ComboJson(c.order) : closing,
                                                     c.stop ? ComboJson(c.stop) : stop))
            << c.what;
        EXPECT_TRUE(out.isNull()) << c.what;
    }
}

}  // namespace
