// The exercise orders of the futures and stock-options kinds: the list and its indexes, the
// freezing of long positions, the answers and pushes that fill it, the "ExecOrder" data and the
// locally answered exercisable-volume query.
#include <gtest/gtest.h>

#include <atomic>

#include "../support/ManagerStage.h"
#include "common/AccountMessages.h"
#include "entity/kinds/ExecOrderList.h"
#include "entity/kinds/FuturesKeys.h"
#include "futures_probe.h"
#include "sdk/util/JsonConvert.h"

namespace execorders_test {

using futurestest::FuturesProbe;
using futurestest::StockOptionsProbe;
using namespace Veko::Account;
using Veko::Utility::Handle;

Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

// The list does not know how a kind names its positions; the function given here turns an order
// record into the key of the position it would freeze. PendingVolumeOf is asked with a position's
// key, so both sides must build equal keys or the volume is not found.
ExecOrderList FuturesList()
{
    return ExecOrderList([](const Json::Value& record) { return FuturesPositionKey(FuturesExecOrderKeySource(record)); });
}

// The key under which an order for au2704C580 is filed when its record has no "117". The order
// records below carry no "112", "742" or "119"; the key function supplies them. An order with
// "117": "0" gets a different key.
const wchar_t* const OlderAuKey = LR"({"54": "SHFE", "63": "au2704C580", "112": "0", "742": "1", "119": "1"})";

// Two indexes stand beside the records: one from order number to place, one from position key to
// the orders filed there. A push keeps the first up to date but does not refile a known order,
// while a whole answer rebuilds both.
TEST(ExecOrderListTest, PushesAddOrReplaceRecordsAndAnswersReplaceTheList)
{
    accounttest::GatewayStage stage;
    ExecOrderList list = FuturesList();
    EXPECT_TRUE(list.GetExecOrders(Json::Value()).isNull());
    // A push for an unknown number on an empty list gives the header's place first.
    EXPECT_TRUE(list.UpsertExecOrder(
        Json(LR"([{}, {"65": "E1", "54": "SHFE", "63": "au2704C580", "156": "1", "261": "1", "130": "3"}])")));
    // The order sits at index 1 behind a null, the same layout as an answer with its header at 0.
    // The push's own header is not taken over.
    EXPECT_EQ(list.GetExecOrders(Json::Value()),
              Json(LR"([null, {"65": "E1", "54": "SHFE", "63": "au2704C580", "156": "1", "261": "1", "130": "3"}])"));
    EXPECT_EQ(list.ExecOrderIndexOf(L"E1"), 1);
    // The order counts because its "156" is "1" and its "261" is "1". Its volume arrives as the
    // text "3" and is returned as a number.
    EXPECT_EQ(list.PendingVolumeOf(Json(OlderAuKey)), 3);

    // A known number is replaced in place; its key stays where it was filed until a new answer.
    EXPECT_TRUE(list.UpsertExecOrder(
        Json(LR"([{}, {"65": "E1", "54": "SHFE", "63": "au2704C600", "156": "1", "261": "2", "130": "4"}])")));
    // Still the header's place and one order. The record now names au2704C600, yet its new volume
    // 4 is found under the C580 key, as that is where the order was first filed.
    EXPECT_EQ(list.GetExecOrders(Json::Value()).size(), 2u);
    EXPECT_EQ(list.PendingVolumeOf(Json(OlderAuKey)), 4);
    // Storing the list's own content serves as a new answer: the keys are worked out again, and
    // the 4 moves from C580 to C600.
    list.StoreExecOrders(list.GetExecOrders(Json::Value()));
    EXPECT_EQ(list.PendingVolumeOf(Json(OlderAuKey)), 0);
    EXPECT_EQ(list.PendingVolumeOf(Json(LR"({"54": "SHFE", "63": "au2704C600", "112": "0", "742": "1", "119": "1"})")), 4);

    // Bad pushes change nothing.
    for (const wchar_t* push : { L"null", L"{}", LR"([{"65": "E2"}])", LR"([{}, {"54": "SHFE"}])", LR"([{}, {"65": ""}])",
                                 LR"([{}, {"65": 5}])" })
        EXPECT_FALSE(list.UpsertExecOrder(Json(push))) << push;
    // The pushes above fail for want of a list, for an order in the header's place, and for a
    // number that is missing, empty or not text. None may leave a half-added record behind.
    EXPECT_EQ(list.GetExecOrders(Json::Value()).size(), 2u);
    EXPECT_FALSE(list.HasExecOrder(L"E2"));
    // 0 is the header's place and can never be an order's, so it serves as the answer for an
    // unknown number.
    EXPECT_EQ(list.ExecOrderIndexOf(L"E2"), 0);
}

TEST(ExecOrderListTest, OnlyPendingOrdersOfTheFreezingKindsCount)
{
    accounttest::GatewayStage stage;
    ExecOrderList list = FuturesList();
    // A counts with 3. B is not pending, as its "156" is "2", and C's "261" of "3" is not a
    // freezing kind. D's volume is no number and E's is negative; both add 0, so E does not reduce
    // the sum. The record without "65" adds 11, and F's 13 goes to another key: 3 + 11 = 14.
    list.StoreExecOrders(Json(LR"([{"3": "6103"},
        {"65": "A", "54": "SHFE", "63": "au2704C580", "156": "1", "261": "1", "130": "3"},
        {"65": "B", "54": "SHFE", "63": "au2704C580", "156": "2", "261": "1", "130": "5"},
        {"65": "C", "54": "SHFE", "63": "au2704C580", "156": "1", "261": "3", "130": "7"},
        {"65": "D", "54": "SHFE", "63": "au2704C580", "156": "1", "261": "2", "130": "abc"},
        {"65": "E", "54": "SHFE", "63": "au2704C580", "156": "1", "261": "2", "130": "-9"},
        {"54": "SHFE", "63": "au2704C580", "156": "1", "261": "2", "130": "11"},
        {"65": "F", "54": "SHFE", "63": "au2704C580", "117": "0", "156": "1", "261": "2", "130": "13"}])"));
    // The record without a number is still filed under its key; the opening one under today's.
    EXPECT_EQ(list.PendingVolumeOf(Json(OlderAuKey)), 3 + 11);
    // F is missing from the sum only because of its key; by its number it is indexed like the
    // others.
    EXPECT_EQ(list.HasExecOrder(L"F"), true);
    EXPECT_EQ(list.ExecOrderIndexOf(L"A"), 1);
    // The header is never indexed.
    EXPECT_EQ(list.ExecOrderIndexOf(L""), 0);
    // A filtered result holds the matching orders without a header, hence size 1. A null filter
    // returns the whole list, with the header's place in front.
    EXPECT_EQ(list.GetExecOrders(Json(LR"({"65": "B"})")).size(), 1u);
    // Both members must match: A and C have the same code but another "156". The code is compared
    // without regard to letter case.
    EXPECT_EQ(list.GetExecOrders(Json(LR"({"63": "AU2704c580", "156": "2"})")), Json(LR"([{"65": "B", "54": "SHFE",
        "63": "au2704C580", "156": "2", "261": "1", "130": "5"}])"));
    EXPECT_TRUE(list.GetExecOrders(Json(LR"({"65": "Z"})")).isNull());
    // Answers that are no list leave it empty, without a crash.
    for (const wchar_t* answer : { L"null", L"5", L"[]", LR"({"1": {"65": "A"}})" }) {
        // The list held a pending volume of 14 before the first round, so 0 shows that an unusable
        // answer also clears what was filed earlier. The object with a member "1" looks like a
        // list when indexed but is none.
        list.StoreExecOrders(Json(answer));
        EXPECT_EQ(list.PendingVolumeOf(Json(OlderAuKey)), 0) << answer;
    }
}

