// The trade-notification collector: what it registers, the tips of order and trade reports by
// account kind, stop-order notices, replies and posts that make none, bad input, and the
// disconnect notice with its single box.
#include "CollectorStage.h"

#include "sdk/component/AlarmSvcI.h"
#include "sdk/component/SessionI.h"
#include "sdk/component/SessionMgrI.h"
#include "platform/codec.h"
#include "platform/windlg.h"
#include "support/idle_session.h"

namespace {

using tradelogtest::AccountId;
using tradelogtest::CollectorStage;
using tradelogtest::JsonOf;
using tradelogtest::StepReply;
using Texts = std::vector<std::wstring>;
using tradelogtest::Handle;

constexpr std::uint32_t StepReplyMsg = zrtools::EAccountStepReplyMsg;
constexpr std::uint32_t StopOrderMsg = zrtools::StopOrderChangedMsg;

// An order record of rb2405: buy, open, 2 lots at 3650, "已报".
Json::Value Order(const std::wstring& remark = L"已报") { return tradelogtest::OrderRecord(L"rb2405", L"2", L"3650", remark); }

// A trade of rb2705: sell, close, 3 lots at 3712. Its lots and price sit under 113 and 114, where
// an order record has 130 and 129, and it has no remark. The codes "1" under 112 and 117 read as
// 卖出 and 平仓 in the tips, while the "0" of an order record reads as 买入 and 开仓.
Json::Value Trade()
{
    Json::Value trade(Json::objectValue);
    trade[L"63"] = L"rb2705";
    trade[L"112"] = L"1";
    trade[L"117"] = L"1";
    trade[L"113"] = L"3";
    trade[L"114"] = L"3712";
    return trade;
}

// A stop-loss / take-profit change of account 8001 (kind `kind`) on rb2405, buy, 2 lots.
Json::Value StopChange(int state, const std::wstring& kind = L"8", const std::wstring& extra = L"")
{
    // Both strings go into the JSON text as they are. `kind` lands between quotes, and `extra`
    // lands inside Detail after TimeCondition, so it must begin with a comma, as the Status cases
    // below do.
    return JsonOf(L"{\"ChangeState\": " + std::to_wstring(state) +
                  LR"(, "Detail": {"AttachObject": [{"EAccountId": {"249": "8001", "67": ")" + kind +
                  LR"("}, "Direction": "0", "Volume": 2}], "Contracts": [{"ContractCode": "rb2405", "HedgeFlag": "1"}],
                  "ConditionList": [{"PositionStop": {"StopLossPrice": 3500, "StopProfitPrice": 0}}],
                  "TimeCondition": 2)" + extra + L"}}");
}

TEST_F(CollectorStage, RegistersItsSixMessagesInOrderAndDropsThemAtStop)
{
    // The window and the registrations already exist here, because the stage's constructor makes
    // the collector and starts it.
    ASSERT_TRUE(CollectorWindow());
    EXPECT_FALSE(::IsWindowVisible(CollectorWindow())) << "never shown";
    // The ids are gathered in call order, so the comparison below fails on a changed order as well
    // as on a missing or repeated registration.
    std::vector<std::uint32_t> registered;
    for (const auto& call : centre->calls)
        if (call.operation == "Register") registered.push_back(call.msgId);
    EXPECT_EQ(registered, (std::vector<std::uint32_t> { 58007020, 58007159, 10000304, 58007161, 10000551, 10000106 }));
    // The stage's destructor stops the collector once more, so stopping twice has to be harmless.
    app.Collector()->StopCollecting();
    for (const std::uint32_t id : registered) EXPECT_TRUE(centre->registered[id].empty()) << id;
}

