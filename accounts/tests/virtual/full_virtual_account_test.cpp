// The full virtual account: its registration of the broker answers, queries, plan and detail
// edits with their lines, the plan and detail an order gets before it is sent, and the broker
// answers and pushes it books, also when they overtake the request or each other.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "vaccount_fixture.h"
#include "common/AccountMessages.h"
#include "virtual/account/FullVirtualAccount.h"
#include "virtual/account/VirtualAccountMgr.h"

namespace fullvatest {
namespace {

using accounttest::LocalDataAccount;
using accounttest::LocalDataStage;
using localdatatest::OrderData;
using localdatatest::Record;
using storagetest::VAccountID;
using Veko::Account::EAccountRawAnswerMsg;
using Veko::Account::FullVirtualAccount;
using Veko::Utility::Handle;

// The using-declaration makes the inherited Store public here, so that tests can look at
// pre-orders, the persistence flag and position keys directly.
class ReachableAccount : public FullVirtualAccount {
public:
    using BaseVirtualAccount::Store;
};

// A broker account that numbers each insertion it is asked for and may run a step inside it.
class RoutingAccount : public LocalDataAccount {
public:
    using LocalDataAccount::LocalDataAccount;
    // The answer's field 5 is the count of recorded requests as text, so the first insertion gets
    // "1". Clearing requests therefore starts the numbering again, which a test that looks up
    // pre-order 1 in each round relies on.
    Json::Value Request(const Json::Value& function, const Json::Value& parameters, const Json::Value&) override
    {
        requests.push_back(parameters);
        // Runs after the request is recorded and before its number is returned: whatever the hook
        // delivers reaches the virtual account while its insertion is still under way.
        if (during) during(static_cast<int>(requests.size()));
        if (!answers) return {};
        Json::Value answer(Json::objectValue);
        answer[L"5"] = std::to_wstring(requests.size());
        // Left out when empty, so a plain answer is exactly the one field 5 and can be compared
        // whole.
        if (!sendCode.empty()) answer[L"1"] = sendCode;
        (void)function;
        return answer;
    }
    // Only the connection state is replaced; the rest of the status stays as the base class gives
    // it.
    Json::Value GetStatus() override
    {
        Json::Value status = LocalDataAccount::GetStatus();
        status[L"ConnectStatus"] = connectStatus;
        return status;
    }
    // Filters are ignored: the caller gets the whole book and has to pick its own records from it.
    // The same holds for the trades below.
    Json::Value GetOrders(const Json::Value&, const Json::Value&) override { return orderBook; }
    Json::Value GetTradeDetails(const Json::Value&, const Json::Value&) override { return tradeBook; }
    std::vector<Json::Value> requests;
    std::function<void(int)> during;
    bool answers { true };
    std::wstring sendCode;  // "1" of the send's result when not empty
    std::wstring connectStatus { L"OK" };
    // What the broker account's own books hold, each a header and its records.
    Json::Value orderBook { Json::arrayValue };
    Json::Value tradeBook { Json::arrayValue };
};

// Builds the array form of a broker answer: the head first, with the function number as text in
// field 3, then at most one record. A null head becomes an empty object, and a null record leaves
// the head alone. Books with several records are made by appending to the result.
Json::Value Frame(const wchar_t* function, Json::Value head, const Json::Value& record = Json::Value())
{
    if (!head.isObject()) head = Json::Value(Json::objectValue);
    head[L"3"] = function;
    Json::Value frame(Json::arrayValue);
    frame.append(head);
    if (!record.isNull()) frame.append(record);
    return frame;
}

// The broker account's id travels beside the content, because a virtual account has to tell
// answers of its bound accounts from those of others.
Json::Value Body(const Json::Value& entityAccountId, const Json::Value& content)
{
    return Record({ { L"AccountID", entityAccountId }, { L"RawContent", content } });
}

// One virtual account, V1, bound to one broker account, EA1. Insert sends orders down through the
// broker, Notify brings answers and pushes back up, and the helpers below read what was booked.
// Both directions are plain calls on the test's thread, so a result can be checked as soon as the
// call returns.
class FullVATest : public ::testing::Test {
protected:
    FullVATest()
    {
        // The routing broker takes the place of the stage's own account under the same id, so that
        // insertions end in its Request.
        stage.manager->accounts.clear();
        stage.manager->accounts.push_back(broker);
        account->SetAccountID(VAccountID(L"V1"));
        // Persistence is on in a new account, so it has to be switched off before Open.
        account->SetOptions(Record({ { L"EnablePersistent", false } }));
        account->AttachEntityAccount(ea);
        account->Open(false);
        // Attaching and opening may post messages and write lines. Both records are emptied so
        // that the counts in a test cover its own steps only.
        stage.ClearPosted();
        stage.log->lines.clear();
    }
    // The body of the destructor runs before the members are destroyed, so the account drops its
    // registration while the stage that holds the message centre still exists.
    ~FullVATest() override { account->Close(); }

    // Defaults give an order that names neither plan nor detail and allows merging into a detail
    // of its plan. What comes back is the broker's answer to the send, or null when the order was
    // held back.
    Json::Value Insert(const Json::Value& order, const Json::Value& plan = {}, const Json::Value& detail = {},
                       bool merge = true)
    {
        return account->Invoke(L"InsertOrder",
                               Record({ { L"EntityAccountID", ea }, { L"RawOrder", order }, { L"TradePlanID", plan },
                                        { L"PositionDetailID", detail }, { L"MergePositionDetail", merge } }),
                               {});
    }
    // Calls the handler directly instead of posting through the message centre. A null sender
    // stands for EA1, the bound account.
    void Notify(const Json::Value& content, const Json::Value& from = Json::Value())
    {
        account->OnVekoNotify(EAccountRawAnswerMsg, Body(from.isNull() ? ea : from, content), {});
    }
    // The order push of an opening order all of whose lots traded, and a trade push of it.
    static Json::Value FilledOpen(const wchar_t* orderId, int lots)
    {
        // Field 130, the order's own size, is set to the traded lots, so the push describes a
        // complete fill: for 2 lots both figures are 2.
        Json::Value push = localdatatest::OrderPush(lots, L"0", L"3");
        push[L"65"] = orderId;
        push[L"130"] = std::to_wstring(lots);
        return push;
    }
    static Json::Value TradeOf(const wchar_t* orderId, const wchar_t* tradeId, int lots, const wchar_t* price)
    {
        Json::Value trade = localdatatest::TradePush(tradeId, lots, price);
        trade[L"65"] = orderId;
        return trade;
    }
    // Reads the store itself, and gives null when nothing is filed under the number. The key is an
    // integer, although the broker's answers carry the number as text in field 5.
    Json::Value PreOrder(int request) { return account->Store().PreOrders.Get(ea, Json::Value(request)); }
    Json::Value Order(const wchar_t* orderId) { return account->GetOrder(ea, Json::Value(orderId), {}); }
    std::vector<std::wstring> Warnings()
    {
        std::vector<std::wstring> texts;
        // Level 30 marks warnings; the lines of plan and detail edits are written at level 40 and
        // are left out here.
        for (const auto& line : stage.log->lines)
            if (line.level == 30) texts.push_back(line.text);
        return texts;
    }
    int DetailVolume(const Json::Value& detail)
    {
        // The odd default keeps a missing detail or a missing Volume apart from a detail that
        // holds 0 lots.
        return JsonGetInt(account->GetPositionDetail(detail, {}), L"Volume", -999);
    }