// Rebuilding the indexes can be cut short by the universal flag, and the records themselves are
// stored in full either way. To raise the flag at a known moment, the key function does it while
// the first order is being filed.
TEST(ExecOrderListTest, TheUniversalFlagStopsARebuildAndALaterAnswerIndexesEverything)
{
    accounttest::GatewayStage stage;
    const auto flag = accounttest::FlagService::Instance();
    // Declared before the list, as is the flag, because the list's key function refers to both and
    // they must outlive it.
    std::atomic<int> keyed { 0 };
    ExecOrderList list([&](const Json::Value& record) {
        // Only the very first call raises the flag. The count runs on through the second answer,
        // so that one is filed undisturbed.
        if (++keyed == 1) flag->SetFlag(true);
        return FuturesPositionKey(FuturesExecOrderKeySource(record));
    });
    const Json::Value answer = Json(LR"([{"3": "6103"},
        {"65": "A", "54": "SHFE", "63": "au2704C580", "156": "1", "261": "1", "130": "3"},
        {"65": "B", "54": "SHFE", "63": "au2704C580", "156": "1", "261": "1", "130": "4"}])");
    list.StoreExecOrders(answer);
    // The flag is looked at between orders: A, being filed when it went up, is finished, and B is
    // not begun.
    EXPECT_EQ(keyed, 1);
    EXPECT_TRUE(list.HasExecOrder(L"A"));
    EXPECT_FALSE(list.HasExecOrder(L"B"));
    EXPECT_EQ(list.GetExecOrders(Json::Value()).size(), 3u);
    // The expectations above do not end the test when they fail, so the flag is lowered in any
    // case.
    flag->SetFlag(false);
    list.StoreExecOrders(answer);
    EXPECT_TRUE(list.HasExecOrder(L"B"));
    // 3 + 4. A was already filed by the interrupted rebuild; had its entry been kept, the sum
    // would be 10.
    EXPECT_EQ(list.PendingVolumeOf(Json(OlderAuKey)), 7);
}

class ExecOrderAccountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three positions in one contract, behind a header: long from earlier days with 10, short
        // with 6, and today's long with 2. They differ only in "112" and "742", so an order filed
        // under a wrong key would show up in the wrong row. At first "137" equals "135" and
        // nothing is frozen.
        futures->Fill(FuturesProbe::Cache::Position, Json(LR"([{"3": "6014"},
            {"54": "SHFE", "63": "au2704C580", "112": "0", "742": "1", "119": "1", "135": "10", "137": "10", "145": "0"},
            {"54": "SHFE", "63": "au2704C580", "112": "1", "742": "1", "119": "1", "135": "6", "137": "6", "145": "0"},
            {"54": "SHFE", "63": "au2704C580", "112": "0", "742": "2", "119": "1", "135": "2", "137": "2", "145": "0"}])"));
    }
    // Writes each position as "137/145", the volume left over the volume frozen, so "7/3" is a
    // position of 10 with 3 frozen. The loop starts at 1 to leave out the header.
    std::vector<std::wstring> Volumes(const Json::Value& positions)
    {
        std::vector<std::wstring> volumes;
        for (Json::ArrayIndex i = 1; i < positions.size(); ++i)
            volumes.push_back(positions[i][L"137"].asString() + L"/" + positions[i][L"145"].asString());
        return volumes;
    }
    // The same order E1 for 3 lots each time; only its "156" varies, "1" being pending and "2"
    // not.
    static Json::Value ExecAnswer(const wchar_t* status)
    {
        Json::Value answer = Json(LR"([{"1": "0", "3": "6103"},
            {"65": "E1", "54": "SHFE", "63": "au2704C580", "261": "1", "130": "3"}])");
        answer[1u][L"156"] = status;
        return answer;
    }

    // Declared before the account, so the stage is there when the account is made and is destroyed
    // after it.
    accounttest::ManagerStage stage;
    Handle<FuturesProbe> futures { new FuturesProbe };
};

