/*
 * Drives a component through its life cycle and its message handler, with fakes in place of the
 * surrounding services. The fakes and the component's callbacks write into one journal, so a test
 * can compare the order of steps across all of them. Further tests leave services out, to show
 * which steps depend on them. The message tests call the handler directly and look at the
 * heartbeats or at the answers posted to the centre.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/idle_session.h"
#include "component_support.h"
#include "quotecom/component/this_component.h"
#include "quotecom/sessmgr/session_mgr_svc.h"
#include "sdk/component/SessionMgrI.h"

namespace {

using componentstest::ComponentStage;
using componentstest::Journal;
using Veko::Interface::SessionI;
using Veko::Interface::SessionMgrI;
using Veko::QuoteCom::MsgQueryQuoteLogin;
using Veko::QuoteCom::MsgQuoteLoginState;
using Veko::QuoteCom::ThisComponent;
using Veko::Utility::Handle;

const wchar_t* const kManagerName = L"Veko.Platform.Service.QuoteSessionMgr";

// A session with a fixed status. With a journal it also records its log-out, which puts that step
// in order with the component's own; without one the log-out leaves no trace.
class StatusSession : public quotetest::IdleSession {
public:
    explicit StatusSession(int status, Journal* journal = nullptr) : m_status(status), m_journal(journal) { }
    int GetStatus() override { return m_status; }
    // The id follows the status, for example "s5", so sessions with different statuses also have
    // different ids.
    Json::Value GetSessionID() override { return Json::Value(L"s" + std::to_wstring(m_status)); }
    void Logout(const Json::Value&) override
    {
        if (m_journal) m_journal->push_back(L"logout");
    }

private:
    int m_status;
    Journal* m_journal;
};

// Builds an object with a single key, the shape of both the timer payload and the login answer
// without "Data".
Json::Value Object(const wchar_t* key, const Json::Value& value)
{
    Json::Value object(Json::objectValue);
    object[key] = value;
    return object;
}

class ZRComComponent : public ::testing::Test {
protected:
    Handle<ThisComponent> Make()
    {
        // The component is neither initialised nor started here, so each test chooses which steps
        // to run and with which services.
        return Handle<ThisComponent>(new ThisComponent(stage.container, componentstest::JournalParts(stage.journal, heartbeats)));
    }
    Handle<SessionMgrI> Manager() { return stage.Service<SessionMgrI>(kManagerName); }
    // The journal from `from` on.
    Journal Since(std::size_t from) { return Journal(stage.journal.begin() + static_cast<std::ptrdiff_t>(from), stage.journal.end()); }

    // The component's callbacks refer to the journal in here and to the heartbeats. Tests hold the
    // component in a local handle, which goes before these members do.
    ComponentStage stage;
    std::vector<Json::Value> heartbeats;
};

TEST_F(ZRComComponent, StartAndStopRunTheirStepsInOrder)
{
    stage.AddRegistry();
    stage.AddCentre();
    stage.AddInstructSvc();
    const auto component = Make();
    ASSERT_TRUE(component->Initialize());
    // Initialize writes the version into the container's data tree.
    EXPECT_EQ(stage.container->tree[L"jpath://KRLT/Veko/System/Components/ZRCom/Version"], Json::Value(L"1.1.6.0"));

    ASSERT_TRUE(component->Start());
    // Messages are subscribed before the connections start. The notice session is started before
    // it is registered, and on Stop it is unregistered before it is stopped, so it is listed only
    // while it runs.
    EXPECT_EQ(stage.journal, (Journal { L"add message 10000003", L"add message 10000102", L"start connections",
                                        L"start decoder", L"load templates", L"register Veko.Platform.Service.QuoteSessionMgr",
                                        L"start Veko.Platform.Service.NoticeSession",
                                        L"register Veko.Platform.Service.NoticeSession", L"register provider" }));
    const auto manager = Manager();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(stage.Service<SessionMgrI>(L"Veko.Platform.Service.QuoteSessionMgr.1"));
    ASSERT_EQ(stage.instructions->providers.size(), 1u);
    // This session shares the journal, so the log-out during Stop shows up among the component's
    // steps.
    manager->SetDefaultSession(Handle<SessionI>(new StatusSession(5, &stage.journal)), Json::Value());

    // Everything up to here belongs to Start; the mark cuts it off so that Stop's lines can be
    // compared alone.
    const std::size_t mark = stage.journal.size();
    ASSERT_TRUE(component->Stop());
    Journal stopped = Since(mark);
    // The registrations go in no particular order.
    ASSERT_GE(stopped.size(), 2u);
    std::sort(stopped.begin(), stopped.begin() + 2);
    // The decoder stops before the connections, the reverse of Start. The manager is unregistered
    // before its session logs out, so by then it can no longer be looked up.
    EXPECT_EQ(stopped, (Journal { L"remove message 10000003", L"remove message 10000102", L"stop decoder",
                                      L"stop connections", L"unregister provider",
                                      L"unregister Veko.Platform.Service.NoticeSession",
                                      L"stop Veko.Platform.Service.NoticeSession", L"unregister Veko.Platform.Service.QuoteSessionMgr",
                                      L"logout" }));
    EXPECT_FALSE(Manager());
    EXPECT_TRUE(stage.instructions->providers.empty());
    // The test's own handle keeps the manager alive after Stop, so its session list can still be
    // read; it is an empty array, not null.
    EXPECT_EQ(manager->GetSessionList(), Json::Value(Json::arrayValue));

    // A second Stop finds nothing left to take down.
    const std::size_t second = stage.journal.size();
    EXPECT_TRUE(component->Stop());
    EXPECT_EQ(Since(second), (Journal { L"stop decoder", L"stop connections" }));

    EXPECT_TRUE(component->Hook(7));
    EXPECT_TRUE(component->Uninitialize());
    // Skips the two lines of the second Stop. That exactly two more follow also shows that Hook
    // adds nothing to the journal.
    EXPECT_EQ(Since(second + 2), (Journal { L"destroy decoder", L"destroy connections" }));
}

TEST_F(ZRComComponent, WithoutTheRegistryNoServiceIsMadeButTheProviderStillIs)
{
    stage.AddInstructSvc();
    const auto component = Make();
    EXPECT_TRUE(component->Start());
    // No "start" line for the notice session appears either: without the registry it is neither
    // made nor started. The provider needs only the instruction service.
    EXPECT_EQ(stage.journal, (Journal { L"start connections", L"start decoder", L"load templates", L"register provider" }));
    EXPECT_FALSE(Manager());
    EXPECT_EQ(stage.instructions->providers.size(), 1u);
    EXPECT_TRUE(component->Stop());
    EXPECT_TRUE(stage.instructions->providers.empty());
}

TEST_F(ZRComComponent, MissingServicesSkipTheirSteps)
{
    const auto component = Make();
    // Uninitialize works before any Start. The callbacks for connections and decoder run on each
    // call, whether or not something was started, which is why the stop lines come twice below.
    EXPECT_TRUE(component->Uninitialize());
    EXPECT_TRUE(component->Start());
    EXPECT_TRUE(component->Stop());
    EXPECT_TRUE(component->Stop());
    EXPECT_EQ(stage.journal, (Journal { L"destroy decoder", L"destroy connections", L"start connections",
                                        L"start decoder", L"load templates", L"stop decoder", L"stop connections",
                                        L"stop decoder", L"stop connections" }));
    // Without a centre the query goes unanswered, quietly.
    component->OnVekoNotify(MsgQueryQuoteLogin, Json::Value(1), Json::Value());
}

TEST_F(ZRComComponent, TheTimerTickHandsItsIdToTheHeartbeat)
{
    const auto component = Make();
    const Json::Value payloads[] = { Object(L"TimerID", Json::Value(L"T3")), Object(L"TimerID", Json::Value(7)),
                                     Json::Value(Json::objectValue), Json::Value(), Json::Value(L"T3") };
    for (const Json::Value& payload : payloads) component->OnVekoNotify(Veko::Interface::MsgTimerFired, payload, Json::Value());
    // Each timer message gives one heartbeat. The id is passed on with its own type, text or
    // number; a payload without "TimerID", or one that is no object, gives a null id instead of
    // being dropped.
    EXPECT_EQ(heartbeats, (std::vector<Json::Value> { Json::Value(L"T3"), Json::Value(7), Json::Value(), Json::Value(), Json::Value() }));
    component->OnVekoNotify(10000104, Object(L"TimerID", Json::Value(L"T3")), Json::Value());
    EXPECT_EQ(heartbeats.size(), 5u);
}

// The answer carries the query's body, whatever its kind; only null leaves "Data" out.
TEST_F(ZRComComponent, TheLoginQueryIsAnsweredWithTheDefaultSessionsState)
{
    stage.AddRegistry();
    stage.AddCentre();
    const auto component = Make();

    // The centre keeps all posts, so the answer to this query is the last one in the list.
    const auto ask = [&](const Json::Value& body) {
        component->OnVekoNotify(MsgQueryQuoteLogin, body, Json::Value());
        const auto answers = stage.centre->Posted(MsgQuoteLoginState);
        return answers.empty() ? Json::Value() : answers.back();
    };

    // No manager at all.
    EXPECT_EQ(ask(Json::Value()), Object(L"State", Json::Value(L"Logout")));

    component->Start();
    Json::Value array(Json::arrayValue);
    array.append(1);
    // Zero, false and the empty object are here because a test for an "empty" body would wrongly
    // leave them out; each must come back under "Data".
    const Json::Value bodies[] = { Object(L"x", Json::Value(1)), array, Json::Value(L"text"), Json::Value(0),
                                   Json::Value(false), Json::Value(Json::objectValue), Json::Value(2.5) };
    for (const Json::Value& body : bodies) {
        Json::Value expected = Object(L"State", Json::Value(L"Logout"));
        expected[L"Data"] = body;
        EXPECT_EQ(ask(body), expected) << body.toStyledString();
    }
    EXPECT_EQ(ask(Json::Value()), Object(L"State", Json::Value(L"Logout")));

    const auto manager = Manager();
    // Of the statuses 0 to 7 only 5 is answered as "Login"; the others, those next to it included,
    // are answered as "Logout".
    for (int status = 0; status <= 7; ++status) {
        manager->OnStart();
        manager->SetDefaultSession(Handle<SessionI>(new StatusSession(status)), Json::Value());
        EXPECT_EQ(ask(Json::Value())[L"State"], Json::Value(status == 5 ? L"Login" : L"Logout")) << status;
    }
    // The answer goes out as a queued post, never as a direct send.
    EXPECT_FALSE(stage.centre->Sent(MsgQuoteLoginState));
    component->Stop();
}

}  // namespace
