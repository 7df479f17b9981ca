// The login thread's announcement and the virtual-instrument login, over fakes.
#include <gtest/gtest.h>

#include "../../../quotecom/tests/support/base_data_service.h"
#include "../support/LoginStage.h"
#include "service/LoginThreads.h"

namespace {

using namespace logintest;
using Veko::Login::LoginThread;
using Veko::Login::VLoginThread;

TEST(LoginThreadState, AnnouncesTheOutcomeOfTheWork)
{
    struct Case {
        bool ok;
        bool relogin;
        const wchar_t* state;
        bool reloginMember;
    };
    const Case cases[] = {
        { true, false, L"Login", false },
        { true, true, L"Login", true },
        { false, false, L"Logout", false },
        { false, true, L"Logout", false },
    };
    for (const Case& c : cases) {
        const Json::Value state = Veko::Login::QuoteLoginState(c.ok, c.relogin);
        EXPECT_EQ(state[L"SessionType"], Json::Value(L"QuoteSession"));
        EXPECT_EQ(state[L"State"], Json::Value(c.state));
        EXPECT_EQ(state.isMember(L"Relogin"), c.reloginMember);
        EXPECT_EQ(state.size(), c.reloginMember ? 3u : 2u);
    }
}

class LoginThreads : public LoginStage {
protected:
    LoginThreads() { AddEverything(); }
};

TEST_F(LoginThreads, RunsTheWorkOnceThenPostsTheStateWithoutASender)
{
    int runs = 0;
    const HWND window = HWND(static_cast<std::uint32_t>(77));
    const Handle<LoginThread> thread(new LoginThread(window, true, false, [&](LoginThread& self) {
        ++runs;
        EXPECT_EQ(self.loginDialogWindow, window);
        EXPECT_TRUE(self.ShouldRun());
        return true;
    }));
    thread->Start();
    thread->Join();
    EXPECT_EQ(runs, 1);
    const auto states = normal->Of(10000103);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].payload, Veko::Login::QuoteLoginState(true, true));
    EXPECT_EQ(states[0].sender, nullptr);

    // The work of this version does not run to its end yet.
    const Handle<LoginThread> plain(new LoginThread(window, false, false));
    plain->Start();
    plain->Join();
    EXPECT_EQ(normal->Of(10000103).back().payload, Veko::Login::QuoteLoginState(false, false));
    // Joining again, or a thread never started, returns at once.
    plain->Join();
    const Handle<LoginThread> idle(new LoginThread(window, false, false));
    idle->Join();
}

class NameTableSession : public FakeSession {
public:
    using FakeSession::FakeSession;
    bool Login(const Json::Value& settings, const Json::Value&) override
    {
        calls.push_back(L"Login " + settings.toFastString());
        return true;
    }
    bool RequestNameTables(const Json::Value& options) override
    {
        calls.push_back(L"RequestNameTables " + options.toFastString());
        if (stopAfterTables) owner->RequestStop();
        return true;
    }
    bool RequestNameTableStatus(const Json::Value&) override
    {
        calls.push_back(L"RequestNameTableStatus");
        return true;
    }
    bool CheckNameTable(std::int32_t marketId, const Json::Value&) override
    {
        calls.push_back(L"CheckNameTable " + std::to_wstring(marketId));
        if (stopAtMarket == marketId) owner->RequestStop();
        return true;
    }
    std::vector<std::wstring> calls;
    bool stopAfterTables { false };
    int stopAtMarket { 0 };
    VLoginThread* owner { nullptr };
};

// Markets 1 and 3 belong to the session, 2 to another; market 3 has no data.
class Markets : public quotetest::NullBaseQuoteDataSvc {
public:
    std::vector<std::int32_t> GetMarketIDs() override { return { 1, 2, 3, 4 }; }
    SessionHandle GetMarketAttachment(std::int32_t marketId) override { return marketId == 2 ? other : mine; }
    std::shared_ptr<Veko::BaseMarketData> GetMarketData(std::int32_t marketId) override
    {
        return marketId == 3 ? nullptr : std::make_shared<Veko::BaseMarketData>();
    }
    SessionHandle mine;
    SessionHandle other;
};

TEST_F(LoginThreads, VirtualLoginChecksTheNameTablesOfItsOwnMarkets)
{
    const Handle<Markets> markets(new Markets);
    Add(markets);
    const Handle<NameTableSession> session(new NameTableSession(L"V1"));
    sessions->sessions.push_back(session);
    markets->mine = Veko::Interface::BaseQuoteDataSvcI::SessionHandle(session.get());
    markets->other = Veko::Interface::BaseQuoteDataSvcI::SessionHandle(new FakeSession(L"V2"));

    struct Case {
        bool stopAfterTables;
        int stopAtMarket;
        std::vector<std::wstring> calls;
    };
    const std::wstring sync = L"{\"Sync\":true}";
    const Case cases[] = {
        { false, 0, { L"Login null", L"RequestNameTables " + sync, L"RequestNameTableStatus", L"CheckNameTable 1", L"CheckNameTable 4" } },
        { true, 0, { L"Login null", L"RequestNameTables " + sync } },
        { false, 1, { L"Login null", L"RequestNameTables " + sync, L"RequestNameTableStatus", L"CheckNameTable 1" } },
    };
    for (const Case& c : cases) {
        session->calls.clear();
        session->stopAfterTables = c.stopAfterTables;
        session->stopAtMarket = c.stopAtMarket;
        const Handle<VLoginThread> thread(new VLoginThread(Json::Value(L"V1")));
        session->owner = thread.get();
        thread->Start();
        thread->Join();
        for (auto& call : session->calls)
            while (!call.empty() && call.back() == L'\n') call.pop_back();
        EXPECT_EQ(session->calls, c.calls);
    }

    // An unknown session, or a missing service, ends the thread before any call.
    session->calls.clear();
    const Handle<VLoginThread> unknown(new VLoginThread(Json::Value(L"nobody")));
    unknown->Start();
    unknown->Join();
    Remove(markets);
    const Handle<VLoginThread> alone(new VLoginThread(Json::Value(L"V1")));
    alone->Start();
    alone->Join();
    EXPECT_TRUE(session->calls.empty());
}

}  // namespace