TEST_F(ExecOrderAccountTest, APendingExerciseOrderFreezesItsLongPositionOnly)
{
    // False lets the answer go on to its further handling; PreDispatchAnswer only looks at it on
    // the way through.
    EXPECT_FALSE(futures->PreDispatchAnswer(6103, ExecAnswer(L"1")));
    EXPECT_EQ(Volumes(futures->Cached(FuturesProbe::Cache::Position)),
              (std::vector<std::wstring> { L"7/3", L"6/0", L"2/0" }));
    auto posted = stage.centre->Posts(EAccountPositionChangedMsg);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0][L"VolumeChanged"], Json::Value(L"Valid"));
    // An answer replaces the whole list and may touch several positions, so its message names
    // none. A push concerns one order and names its position.
    EXPECT_FALSE(posted[0].isMember(L"PositionKey"));

    // A new answer whose order is no longer pending gives the volume back.
    EXPECT_FALSE(futures->PreDispatchAnswer(6103, ExecAnswer(L"2")));
    EXPECT_EQ(Volumes(futures->Cached(FuturesProbe::Cache::Position)),
              (std::vector<std::wstring> { L"10/0", L"6/0", L"2/0" }));

    // A push makes it pending again, and names the position it froze.
    Json::Value push = ExecAnswer(L"1");
    push[0u][L"3"] = L"56103";
    EXPECT_FALSE(futures->PreDispatchAnswer(56103, push));
    EXPECT_EQ(Volumes(futures->Cached(FuturesProbe::Cache::Position)),
              (std::vector<std::wstring> { L"7/3", L"6/0", L"2/0" }));
    posted = stage.centre->Posts(EAccountPositionChangedMsg);
    // One post for each of the three messages so far, the two answers and the push, so index 2 is
    // the push's.
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[2][L"PositionKey"], Json(OlderAuKey));
    // The push replaced E1 in place and left the header of the last answer: "3" is still 6103, not
    // the push's 56103.
    EXPECT_EQ(futures->GetData(Json::Value(L"ExecOrder"), Json::Value()), Json(LR"([{"1": "0", "3": "6103"},
        {"65": "E1", "54": "SHFE", "63": "au2704C580", "261": "1", "130": "3", "156": "1"}])"));
}

TEST_F(ExecOrderAccountTest, AnswersThatAreNoListChangeNothingAndStillGoOn)
{
    // A list with only a header counts as no list here, and so does an object whose members are
    // named "0" and "1". Answers and pushes are both tried, since each has its own way into the
    // list.
    for (const wchar_t* answer : { L"null", L"{}", LR"([{"3": "6103"}])", LR"({"0": {}, "1": {"65": "E1"}})" }) {
        EXPECT_FALSE(futures->PreDispatchAnswer(6103, Json(answer))) << answer;
        EXPECT_FALSE(futures->PreDispatchAnswer(56103, Json(answer))) << answer;
    }
    EXPECT_TRUE(futures->GetData(Json::Value(L"ExecOrder"), Json::Value()).isNull());
    EXPECT_TRUE(stage.centre->Posts(EAccountPositionChangedMsg).empty());
    // Without positions the list is kept but nothing is posted.
    futures->Fill(FuturesProbe::Cache::Position, Json(LR"([{"3": "6014"}])"));
    EXPECT_FALSE(futures->PreDispatchAnswer(6103, ExecAnswer(L"1")));
    // The order is kept so that it can freeze its volume once positions arrive.
    EXPECT_TRUE(futures->HasExecOrder(L"E1"));
    EXPECT_TRUE(stage.centre->Posts(EAccountPositionChangedMsg).empty());
}

TEST_F(ExecOrderAccountTest, EveryRecomputationSubtractsThePendingExerciseVolumeAgain)
{
    futures->PreDispatchAnswer(6103, ExecAnswer(L"1"));
    // Each recomputation must begin from the whole position. If it began from what the last one
    // left, 7/3 would become 4/6 and then 1/9.
    futures->RecalcFrozenVolumes();
    futures->RecalcFrozenVolumes();
    EXPECT_EQ(Volumes(futures->Cached(FuturesProbe::Cache::Position)),
              (std::vector<std::wstring> { L"7/3", L"6/0", L"2/0" }));
}