    // Members are destroyed in reverse order, so the virtual account and the broker go before the
    // stage they work with. Keep the stage first.
    LocalDataStage stage;
    Json::Value ea { LocalDataStage::EntityID(L"EA1") };
    Handle<RoutingAccount> broker { new RoutingAccount(LocalDataStage::EntityID(L"EA1")) };
    Handle<ReachableAccount> account { new ReachableAccount };
};

TEST_F(FullVATest, ManagerMakesTheFullAccountForFullAndByDefault)
{
    Handle<Veko::Account::VirtualAccountMgr> manager { new Veko::Account::VirtualAccountMgr };
    // A null record and a record without VAccountType both lead to the full account. The type Base
    // still yields an account, but one that is not a FullVirtualAccount.
    const struct {
        Json::Value record;
        bool full;
    } cases[] = { { Record({ { L"VAccountType", L"Full" } }), true },
                  { Json::Value(), true },
                  { Record({ { L"Name", L"x" } }), true },
                  { Record({ { L"VAccountType", L"Base" } }), false } };
    for (const auto& c : cases) {
        const auto created = manager->CreateVirtualAccount(c.record);
        ASSERT_TRUE(created);
        EXPECT_EQ(dynamic_cast<FullVirtualAccount*>(created.get()) != nullptr, c.full) << c.record.toFastString().size();
        manager->DeleteVirtualAccount(created->GetAccountID());
    }
}

TEST_F(FullVATest, PersistenceIsOnFromTheStartAndOnlyABooleanTurnsItOff)
{
    Handle<ReachableAccount> fresh { new ReachableAccount };
    EXPECT_TRUE(fresh->Store().IsPersistent());
    const struct {
        Json::Value value;
        bool persistent;
    } cases[] = { { Json::Value(false), false }, { Json::Value(L"false"), true }, { Json::Value(0), true },
                  { Json::Value(true), true } };
    for (const auto& c : cases) {
        // Starting each case from off shows that a value other than boolean false turns
        // persistence on, not merely leaves it alone: the text "false" and the number 0 both end
        // as true.
        fresh->SetOptions(Record({ { L"EnablePersistent", false } }));
        fresh->SetOptions(Record({ { L"EnablePersistent", c.value } }));
        EXPECT_EQ(fresh->Store().IsPersistent(), c.persistent) << c.value.toFastString().size();
    }
}

TEST_F(FullVATest, OpenRegistersTheBrokerAnswersAndCloseDropsThem)
{
    EXPECT_EQ(stage.centre->registered[EAccountRawAnswerMsg].size(), 1u);
    account->Close();
    EXPECT_TRUE(stage.centre->registered[EAccountRawAnswerMsg].empty());
    // Refresh on a closed account registers it again, once, and announces itself with an empty
    // comment since no options were given.
    account->Refresh({});
    EXPECT_EQ(stage.centre->registered[EAccountRawAnswerMsg].size(), 1u);
    const auto refreshed = stage.Posted(Veko::Account::VAccountRefreshedMsg);
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(refreshed[0], Record({ { L"AccountID", VAccountID(L"V1") }, { L"Comment", L"" } }));
}

TEST_F(FullVATest, OpeningOrderWithoutPlanMakesPlanDetailAndPreOrder)
{
    const Json::Value order = OrderData(L"0", 3);
    // The broker's answer comes back unchanged, so the caller learns the request number 1 under
    // which the pre-order is filed.
    EXPECT_EQ(Insert(order), Record({ { L"5", L"1" } }));
    ASSERT_EQ(broker->requests.size(), 1u);
    // The order goes to the broker exactly as given: the plan and detail ids stay on this side and
    // are kept in the pre-order.
    EXPECT_EQ(broker->requests[0][1u], order);
    const Json::Value pre = PreOrder(1);
    ASSERT_TRUE(pre.isObject());
    EXPECT_TRUE(Veko::Account::IsValidTradePlanID(pre[L"TradePlanID"]));
    const Json::Value detail = account->GetPositionDetail(pre[L"PositionDetailID"], {});
    // VolumeOriginal is the ordered size, set before a single lot has traded; the held lots in
    // Volume come later with the fills.
    EXPECT_EQ(detail[L"VolumeOriginal"], Json::Value(3));
    EXPECT_EQ(detail[L"TradePlanID"], pre[L"TradePlanID"]);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(FullVATest, ClosingOrderWithoutPlanMakesNothingAndWarnsNot)
{
    // The first argument of OrderData marks open ("0") or close ("1"). A close that names no plan
    // is sent, and its pre-order simply carries a null plan and a null detail.
    EXPECT_FALSE(Insert(OrderData(L"1", 2)).isNull());
    EXPECT_TRUE(account->GetPositionDetails({}).empty());
    EXPECT_TRUE(PreOrder(1)[L"TradePlanID"].isNull());
    EXPECT_TRUE(PreOrder(1)[L"PositionDetailID"].isNull());
    EXPECT_TRUE(Warnings().empty());
    // With a plan that holds no such detail the order still goes, after its warning.
    Insert(OrderData(L"1", 2), Veko::Account::NewTradePlanID());
    EXPECT_EQ(broker->requests.size(), 2u);
    ASSERT_EQ(Warnings().size(), 1u);
    // The line says that no matching position exists and that the close is handled as an unplanned
    // one. It is a warning and not a refusal, hence the two requests counted above.
    EXPECT_NE(Warnings()[0].find(L"平仓，不存在对应持仓，按非计划平仓处理"), std::wstring::npos);
}

TEST_F(FullVATest, GivenDetailMustFitTheOrder)
{
    // The detail is made from an opening order of direction 0 in IF2601. A net account accepts an
    // order of the opposite direction on it, but not one of another contract. An account that is
    // not net also demands the same direction, so direction 1 is held back there.
    const struct {
        bool net;
        const wchar_t* direction;
        const wchar_t* contract;
        bool sent;
        const wchar_t* warning;
    } cases[] = {
        { true, L"1", L"IF2601", true, nullptr },
        { true, L"0", L"IF2603", false, L"]净仓交易，指定持仓明细[" },
        { false, L"0", L"IF2601", true, nullptr },
        { false, L"1", L"IF2601", false, L"]开平仓，指定持仓明细[" },
    };
    for (const auto& c : cases) {
        broker->net = c.net;
        // Emptying the list makes the next order request 1 again, which is why each case can look
        // at pre-order 1.
        broker->requests.clear();
        stage.log->lines.clear();
        const Json::Value plan = Veko::Account::NewTradePlanID();
        const Json::Value detail = account->Invoke(
            L"CreatePositionDetail",
            Record({ { L"EntityAccountID", ea }, { L"RawOrder", OrderData(L"0", 1) }, { L"TradePlanID", plan } }), {});
        ASSERT_FALSE(detail.isNull());
        Json::Value order = OrderData(L"0", 1, 0, c.direction);
        order[L"48"] = c.contract;
        // The plan is left null on purpose: the account has to find it through the detail, and the
        // warning must name it.
        const Json::Value answer = Insert(order, Json::Value(), detail);
        EXPECT_EQ(!answer.isNull(), c.sent);
        EXPECT_EQ(broker->requests.size(), c.sent ? 1u : 0u);
        const auto warnings = Warnings();
        if (c.warning) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.warning), std::wstring::npos);
            EXPECT_NE(warnings[0].find(plan.toFastString()), std::wstring::npos) << "the plan comes from the detail";
        } else {
            EXPECT_TRUE(warnings.empty());
            if (c.sent) {
                EXPECT_EQ(PreOrder(1)[L"PositionDetailID"], detail);
            }
        }
        // Without this the next case, whose order is numbered 1 again, could read the pre-order of
        // the case before.
        account->Store().PreOrders.EditInner(ea).clear();
    }
}

