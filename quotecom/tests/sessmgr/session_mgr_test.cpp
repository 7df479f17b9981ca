#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/idle_session.h"
#include "../support/service_stage.h"
#include "quotecom/sessmgr/session_mgr_svc.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/TimeServiceI.h"

namespace {

using Veko::Interface::SessionI;
using Veko::QuoteCom::SessionMgrSvc;
using Veko::Utility::Handle;

using Veko::Interface::MsgTimerFired;

// A session with a fixed identity and type that records its log-outs in a shared list.
class NamedSession : public quotetest::IdleSession {
public:
    NamedSession(std::wstring id, std::wstring type, std::vector<std::wstring>* logouts = nullptr)
        : m_id(std::move(id)), m_type(std::move(type)), m_logouts(logouts)
    {
    }
    Json::Value GetSessionID() override { return Json::Value(m_id); }
    Json::Value GetInfoValue(const std::wstring& selector) override
    {
        if (selector != L"SessionInfo") return {};
        Json::Value info(Json::objectValue);
        if (!m_type.empty()) info[L"SessionType"] = m_type;
        return info;
    }
    void Logout(const Json::Value&) override
    {
        if (m_logouts) m_logouts->push_back(m_id);
    }

private:
    std::wstring m_id;
    std::wstring m_type;
    std::vector<std::wstring>* m_logouts;
};

Json::Value Params(const Json::Value& type, bool makeDefault = false)
{
    Json::Value params(Json::objectValue);
    params[L"SessionType"] = type;
    if (makeDefault) params[L"Default"] = true;
    return params;
}

Json::Value DefaultOption(const Json::Value& value)
{
    Json::Value options(Json::objectValue);
    options[L"Default"] = value;
    return options;
}

class QuoteSessionManager : public ::testing::Test {
protected:
    QuoteSessionManager() { stage.container->RegisterService(NormalMsgCenterName, centre); }
    ~QuoteSessionManager() override { manager->OnStop(); }

    Handle<SessionI> Fake(const std::wstring& id, const std::wstring& type = L"QuoteSession")
    {
        return Handle<SessionI>(new NamedSession(id, type, &logouts));
    }
    std::size_t TimerHandlers() { return centre->registered[MsgTimerFired].size(); }

    quotetest::ServiceStage stage;
    Handle<componenttest::RecordingMsgCenter> centre { new componenttest::RecordingMsgCenter };
    Handle<SessionMgrSvc> manager { new SessionMgrSvc };
    std::vector<std::wstring> logouts;
};

TEST_F(QuoteSessionManager, TheDefaultSessionFallsBackToTheFirstOneLeft)
{
    EXPECT_EQ(manager->GetFullName(), L"Veko.Platform.Service.QuoteSessionMgr.1");
    EXPECT_FALSE(manager->GetDefaultSession());

    manager->SetDefaultSession(Fake(L"a"), Json::Value());
    const auto quote = manager->CreateSession(Params(L"QuoteSession", true));
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->GetInfoValue(L"SessionInfo")[L"SessionType"], Json::Value(L"QuoteSession"));
    EXPECT_EQ(manager->GetDefaultSession(), quote);
    EXPECT_EQ(manager->GetSession(quote->GetSessionID()), quote);

    // A second session of the same type is independent, and the default stays without "Default".
    const auto second = manager->CreateSession(Params(L"QuoteSession"));
    ASSERT_TRUE(second);
    EXPECT_NE(second->GetSessionID(), quote->GetSessionID());
    EXPECT_EQ(manager->GetDefaultSession(), quote);

    manager->DestroySession(quote->GetSessionID());
    EXPECT_FALSE(manager->GetSession(quote->GetSessionID()));
    // The first of "a" and the second session's identity.
    const Json::Value first = std::min(Json::Value(L"a"), second->GetSessionID());
    EXPECT_EQ(manager->GetDefaultSession()->GetSessionID(), first);
    // Destroying does not log out; the handle still works.
    EXPECT_EQ(quote->GetStatus(), 0);

    manager->DestroySession(Json::Value(L"a"));
    manager->DestroySession(second->GetSessionID());
    manager->DestroySession(Json::Value(L"unknown"));
    EXPECT_FALSE(manager->GetDefaultSession());
    EXPECT_TRUE(logouts.empty());
}

TEST_F(QuoteSessionManager, OnlyTheTwoExactTypeNamesMakeSessions)
{
    const Json::Value notMade[] = { Json::Value(L"quotesession"), Json::Value(L"QuoteSession "),
                                    Json::Value(L""),             Json::Value(7),
                                    Json::Value(),                Json::Value(L"msgsession") };
    for (const Json::Value& type : notMade) EXPECT_FALSE(manager->CreateSession(Params(type, true))) << type.toStyledString();
    EXPECT_FALSE(manager->CreateSession(Json::Value(L"QuoteSession")));
    EXPECT_FALSE(manager->CreateSession(Json::Value()));
    EXPECT_EQ(manager->GetSessionList(), Json::Value(Json::arrayValue));
    EXPECT_EQ(TimerHandlers(), 0u);
}