TEST_F(CollectorStage, OrderAndTradeReportsReadAsTheAccountsKindAsks)
{
    // The kind picks the wording. Kind 8 counts in 手 and names open or close, 9 counts in 手
    // without that field, and 6 counts in 张. A kind such as "1", or one that is no number at all,
    // still makes a tip, with the bare volume and no unit.
    struct Case {
        const wchar_t* kind;
        const wchar_t* order;
        const wchar_t* trade;
    } const cases[] = {
        { L"8", L"委托回报：8001，rb2405，买入，开仓，2手，3650，已报", L"成交回报：8001，rb2705，卖出，平仓，3手，3712" },
        { L"9", L"委托回报：8001，rb2405，买入，2手，3650，已报", L"成交回报：8001，rb2705，卖出，3手，3712" },
        { L"6", L"委托回报：8001，rb2405，买入，开仓，2张，3650，已报", L"成交回报：8001，rb2705，卖出，平仓，3张，3712" },
        { L"1", L"委托回报：8001，rb2405，买入，开仓，2，3650，已报", L"成交回报：8001，rb2705，卖出，平仓，3，3712" },
        { L"abc", L"委托回报：8001，rb2405，买入，开仓，2，3650，已报", L"成交回报：8001，rb2705，卖出，平仓，3，3712" },
    };
    for (const Case& c : cases) {
        // All cases share one recorder, so it is emptied first; otherwise the count of two would
        // hold for the first case alone.
        tips->tips.clear();
        const Json::Value account = AccountId(L"8001", c.kind);
        Notify(StepReplyMsg, StepReply(account, L"56005", L"0", { Order() }));
        Notify(StepReplyMsg, StepReply(account, L"56006", L"0", { Trade() }));
        ASSERT_EQ(tips->tips.size(), 2u) << c.kind;
        EXPECT_EQ(tips->Texts(), (Texts { c.order, c.trade })) << c.kind;
        for (const auto& tip : tips->tips) {
            EXPECT_EQ(tip.kind, 1);
            EXPECT_EQ(tip.account, account) << "the tip keeps the account it is stored under";
            EXPECT_TRUE(tip.popup);
        }
    }
}

TEST_F(CollectorStage, EachRecordOfAReplyIsOneTipInRecordOrder)
{
    const Json::Value account = AccountId(L"8001", L"8");
    // One reply with two order records. They differ in the remark alone, so the texts show which
    // record each tip came from.
    Notify(StepReplyMsg, StepReply(account, L"56005", L"0", { Order(L"已报"), Order(L"已成") }));
    EXPECT_EQ(tips->Texts(), (Texts { L"委托回报：8001，rb2405，买入，开仓，2手，3650，已报",
                                      L"委托回报：8001，rb2405，买入，开仓，2手，3650，已成" }));
    tips->tips.clear();
    // With an empty remark the record has no 157 at all. The tip still ends with the separator
    // that would stand before it.
    Notify(StepReplyMsg, StepReply(account, L"56005", L"0", { Order(L"") }));
    EXPECT_EQ(tips->Texts(), Texts { L"委托回报：8001，rb2405，买入，开仓，2手，3650，" })
        << "the simulator's records carry no remark";
}

TEST_F(CollectorStage, RepliesThatAreNoReportMakeNoTip)
{
    const Json::Value account = AccountId(L"8001", L"8");
    // The records in these two replies are good ones, so it is the header that stops the tip: a
    // code of "-1" instead of "0" in the first, a function other than 56005 and 56006 in the
    // second.
    const Json::Value refused = StepReply(account, L"56005", L"-1", { Order() });
    const Json::Value answer = StepReply(account, L"6021", L"0", { Order() });
    // StepReply puts a header in each body it builds, so the array is swapped for an empty one to
    // get a reply without any.
    Json::Value noHeader = StepReply(account, L"56005", L"0", {});
    noHeader[L"RawContent"] = Json::Value(Json::arrayValue);
    // The bodies have, in turn, an object where the array belongs, a null, no RawContent, an array
    // as the whole body, and nothing at all.
    const Json::Value notArrays[] = { JsonOf(LR"({"AccountID": {"249": "8001"}, "RawContent": {"0": {"3": "56005"}}})"),
                                      JsonOf(LR"({"AccountID": {"249": "8001"}, "RawContent": null})"),
                                      JsonOf(LR"({"AccountID": {"249": "8001"}})"), JsonOf(L"[1, 2]"), Json::Value() };
    for (const Json::Value& body : { refused, answer, noHeader }) Notify(StepReplyMsg, body);
    for (const Json::Value& body : notArrays) Notify(StepReplyMsg, body);
    EXPECT_TRUE(tips->tips.empty()) << platform::WideToUtf8(tips->Texts().empty() ? L"" : tips->Texts()[0]);
}

