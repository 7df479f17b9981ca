// Local stop lines (no cloud service loaded) over the real virtual-account manager and its
// virtual account, whose stop positions the real database service keeps: deleting the last side
// removes the stop from the account's set and posts 58007159; a refused move, a Cancel and a
// move without a position of the stop's direction keep the stop where it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../tradelines/trade_line_doubles.h"
#include "TradeStandIn.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/tradelines/PositionStopLine.h"
#include "platform/windlg.h"
#include "sdk/util/JsonConvert.h"
#include "support/StorageStage.h"
#include "testing/TrendServiceFakes.h"
#include "virtual/account/VirtualAccountMgr.h"
#include "virtual/ordersets/OrderSetRegistry.h"

namespace local_stop_lines_test {

using Veko::Utility::Handle;

// Every test starts from one stored stop, S1, with a stop-loss at 3450 and a take-profit at 3550,
// on a long position of 2 with the last price at 3500. The line objects under test get their
// record from Stop(), while Held() asks the account itself, so a check can tell what the line
// shows from what is kept.
class LocalStopLinesTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        stage.registry->RegisterAPI(virtuals);
        stage.registry->RegisterAPI(engine);
        stage.registry->RegisterAPI(quotes);
        stage.registry->RegisterAPI(advance);
        Json::Value kind(Json::objectValue);
        kind[L"VAccountType"] = L"Base";
        const auto account = virtuals->CreateVirtualAccount(kind);
        ASSERT_TRUE(account);
        // The engine's active record pairs the trading account with the virtual one just created.
        // Held() finds the account again through its VAccountID, so this must be set before the
        // first check.
        Json::Value active(Json::objectValue);
        active[L"EAccountID"] = stage.account->GetAccountID();
        active[L"VAccountID"] = account->GetAccountID();
        engine->SetActiveAccount(active);
        quotes->Item(relate.stock, 0, {}, {}, 1, 0, 1);
        // The last price lies between the two stop prices. That makes 3510 a wrong stop-loss and
        // 3490 a wrong take-profit for a long position.
        quotes->quotes[relate.stock].Now = 3500;
        auto item = std::make_shared<Veko::BaseItemData>();
        item->PriceRate = 1;
        relate.item = item;
        GetUIPropertyMgr()->settings.profitLossAvgPriceField = L"136";
        lines.m_positions = ParseJsonText(LR"([{"63": "rb2705", "54": "SHFE", "112": "0", "119": "1", "742": "0",
                                                "135": "2", "136": "3400"}])");
        // The stop is written straight into the storage unit named after its Id, not through the
        // account. The Held() check that follows proves the account reads it from there; without
        // it a later "gone" would prove nothing.
        stage.database->OpenStorage(L"StopPositionList", Json::Value())->OpenUnit(L"S1", Json::Value())->SetData(Stop(3450, 3550));
        ASSERT_TRUE(Held());
        platform::ClearDialogAnswers();
    }
    void TearDown() override
    {
        platform::ClearDialogAnswers();
        // The manager is stopped before the shared order-set registry is destroyed. The registry
        // is reached through a static call, so whatever stayed in it would carry over into the
        // next test.
        virtuals->OnStop();
        Veko::Account::OrderSetRegistry::Destroy();
    }
    // The local stop S1 of a long position of 2 on rb2705, as the account keeps it.
    static Json::Value Stop(double loss, double profit)
    {
        // Direction "0" matches field 112 of the position given in SetUp, and the volume of 2
        // matches its field 135.
        Json::Value record = ParseJsonText(LR"({"Id": "S1", "Contracts": [{"ExchangeCode": "SHFE", "ContractCode": "rb2705"}],
            "Status": {"IsRunning": true}, "AttachObject": [{"Direction": "0"}],
            "OrderAction": {"SmartOrder": {"Order": {"Volume": 2}}},
            "ConditionList": [{"PositionStop": {"FlowPrice": 0, "Fallback": 0}}]})");
        Json::Value& stop = record[L"ConditionList"][0u][L"PositionStop"];
        // A side is on exactly when its price is above zero. Stop(0, 3550) therefore gives a
        // record with the stop-loss off at price 0 and the take-profit on at 3550.
        stop[L"AbsoluteStopLoss"] = loss > 0;
        stop[L"StopLossPrice"] = loss;
        stop[L"AbsoluteStopProfit"] = profit > 0;
        stop[L"StopProfitPrice"] = profit;
        return record;
    }
    // Whether the account's stop positions still hold S1.
    bool Held()
    {
        const auto account = virtuals->GetVirtualAccount(engine->GetActiveAccount()[L"VAccountID"]);
        // An object as the answer means the stop was found. Any other answer, or no account under
        // the active id, counts as not held.
        return account && account->Invoke(L"QueryStopPosition", ParseJsonText(LR"({"Id": "S1"})"), Json::Value()).isObject();
    }
    std::size_t Removals() { return stage.centre->Count(MsgTradeLinesStopRemoved); }

    // The members depend on their order: the stage keeps its data under the folder, and the line
    // manager takes the address of relate. Each must be declared after what it uses, so that it is
    // also destroyed first.
    shellkit::InstallFolder folder { "tlstop_" };
    accounttest::StorageStage stage { folder.Root() / "user" };
    Handle<Veko::Account::VirtualAccountMgr> virtuals { new Veko::Account::VirtualAccountMgr };
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    Handle<chartstest::TrendQuotes> quotes { new chartstest::TrendQuotes };
    Handle<chartstest::TrendAdvance> advance { new chartstest::TrendAdvance };
    tradelinetest::RelateDouble relate;
    TradeLineMgr lines { &relate, true };
};

