// The engine's split of a close ("117" "3") into legs over the closed side's positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TradeStandIn.h"
#include "platform/codec.h"
#include "sdk/core/Handle.h"
#include "sdk/util/JsonConvert.h"

namespace expandordertest {

using Veko::TradeStandIn::TradeEngine;
using Veko::Utility::Handle;

// A close of `volume` lots on `side` of rb2705 or SR2705.
Json::Value CloseOrder(const wchar_t* exchange, const wchar_t* code, const wchar_t* side, const wchar_t* volume)
{
    // "117" goes in as "3", but the legs expected below carry "1" or "2", so a leg that still
    // shows "3" was not rewritten.
    Json::Value order(Json::objectValue);
    order[L"54"] = exchange;
    order[L"63"] = code;
    order[L"112"] = side;
    order[L"117"] = L"3";
    order[L"130"] = volume;
    order[L"40"] = L"2";
    order[L"129"] = L"3500";
    return order;
}

// Legs as "117/130", in order.
std::vector<std::wstring> Legs(const Json::Value& legs)
{
    // The order of the legs is kept, since the tests expect the earlier lots to be closed before
    // today's.
    std::vector<std::wstring> shown;
    for (const Json::Value& leg : legs) shown.push_back(leg[L"117"].asString() + L"/" + leg[L"130"].asString());
    return shown;
}

// A long of rb2705 on SHFE: 3 earlier lots, 2 of today's (one of them frozen), and a short of 9
// that a sell must never close.
const wchar_t* const ShfePositions = LR"([
    {"54": "SHFE", "63": "rb2705", "112": "0", "742": "1", "135": "3", "137": "3"},
    {"54": "SHFE", "63": "rb2705", "112": "0", "742": "2", "135": "2", "137": "1"},
    {"54": "SHFE", "63": "rb2705", "112": "1", "742": "2", "135": "9", "137": "9"}])";
// "742" is "0" here, neither of the values that tell earlier lots from today's in the SHFE rows,
// so a close of all 5 lots stays one leg with offset "1".
const wchar_t* const CzcePositions = LR"([
    {"54": "CZCE", "63": "SR2705", "112": "0", "742": "0", "135": "5", "137": "5"}])";

// An empty legs list stands for a refusal: ExpandOrder must then answer false and still leave an
// array, with nothing in it.
struct ExpandCase {
    const char* name;
    const wchar_t* positions;
    const wchar_t* exchange;
    const wchar_t* code;
    const wchar_t* volume;
    std::vector<std::wstring> legs;
};

TEST(TradeEngineExpandOrder, ClosesSplitOverEarlierAndTodayLotsWhereTheExchangeKeepsThemApart)
{
    // What counts is "137", 3 earlier lots and 1 of today's, not the 3 and 2 held in "135". Volume
    // 4 takes the 3 earlier lots and then 1 of today's: 1/3, 2/1. Volume 5 is one above the 4
    // available and gives no legs at all, not a partial split. "2x" is refused as a whole, not
    // read as 2.
    const std::vector<ExpandCase> cases {
        { "earlier lots cover it", ShfePositions, L"SHFE", L"rb2705", L"2", { L"1/2" } },
        { "earlier first, the rest today", ShfePositions, L"SHFE", L"rb2705", L"4", { L"1/3", L"2/1" } },
        { "today only", LR"([{"54": "SHFE", "63": "rb2705", "112": "0", "742": "2", "135": "4", "137": "4"}])",
          L"SHFE", L"rb2705", L"4", { L"2/4" } },
        { "more than available: nothing", ShfePositions, L"SHFE", L"rb2705", L"5", {} },
        { "no position: nothing", L"[]", L"SHFE", L"rb2705", L"1", {} },
        { "one close elsewhere", CzcePositions, L"CZCE", L"SR2705", L"5", { L"1/5" } },
        { "one close elsewhere, too many: nothing", CzcePositions, L"CZCE", L"SR2705", L"6", {} },
        { "volume 0: nothing", ShfePositions, L"SHFE", L"rb2705", L"0", {} },
        { "volume not a number: nothing", ShfePositions, L"SHFE", L"rb2705", L"2x", {} },
    };
    for (const ExpandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Handle<TradeEngine> engine(new TradeEngine());
        engine->SetContractPositions(ParseJsonText(c.positions));
        // Starts as a text, so a refused order must overwrite it with an empty array and not just
        // leave it alone.
        Json::Value legs(L"stale");
        const bool answered = engine->ExpandOrder(legs, Json::Value(), CloseOrder(c.exchange, c.code, L"1", c.volume),
                                                  Json::Value());
        EXPECT_EQ(answered, !c.legs.empty());
        ASSERT_TRUE(legs.isArray());
        EXPECT_EQ(Legs(legs), c.legs);
    }
}

// Every leg is the order with its own volume and offset: side, contract, price and the rest travel.
TEST(TradeEngineExpandOrder, LegsKeepTheOrdersOtherMembers)
{
    Handle<TradeEngine> engine(new TradeEngine());
    engine->SetContractPositions(ParseJsonText(ShfePositions));
    // Volume 4 splits into two legs, so the copied members are compared on both.
    Json::Value order = CloseOrder(L"SHFE", L"rb2705", L"1", L"4");
    order[L"119"] = L"1";
    order[L"Note"] = L"kept";
    Json::Value legs;
    ASSERT_TRUE(engine->ExpandOrder(legs, Json::Value(), order, Json::Value()));
    ASSERT_EQ(legs.size(), 2u);
    long long lots = 0;
    for (const Json::Value& leg : legs) {
        // "117" and "130" are left out, as these are the two members a leg has of its own.
        for (const wchar_t* member : { L"54", L"63", L"112", L"119", L"40", L"129", L"Note" })
            EXPECT_EQ(leg[member], order[member]) << platform::WideToUtf8(member);
        lots += std::stoll(leg[L"130"].asString());
    }
    // The legs hold 3 and 1 lots; their sum must equal the order's 4, so that no lot is dropped or
    // closed twice.
    EXPECT_EQ(lots, 4);

    // A buy closes the short.
    ASSERT_TRUE(engine->ExpandOrder(legs, Json::Value(), CloseOrder(L"SHFE", L"rb2705", L"0", L"9"), Json::Value()));
    // Side "0" picks the row whose "112" is "1": 9 lots with "742" "2", hence one leg with offset
    // "2". legs still held the two legs from before, so this also shows that the result is
    // replaced and not added to.
    EXPECT_EQ(Legs(legs), (std::vector<std::wstring> { L"2/9" }));
}

}  // namespace expandordertest