TEST_F(CollectorStage, MalformedRecordsAndFieldsGiveNoCrashAndNoTipOfTheirOwn)
{
    const Json::Value account = AccountId(L"8001", L"8");
    // The code and the volume are JSON numbers here, while the reports carry strings. They are not
    // converted: the code comes out blank and the volume as 0, and the rest of the tip is kept.
    Json::Value numbers = Order();
    numbers[L"63"] = 2405;
    numbers[L"130"] = 2;
    Json::Value longText = Order();
    longText[L"157"] = std::wstring(10000, L'报');
    // Five records go in and two tips come out. The number, the null and the array are skipped
    // without ending the walk, since the two objects after them are still reported.
    Notify(StepReplyMsg, StepReply(account, L"56005", L"0", { Json::Value(7), Json::Value(), JsonOf(L"[1]"), numbers,
                                                              longText }));
    ASSERT_EQ(tips->tips.size(), 2u) << "a record that is not an object is none";
    EXPECT_EQ(tips->tips[0].text, L"委托回报：8001，，买入，开仓，0手，3650，已报") << "fields of another kind read as missing";
    EXPECT_EQ(tips->tips[1].text.size(), 255u) << "a tip holds at most 255 characters";
    // Searching backwards from position 0 can match only at the start, so this checks that the cut
    // takes the end of the line and leaves its beginning whole.
    EXPECT_EQ(tips->tips[1].text.rfind(L"委托回报：8001，rb2405，", 0), 0u);

    tips->tips.clear();
    Json::Value wide = Order();
    // U+20BB7 lies outside the basic plane and takes two UTF-16 units, though it is one wchar_t
    // where that type has 32 bits.
    wide[L"157"] = std::wstring(300, static_cast<wchar_t>(0x20BB7));
    Notify(StepReplyMsg, StepReply(account, L"56005", L"0", { wide }));
    ASSERT_EQ(tips->tips.size(), 1u);
    const std::wstring& cut = tips->tips[0].text;
    const std::size_t prefix = std::wstring(L"委托回报：8001，rb2405，买入，开仓，2手，3650，").size();
    // The prefix is 31 characters, which leaves 255 - 31 = 224 units, room for 112 of these
    // characters. The string is then 143 wchar_t long, yet fills exactly 255 units.
    EXPECT_EQ(cut.size(), prefix + (255 - prefix) / 2) << "counted in UTF-16 units, never half a pair";

    tips->tips.clear();
    // A large reply is neither capped nor merged: 10000 records give 10000 tips.
    Notify(StepReplyMsg, StepReply(account, L"56006", L"0", std::vector<Json::Value>(10000, Trade())));
    EXPECT_EQ(tips->tips.size(), 10000u);
}

