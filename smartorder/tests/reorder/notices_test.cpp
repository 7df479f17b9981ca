// What the chase engine announces, caught on the staged normal centre, and what it writes to the
// log: a step with its keys (and without the empty ones), the result and its final step, the end
// of re-pricing once, and the log each line goes to.
#include "PlugInStage.h"
#include "entity/BaseEntityAccount.h"
#include "sdk/util/ModuleInfo.h"
#include "smartorder/reorder/ReorderItemList.h"
#include "smartorder/reorder/ReorderNotices.h"

namespace smartordertest {

namespace {

using namespace Veko::AutoOrder;
using managetest::MessageLog;

// Every figure the tests expect traces back to the one record put into the list here. NotifyState
// and PostResult are given an id and look the rest up in the list, so a change to the
// constructor's values moves the expectations of several tests at once.
class ReorderNoticesTest : public testing::Test {
protected:
    // The record goes in first, because the three calls after it attach the request number, the
    // order id and the figures to that id. SetAttemptResult takes the traded volume before the
    // total: 4, 10 comes out below as VolumeTraded 4 and VolumeTotal 10.
    ReorderNoticesTest()
    {
        Json::Value record(Json::objectValue);
        record[L"ReorderId"] = id;
        record[L"SmartOrderId"] = L"S-1";
        record[L"VAccountInfo"][L"VAccountId"] = L"VA-1";
        record[L"Order"][L"EAccountId"] = accountId;
        record[L"Order"][L"Volume"] = 10;
        list.PutRecord(id, record);
        list.AddRequestNo(id, L"31", true);
        list.SetOrderId(id, L"801");
        list.SetAttemptResult(id, 4, 10, 0);
    }
    // A destructor's body runs before the members are destroyed, so this call is made while the
    // stage and the list still exist.
    ~ReorderNoticesTest() override { caught->RemoveAllMsgs(); }
    std::vector<MessageLog::Message> Caught(std::size_t count) { return caught->Settled(count); }
    // Matching by the start of the text keeps unrelated lines in the same log from upsetting the
    // counts, and lets a test narrow the search by appending an id.
    std::vector<WrittenLine> LinesWith(const std::wstring& start)
    {
        std::vector<WrittenLine> found;
        for (const WrittenLine& line : stage.log->Lines())
            if (line.text.starts_with(start)) found.push_back(line);
        return found;
    }

