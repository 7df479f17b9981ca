// The billing rules over an account's unit, record by record: which logins, insertions and
// trades bill a line, the line's fields in their order, and what the unit remembers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entity/billing/BillingModule.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"

namespace billingrules_test {

using Veko::Account::AppendBillingField;
using Veko::Account::ApplyBillingRule;

Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

const wchar_t* const Login = LR"({"Name": "U1", "895": "B", "879": "", "67": "8", "53": "b1", "249": "ana"})";
const std::wstring Who = L"895=B|67=8|53=b1|249=ana";

struct Step {
    int function;
    const wchar_t* record;
    std::vector<std::wstring> lines;  // the texts billed, after the login's fields
};

// Runs the steps over one unit and checks each step's lines.
Json::Value RunSteps(const std::vector<Step>& steps, Json::Value unit = Json::Value(Json::objectValue))
{
    const Json::Value login = Json(Login);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::vector<std::wstring> texts;
        for (const auto& line : ApplyBillingRule(steps[i].function, Json(steps[i].record), login, unit)) {
            EXPECT_EQ(line.function, steps[i].function);
            texts.push_back(line.text);
        }
        std::vector<std::wstring> expected;
        for (const auto& tail : steps[i].lines) expected.push_back(Who + L"|" + tail);
        EXPECT_EQ(texts, expected) << "step " << i << ": " << WideToUtf8(steps[i].record);
    }
    return unit;
}

const wchar_t* const LoginTuesday = LR"([{"3": "6011"}, {"75": "2027-01-05"}])";
const wchar_t* const LoginWednesday = LR"([{"3": "6011"}, {"75": "2027-01-06"}])";
const wchar_t* const Insert =
    LR"([{"3": "6021", "5": "7"}, {"54": "SHFE", "63": "rb2705", "112": "0", "119": "1", "117": "0", "130": "2", "40": "1"}])";
const wchar_t* const Accepted = LR"([{"3": "6021", "5": "7"}, {"65": "O1", "54": "X", "130": "9"}])";
const wchar_t* const Fill = LR"([{"3": "56006"}, {"116": "c", "65": "O1", "66": "T1", "112": "0", "113": "2", "114": "3500"}])";
const wchar_t* const FillQueried =
    LR"([{"3": "6013", "5": "9"}, {"116": "c", "65": "O1", "66": "T1", "112": "0", "113": "2"}, {"65": "O1", "66": "T2", "112": "1", "113": "1"}, {"65": "O9", "66": "T3", "112": "0", "113": "1"}])";

const std::wstring InsertLine = L"5=7|54=SHFE|63=rb2705|112=0|119=1|117=0|130=2";
const std::wstring AcceptedLine = L"5=7|65=O1|54=SHFE|63=rb2705|112=0|119=1|117=0|130=2";

TEST(BillingRulesTest, AnOrderBillsItsRequestItsAcceptanceAndEachTradeOnce)
{
    const Json::Value unit = RunSteps({
        { 6011, LoginTuesday, { L"75=2027-01-05" } },
        { 6021, Insert, { InsertLine } },
        // A request number already filed keeps its first request.
        { 6021, LR"([{"3": "6021", "5": "7"}, {"54": "DCE"}])", {} },
        { 6021, Accepted, { AcceptedLine } },
        { 6021, Accepted, {} },
        { 56006, Fill, { L"116=c|65=O1|66=T1|112=0|113=2" } },
        // The same push again, as a repeated push sends it.
        { 56006, Fill, {} },
        // The query bills only the trade of this terminal's order that no push billed.
        { 6013, FillQueried, { L"65=O1|66=T2|112=1|113=1" } },
        { 6013, FillQueried, {} },
    });
    EXPECT_EQ(unit[L"TradeDate"], Json::Value(L"2027-01-05"));
    EXPECT_EQ(unit[L"Orders"], Json(LR"({"O1": true})"));
    EXPECT_EQ(unit[L"PreOrders"], Json(L"{}"));
    EXPECT_EQ(unit[L"TradeDetails"][L"T1_0"], Json::Value(true));
    EXPECT_EQ(unit[L"TradeDetails"][L"T2_1"], Json(LR"({"65": "O1", "66": "T2", "112": "1", "113": "1"})"));
    EXPECT_FALSE(unit[L"TradeDetails"].isMember(L"T3_0"));
}

