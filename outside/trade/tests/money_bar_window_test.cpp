// The stand-in's "MoneyBar_Simple": the active account's 权益, 可用 and 保证金 as "模拟交易" shows
// them, made under its first parent, read again on the accounts' answers and each second, empty
// without an account, and gone with PreDestroy or with its parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeTheme.h"
#include "TradeContentWindows.h"
#include "TradeStandIn.h"
#include "TradeWindows.h"
#include "account_fakes.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/component/QuoteSubscribeSvcI.h"

namespace {

namespace hl = platform::headless;
using Veko::Utility::Handle;
using namespace Veko::TradeStandIn;

// Serves both as the fake account's own id and as the engine's active account; the row finds its
// figures only when the manager knows an account with the active id.
Json::Value BarAccountId()
{
    Json::Value id(Json::objectValue);
    id[L"Type"] = L"EAccountID";
    id[L"Identity"] = L"M1";
    return id;
}

// A futures account whose fund answer and positions the test sets; a position's instrument is
// its code on market 1.
class FundAccount : public accounttest::FakeAccount {
public:
    FundAccount() : FakeAccount(BarAccountId(), Json::Value()) {}
    Json::Value GetLoginInfo() override
    {
        Json::Value login(Json::objectValue);
        login[L"67"] = L"8";
        return login;
    }
    Json::Value GetFund(const Json::Value&, const Json::Value&) override { return fund; }
    Json::Value GetPositions(const Json::Value&) override { return positions; }
    Json::Value Invoke(const Json::Value& name, const Json::Value& argument, const Json::Value&) override
    {
        // Any other name gets null. For the lookup the code comes from the argument's Contract
        // member, so a position whose "63" is "rb2705" gives STKPTR(1, "rb2705").
        if (name != Json::Value(L"FindSTKPTR")) return Json::Value();
        return Veko::STKPTR(1, argument[L"Contract"][L"63"].asString()).ToJson();
    }

    // Builds a fund answer of two elements: a null, then the record with the three figures. The
    // array is made anew on each call, so a second answer replaces the first. Nothing tells the
    // window about it: the row shows new figures once a test delivers a message or advances the
    // clock.
    void Answer(const wchar_t* balance, const wchar_t* available, const wchar_t* margin)
    {
        Json::Value record(Json::objectValue);
        record[L"57"] = balance;
        record[L"93"] = available;
        record[L"95"] = margin;
        fund = Json::Value(Json::arrayValue);
        fund.append(Json::Value());
        fund.append(record);
    }
    Json::Value fund;
    // Starts as an empty array, so by default the account answers that it has no positions, not
    // null.
    Json::Value positions { Json::arrayValue };
};

class MoneyBarTest : public testing::Test {
protected:
    MoneyBarTest()
    {
        // The registry has to be on the stage before the engine and the account manager can
        // register with it. The account is known to the manager, active in the engine and has its
        // fund answer before a window is made, so the first read already finds figures.
        stage.AddRegistry();
        stage.AddNormalCentre();
        stage.registry->RegisterAPI(engine);
        stage.registry->RegisterAPI(entities);
        entities->accounts.push_back(account);
        Json::Value active(Json::objectValue);
        active[L"EAccountID"] = BarAccountId();
        engine->SetActiveAccount(active);
        account->Answer(L"1000000", L"987654.50", L"12345.50");
        host.CreateEx(0, AfxDefaultWndClass(), L"bar", WS_POPUP | WS_VISIBLE, 0, 0, 600, 40, HWND(), HMENU());
    }
    ~MoneyBarTest() override
    {
        // The row goes before its parent and while the stage still lives, so it can take its
        // registrations back from the centre. The checks let this run after a test that has
        // dropped the window or destroyed the host itself; the last pump handles what is still
        // queued.
        if (window) window->PreDestroy({});
        window = {};
        if (host.m_hWnd) host.DestroyWindow();
        hl::PumpUntilIdle();
    }