TEST_F(CollectorStage, StopOrderNoticesNameTheStateAndThePricesThatAreSet)
{
    // Kind 8 adds the hedge word 投机, which kind 6 lacks. A price of 0 is left out, so the first
    // two cases show no 止盈价. A price in Status wins over the one in ConditionList: 3480 replaces
    // 3500 in the third case, where the null profit price adds nothing. In the fourth, 3912.5
    // replaces the 0, while 3500 stays because Status names no loss price.
    struct Case {
        Json::Value change;
        // The last case leaves out Contracts and TimeCondition. The contract field stays as an
        // empty place between two separators, and the validity reads 当日有效, where a TimeCondition
        // of 2 reads 永久有效. The small fallback is printed in exponent form, 1e-06.
        const wchar_t* text;
    } const cases[] = {
        { StopChange(1, L"6"), L"设置止损止盈：8001，rb2405，买，2手，止损价：3500，永久有效" },
        { StopChange(1, L"8"), L"设置止损止盈：8001，rb2405，买，投机，2手，止损价：3500，永久有效" },
        { StopChange(2, L"6", LR"(, "Status": {"CurrStopLossPrice": 3480, "CurrStopProfitPrice": null})"),
          L"触发止损止盈：8001，rb2405，买，2手，止损价：3480，永久有效" },
        { StopChange(5, L"6", LR"(, "Status": {"CurrStopProfitPrice": 3912.5})"),
          L"浮动止损价有变化：8001，rb2405，买，2手，止损价：3500，止盈价：3912.5，永久有效" },
        { JsonOf(LR"({"ChangeState": 1, "Detail": {"AttachObject": [{"EAccountId": {"249": "7"}, "Direction": "1",
              "Volume": 1}], "ConditionList": [{"PositionStop": {"FlowPrice": 5, "Fallback": 0.000001}}]}})"),
          L"设置止损止盈：7，，卖，1手，浮动：5，回落：1e-06，当日有效" },
    };
    for (const Case& c : cases) {
        tips->tips.clear();
        Notify(StopOrderMsg, c.change);
        ASSERT_EQ(tips->tips.size(), 1u) << platform::WideToUtf8(c.text);
        EXPECT_EQ(tips->tips[0].text, c.text);
        // Stop-order tips have kind 3 and order and trade reports kind 1; the log window picks its
        // page by this number.
        EXPECT_EQ(tips->tips[0].kind, 3);
        EXPECT_EQ(tips->tips[0].account, c.change[L"Detail"][L"AttachObject"][0u][L"EAccountId"]);
    }
}

TEST_F(CollectorStage, StopOrderPostsWithoutAKnownStateOrAnOrderMakeNoTip)
{
    // The first two are complete notices whose state alone, 3 or 0, has no text. The others lack
    // the state, the attached order or the detail, or give the state as a string.
    const Json::Value silent[] = {
        StopChange(3), StopChange(0),
        // What the landed posts carry: a cloud result and a position line's request.
        JsonOf(LR"({"StopLossProfitType": 1, "Detail": {"AttachObject": [{"EAccountId": {"249": "8001"}}]}})"),
        JsonOf(LR"({"Detail": {"OrderAction": {"Action": "Add"}, "AttachObject": []}})"),
        JsonOf(LR"({"ChangeState": 1, "Detail": {"AttachObject": [], "Contracts": [], "ConditionList": []}})"),
        JsonOf(LR"({"ChangeState": 1, "Detail": null})"), JsonOf(LR"({"ChangeState": "1"})"), Json::Value(),
    };
    for (const Json::Value& change : silent) Notify(StopOrderMsg, change);
    EXPECT_TRUE(tips->tips.empty()) << platform::WideToUtf8(tips->Texts().empty() ? L"" : tips->Texts()[0]);
}

TEST_F(CollectorStage, AStrayWindowMessageIsDroppedAndTheNextReportStillComes)
{
    // Nothing has come through the centre yet, so neither of the two posts below has a report
    // behind it. The real report afterwards shows that they left the collector working.
    const HWND collector = CollectorWindow();
    ASSERT_TRUE(collector);
    ::PostMessageW(collector, zrtools::CDlgBlank::TradeNoticeWndMsg, 0, 1);
    ::PostMessageW(collector, zrtools::CDlgBlank::TradeNoticeWndMsg, 12345, 99);
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(tips->tips.empty());
    Notify(StepReplyMsg, StepReply(AccountId(L"8001", L"8"), L"56005", L"0", { Order() }));
    EXPECT_EQ(tips->tips.size(), 1u);
}

TEST_F(CollectorStage, AReportAfterTheWindowIsGoneIsDroppedWithoutATip)
{
    // The list is copied while the window still exists, so that the receiver can be called after
    // the release, just as a worker does that had fetched its receivers a moment earlier.
    const auto receivers = centre->registered[StepReplyMsg];
    ASSERT_EQ(receivers.size(), 1u);
    app.ReleaseWindows();
    receivers[0]->OnVekoNotify(StepReplyMsg, StepReply(AccountId(L"8001"), L"56005", L"0", { Order() }), Json::Value());
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(tips->tips.empty());
}

TEST_F(CollectorStage, WithoutTheTradeLogServiceReportsAreDropped)
{
    // This takes the recorder away from the service lookup, but the stage's handle still holds it,
    // so its tips can be read below.
    Remove(tips);
    Notify(StepReplyMsg, StepReply(AccountId(L"8001", L"8"), L"56005", L"0", { Order() }));
    EXPECT_TRUE(tips->tips.empty());
}