TEST_F(FullVATest, NetOrderWithPlanPrefersClosingKeyThenMergesThenOpens)
{
    broker->net = true;
    const Json::Value plan = Veko::Account::NewTradePlanID();
    // On a net account even an order marked as a close gets a detail when its plan has none.
    Insert(OrderData(L"1", 2), plan);
    const Json::Value first = PreOrder(1)[L"PositionDetailID"];
    ASSERT_FALSE(first.isNull());
    // The key built from an opening order equals the one of the detail made for a close, so on a
    // net account the open/close mark does not separate positions.
    EXPECT_EQ(account->GetPositionDetail(first, {})[L"PositionKey"],
              account->Store().MakePositionKey(ea, OrderData(L"0", 2)));
    Insert(OrderData(L"0", 1), plan);
    EXPECT_EQ(PreOrder(2)[L"PositionDetailID"], first);
    // Merging is switched off, yet no second detail appears: the detail is already found by the
    // closing key, which is tried before merging is considered.
    Insert(OrderData(L"0", 1), plan, {}, false);
    EXPECT_EQ(PreOrder(3)[L"PositionDetailID"], first) << "the key made with close and with open are one here";
}

TEST_F(FullVATest, RefusedInsertionDropsThePreOrderAndTellsTheExecutors)
{
    Insert(OrderData(L"0", 1));
    ASSERT_TRUE(PreOrder(1).isObject());
    // Code -1 in field 1 is the refusal, and the text "1" in field 5 has to find the pre-order
    // kept under the integer 1.
    Notify(Frame(L"6021", Record({ { L"1", L"-1" }, { L"5", L"1" } })));
    EXPECT_TRUE(PreOrder(1).isNull());
    const auto failed = stage.Posted(58007136);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0], Record({ { L"AccountID", VAccountID(L"V1") }, { L"EntityAccountID", ea }, { L"RequestNo", 1 } }));
    // A refused cancel tells them too; a good one waits for its order push.
    Notify(Frame(L"6022", Record({ { L"1", L"0" }, { L"5", L"7" } })));
    Notify(Frame(L"6022", Record({ { L"1", L"-3" }, { L"5", L"8" } })));
    // One message from the refused insertion and one from the refused cancel; the cancel with code
    // 0 adds none. Number 8 never had a pre-order, so a refused cancel is reported without one.
    ASSERT_EQ(stage.Posted(58007136).size(), 2u);
    EXPECT_EQ(stage.Posted(58007136)[1][L"RequestNo"], Json::Value(8));
}

TEST_F(FullVATest, PushesThatOvertakeTheAnswerAreBookedOnceWhenItComes)
{
    Insert(OrderData(L"0", 2));
    const Json::Value detail = PreOrder(1)[L"PositionDetailID"];
    const Json::Value push = FilledOpen(L"O1", 2);
    const Json::Value trade = TradeOf(L"O1", L"T1", 2, L"10.5");
    // The account has a pre-order but no order id for it yet, so it cannot tell whether O1 is its
    // own. Both pushes are parked instead of being dropped.
    Notify(Frame(L"56005", Json::Value(), push));
    Notify(Frame(L"56006", Json::Value(), trade));
    EXPECT_TRUE(Order(L"O1").isNull());
    EXPECT_EQ(account->ParkedPushCount(ea), 2u);

    // The answer ties request 1 to O1. It files the order first and then books the parked pushes
    // against it, which leaves nothing parked.
    Notify(Frame(L"6021", Record({ { L"1", L"0" }, { L"5", L"1" } }), Record({ { L"65", L"O1" } })));
    EXPECT_EQ(account->ParkedPushCount(ea), 0u);
    const Json::Value order = Order(L"O1");
    EXPECT_EQ(order[L"VolumeTraded"], Json::Value(2));
    EXPECT_EQ(order[L"VolumeTotal"], Json::Value(2));
    EXPECT_EQ(order[L"OrderStatus"], Json::Value(L"AllTraded"));
    // The order push and the trade push both report the same 2 lots. The detail must end at 2 and
    // not at 4.
    EXPECT_EQ(DetailVolume(detail), 2);
    // The same pushes once more book nothing.
    Notify(Frame(L"56005", Json::Value(), push));
    Notify(Frame(L"56006", Json::Value(), trade));
    EXPECT_EQ(DetailVolume(detail), 2);
    EXPECT_EQ(Order(L"O1")[L"VolumeTraded"], Json::Value(2));
}

TEST_F(FullVATest, AnswerDuringTheRequestWaitsForThePreOrder)
{
    std::thread answering;
    broker->during = [&](int request) {
        // The request number is copied because the hook may have returned, and its parameter be
        // gone, before the thread reads it.
        answering = std::thread([this, request] {
            Notify(Frame(L"6021", Record({ { L"1", L"0" }, { L"5", std::to_wstring(request) } }),
                         Record({ { L"65", L"O9" } })));
        });
    };
    Insert(OrderData(L"0", 1));
    // Joined only after Insert has returned. The answer may be waiting for the pre-order that the
    // insertion files, so a join inside the hook could block both for good.
    answering.join();
    EXPECT_TRUE(PreOrder(1).isNull());
    // The order keeps the request number it was sent under, which shows that the answer found the
    // pre-order and was not lost for coming early.
    EXPECT_EQ(Order(L"O9")[L"RequestNo"], Json::Value(1));
}