TEST(BillingRulesTest, LoginsBillOncePerDayAndANewDayForgetsThePreviousOne)
{
    RunSteps({
        { 6011, LoginTuesday, { L"75=2027-01-05" } },
        { 6021, Insert, { InsertLine } },
        // The same day again: nothing billed, the requests still unanswered are forgotten.
        { 6011, LoginTuesday, {} },
        { 6021, Accepted, {} },
        { 6021, LR"([{"3": "6021", "5": "8"}, {"63": "rb2705"}])", { L"5=8|63=rb2705" } },
        { 6021, LR"([{"3": "6021", "5": "8"}, {"65": "O2"}])", { L"5=8|65=O2|63=rb2705" } },
        { 6011, LoginWednesday, { L"75=2027-01-06" } },
        // Yesterday's order is no longer this terminal's.
        { 56006, LR"([{"3": "56006"}, {"65": "O2", "66": "T5", "112": "0"}])", {} },
        { 6013, LR"([{"3": "6013"}, {"65": "O2", "66": "T5", "112": "0"}])", {} },
    });
}

TEST(BillingRulesTest, TradesOfOrdersPlacedElsewhereAreBilledOnlyForAPendingRequest)
{
    RunSteps({
        { 6011, LoginTuesday, { L"75=2027-01-05" } },
        { 56006, LR"([{"3": "56006"}, {"65": "X1", "66": "T7", "112": "0"}])", {} },
        { 6013, LR"([{"3": "6013"}, {"65": "X1", "66": "T7", "112": "0"}])", {} },
        { 6021, Insert, { InsertLine } },
        // The push of a trade whose insertion answer has not come yet names the request.
        { 56006, LR"([{"3": "56006", "5": "7"}, {"65": "O1", "113": "1"}])", { L"5=7|65=O1|113=1" } },
        // Without trade number and direction the key is "_", billed once.
        { 56006, LR"([{"3": "56006", "5": "7"}, {"65": "O1", "113": "1"}])", {} },
        // An answer for a request that is no pre-order bills nothing.
        { 6021, LR"([{"3": "6021", "5": "99"}, {"65": "O5"}])", {} },
    });
}

TEST(BillingRulesTest, BadRecordsAndUnitsBillNothingOrStartAgain)
{
    // Field values that are numbers or objects count as empty; short records bill nothing.
    RunSteps({
        { 6011, LR"([{"3": "6011"}])", {} },
        { 6011, LR"({"3": "6011"})", {} },
        { 6011, LR"([{"3": "6011"}, {"75": 20270105}])", {} },
        { 6021, LR"([{"3": "6021", "5": "3"}, {"54": 1, "63": {"a": "b"}, "130": "1"}])", { L"5=3|130=1" } },
        { 6013, LR"([{"3": "6013"}, 5, null])", {} },
    });
    // A unit that is no object, or whose tables are none, is treated as empty and rewritten.
    Json::Value unit = RunSteps({ { 6011, LoginTuesday, { L"75=2027-01-05" } } }, Json(L"[1, 2]"));
    EXPECT_TRUE(unit.isObject());
    unit = RunSteps({ { 6021, Insert, { InsertLine } }, { 6021, Accepted, { AcceptedLine } } },
               Json(LR"({"TradeDate": "2027-01-05", "PreOrders": 3, "Orders": "x"})"));
    EXPECT_EQ(unit[L"Orders"], Json(LR"({"O1": true})"));
}

TEST(BillingRulesTest, ALineLeavesOutEmptyFieldsAndStartsWithoutABar)
{
    std::wstring text;
    const Json::Value record = Json(LR"({"a": "1", "b": "", "c": 2, "d": "x"})");
    for (const wchar_t* key : { L"b", L"a", L"c", L"z", L"d" }) AppendBillingField(text, record, key);
    EXPECT_EQ(text, L"a=1|d=x");
}

}  // namespace billingrules_test