// The quote session manager with one quote session that records its end.
class Sessions : public Veko::Kernel::ServiceInterface, public Veko::Interface::SessionMgrI {
public:
    Sessions() : ServiceInterface(L"Veko.Platform.Service.QuoteSessionMgr", 1) {}

    // When false, a lookup finds no session, although the manager itself is there.
    bool hasSession { true };
    // The manager and its session write to this one list, so it shows the order of calls across
    // both objects.
    std::vector<std::wstring> calls;

    void DestroySession(const Json::Value& id) override { calls.push_back(L"destroy " + id.asString()); }
    Handle<Veko::Interface::SessionI> CreateSession(const Json::Value&) override { return {}; }
    void SetDefaultSession(const Handle<Veko::Interface::SessionI>&, const Json::Value&) override {}
    Handle<Veko::Interface::SessionI> GetDefaultSession() override { return {}; }
    Handle<Veko::Interface::SessionI> GetSession(const Json::Value&) override { return {}; }
    Json::Value GetSessionList() override { return {}; }
    // Defined after QuoteSession, because it creates one and needs the complete class.
    Handle<Veko::Interface::SessionI> FindSessionByType(const std::wstring& type) override;
};

class QuoteSession : public quotetest::IdleSession {
public:
    // The session keeps a plain reference to its manager, so the manager has to outlive it.
    explicit QuoteSession(Sessions& owner) : m_owner(owner) {}
    Json::Value GetSessionID() override { return Json::Value(L"q-1"); }
    void Logout(const Json::Value&) override { m_owner.calls.push_back(L"logout"); }

private:
    Sessions& m_owner;
};

Handle<Veko::Interface::SessionI> Sessions::FindSessionByType(const std::wstring& type)
{
    // Recorded before the checks, so a lookup that finds nothing leaves its trace too.
    calls.push_back(L"find " + type);
    if (!hasSession || type != L"QuoteSession") return {};
    return Handle<Veko::Interface::SessionI>(new QuoteSession(*this));
}

TEST_F(CollectorStage, TwoSessionNoticesInARowEndTheQuoteSessionOnceAndShowOneBox)
{
    const auto sessions = Add<Sessions>();
    platform::ClearDialogAnswers();
    // Two answers for the whole test: the first closes the one box of the paired notices, the
    // second the box of the later notice.
    platform::ScriptDialogAnswers({ { IDOK }, { IDOK } });
    // Both notices are delivered before any message is pumped, so the second is handled while the
    // first one's box is still open. Notify would pump in between, and each notice would then get
    // its own box.
    Deliver(Veko::Interface::MsgSessionNotice, Json::Value(L"维护通知"));
    Deliver(Veko::Interface::MsgSessionNotice, Json::Value(L"维护通知"));
    platform::headless::PumpUntilIdle();
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "the second notice met the open box";
    EXPECT_EQ(boxes[0].caption, L"网络提示");
    EXPECT_EQ(boxes[0].text, L"网络连接已断开，可能原因：\r\n1 账号被踢；\r\n2 连接会话已过期；");
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_OK);
    // The session is logged out before it is destroyed, and destroyed by the id it reports itself.
    // A single lookup shows that the second notice did not start the ending again.
    EXPECT_EQ(sessions->calls, (Texts { L"find QuoteSession", L"logout", L"destroy q-1" }));
    // The mark of an open box has to be cleared when the box closes, or the later notice below
    // would be swallowed.
    EXPECT_FALSE(zrtools::CDlgBlank::DisconnectNoticeOpen());

    sessions->hasSession = false;
    // With the manager gone there is no session to end, but the user is still told. The count of 2
    // below includes the first box.
    Remove(sessions);
    Notify(Veko::Interface::MsgSessionNotice, Json::Value(L"again"));
    EXPECT_EQ(platform::ShownMessageBoxes().size(), 2u) << "once closed, a later notice shows again, with no manager too";
    platform::ClearDialogAnswers();
}

}  // namespace