TEST_F(FullVATest, OrderPushWritesStateAndWakesTheExecutors)
{
    // Status 1 is shown as it came, 3 becomes AllTraded, and 5, 4 and E all become Canceled. E
    // alone gives a reason, in lower case. The pushes report 0 traded lots even for status 3, so
    // the shown state follows the status and not the lots.
    const struct {
        const wchar_t* status;
        const wchar_t* shown;
        const wchar_t* reason;
        bool canceled;
    } cases[] = { { L"1", L"1", L"", false },     { L"3", L"AllTraded", L"", false },
                  { L"5", L"Canceled", L"", true }, { L"4", L"Canceled", L"", true },
                  { L"E", L"Canceled", L"e", true } };
    int request = 0;
    for (const auto& c : cases) {
        // Empties what the previous case posted, so that the counts below belong to one push.
        stage.ClearPosted();
        Insert(OrderData(L"0", 4));
        // The broker's list is not emptied in this test, so this counter runs along with its
        // numbering and names the matching answer.
        ++request;
        const std::wstring orderId = L"P" + std::to_wstring(request);
        // The head has no field 1 at all: an answer without a code counts as accepted.
        Notify(Frame(L"6021", Record({ { L"5", std::to_wstring(request) } }), Record({ { L"65", orderId } })));
        Json::Value push = localdatatest::OrderPush(0, L"0", c.status);
        push[L"65"] = orderId;
        push[L"130"] = L"4";
        Notify(Frame(L"56005", Json::Value(), push));
        const Json::Value order = Order(orderId.c_str());
        EXPECT_EQ(order[L"OrderStatus"], Json::Value(c.shown));
        EXPECT_EQ(order[L"VolumeTotal"], Json::Value(4));
        const auto changed = stage.Posted(58007130);
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed[0], Record({ { L"AccountID", VAccountID(L"V1") }, { L"EntityAccountID", ea },
                                       { L"OrderID", orderId }, { L"CancelReason", c.reason } }));
        // Every push for a filed order posts 58007130 once; a cancellation posts this second
        // message besides.
        EXPECT_EQ(stage.Count(58007135), c.canceled ? 1u : 0u);
    }
    // A push for an order this account never sent tells nobody.
    stage.ClearPosted();
    Json::Value stranger = localdatatest::OrderPush(0, L"0", L"3");
    stranger[L"65"] = L"X";
    Notify(Frame(L"56005", Json::Value(), stranger));
    EXPECT_EQ(stage.Count(58007130), 0u);
}

TEST_F(FullVATest, PushForABrokerAccountBoundTwiceUpdatesBoth)
{
    // The second account is never opened, and needs no registration because the test hands it each
    // notification itself.
    Handle<ReachableAccount> second { new ReachableAccount };
    second->SetAccountID(VAccountID(L"V2"));
    second->SetOptions(Record({ { L"EnablePersistent", false } }));
    second->AttachEntityAccount(ea);
    Insert(OrderData(L"0", 1));
    second->Invoke(L"InsertOrder", Record({ { L"EntityAccountID", ea }, { L"RawOrder", OrderData(L"0", 1) } }), {});
    // Each account's own request number: 1 and 2.
    const Json::Value answer1 = Body(ea, Frame(L"6021", Record({ { L"5", L"1" } }), Record({ { L"65", L"A" } })));
    const Json::Value answer2 = Body(ea, Frame(L"6021", Record({ { L"5", L"2" } }), Record({ { L"65", L"B" } })));
    // Both accounts see both answers. Each has to take the one whose number it filed and leave the
    // other, since the numbers come from the broker account they share.
    for (auto* target : { static_cast<FullVirtualAccount*>(account.get()), static_cast<FullVirtualAccount*>(second.get()) }) {
        target->OnVekoNotify(EAccountRawAnswerMsg, answer1, {});
        target->OnVekoNotify(EAccountRawAnswerMsg, answer2, {});
    }
    EXPECT_FALSE(account->GetOrder(ea, Json::Value(L"A"), {}).isNull());
    EXPECT_TRUE(account->GetOrder(ea, Json::Value(L"B"), {}).isNull());
    EXPECT_FALSE(second->GetOrder(ea, Json::Value(L"B"), {}).isNull());
    Json::Value push = localdatatest::OrderPush(1, L"0", L"3");
    push[L"65"] = L"A";
    Json::Value pushB = push;
    pushB[L"65"] = L"B";
    // After the answers neither account has a pre-order waiting, so a push for the other's order
    // is not held for later, and each fill is booked in the account that sent the order.
    for (auto* target : { static_cast<FullVirtualAccount*>(account.get()), static_cast<FullVirtualAccount*>(second.get()) }) {
        target->OnVekoNotify(EAccountRawAnswerMsg, Body(ea, Frame(L"56005", Json::Value(), push)), {});
        target->OnVekoNotify(EAccountRawAnswerMsg, Body(ea, Frame(L"56005", Json::Value(), pushB)), {});
    }
    EXPECT_EQ(account->GetOrder(ea, Json::Value(L"A"), {})[L"VolumeTraded"], Json::Value(1));
    EXPECT_EQ(second->GetOrder(ea, Json::Value(L"B"), {})[L"VolumeTraded"], Json::Value(1));
}

TEST_F(FullVATest, BadAnswersChangeNothing)
{
    Insert(OrderData(L"0", 1));
    const Json::Value before = PreOrder(1);
    // A refusal of pre-order 1 that is complete except for one thing: the function is the number
    // 6021 and not text, so it must not be recognised.
    Json::Value numberHead(Json::arrayValue);
    numberHead.append(Record({ { L"3", 6021 }, { L"1", L"-1" }, { L"5", L"1" } }));
    // Each body breaks one expectation: content that is no array, an empty array, a head that is
    // no object, an unknown function, a missing or unknown request number, a push or trade without
    // an order id, an account that is not bound, and a body that is no object. Several would
    // refuse pre-order 1 if read leniently.
    const Json::Value bodies[] = {
        Body(ea, Json::Value(L"x")),
        Body(ea, Json::Value(Json::arrayValue)),
        Body(ea, [] { Json::Value a(Json::arrayValue); a.append(Json::Value(3)); return a; }()),
        Body(ea, numberHead),
        Body(ea, Frame(L"abc", Record({ { L"1", L"-1" }, { L"5", L"1" } }))),
        Body(ea, Frame(L"6021", Record({ { L"1", L"-1" } }))),
        Body(ea, Frame(L"6021", Record({ { L"1", L"-1" }, { L"5", L"99" } }))),
        Body(ea, Frame(L"56005", Json::Value(), Record({ { L"156", L"3" } }))),
        Body(ea, Frame(L"56006", Json::Value(), Record({ { L"113", L"1" } }))),
        Body(LocalDataStage::EntityID(L"other"), Frame(L"6021", Record({ { L"1", L"-1" }, { L"5", L"1" } }))),
        Json::Value(7),
    };
    for (const Json::Value& body : bodies) account->OnVekoNotify(EAccountRawAnswerMsg, body, {});
    // A well-formed refusal under another message number, which shows that the message is checked
    // and not just its body.
    account->OnVekoNotify(58007021, Body(ea, Frame(L"6021", Record({ { L"1", L"-1" }, { L"5", L"1" } }))), {});
    EXPECT_EQ(PreOrder(1), before);
    EXPECT_TRUE(account->GetOrders({}).empty());
}