TEST_F(QuoteSessionManager, BothTypesMakeTheirOwnSessions)
{
    const auto push = manager->CreateSession(Params(L"MsgSession", true));
    const auto quote = manager->CreateSession(Params(L"QuoteSession"));
    ASSERT_TRUE(push);
    ASSERT_TRUE(quote);
    EXPECT_EQ(push->GetInfoValue(L"SessionInfo")[L"SessionType"].asString(), L"MsgSession");
    EXPECT_EQ(manager->FindSessionByType(L"MsgSession"), push);
    EXPECT_EQ(manager->FindSessionByType(L"QuoteSession"), quote);
    EXPECT_EQ(manager->GetDefaultSession(), push);
    EXPECT_EQ(TimerHandlers(), 2u);
    // Shutting down logs the push session out too.
    manager->OnStop();
    EXPECT_EQ(push->GetStatus(), 0);
    EXPECT_EQ(push->GetCloseReason(), 1);
    EXPECT_EQ(TimerHandlers(), 0u);
}

TEST_F(QuoteSessionManager, TheListFollowsTheOrderOfTheIdentities)
{
    manager->SetDefaultSession(Fake(L"b"), Json::Value());
    manager->SetDefaultSession(Fake(L"a"), Json::Value());
    const auto quote = manager->CreateSession(Params(L"QuoteSession"));
    std::vector<Json::Value> expected { Json::Value(L"a"), Json::Value(L"b"), quote->GetSessionID() };
    std::sort(expected.begin(), expected.end());
    const Json::Value list = manager->GetSessionList();
    ASSERT_EQ(list.size(), 3u);
    for (Json::ArrayIndex i = 0; i < 3; ++i) EXPECT_EQ(list[i], expected[i]);
}

TEST_F(QuoteSessionManager, SetDefaultSessionStoresAndMovesTheDefaultOnlyWhenAsked)
{
    manager->SetDefaultSession(Handle<SessionI>(), DefaultOption(true));
    EXPECT_EQ(manager->GetSessionList().size(), 0u);

    manager->SetDefaultSession(Fake(L"b"), DefaultOption(true));
    manager->SetDefaultSession(Fake(L"a"), Json::Value());
    manager->SetDefaultSession(Fake(L"a2"), DefaultOption(L"true"));  // not a boolean
    EXPECT_EQ(manager->GetDefaultSession()->GetSessionID(), Json::Value(L"b"));
    EXPECT_EQ(manager->GetSessionList().size(), 3u);

    // The same identity replaces the entry.
    const auto replacement = Fake(L"a");
    manager->SetDefaultSession(replacement, DefaultOption(true));
    EXPECT_EQ(manager->GetSessionList().size(), 3u);
    EXPECT_EQ(manager->GetDefaultSession(), replacement);
    EXPECT_EQ(manager->GetSession(Json::Value(L"a")), replacement);
    EXPECT_FALSE(manager->GetSession(Json::Value(L"c")));
}

TEST_F(QuoteSessionManager, FindSessionByTypeReadsTheSessionInfo)
{
    const auto quote = manager->CreateSession(Params(L"QuoteSession", true));
    const auto push = Fake(L"zz", L"MsgSession");
    manager->SetDefaultSession(push, Json::Value());
    manager->SetDefaultSession(Fake(L"0", L""), Json::Value());

    EXPECT_EQ(manager->FindSessionByType(L"MsgSession"), push);
    EXPECT_EQ(manager->FindSessionByType(L"QuoteSession"), quote);
    EXPECT_EQ(manager->FindSessionByType(L""), manager->GetSession(Json::Value(L"0")));
    EXPECT_FALSE(manager->FindSessionByType(L"msgsession"));
}

TEST_F(QuoteSessionManager, ShutdownLogsEverySessionOutOnceInTableOrder)
{
    manager->SetDefaultSession(Fake(L"c"), DefaultOption(true));
    manager->SetDefaultSession(Fake(L"a"), Json::Value());
    manager->SetDefaultSession(Fake(L"b"), Json::Value());
    manager->OnStop();
    EXPECT_EQ(logouts, (std::vector<std::wstring> { L"a", L"b", L"c" }));
    EXPECT_EQ(manager->GetSessionList(), Json::Value(Json::arrayValue));
    EXPECT_FALSE(manager->GetDefaultSession());
    manager->OnStop();
    EXPECT_EQ(logouts.size(), 3u);
}

TEST_F(QuoteSessionManager, StartEmptiesTheTableButKeepsTheDefaultIdentity)
{
    manager->SetDefaultSession(Fake(L"b"), DefaultOption(true));
    manager->SetDefaultSession(Fake(L"a"), Json::Value());
    manager->OnStart();
    EXPECT_EQ(manager->GetSessionList().size(), 0u);
    EXPECT_TRUE(logouts.empty());

    manager->SetDefaultSession(Fake(L"a"), Json::Value());
    const auto back = Fake(L"b");
    manager->SetDefaultSession(back, Json::Value());
    EXPECT_EQ(manager->GetDefaultSession(), back);
}

// The message centre holds a registered session: leaving the manager lets it go.
TEST_F(QuoteSessionManager, SessionsLeavingTheManagerLeaveTheMessageCentre)
{
    const auto destroyed = manager->CreateSession(Params(L"QuoteSession"));
    const auto kept = manager->CreateSession(Params(L"QuoteSession"));
    EXPECT_EQ(TimerHandlers(), 2u);
    manager->DestroySession(destroyed->GetSessionID());
    EXPECT_EQ(TimerHandlers(), 1u);
    manager->OnStop();
    EXPECT_EQ(TimerHandlers(), 0u);
    EXPECT_EQ(kept->GetStatus(), 0);
}

}  // namespace