    // The result has no parent yet and so no handle; a test calls SetParent before it reads
    // figures.
    Handle<Veko::Interface::ContentWindowI> Make()
    {
        Veko::Interface::ContentWindowParams params;
        return provider.CreateContentWindow(L"MoneyBar_Simple", params);
    }
    // Gives balance, available and margin in this order, read from the row's child controls. The
    // buffer is cleared for each control, so one that is empty or missing reads as an empty text,
    // and none can show the text of the one before.
    std::vector<std::wstring> Figures()
    {
        std::vector<std::wstring> texts;
        for (const int id : { MoneyBarControls::Balance, MoneyBarControls::Available, MoneyBarControls::Margin }) {
            wchar_t buffer[64] {};
            GetDlgItemTextW(window->GetHandle(), id, buffer, 64);
            texts.emplace_back(buffer);
        }
        return texts;
    }
    // What the centre delivers to the window's registrations, on this thread.
    void Deliver(std::uint32_t msgId)
    {
        // The handlers are called directly, and the pump then lets messages they posted be handled
        // before a test reads the figures.
        for (const auto& handler : stage.centre->registered[msgId]) handler->OnVekoNotify(msgId, Json::Value(), Json::Value());
        hl::PumpUntilIdle();
    }

    // Members are made in this order and end in reverse: the clock is held before the stage and
    // the windows exist, and the stage outlives the handles and the provider declared after it.
    hl::HeldClock clock;
    uitest::ContainerStage stage;
    Handle<TradeEngine> engine { new TradeEngine };
    Handle<accounttest::FakeAccountMgr> entities { new accounttest::FakeAccountMgr };
    Handle<FundAccount> account { new FundAccount };
    TradeWindowProvider provider;
    Handle<Veko::Interface::ContentWindowI> window;
    CWnd host;
};

TEST_F(MoneyBarTest, TheRowShowsTheActiveAccountsFundUnderItsFirstParent)
{
    window = Make();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetType(), L"MoneyBar_Simple");
    EXPECT_FALSE(window->GetHandle()) << "no row before a parent";
    window->SetParent(host.m_hWnd);
    const HWND row = window->GetHandle();
    ASSERT_TRUE(::IsWindow(row));
    EXPECT_EQ(::GetParent(row), host.m_hWnd);
    EXPECT_EQ(window->GetParent(0), host.m_hWnd);
    window->Move(0, 0, 500, 24);
    window->Show(true);
    EXPECT_TRUE(::IsWindowVisible(row));
    RECT r {};
    ::GetWindowRect(row, &r);
    // GetWindowRect answers in screen coordinates, so the width is taken as a difference and
    // compared with the 500 given to Move.
    EXPECT_EQ(r.right - r.left, 500);
    // 权益 is the dynamic equity in money form; 可用 and 保证金 stand as the broker gave them.
    EXPECT_EQ(Figures(), (std::vector<std::wstring> { L"1000000.00", L"987654.50", L"12345.50" }));
    window->Show(false);
    EXPECT_FALSE(::IsWindowVisible(row));
    EXPECT_EQ(window->GetParent(0), host.m_hWnd) << "hidden, it keeps its parent";

    const auto types = provider.GetContentWindowTypes();
    ASSERT_TRUE(types);
    bool offered = false;
    // row is a record of the type list here and hides the window handle of the same name.
    for (const auto& row : *types) offered = offered || row.at(L"Type") == L"MoneyBar_Simple";
    EXPECT_TRUE(offered);
}

TEST_F(MoneyBarTest, TheFiguresFollowTheFundAnswersAndTheActiveAccount)
{
    window = Make();
    window->SetParent(host.m_hWnd);
    window->Show(true);
    account->Answer(L"1000100", L"987000", L"13000");
    // The account's answer (58007020) repaints the row at once.
    Deliver(58007020);
    EXPECT_EQ(Figures(), (std::vector<std::wstring> { L"1000100.00", L"987000", L"13000" }));
    account->Answer(L"999900", L"986000", L"13900");
    // No message is delivered this time. Only the clock moves, by 1000 milliseconds, so the new
    // figures must come from the row's own timer.
    hl::AdvanceClock(1000);
    hl::PumpUntilIdle();
    EXPECT_EQ(Figures(), (std::vector<std::wstring> { L"999900.00", L"986000", L"13900" })) << "and each second";

    // A null active account, an id that no account has, and a registry without the manager must
    // each end in three empty texts. Every change is followed by a delivery with a number of its
    // own, because changing the engine or the registry alone does not prove that the row has read
    // again.
    engine->SetActiveAccount(Json::Value());
    Deliver(58007057);
    EXPECT_EQ(Figures(), (std::vector<std::wstring> { L"", L"", L"" })) << "nobody is trading";
    Json::Value unknown(Json::objectValue);
    unknown[L"EAccountID"] = L"nobody";
    engine->SetActiveAccount(unknown);
    Deliver(58007055);
    EXPECT_EQ(Figures(), (std::vector<std::wstring> { L"", L"", L"" })) << "an account the manager does not know";
    stage.registry->UnregisterAPI(entities);
    engine->SetActiveAccount(Json::Value());
    Deliver(58007001);
    EXPECT_EQ(Figures(), (std::vector<std::wstring> { L"", L"", L"" })) << "without the manager";
}