TEST_F(FullVATest, ParkedPushesAreBoundedAndClearedWithThePreOrders)
{
    // One pre-order has to be waiting, since pushes for unknown orders are kept only while they
    // may belong to one.
    Insert(OrderData(L"0", 1));
    for (int n = 0; n < 1005; ++n) {
        Json::Value push = localdatatest::OrderPush(0, L"0", L"1");
        // A new id each time, so that no push repeats another and each of the 1005 needs a place
        // of its own.
        push[L"65"] = L"Z" + std::to_wstring(n);
        Notify(Frame(L"56005", Json::Value(), push));
    }
    EXPECT_EQ(account->ParkedPushCount(ea), FullVirtualAccount::MaxParkedPushes);
    // For 1005 pushes five warnings are expected, one for each push that finds no room under a
    // bound of 1000.
    EXPECT_EQ(Warnings().size(), 5u);
    // Resetting the broker account's data drops the pre-orders and the parked pushes together:
    // without a pre-order the pushes could never be matched. A broker account that is not bound
    // gives false.
    EXPECT_EQ(account->Invoke(L"InitEAccountData", ea, {}), Json::Value(true));
    EXPECT_EQ(account->ParkedPushCount(ea), 0u);
    EXPECT_TRUE(PreOrder(1).isNull());
    EXPECT_EQ(account->Invoke(L"InitEAccountData", LocalDataStage::EntityID(L"other"), {}), Json::Value(false));
}

TEST_F(FullVATest, ParkedPushesGoOnceNoPreOrderIsLeft)
{
    const struct {
        const char* name;
        const wchar_t* code;
    } cases[] = { { "accepted", L"0" }, { "refused", L"-1" } };
    int request = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Insert(OrderData(L"0", 1));
        Insert(OrderData(L"0", 1));
        // Each round sends two orders, so the requests are 1 and 2 in the first and 3 and 4 in the
        // second.
        request += 2;
        Json::Value stranger = localdatatest::OrderPush(0, L"0", L"1");
        stranger[L"65"] = L"S";
        Notify(Frame(L"56005", Json::Value(), stranger));
        ASSERT_EQ(account->ParkedPushCount(ea), 1u);
        // Gives the accepted order an id such as R1, which is never the parked S: an accepted
        // answer must leave a push for another id in place.
        const auto answer = [&](int number) {
            Notify(Frame(L"6021", Record({ { L"1", c.code }, { L"5", std::to_wstring(number) } }),
                         Record({ { L"65", L"R" + std::to_wstring(number) } })));
        };
        // One pre-order still waits: the stranger may yet be its order.
        answer(request - 1);
        EXPECT_EQ(account->ParkedPushCount(ea), 1u);
        // With the last pre-order settled, by either code, nobody can claim the parked push any
        // more. It is dropped and files no order.
        answer(request);
        EXPECT_EQ(account->ParkedPushCount(ea), 0u);
        EXPECT_TRUE(Order(L"S").isNull());
    }
}

// The smart-order executor sends an order itself and files it afterwards: what came before the
// filing is booked as if it had come after.
TEST_F(FullVATest, AFollowedOrderWhoseAnswerCameFirstIsBookedFromTheBrokersBooks)
{
    const Json::Value plan = Veko::Account::NewTradePlanID();
    const Json::Value detail = account->Invoke(
        L"CreatePositionDetail",
        Record({ { L"EntityAccountID", ea }, { L"RawOrder", OrderData(L"0", 2) }, { L"TradePlanID", plan } }), {});
    // Files an order that was already sent elsewhere, under the number its sender got; the
    // broker's Request is not called for it.
    const auto follow = [&](int request) {
        return account->Invoke(L"BeginFollowOrder",
                               Record({ { L"EntityAccountID", ea }, { L"RequestNo", request },
                                        { L"RawOrder", OrderData(L"0", 2) }, { L"TradePlanID", plan },
                                        { L"PositionDetailID", detail } }),
                               {});
    };
    // Filled whole before it was followed: the pushes found nothing to book and passed.
    Json::Value filled = localdatatest::OrderPush(2, L"0", L"3");
    filled[L"65"] = L"F1";
    filled[L"130"] = L"2";
    Json::Value trade = localdatatest::TradePush(L"T1", 2, L"10.5");
    trade[L"65"] = L"F1";
    // The books begin with a head and then list records, the same shape as a frame. They are what
    // the account can still consult once the pushes have gone by.
    broker->orderBook.append(Record({ { L"3", L"6019" } }));
    broker->orderBook.append(filled);
    broker->tradeBook.append(Record({ { L"3", L"6013" } }));
    broker->tradeBook.append(trade);
    Notify(Frame(L"56005", Json::Value(), filled));
    // No pre-order 41 exists, so the answer is kept aside as an early one. The push before it and
    // the trade after it are not kept, because no pre-order waits.
    Notify(Frame(L"6021", Record({ { L"1", L"0" }, { L"5", L"41" } }), Record({ { L"65", L"F1" } })));
    Notify(Frame(L"56006", Json::Value(), trade));
    EXPECT_EQ(account->EarlyAnswerCount(ea), 1u);
    EXPECT_TRUE(Order(L"F1").isNull());
    stage.ClearPosted();
    // Finds the kept answer, turns the followed order into F1 at once and takes its fills from the
    // broker's books, so neither a pre-order nor the early answer remains.
    EXPECT_EQ(follow(41), Json::Value(true));
    EXPECT_EQ(account->EarlyAnswerCount(ea), 0u);
    EXPECT_TRUE(PreOrder(41).isNull());
    EXPECT_EQ(Order(L"F1")[L"VolumeTraded"], Json::Value(2));
    EXPECT_EQ(Order(L"F1")[L"OrderStatus"], Json::Value(L"AllTraded"));
    EXPECT_EQ(DetailVolume(detail), 2);
    EXPECT_EQ(stage.Count(58007130), 1u) << "the executor is woken";
    // The pushes once more, and the books read again, book nothing twice.
    Notify(Frame(L"56005", Json::Value(), filled));
    Notify(Frame(L"56006", Json::Value(), trade));
    EXPECT_EQ(DetailVolume(detail), 2);
    // The cost equals the price of the one trade, 10.5; together with the unchanged 2 lots it
    // shows that the repeated trade was recognised.
    EXPECT_EQ(JsonGetDouble(account->GetPositionDetail(detail, {}), L"OpenCost", 0.0), 10.5);

    // Refused before it was followed: the pre-order goes and the executor hears of it again.
    Notify(Frame(L"6021", Record({ { L"1", L"-1" }, { L"5", L"42" } })));
    // The refusal itself has already told the executors; clearing leaves only the message that
    // following the order brings.
    stage.ClearPosted();
    follow(42);
    EXPECT_TRUE(PreOrder(42).isNull());
    ASSERT_EQ(stage.Posted(58007136).size(), 1u);
    EXPECT_EQ(stage.Posted(58007136)[0][L"RequestNo"], Json::Value(42));
    // No answer yet: an ordinary pre-order that the answer accepts.
    follow(43);
    EXPECT_TRUE(PreOrder(43).isObject());
    Notify(Frame(L"6021", Record({ { L"1", L"0" }, { L"5", L"43" } }), Record({ { L"65", L"F3" } })));
    EXPECT_FALSE(Order(L"F3").isNull());
    EXPECT_EQ(account->EarlyAnswerCount(ea), 0u);
}

