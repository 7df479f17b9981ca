// The alarm manager: its switch, which starts and stops the cloud's alarms, and the local alarm
// items of the database service's "AlarmList".
#include "AlarmStage.h"

#include "sdk/component/DatabaseServiceI.h"
#include "tools/alarms/AlarmItemSet.h"

namespace alarmtest {

namespace {

// Items are put into the store directly rather than through AddAlarm, which only announces them,
// so a test that needs a stored alarm has to call PutItem.
class AlarmManager : public AlarmStage {
protected:
    explicit AlarmManager(Without without = {}) : AlarmStage(without) {}
    Handle<Veko::Interface::DatabaseI> Store() { return database->OpenStorage(L"AlarmList", Json::Value()); }
    void PutItem(const std::wstring& id, const Json::Value& item) { Store()->OpenUnit(id)->SetData(item); }
    // The item's Id equals the unit id that the tests store it under, and lookups through the
    // manager go by that Id. Its code names two contracts joined by a dash.
    static Json::Value Spread(const wchar_t* id)
    {
        Json::Value item = PriceAlarm(L"PriceUpLimit", 12.5);
        item[L"Id"] = id;
        item[L"Stock"] = Json(LR"({"MarketID": 10001, "VKCode": "rb2705-rb2710"})");
        return item;
    }
};

TEST_F(AlarmManager, AFreshManagerIsOnAndSwitchingStartsOrStopsOnlyTheOrdersItMust)
{
    EXPECT_TRUE(Handle<zrtools::AlarmMgr>(new zrtools::AlarmMgr)->IsAlarmOn());
    EXPECT_EQ(alarmMgr->GetProperties(), (std::map<std::wstring, std::wstring> { { L"Text", L"预警管理" } }));
    EXPECT_EQ(alarmMgr->GetFullName(), L"Veko.Platform.Service.AlarmMgr.1");

    // Afterwards orders 1 and 3 have status 22, order 2 has 23, order 4 has 24, and a fifth entry
    // has status 22 but no id. Switching off must pick the three with 22, switching on the one
    // with 23, and order 4 must be left alone both times.
    Json::Value reply = ListAnswer(1, 4);
    reply[L"result"][L"list"][1u][L"status"] = L"23";
    reply[L"result"][L"list"][3u][L"status"] = L"24";
    reply[L"result"][L"list"].append(Entry(5, L"22"));
    reply[L"result"][L"list"][4u].removeMember(L"id");
    alarmSvc->OnQueryReply(reply);
    // Posts made while loading are dropped here, so the comparisons below see what the switch
    // itself posts.
    keeping->Take();

    alarmMgr->SetAlarmSwitch(false);
    EXPECT_FALSE(alarmMgr->IsAlarmOn());
    std::vector<std::pair<int, std::string>> sent;
    for (const Request& request : TakeRequests()) sent.push_back({ request.msgId, AfterBase(request) });
    // The order without a number goes out without one.
    EXPECT_EQ(sent, (std::vector<std::pair<int, std::string>> {
                        { 29, "condition//status//1" }, { 29, "condition//status//3" }, { 29, "condition//status" } }));
    EXPECT_EQ(PostsOf(Veko::Interface::MsgAlarmSwitch), std::vector<Json::Value> { Json(LR"({"State": "Close"})") });

    // No status reply was fed in after the stop requests, so orders 1 and 3 are still held with
    // status 22. That is why switching on asks for order 2 alone: a stop request does not alter
    // the held record by itself.
    alarmMgr->SetAlarmSwitch(true);
    sent.clear();
    for (const Request& request : TakeRequests()) sent.push_back({ request.msgId, AfterBase(request) });
    EXPECT_EQ(sent, (std::vector<std::pair<int, std::string>> { { 30, "condition//status//2" } }));
    EXPECT_EQ(PostsOf(Veko::Interface::MsgAlarmSwitch), std::vector<Json::Value> { Json(LR"({"State": "Open"})") });
}

TEST_F(AlarmManager, TheSwitchTurnsLoggedOut)
{
    cloud->SetLoggedIn(false);
    // Both orders are running, so with a login this switch would send two stop requests. Logged
    // out, it still changes its state and posts the message but sends nothing.
    alarmSvc->OnQueryReply(ListAnswer(1, 2));
    alarmMgr->SetAlarmSwitch(false);
    EXPECT_FALSE(alarmMgr->IsAlarmOn());
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_EQ(PostsOf(Veko::Interface::MsgAlarmSwitch), std::vector<Json::Value> { Json(LR"({"State": "Close"})") });
}

class ManagerWithoutAlarmService : public AlarmManager {
protected:
    // Setting the flag leaves the alarm service out of the stage. The other members of Without
    // keep their defaults.
    ManagerWithoutAlarmService() : AlarmManager({ .alarmService = true }) {}
};

TEST_F(ManagerWithoutAlarmService, TheSwitchTurnsAndIsAnnounced)
{
    // The alarmSvc object still exists and takes the two running orders, yet the switch sends no
    // stop for them. Turning and announcing must not depend on finding the service.
    alarmSvc->OnQueryReply(ListAnswer(1, 2));
    alarmMgr->SetAlarmSwitch(false);
    EXPECT_FALSE(alarmMgr->IsAlarmOn());
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_EQ(PostsOf(Veko::Interface::MsgAlarmSwitch), std::vector<Json::Value> { Json(LR"({"State": "Close"})") });
}

TEST_F(AlarmManager, AddingAnnouncesAndWritesNothing)
{
    PutItem(L"a", Spread(L"a"));
    // The snapshot holds item a. If AddAlarm wrote item b, the second reading would have two
    // entries and differ.
    const Json::Value before = alarmMgr->GetAlarms(0);
    alarmMgr->AddAlarm(Spread(L"b"), 0);
    EXPECT_EQ(alarmMgr->GetAlarms(0), before);
    EXPECT_EQ(PostsOf(zrtools::MsgAlarmAdded), std::vector<Json::Value> { Spread(L"b") });
}

TEST_F(AlarmManager, PausingAndResumingTurnOnlyTheRunningFlag)
{
    PutItem(L"a", Spread(L"a"));
    EXPECT_EQ(alarmMgr->PauseAlarm(Spread(L"a"), 0), 0);
    // The expected value is the whole original item with Status replaced, so a pause that lost or
    // altered another member would fail the comparison.
    Json::Value expected = Spread(L"a");
    expected[L"Status"] = Json(LR"({"IsRunning": false})");
    // A bare object with an Id is enough to find the item; the other members of the argument are
    // not needed for the lookup.
    EXPECT_EQ(alarmMgr->GetAlarm(Json(LR"({"Id": "a"})"), 0), expected);
    // The post carries the Id alone, although the whole item was passed to PauseAlarm. Adding, by
    // contrast, posts the complete item.
    EXPECT_EQ(PostsOf(zrtools::MsgAlarmPaused), std::vector<Json::Value> { Json(LR"({"Id": "a"})") });
    EXPECT_EQ(alarmMgr->ResumeAlarm(Spread(L"a"), 0), 0);
    expected[L"Status"][L"IsRunning"] = true;
    EXPECT_EQ(alarmMgr->GetAlarm(Spread(L"a"), 0), expected);
    EXPECT_EQ(PostsOf(zrtools::MsgAlarmResumed), std::vector<Json::Value> { Json(LR"({"Id": "a"})") });

    // An item that is not stored is not written; the pause is still announced.
    alarmMgr->PauseAlarm(Spread(L"missing"), 0);
    EXPECT_TRUE(alarmMgr->GetAlarm(Spread(L"missing"), 0).isNull());
    // The count shows that pausing an unknown Id left no new entry behind; item a is still the
    // single one listed.
    EXPECT_EQ(alarmMgr->GetAlarms(0).size(), 1u);
}

TEST_F(AlarmManager, TheStoreAnswersNullWhenNothingQualifies)
{
    EXPECT_TRUE(alarmMgr->GetAlarms(0).isNull());
    // These units exist but hold null. They must not count as alarms, and with nothing else stored
    // the answer is null rather than an empty array.
    PutItem(L"a", Json::Value());
    PutItem(L"b", Json::Value());
    EXPECT_TRUE(alarmMgr->GetAlarms(0).isNull()) << "units holding null";
    PutItem(L"c", Spread(L"c"));
    // An item under the empty id is left out even though its value is complete. Of the four units
    // now stored, c is the one that qualifies.
    PutItem(L"", Spread(L""));
    const Json::Value all = alarmMgr->GetAlarms(0);
    ASSERT_TRUE(all.isArray());
    EXPECT_EQ(all, ArrayOf({ Spread(L"c") }));
}

TEST_F(AlarmManager, DeletingRemovesTheItemAndWithoutADatabaseEverythingIsNull)
{
    PutItem(L"a", Spread(L"a"));
    PutItem(L"b", Spread(L"b"));
    EXPECT_EQ(alarmMgr->DeleteAlarm(Spread(L"a"), 0), 0);
    EXPECT_TRUE(alarmMgr->GetAlarm(Spread(L"a"), 0).isNull());
    EXPECT_EQ(alarmMgr->GetAlarms(0).size(), 1u);

    Remove(database);
    // This set is made after the database was removed, so it finds none: its reads give null and
    // its writes do nothing. The manager was made earlier and can still read item b at the end,
    // which also shows that SetRunning and Remove on the lost set did not reach the store.
    zrtools::AlarmItemSet lost;
    EXPECT_TRUE(lost.GetAll().isNull());
    EXPECT_TRUE(lost.GetItem(L"b").isNull());
    EXPECT_TRUE(lost.GetStatus(L"b").isNull());
    lost.SetRunning(L"b", false);
    lost.Remove(L"b");
    EXPECT_EQ(alarmMgr->GetAlarm(Spread(L"b"), 0), Spread(L"b"));
}

TEST_F(AlarmManager, ItemsOutliveTheManager)
{
    PutItem(L"a", Spread(L"a"));
    alarmMgr->PauseAlarm(Spread(L"a"), 0);
    // The first manager is released before the units are written and the storage is closed, so
    // nothing it holds can supply the answer below.
    alarmMgr = {};
    // The database service writes a storage's units when it hears of their change.
    for (const auto& post : keeping->Take())
        if (post.id == Veko::Interface::MsgDataUnitChanged) database->OnVekoNotify(post.id, post.payload, Json::Value());
    // Closing makes the next manager open the storage anew. The paused flag it reads must
    // therefore come from what the database service wrote on the change notices replayed above.
    database->CloseStorage(L"AlarmList", Json::Value());
    const Handle<zrtools::AlarmMgr> next(new zrtools::AlarmMgr);
    Json::Value expected = Spread(L"a");
    expected[L"Status"] = Json(LR"({"IsRunning": false})");
    EXPECT_EQ(next->GetAlarms(0), ArrayOf({ expected }));
}

}  // namespace

}  // namespace alarmtest