TEST_F(ExecOrderAccountTest, StockOptionsFreezeOnlyLongPositionsWithoutAnOrderClass)
{
    Handle<StockOptionsProbe> options(new StockOptionsProbe);
    // These positions have no "742" or "119", so the key is simpler than that of the futures. The
    // order's 3 lots come off the first row only: the second is long but has an order class in
    // "125", and the third is short.
    options->Fill(StockOptionsProbe::Cache::Position, Json(LR"([{"3": "6014"},
        {"54": "SSE", "63": "10005000", "112": "0", "135": "10", "137": "10", "145": "0"},
        {"54": "SSE", "63": "10005000", "112": "0", "125": "1", "135": "4", "137": "4", "145": "0"},
        {"54": "SSE", "63": "10005000", "112": "1", "135": "5", "137": "5", "145": "0"}])"));
    EXPECT_FALSE(options->PreDispatchAnswer(6103, Json(LR"([{"3": "6103"},
        {"65": "S1", "54": "SSE", "63": "10005000", "156": "1", "261": "2", "130": "3"}])")));
    EXPECT_EQ(Volumes(options->Cached(StockOptionsProbe::Cache::Position)),
              (std::vector<std::wstring> { L"7/3", L"4/0", L"5/0" }));
    // The kind offers no "ExecOrder" data of its own.
    EXPECT_EQ(options->GetData(Json::Value(L"ExecOrder"), Json::Value()),
              futures->ExecOrderEntityAccount::GetData(Json::Value(L"ExecOrder"), Json::Value()));
}

TEST_F(ExecOrderAccountTest, TheExercisableVolumeIsAnsweredFromThePositions)
{
    // The lower-case fourth row tests that codes are compared without regard to case, and the
    // short row of 20 must never enter a sum. INE has an older and a today's position to show its
    // different treatment of "742".
    futures->Fill(FuturesProbe::Cache::Position, Json(LR"([{"3": "6014"},
        {"54": "SHFE", "63": "AU2704C580", "112": "0", "742": "1", "137": "4"},
        {"54": "SHFE", "63": "AU2704C580", "112": "0", "742": "2", "137": "3"},
        {"54": "SHFE", "63": "AU2704C580", "112": "1", "742": "2", "137": "20"},
        {"54": "shfe", "63": "au2704C580", "112": "0", "742": "2", "137": "50"},
        {"54": "INE", "63": "SC2704C500", "112": "0", "742": "1", "137": "5"},
        {"54": "INE", "63": "SC2704C500", "112": "0", "742": "2", "137": "6"}])"));
    struct Case {
        const wchar_t* record;
        const wchar_t* volume;
    };
    // For SHFE, "742": "2" takes today's long rows, 3 + 50 = 53, and without "742" the older row
    // joins, 4 + 3 + 50 = 57. For INE the "742" makes no difference: 5 + 6 = 11. The last record
    // names its contract by the long member names and gets the same 11.
    const Case cases[] = {
        // The lower-case record is the same contract.
        { LR"({"54": "shfe", "63": "au2704C580", "742": "2"})", L"53" },
        { LR"({"54": "SHFE", "63": "au2704C580"})", L"57" },
        { LR"({"54": "INE", "63": "sc2704C500", "742": "2"})", L"11" },
        { LR"({"ExchangeCode": "INE", "ContractCode": "SC2704C500"})", L"11" },
    };
    for (const Case& c : cases) {
        Json::Value parameters(Json::arrayValue);
        parameters.append(Json::Value(Json::objectValue));
        parameters.append(Json(c.record));
        // The request is answered within the call: the message is already posted when Request
        // returns, so the test need not wait. The returned header is the one the message carries,
        // which lets a caller pair the two.
        const Json::Value header = futures->Request(Json::Value(6102), parameters, Json::Value());
        const auto raw = stage.centre->Posts(EAccountRawPushMsg2);
        // Stops the test here, because back() on an empty vector is undefined. The posts pile up
        // over the cases, and the last one belongs to this request.
        ASSERT_FALSE(raw.empty());
        const Json::Value& answer = raw.back()[L"RawData"];
        EXPECT_EQ(raw.back()[L"EAccountID"], futures->GetAccountID());
        EXPECT_EQ(answer[1u][L"262"], Json::Value(c.volume)) << c.record;
        EXPECT_EQ(answer[0u], header);
        EXPECT_EQ(header[L"3"], Json::Value(L"6102"));
        EXPECT_EQ(header[L"5"].asString().size(), 36u);
    }
    // Parameters that name no contract give nothing and carry [null].
    for (const wchar_t* parameters : { L"null", L"{}", L"[null]", L"[{}]" }) {
        // The caller gets null, but a message is posted all the same, so a listener still receives
        // an answer to a request that could not be served.
        EXPECT_TRUE(futures->Request(Json::Value(6102), Json(parameters), Json::Value()).isNull()) << parameters;
        EXPECT_EQ(stage.centre->Posts(EAccountRawPushMsg2).back()[L"RawData"], Json(L"[null]"));
    }
}

}  // namespace execorders_test