// After a login the broker account reads its whole books again: the fills they show for this
// account's orders are booked once, whatever else they hold.
TEST_F(FullVATest, OrderAndTradeBooksReadAgainBookWhatThePushesMissed)
{
    Insert(OrderData(L"0", 3));
    // Stays unanswered through both rounds, which is the reason why records of an unknown order
    // are kept and not passed over.
    Insert(OrderData(L"0", 1));
    const Json::Value detail = PreOrder(1)[L"PositionDetailID"];
    Notify(Frame(L"6021", Record({ { L"5", L"1" } }), Record({ { L"65", L"B1" } })));
    // The first record the account sees about B1's fill: no push came, so the lots can reach the
    // detail only through the books.
    Json::Value filled = localdatatest::OrderPush(3, L"0", L"3");
    filled[L"65"] = L"B1";
    filled[L"130"] = L"3";
    Json::Value stranger = filled;
    stranger[L"65"] = L"X";
    Json::Value trade = localdatatest::TradePush(L"T7", 3, L"20");
    trade[L"65"] = L"B1";
    Json::Value strangerTrade = localdatatest::TradePush(L"T8", 3, L"20");
    strangerTrade[L"65"] = L"X";
    // The query's own request number is no insertion's: pre-order 2 stays.
    Json::Value orderBook = Frame(L"6019", Record({ { L"1", L"0" }, { L"5", L"2" } }), stranger);
    orderBook.append(filled);
    Json::Value tradeBook = Frame(L"6013", Record({ { L"5", L"2" } }), strangerTrade);
    tradeBook.append(trade);
    // The second round repeats every record. The order and its detail must stay at 3 lots, where
    // counting the books twice would give 6.
    for (int round = 0; round < 2; ++round) {
        Notify(orderBook);
        Notify(tradeBook);
    }
    EXPECT_EQ(Order(L"B1")[L"VolumeTraded"], Json::Value(3));
    EXPECT_EQ(Order(L"B1")[L"OrderStatus"], Json::Value(L"AllTraded"));
    EXPECT_EQ(DetailVolume(detail), 3);
    EXPECT_EQ(JsonGetDouble(account->GetPositionDetail(detail, {}), L"OpenCost", 0.0), 20.0);
    EXPECT_TRUE(Order(L"X").isNull());
    EXPECT_TRUE(PreOrder(2).isObject());
    // The stranger's records may be pre-order 2's, whose answer is still out: kept once each
    // for it, and dropped when it is refused.
    EXPECT_EQ(account->ParkedPushCount(ea), 2u);
    // The last waiting pre-order is refused, so the stranger's order record and trade record can
    // no longer belong to it.
    Notify(Frame(L"6021", Record({ { L"1", L"-1" }, { L"5", L"2" } })));
    EXPECT_EQ(account->ParkedPushCount(ea), 0u);
    EXPECT_TRUE(Order(L"X").isNull());
}

// A pre-order whose answer an order book brings before its insertion answer: the book's records
// wait for the answer and are booked with it.
TEST_F(FullVATest, AnOrderBookReadBeforeAnInsertionAnswerIsBookedWithTheAnswer)
{
    Insert(OrderData(L"0", 2));
    const Json::Value detail = PreOrder(1)[L"PositionDetailID"];
    const Json::Value filled = FilledOpen(L"L1", 2);
    const Json::Value trade = TradeOf(L"L1", L"T1", 2, L"30");
    // Records in a book are treated like pushes here: L1 is unknown while request 1 waits, so the
    // order record and then the trade record are parked.
    Notify(Frame(L"6019", Record({ { L"1", L"0" }, { L"5", L"9" } }), filled));
    Notify(Frame(L"6013", Record({ { L"5", L"10" } }), trade));
    EXPECT_EQ(DetailVolume(detail), 0) << "nothing is booked for an order not yet known";
    // Field 5 of the two books, 9 and 10, was their own query number. Only this answer names
    // request 1, and it brings in the order and the parked fill together.
    Notify(Frame(L"6021", Record({ { L"1", L"0" }, { L"5", L"1" } }), Record({ { L"65", L"L1" } })));
    EXPECT_EQ(Order(L"L1")[L"VolumeTraded"], Json::Value(2));
    EXPECT_EQ(DetailVolume(detail), 2);
    EXPECT_EQ(JsonGetDouble(account->GetPositionDetail(detail, {}), L"OpenCost", 0.0), 30.0);
    EXPECT_EQ(account->ParkedPushCount(ea), 0u);
}

// A send the library could not make carries a request number too: no pre-order waits for its
// answer.
TEST_F(FullVATest, ARequestTheLibraryCouldNotSendFilesNoPreOrder)
{
    broker->sendCode = L"-1";
    const Json::Value answer = Insert(OrderData(L"0", 1));
    EXPECT_EQ(answer[L"1"], Json::Value(L"-1"));
    // The answer does carry number 1, but code -1 says the send failed. A pre-order filed under it
    // would wait for an answer that cannot come.
    EXPECT_TRUE(account->Store().PreOrders.Inner(ea).empty());
    broker->sendCode = L"0";
    Insert(OrderData(L"0", 1));
    // Code 0 is a successful send. The number is 2 because the failed send used up 1.
    EXPECT_TRUE(PreOrder(2).isObject());
}

