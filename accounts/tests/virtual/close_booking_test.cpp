// Closes booked against the lots they take: over several details of several plans, lots held
// by another close taken last, a close that fills before its opening fill was booked, and the
// details brought down to the broker's own positions.
#include "local_data_fixture.h"

namespace closebooking_test {

using namespace localdatatest;
using namespace Veko::Account;

class CloseBookingTest : public LocalDataTest {
protected:
    // A detail of a plan of its own, as every order of the panels and of "模拟交易" opens one.
    Json::Value OwnPlanDetail(int volume) { return HeldDetail(NewTradePlanID(), volume); }
    // A close of the long position that names neither plan nor detail, accepted as `orderId`.
    void AcceptedClose(int request, const wchar_t* orderId, int volume, const Json::Value& detail = {},
                       const Json::Value& closePlan = {})
    {
        account.AddPreOrder(ea, request, OrderData(L"1", volume), closePlan, detail, {});
        ASSERT_TRUE(account.AcceptOrder(ea, request, Json::Value(orderId)));
    }
    int Held()
    {
        int held = 0;
        for (const Json::Value& detail : account.GetAllPositionDetails()) held += JsonGetInt(detail, L"Volume", 0);
        return held;
    }
    std::size_t Lines() const { return stage.log->lines.size(); }
};

TEST_F(CloseBookingTest, ACloseThatNamesNoDetailTakesTheOldestDetailsOfItsPositionFirst)
{
    const struct {
        const char* name;
        int closed;
        int first, second;  // what the older and the newer detail keep
    } cases[] = {
        { "all of both", 3, 0, 0 },
        { "the older first", 1, 0, 2 },
        { "the older, then part of the newer", 2, 0, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        account.PositionDetails.clear();
        const Json::Value older = OwnPlanDetail(1);
        const Json::Value newer = OwnPlanDetail(2);
        // Neither another position nor another broker account's lots are closed.
        const Json::Value shortOne = account.AddPositionDetail(NewTradePlanID(), ea, 4, OrderData(L"0", 4, 0, L"1"), {});
        account.IncreaseVolume(shortOne, 4);
        const auto other = stage.AddAccount(L"EA2");
        const Json::Value elsewhere = account.AddPositionDetail(NewTradePlanID(), other->id, 5, OrderData(L"0", 5), {});
        account.IncreaseVolume(elsewhere, 5);

        AcceptedClose(1, L"C", c.closed);
        account.UpdateOrder(ea, L"C", OrderPush(c.closed, L"1", L"3"));
        EXPECT_EQ(Member(older, L"Volume"), c.first);
        EXPECT_EQ(Member(newer, L"Volume"), c.second);
        EXPECT_EQ(Member(shortOne, L"Volume"), 4);
        EXPECT_EQ(Member(elsewhere, L"Volume"), 5);
        account.FinishOrder(ea, L"C", L"3");
        account.Orders = {};
    }

    // A close naming its own detail takes what that detail lacks from the others.
    account.PositionDetails.clear();
    const Json::Value a = OwnPlanDetail(2);
    const Json::Value b = OwnPlanDetail(2);
    AcceptedClose(2, L"N", 3, b, account.GetDetailTradePlanID(b));
    EXPECT_EQ(Member(b, L"VolumeFrozenByOrder"), 2);
    account.UpdateOrder(ea, L"N", OrderPush(3, L"1", L"3"));
    EXPECT_EQ(Member(b, L"Volume"), 0);
    EXPECT_EQ(Member(a, L"Volume"), 1);
}

TEST_F(CloseBookingTest, LotsAnotherWorkingCloseHoldsAreTakenLast)
{
    const Json::Value held = OwnPlanDetail(2);
    const Json::Value free = OwnPlanDetail(2);
    AcceptedClose(1, L"Resting", 2, held, account.GetDetailTradePlanID(held));
    ASSERT_EQ(Member(held, L"VolumeFrozenByOrder"), 2);

    AcceptedClose(2, L"Filled", 2);
    account.UpdateOrder(ea, L"Filled", OrderPush(2, L"1", L"3"));
    EXPECT_EQ(Member(free, L"Volume"), 0) << "the newer detail's free lots go first";
    EXPECT_EQ(Member(held, L"Volume"), 2);
    EXPECT_EQ(Member(held, L"VolumeFrozenByOrder"), 2) << "the resting close still holds its lots";

    account.UpdateOrder(ea, L"Resting", OrderPush(2, L"1", L"3"));
    EXPECT_EQ(Held(), 0);
}

TEST_F(CloseBookingTest, ACloseFilledBeforeItsOpeningFillWasBookedTakesTheLotsOnceTheyCome)
{
    // The opening order's detail exists; its fill has not been booked yet.
    const Json::Value opened = account.AddPositionDetail(plan, ea, 3, OrderData(L"0", 3), {});
    Accepted(1, L"Open", OrderData(L"0", 3), opened);
    AcceptedClose(2, L"Close", 3);
    const std::size_t before = Lines();
    account.UpdateOrder(ea, L"Close", OrderPush(3, L"1", L"3"));
    account.FinishOrder(ea, L"Close", L"3");
    EXPECT_EQ(account.GetOrder(ea, L"Close")[L"VolumeUnbooked"], Json::Value(3));
    EXPECT_EQ(Lines() - before, 1u) << "it says it waits";

    account.UpdateOrder(ea, L"Open", OrderPush(3, L"0", L"3"));
    EXPECT_EQ(Member(opened, L"Volume"), 0) << "the close takes the lots its open brought";
    EXPECT_FALSE(account.GetOrder(ea, L"Close").isMember(L"VolumeUnbooked"));

    // An open that ends without a fill leaves the waiting close with nothing: it is reported
    // and no later open pays for it.
    Accepted(3, L"Never", OrderData(L"0", 2), opened);
    AcceptedClose(4, L"Early", 2);
    account.UpdateOrder(ea, L"Early", OrderPush(2, L"1", L"3"));
    ASSERT_EQ(account.GetOrder(ea, L"Early")[L"VolumeUnbooked"], Json::Value(2));
    account.FinishOrder(ea, L"Never", L"5");
    EXPECT_FALSE(account.GetOrder(ea, L"Early").isMember(L"VolumeUnbooked"));
    Accepted(5, L"Later", OrderData(L"0", 2), opened);
    account.UpdateOrder(ea, L"Later", OrderPush(2, L"0", L"3"));
    EXPECT_EQ(Member(opened, L"Volume"), 2);

    // With no opening order working, a close no detail can take is reported at once.
    AcceptedClose(6, L"Stray", 5);
    const std::size_t lines = Lines();
    account.UpdateOrder(ea, L"Stray", OrderPush(5, L"1", L"3"));
    EXPECT_EQ(Member(opened, L"Volume"), 0);
    EXPECT_FALSE(account.GetOrder(ea, L"Stray").isMember(L"VolumeUnbooked"));
    EXPECT_EQ(Lines() - lines, 1u);
    EXPECT_EQ(stage.log->lines.back().level, 30);
}

TEST_F(CloseBookingTest, DetailsComeDownToWhatTheBrokerHoldsWhenNoOrderWorksOnThePosition)
{
    const Json::Value older = OwnPlanDetail(2);
    const Json::Value newer = OwnPlanDetail(3);
    const auto brokerHolds = [&](const wchar_t* lots) {
        stage.account->positions = Json::Value(Json::arrayValue);
        stage.account->positions.append(
            Record({ { L"48", L"IF2601" }, { L"63", L"IF2601" }, { L"112", L"0" }, { L"135", lots } }));
        // Another position of the broker's counts for nothing here.
        stage.account->positions.append(
            Record({ { L"48", L"IF2601" }, { L"63", L"IF2601" }, { L"112", L"1" }, { L"135", L"9" } }));
    };

    // A close that works on the position holds it as it is.
    brokerHolds(L"1");
    AcceptedClose(1, L"Working", 1);
    EXPECT_EQ(account.ReconcileWithBroker(ea), 0);
    EXPECT_EQ(Held(), 5);
    account.UpdateOrder(ea, L"Working", OrderPush(1, L"1", L"3"));
    account.FinishOrder(ea, L"Working", L"3");

    const std::size_t before = Lines();
    EXPECT_EQ(account.ReconcileWithBroker(ea), 3);
    EXPECT_EQ(Member(older, L"Volume"), 0) << "the oldest lots go first";
    EXPECT_EQ(Member(newer, L"Volume"), 1);
    EXPECT_EQ(Lines() - before, 1u);

    // Holding less than the broker (lots opened elsewhere) changes nothing.
    brokerHolds(L"7");
    EXPECT_EQ(account.ReconcileWithBroker(ea), 0);
    EXPECT_EQ(Held(), 1);
    // A broker with no position of the key closes what is left.
    stage.account->positions = Json::Value(Json::arrayValue);
    EXPECT_EQ(account.ReconcileWithBroker(ea), 1);
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(account.ReconcileWithBroker(LocalDataStageID()), 0) << "an account the manager does not know";
}

}  // namespace closebooking_test