TEST_F(LocalStopLinesTest, DeletingTheLastSideRemovesTheStopFromTheVirtualAccountAndTellsTheCharts)
{
    CPositionStopLine stop(&lines);
    // The line is given the take-profit alone, although the stored S1 still has both sides.
    // Whether a side is the last one is thus decided by the line's own record.
    stop.SetData(Stop(0, 3550));
    ASSERT_TRUE(stop.TakeProfitSide().IsActive());
    // The answer has to be scripted before OnDelete, which asks its question during the call.
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDCANCEL } });
    stop.TakeProfitSide().OnDelete();
    EXPECT_TRUE(Held()) << "Cancel deletes nothing";
    EXPECT_EQ(Removals(), 0u);

    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
    stop.TakeProfitSide().OnDelete();
    EXPECT_FALSE(Held()) << "the account's stop is gone";
    EXPECT_EQ(Removals(), 1u) << "one notice, so that every chart rebuilds";
}

// Deleting one side of two leaves the account one stop, the same one, with the other side alone.
TEST_F(LocalStopLinesTest, DeletingOneSideKeepsTheStopWithTheOtherSide)
{
    CPositionStopLine stop(&lines);
    stop.SetData(Stop(3450, 3550));
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
    stop.StopLossSide().OnDelete();
    const auto account = virtuals->GetVirtualAccount(engine->GetActiveAccount()[L"VAccountID"]);
    ASSERT_TRUE(account);
    // Listing all stops, instead of querying S1, also shows that the change replaced the stored
    // record and did not add a second one.
    const Json::Value all = account->Invoke(L"EnumStopPosition", Json::Value(), Json::Value());
    ASSERT_TRUE(all.isArray());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0u][L"Id"], Json::Value(L"S1"));
    const Json::Value& left = all[0u][L"ConditionList"][0u][L"PositionStop"];
    EXPECT_FALSE(left[L"AbsoluteStopLoss"].asBool());
    EXPECT_TRUE(left[L"AbsoluteStopProfit"].asBool());
    EXPECT_EQ(left[L"StopProfitPrice"].asDouble(), 3550);
    EXPECT_EQ(Removals(), 0u) << "no notice while a side is left";
}

TEST_F(LocalStopLinesTest, RefusedMovesKeepTheAccountsStop)
{
    // Null positions keep those of the fixture; side 0 is the stop-loss and 1 the take-profit. In
    // the last case 3480 would be a proper stop-loss under 3500, so the refusal can come only from
    // the position being a short one (112 is "1") while the stop's direction is "0".
    struct Case {
        const char* what;
        const wchar_t* positions;
        int side;
        double drop;
    } cases[] = {
        { "a stop-loss above the last price", nullptr, 0, 3510 },
        { "a take-profit below the last price", nullptr, 1, 3490 },
        { "no position of the stop's direction",
          LR"([{"63": "rb2705", "54": "SHFE", "112": "1", "119": "1", "742": "0", "135": "2", "136": "3600"}])", 0, 3480 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The replaced positions stay for the cases after this one, so a case that needs the long
        // position must come before it.
        if (c.positions) lines.m_positions = ParseJsonText(c.positions);
        CPositionStopLine stop(&lines);
        stop.SetData(Stop(3450, 3550));
        CSubPositionStopLine& side = c.side == 0 ? stop.StopLossSide() : stop.TakeProfitSide();
        EXPECT_FALSE(side.OnDropAtPrice(c.drop));
        EXPECT_TRUE(Held());
        EXPECT_EQ(Removals(), 0u);
        EXPECT_FALSE(platform::ShownMessageBoxes().empty()) << "the user is told";
        // Cleared on every pass, so that the box found in the next case is the one its own move
        // raised.
        platform::ClearDialogAnswers();
    }
}

}  // namespace local_stop_lines_test