// Insertions whose answers a lost link took with it: the first order book after the login again
// settles them. One the book holds as an order nobody else names becomes that order and books its
// fills; one it does not hold never reached the broker and is dropped, its executors told.
TEST_F(FullVATest, PreOrdersALostLinkLeftInDoubtAreSettledByTheNextOrderBook)
{
    Json::Value a = OrderData(L"0", 2);
    a[L"63"] = L"rb2701";
    a[L"129"] = L"3400";
    // Same contract as the first order but 1 lot at 3390, so the two can be told apart by size and
    // price.
    Json::Value b = a;
    b[L"130"] = L"1";
    b[L"129"] = L"3390";
    Insert(a);
    Insert(b);
    const Json::Value detail = PreOrder(1)[L"PositionDetailID"];
    // Tells the account of the lost link while both insertions are unanswered; from here on the
    // pre-orders are in doubt and wait for a book.
    Notify(Frame(L"57003", Record({ { L"1", L"-1" } })));
    broker->connectStatus = L"Failed";

    Json::Value filled = localdatatest::OrderPush(2, L"0", L"3");
    // The book writes the price as 3400.000 where the order said 3400, so matching has to compare
    // the values and not the text.
    for (const auto& [field, value] : { std::pair { L"65", L"9" }, { L"63", L"rb2701" }, { L"130", L"2" }, { L"129", L"3400.000" } })
        filled[field] = value;
    // Differs from the first order only in its id and its 5 lots, and comes first in the book, so
    // taking the first record of the same contract and price would pick the wrong one.
    Json::Value other = filled;
    other[L"65"] = L"8";
    other[L"130"] = L"5";
    Json::Value book = Frame(L"6019", Record({ { L"1", L"0" }, { L"5", L"30" } }), other);
    book.append(filled);
    // A book handed on while the link is still down holds nothing of the last requests.
    Notify(book);
    EXPECT_TRUE(PreOrder(1).isObject());
    EXPECT_TRUE(PreOrder(2).isObject());

    broker->connectStatus = L"OK";
    stage.ClearPosted();
    // With the link up the book counts. Request 1 matches order 9 by contract, 2 lots and price,
    // and is filled. Request 2 finds no order of 1 lot at 3390, so it is dropped and reported.
    Notify(book);
    EXPECT_TRUE(PreOrder(1).isNull());
    EXPECT_EQ(Order(L"9")[L"VolumeTraded"], Json::Value(2));
    EXPECT_EQ(DetailVolume(detail), 2);
    EXPECT_TRUE(Order(L"8").isNull()) << "an order of other lots is nobody's here";
    EXPECT_TRUE(PreOrder(2).isNull());
    const auto failed = stage.Posted(58007136);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0][L"RequestNo"], Json::Value(2));
    // Settled once: a later book changes nothing.
    Notify(book);
    // Order 9 is the only one filed: the record of order 8 matched nothing and must not turn up
    // through the repeated book either.
    EXPECT_EQ(account->GetOrders({}).size(), 1u);
}

// An order sent after the login whose answer is still on its way stands in the book with no id
// filed, just like one the lost link left in doubt: it is not taken for that one. The book waits
// until the fresh order's answer files its id, and then settles the one in doubt.
TEST_F(FullVATest, AnOrderSentAfterTheLoginIsNotTakenForOneInDoubt)
{
    Json::Value sent = OrderData(L"0", 3);
    sent[L"63"] = L"rb2701";
    sent[L"129"] = L"3400";
    Insert(sent);
    Notify(Frame(L"57003", Record({ { L"1", L"-1" } })));
    broker->connectStatus = L"OK";
    // Identical to the order in doubt in contract, size and price, so a record in the book fits
    // both requests equally well. Only the answer to request 2 can decide.
    Insert(sent);
    const Json::Value freshDetail = PreOrder(2)[L"PositionDetailID"];

    Json::Value filled = localdatatest::OrderPush(3, L"0", L"3");
    for (const auto& [field, value] : { std::pair { L"65", L"122" }, { L"63", L"rb2701" }, { L"130", L"3" }, { L"129", L"3400.000" } })
        filled[field] = value;
    stage.ClearPosted();
    // The book arrives while request 2 is still unanswered. Settling now would give order 122 to
    // request 1, so the book is held back.
    Notify(Frame(L"6019", Record({ { L"1", L"0" }, { L"5", L"30" } }), filled));
    EXPECT_TRUE(PreOrder(1).isObject()) << "settled while the fresh order's answer is on its way";
    EXPECT_TRUE(Order(L"122").isNull());

    // Files 122 under request 2, after which the held book can be worked through: 122 now has an
    // owner, and its 3 lots go to the fresh order's detail.
    Notify(Frame(L"6021", Record({ { L"1", L"0" }, { L"5", L"2" } }), Record({ { L"65", L"122" } })));
    EXPECT_EQ(Order(L"122")[L"RequestNo"], Json::Value(2));
    EXPECT_EQ(Order(L"122")[L"VolumeTraded"], Json::Value(3));
    EXPECT_EQ(DetailVolume(freshDetail), 3);
    EXPECT_TRUE(PreOrder(1).isNull()) << "the book held no other order: the one in doubt never reached the broker";
    const auto failed = stage.Posted(58007136);
    ASSERT_EQ(failed.size(), 1u);
    // Request 1 is reported as failed, and the fresh order is not, although both were waiting when
    // the book came.
    EXPECT_EQ(failed[0][L"RequestNo"], Json::Value(1));
    EXPECT_EQ(account->GetOrders({}).size(), 1u);
}

// The first order book after a login tells whether the broker's book went back: then none of its
// records is merged into a held order of the same id (its fills would be booked on the old
// order's detail), and the broker's positions are asked for. Books after it, and the same book
// after another login, are taken as always.
TEST_F(FullVATest, TheFirstOrderBookOfABookThatWentBackIsMergedIntoNoHeldOrder)
{
    broker->tradeDate = 20270104;
    Insert(OrderData(L"0", 2));
    Insert(OrderData(L"0", 1));
    const Json::Value detail = PreOrder(1)[L"PositionDetailID"];
    Notify(Frame(L"6021", Record({ { L"5", L"1" } }), Record({ { L"65", L"1" } })));
    Notify(Frame(L"6021", Record({ { L"5", L"2" } }), Record({ { L"65", L"2" } })));
    // Holds the same two orders with the sizes that were sent, so it is merged as usual and
    // neither warns nor asks for positions.
    Json::Value book = Frame(L"6019", Record({ { L"1", L"0" } }), FilledOpen(L"1", 2));
    book.append(FilledOpen(L"2", 1));
    Notify(book);
    ASSERT_EQ(DetailVolume(detail), 2);
    EXPECT_TRUE(Warnings().empty()) << "the book of the day as held";
    EXPECT_TRUE(broker->refreshed.empty());

    // Restarted without its book: its new order "1" is another order of 5 lots.
    Notify(Frame(L"57003", Record({ { L"1", L"-1" } })));
    // Differs from what is held in two ways: order 1 has 5 lots and not 2, and order 2 is absent.
    const Json::Value other = Frame(L"6019", Record({ { L"1", L"0" } }), FilledOpen(L"1", 5));
    Notify(other);
    // Merging by id alone would have put the stranger's 5 lots on this detail; both the detail and
    // the held order keep their 2.
    EXPECT_EQ(DetailVolume(detail), 2);
    EXPECT_EQ(Order(L"1")[L"VolumeTraded"], Json::Value(2));
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find(L"回退"), std::wstring::npos);
    // The order records cannot be relied on for the holdings now, so one request for the positions
    // is made, and the repeated book adds no second warning.
    EXPECT_EQ(broker->refreshed, std::vector<Json::Value> { Json::Value(L"Position") });
    Notify(other);
    EXPECT_EQ(Warnings().size(), 1u) << "told once a login";

    // A login again to a broker that kept its book finds nothing.
    Notify(Frame(L"57003", Record({ { L"1", L"-1" } })));
    // A book that still has orders 1 and 2 as held and has merely gained order 3 has grown, not
    // gone back.
    book.append(FilledOpen(L"3", 1));
    Notify(book);
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(DetailVolume(detail), 2);
}