TEST_F(MoneyBarTest, PreDestroyOrTheParentsEndTakesTheRowAndItsRegistrations)
{
    window = Make();
    window->SetParent(host.m_hWnd);
    const HWND first = window->GetHandle();
    // Checked before PreDestroy, so that the empty list afterwards proves a removal and not that
    // the row never registered.
    ASSERT_FALSE(stage.centre->registered[58007020].empty());
    window->PreDestroy({});
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_FALSE(window->GetHandle());
    EXPECT_TRUE(stage.centre->registered[58007020].empty());

    window = Make();
    window->SetParent(host.m_hWnd);
    const HWND second = window->GetHandle();
    ASSERT_TRUE(::IsWindow(second));
    // PreDestroy is not called this time: the end of the child together with its parent has to
    // clear the handle and take the registrations back by itself.
    host.DestroyWindow();
    hl::PumpUntilIdle();
    EXPECT_FALSE(window->GetHandle()) << "the row went with its parent";
    EXPECT_TRUE(stage.centre->registered[58007020].empty());
    // The window object outlives its row, so these calls must do no harm without one, and
    // GetParent has to answer null.
    window->Move(0, 0, 10, 10);
    window->Show(true);
    window->Redraw();
    EXPECT_FALSE(window->GetParent(0));
}

// Each subscriber the high-performance centre holds hears every push of every instrument, on its
// workers: the row is among them only while a position of the account wants quotes, so a bar
// hidden until the trade login, or on an account without positions, costs nothing per push.
TEST_F(MoneyBarTest, TheRowHearsPushesOnlyWhileAPositionWantsQuotes)
{
    // Registered with the container before the window is made, so the row can find it from the
    // start.
    Handle<componenttest::RecordingHPMsgCenter> centre(new componenttest::RecordingHPMsgCenter);
    stage.container->RegisterService(L"Veko.MsgCenter.HighPerformance", centre);
    const auto receivers = [&] { return centre->registered[Veko::MsgQuoteUpdate].size(); };
    Json::Value position(Json::objectValue);
    position[L"54"] = L"SHFE";
    position[L"63"] = L"rb2705";
    Json::Value held(Json::arrayValue);
    held.append(position);
    window = Make();
    window->SetParent(host.m_hWnd);
    // The steps run on one window, each from the state the last one left, so the count goes 0, 1,
    // 0, 1. No message announces the changed positions; the row sees them when its second has
    // passed. A row that registered twice, or did not leave, would break the count at a later
    // step.
    struct Step {
        const char* what;
        Json::Value positions;
        std::size_t receivers;
    };
    const Step steps[] = {
        { "no position", Json::Value(Json::arrayValue), 0 },
        { "a position in rb2705", held, 1 },
        { "the position closed", Json::Value(Json::arrayValue), 0 },
        { "a position again", held, 1 },
    };
    for (const Step& step : steps) {
        account->positions = step.positions;
        hl::AdvanceClock(1000);
        hl::PumpUntilIdle();
        EXPECT_EQ(receivers(), step.receivers) << step.what;
    }
    // The last step left one receiver, so the 0 below shows that PreDestroy took it away.
    window->PreDestroy({});
    window = {};
    EXPECT_EQ(receivers(), 0u) << "gone with the row";
}

}  // namespace