    // Members are built in the order they are declared, and the order matters: the account is
    // filed on the stage under accountId, and the notices take the list. Moving one above what it
    // uses would read an object not yet built.
    PlugInStage stage { "smartorder_reorder_notices" };
    const Json::Value accountId { Veko::Account::NewEAccountID() };
    Handle<ScriptedAccount> account { stage.File(accountId, 1207) };
    ReorderItemList list;
    ReorderNotices notices { list };
    const std::wstring id { CreateGuidString() };
    Handle<MessageLog> caught { new MessageLog({ StgyReorderNotifyMsg, ReorderStateMsg }) };
};

TEST_F(ReorderNoticesTest, AStepCarriesTheRecordsFiguresAndGoesToTheAccountsLog)
{
    Json::Value request(Json::objectValue);
    request[L"130"] = L"10";
    // The volumes, the smart order id and the account info are not passed in, so finding them in
    // the message shows that they were read from the list's record.
    notices.NotifyState(id, L"", 1, 2, 0, L"", L"31", request);
    const auto messages = Caught(1);
    // An ASSERT and not an EXPECT, since the next line indexes the first message.
    ASSERT_EQ(messages.size(), 1u);
    const Json::Value& step = messages[0].payload;
    EXPECT_EQ(messages[0].id, StgyReorderNotifyMsg);
    EXPECT_EQ(step[L"ReorderId"], Json::Value(id));
    EXPECT_EQ(step[L"VAccountInfo"][L"VAccountId"], Json::Value(L"VA-1"));
    EXPECT_EQ(step[L"SmartOrderId"], Json::Value(L"S-1"));
    EXPECT_EQ(step[L"State"], Json::Value(1));
    EXPECT_EQ(step[L"SubState"], Json::Value(2));
    EXPECT_EQ(step[L"RequestNo"], Json::Value(L"31"));
    EXPECT_FALSE(step.isMember(L"OrderId")) << "an empty order id is left out";
    EXPECT_EQ(step[L"Order"], request);
    EXPECT_EQ(step[L"VolumeTotal"], Json::Value(10));
    EXPECT_EQ(step[L"VolumeTraded"], Json::Value(4));
    EXPECT_EQ(step[L"ErrorCode"], Json::Value(0));

    const auto lines = LinesWith(L"追单状态通知|");
    ASSERT_EQ(lines.size(), 1u);
    // The log line keeps an empty slot where the message drops the key. After the id come request
    // number 31, an empty field, state 1, sub-state 2, total 10, traded 4, error code 0 and an
    // empty last field.
    EXPECT_EQ(lines[0].text, L"追单状态通知|" + id + L"|31||1|2|10|4|0|");
    EXPECT_EQ(lines[0].id, 1207) << "the entity account's log";
    EXPECT_EQ(lines[0].level, 40);
    EXPECT_EQ(lines[0].tag, 2004);
    EXPECT_EQ(lines[0].module, L"AutoOrderStgy");
}

TEST_F(ReorderNoticesTest, AnUnknownReorderIsStillAnnouncedWithEmptyFigures)
{
    // A fresh id that was never put into the list, so the lookup of the record finds nothing.
    const std::wstring unknown = CreateGuidString();
    notices.NotifyState(unknown, L"", 5, 0, 0, L"", L"", Json::Value());
    const auto messages = Caught(1);
    ASSERT_EQ(messages.size(), 1u);
    const Json::Value& step = messages[0].payload;
    // Both checks are needed: reading a missing key of a const Json::Value also gives null, so
    // isNull alone could not tell a key sent as null from one left out.
    EXPECT_TRUE(step.isMember(L"VAccountInfo"));
    EXPECT_TRUE(step[L"VAccountInfo"].isNull());
    EXPECT_EQ(step[L"SmartOrderId"], Json::Value(L""));
    EXPECT_EQ(step[L"VolumeTotal"], Json::Value(0));
    EXPECT_EQ(step[L"VolumeTraded"], Json::Value(0));
    for (const wchar_t* absent : { L"RequestNo", L"OrderId", L"Order" }) EXPECT_FALSE(step.isMember(absent)) << absent;
    const auto lines = LinesWith(L"追单状态通知|" + unknown);
    ASSERT_EQ(lines.size(), 1u);
    // The account is known only through the record, so without one the line goes to log 1000 and
    // not to 1207.
    EXPECT_EQ(lines[0].id, 1000) << "no account: the plug-in's log";
}

TEST_F(ReorderNoticesTest, TheResultAndItsFinalStepByCode)
{
    // Codes 17 and 24 end in sub-state 3, codes 25 and 1100 in sub-state 4. The step's State stays
    // 4 for each of them.
    const struct {
        std::int32_t code;
        std::int32_t subState;
    } cases[] = { { 17, 3 }, { 24, 3 }, { 25, 4 }, { 1100, 4 } };
    for (const auto& c : cases) {
        // PostResult is given nothing but the id, so the code and its text must be in the list
        // before it is called.
        list.SetFinishState(id, c.code);
        list.SetFinishMsg(id, L"结果");
        // Drops the two messages of the previous case, which would otherwise be counted and read
        // as this one's.
        caught->Clear();
        notices.PostResult(id);
        const auto messages = Caught(2);
        ASSERT_EQ(messages.size(), 2u) << c.code;
        // The centre's workers may hand the two over in either order.
        const bool resultFirst = messages[0].id == ReorderStateMsg;
        const Json::Value& result = messages[resultFirst ? 0 : 1].payload;
        // Checking the id on both sides also catches two messages of the same kind. With two
        // steps, resultFirst is false, the second one is taken for the result, and this line
        // fails.
        EXPECT_EQ(messages[resultFirst ? 0 : 1].id, ReorderStateMsg);
        // The same end carries two state numbers: 5 in the result and 4 in the step that goes with
        // it.
        EXPECT_EQ(result[L"State"], Json::Value(5));
        EXPECT_EQ(result[L"ResultCode"], Json::Value(c.code));
        EXPECT_EQ(result[L"ResultMsg"], Json::Value(L"结果"));
        EXPECT_EQ(result[L"OrderId"], Json::Value(L"801"));
        EXPECT_EQ(result[L"VolumeTotal"], Json::Value(10));
        EXPECT_EQ(result[L"VolumeTraded"], Json::Value(4));
        EXPECT_EQ(result[L"SmartOrderId"], Json::Value(L"S-1"));
        const Json::Value& step = messages[resultFirst ? 1 : 0].payload;
        EXPECT_EQ(messages[resultFirst ? 1 : 0].id, StgyReorderNotifyMsg);
        EXPECT_EQ(step[L"State"], Json::Value(4));
        EXPECT_EQ(step[L"SubState"], Json::Value(c.subState)) << c.code;
        EXPECT_EQ(step[L"ErrorCode"], Json::Value(c.code));
        EXPECT_EQ(step[L"ErrorMsg"], Json::Value(L"结果"));
        EXPECT_EQ(step[L"OrderId"], Json::Value(L"801"));
    }
}

TEST_F(ReorderNoticesTest, TheEndOfRepricingIsPostedOnce)
{
    // The second call must add neither a message nor a log line. That the end was announced is
    // recorded in the list, under the reorder's id, as the IsReorderDoneMsg check below shows.
    notices.PostChaseEnded(id);
    notices.PostChaseEnded(id);
    const auto messages = Caught(1);
    ASSERT_EQ(messages.size(), 1u) << "once";
    const Json::Value& ended = messages[0].payload;
    EXPECT_EQ(ended[L"State"], Json::Value(6));
    EXPECT_EQ(ended[L"OrderId"], Json::Value(L"801"));
    // Volumes and the result code belong to the result with State 5. The end of re-pricing tells
    // only that State 6 was reached and for which order.
    EXPECT_FALSE(ended.isMember(L"VolumeTotal"));
    EXPECT_FALSE(ended.isMember(L"ResultCode"));
    EXPECT_TRUE(list.IsReorderDoneMsg(id));
    const auto lines = LinesWith(L"常规|追单结束,ID:" + id);
    ASSERT_EQ(lines.size(), 1u);
    // Unlike a step, this line goes to log 1000 with tag 1, even though the record's account has
    // log 1207.
    EXPECT_EQ(lines[0].id, 1000);
    EXPECT_EQ(lines[0].tag, 1);
}

TEST_F(ReorderNoticesTest, PlainLinesByLevelAndAccountLogIds)
{
    // Levels 7 and -1 lie outside the three known ones and fall back to the prefix of level 0.
    const struct {
        int level;
        const wchar_t* prefix;
    } cases[] = { { 0, L"常规|" }, { 1, L"警告|" }, { 2, L"错误|" }, { 7, L"常规|" }, { -1, L"常规|" } };
    // The number in the text keeps the lines apart: levels 0, 7 and -1 share a prefix, yet each is
    // found exactly once.
    for (const auto& c : cases) LogText(c.level, L"level " + std::to_wstring(c.level));
    for (const auto& c : cases) {
        const auto lines = LinesWith(std::wstring(c.prefix) + L"level " + std::to_wstring(c.level));
        ASSERT_EQ(lines.size(), 1u) << c.level;
        EXPECT_EQ(lines[0].id, 1000);
        // The level passed in shows only in the prefix; the written line has level 40 in every
        // case.
        EXPECT_EQ(lines[0].level, 40);
        EXPECT_EQ(lines[0].module, L"AutoOrderStgy");
    }
    EXPECT_EQ(GetAccountLogId(accountId), 1207);
    // An account that was never filed and a null account id both fall back to log 1000.
    EXPECT_EQ(GetAccountLogId(Veko::Account::NewEAccountID()), 1000);
    EXPECT_EQ(GetAccountLogId(Json::Value()), 1000);
}

}  // namespace

}  // namespace smartordertest