TEST_F(FullVATest, KeptAnswersAreBoundedAndClearedWithThePreOrders)
{
    // None of these numbers has a pre-order, so each accepted answer is kept for an order that may
    // be followed later. The loop goes five past the bound.
    for (int n = 1; n <= int(FullVirtualAccount::MaxEarlyAnswers) + 5; ++n)
        Notify(Frame(L"6021", Record({ { L"5", std::to_wstring(n) } }), Record({ { L"65", L"K" + std::to_wstring(n) } })));
    EXPECT_EQ(account->EarlyAnswerCount(ea), FullVirtualAccount::MaxEarlyAnswers);
    // The oldest went first: following it files a plain pre-order.
    account->Invoke(L"BeginFollowOrder",
                    Record({ { L"EntityAccountID", ea }, { L"RequestNo", 1 }, { L"RawOrder", OrderData(L"1", 1) } }), {});
    // Had answer 1 still been kept, following would have filed order K1 at once and left no
    // pre-order.
    EXPECT_TRUE(PreOrder(1).isObject());
    EXPECT_EQ(account->Invoke(L"InitEAccountData", ea, {}), Json::Value(true));
    EXPECT_EQ(account->EarlyAnswerCount(ea), 0u);
}

TEST_F(FullVATest, QueriesNarrowByTheirFilters)
{
    const Json::Value plan = Veko::Account::NewTradePlanID();
    Insert(OrderData(L"0", 1), plan);
    // Same plan and same position as the order before; MergePositionDetail false is what gives it
    // a second detail, and ForeignKey is what the null filter below tells the two apart by.
    account->Invoke(L"InsertOrder",
                    Record({ { L"EntityAccountID", ea }, { L"RawOrder", OrderData(L"0", 1) }, { L"TradePlanID", plan },
                             { L"MergePositionDetail", false }, { L"ForeignKey", L"k" } }),
                    {});
    Notify(Frame(L"6021", Record({ { L"5", L"1" } }), Record({ { L"65", L"A" } })));
    Notify(Frame(L"6021", Record({ { L"5", L"2" } }), Record({ { L"65", L"B" } })));
    const Json::Value detailA = Order(L"A")[L"PositionDetailID"];
    ASSERT_NE(detailA, Order(L"B")[L"PositionDetailID"]);
    EXPECT_EQ(account->GetOrders(Record({ { L"TradePlanID", plan } })).size(), 2u);
    EXPECT_EQ(account->GetOrders(Record({ { L"TradePlanID", plan }, { L"PositionDetailID", detailA } })).size(), 1u);
    // A filter that is present with a null value selects orders without that field, whereas a
    // filter left out does not narrow at all. Order B has the key k and falls away.
    const auto unkeyed = account->GetOrders(Record({ { L"ForeignKey", Json::Value() } }));
    ASSERT_EQ(unkeyed.size(), 1u);
    EXPECT_EQ((*unkeyed.begin())[L"OrderID"], Json::Value(L"A"));
    EXPECT_TRUE(account->GetOrders(Record({ { L"EntityAccountID", LocalDataStage::EntityID(L"x") } })).empty());
    EXPECT_EQ(account->GetPositionDetails(Record({ { L"TradePlanID", plan } })).size(), 2u);
    // The detail does name a broker account, so a filter asking for a null one finds nothing, even
    // though the detail's id is right.
    EXPECT_TRUE(account->GetPositionDetail(detailA, Record({ { L"EntityAccountID", Json::Value() } })).isNull());
    EXPECT_FALSE(account->GetPositionDetail(detailA, Record({ { L"EntityAccountID", ea } })).isNull());
    EXPECT_EQ(account->GetTradePlanID(Record({ { L"PositionDetailID", detailA } })), plan);
    EXPECT_TRUE(account->GetData(Json::Value(L"Fund"), {}).isNull());
    // The orders use a plan id, but no plan was stored with SetTradePlan, so there is none to
    // list. The answer is null and not an empty array.
    EXPECT_TRUE(account->GetTradePlans({}).isNull());
}

TEST_F(FullVATest, PlanAndDetailEditsWriteTheirLines)
{
    const Json::Value plan = Veko::Account::NewTradePlanID();
    const std::wstring head = L"虚拟账号[" + VAccountID(L"V1").toFastString() + L"] ";
    account->SetTradePlan(plan, Record({ { L"Name", L"p" } }));
    const Json::Value plans = account->GetTradePlans({});
    ASSERT_EQ(plans.size(), 1u);
    // The stored record had only a Name; the plan's id is put into it when it is listed.
    EXPECT_EQ(plans[0u][L"TradePlanID"], plan);
    const Json::Value detail = account->AddPositionDetail(
        Record({ { L"EntityAccountID", ea }, { L"TradePlanID", plan }, { L"VolumeOriginal", 2 },
                 { L"PositionKey", OrderData(L"0", 2) } }),
        {});
    ASSERT_FALSE(detail.isNull());
    EXPECT_TRUE(account->AddPositionDetail(Record({ { L"EntityAccountID", LocalDataStage::EntityID(L"x") },
                                                    { L"TradePlanID", plan } }),
                                           {})
                    .isNull());
    // The reference leads to the stored detail, so the edit is made in place and no separate write
    // follows. Unlock has to be called once the edit is done, and the reference should not be used
    // after that.
    Json::Value& locked = account->LockPositionDetail(detail, {});
    locked[L"UserData"] = L"u";
    account->UnlockPositionDetail(detail, {});
    EXPECT_EQ(account->GetPositionDetail(detail, {})[L"UserData"], Json::Value(L"u"));
    const Json::Value other = Veko::Account::NewTradePlanID();
    // The target plan was never stored and the move still succeeds; an unknown detail gives false.
    EXPECT_TRUE(account->MovePositionDetail(detail, other, {}));
    EXPECT_FALSE(account->MovePositionDetail(Json::Value(L"none"), other, {}));
    EXPECT_EQ(account->DeletePositionDetail(Record({})), Json::Value(false));
    account->DeleteTradePlan(plan, {});
    // The detail was moved to the other plan before its first plan was deleted, and it is still
    // there to be removed.
    EXPECT_EQ(account->DeletePositionDetail(Record({ { L"PositionDetailID", detail } })), Json::Value(true));

    std::vector<std::wstring> texts;
    for (const auto& line : stage.log->lines)
        if (line.level == 40 && line.module == L"VAccountMgr") texts.push_back(line.text);
    // Four lines in the order of the calls. The refused addition, the edit under lock, both moves
    // and the deletion without an id must leave no line of this level and module.
    const std::vector<std::wstring> expected = {
        head + L"设置交易计划[" + plan.toFastString() + L"]",
        head + L"添加持仓明细[" + detail.toFastString() + L"]",
        head + L"删除交易计划[" + plan.toFastString() + L"]",
        head + L"删除持仓明细[" + detail.toFastString() + L"]",
    };
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(account->GetTradePlans({}).isNull());
}

}  // namespace
}  // namespace fullvatest
