// A fired alarm through the trade-notification collector: with the main window shown, 预警列表
// comes up and the alarm's sound plays once; with it hidden nothing shows until the frame is
// ready, which reloads 预警设置 and plays the waiting alarm's sound. The frame's readiness also
// asks for the new-function introduction.
#include <filesystem>
#include <fstream>

#include "AlarmStage.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "sdk/component/AlarmSvcI.h"
#include "tools/tradelog/DlgBlank.h"

namespace alarmtest {

namespace {

namespace hl = platform::headless;

// Base members are built first, so bin can use the stage's root, and the constructor body can use
// bin, frame and fired. The tests share no windows or sounds: each gets a new fixture.
class CollectedAlarm : public AlarmStage {
protected:
    CollectedAlarm()
    {
        // The sound recorder and the frame are registered before the collector is created and
        // started, so it cannot look for either too early.
        cloud->SetLoggedIn(true);
        Sounds()->played.clear();
        registry->CountingAPIMgr::RegisterAPI(Sounds());
        registry->CountingAPIMgr::RegisterAPI(frame);
        // The program path names a file inside bin, so the alarm's relative Sound/bell.wav is
        // expected to resolve to bin/Sound/bell.wav.
        platform::SetProgramPathForTesting((bin / "Veko").wstring());
        std::filesystem::create_directories(bin / "Sound");
        std::ofstream(bin / "Sound" / "bell.wav") << "RIFF";
        app.CreateCollector();
        if (app.Collector()) app.Collector()->StartCollecting();
    }
    ~CollectedAlarm() override
    {
        // The tool windows go before the main window. The program path is not part of the fixture,
        // so it is emptied here, or it would carry over into the next test of the process.
        app.ReleaseWindows();
        main.DestroyWindow();
        platform::SetProgramPathForTesting(L"");
    }

    void MakeMain(bool visible)
    {
        main.CreateEx(0, AfxDefaultWndClass(), L"main", WS_POPUP | (visible ? WS_VISIBLE : 0), 100, 100, 800, 600,
                      HWND(), HMENU());
        // The handle is null until CreateEx has run, so the frame gets it only afterwards.
        frame->mainWnd = main.GetSafeHwnd();
    }
    // As the centre's worker hands it on (this stage's centre keeps no registrations), then
    // handled.
    void Notify(std::uint32_t id, const Json::Value& body)
    {
        Collector().OnVekoNotify(id, body, Json::Value());
        // Work that the handler posts to the message queue has to run before the caller checks
        // anything.
        hl::PumpUntilIdle();
    }
    std::vector<std::filesystem::path> Played() const
    {
        // Both sides of a comparison are normalised as text, without touching the disk, so
        // bin/./Sound/bell.wav would equal bin/Sound/bell.wav.
        std::vector<std::filesystem::path> played;
        for (const Json::Value& request : Sounds()->played)
            played.push_back(std::filesystem::path(request[L"SoundPath"].asString()).lexically_normal());
        return played;
    }
    // Needs app.Collector() to be non-null and its window to be a CDlgBlank, since the cast checks
    // nothing.
    zrtools::CDlgBlank& Collector() { return *static_cast<zrtools::CDlgBlank*>(app.Collector()->Window()); }
    std::vector<std::wstring> NewFunctionCalls() const
    {
        // Flattens the calls to one string per parameter, not per call: a call without parameters
        // adds nothing, and one with two adds two.
        std::vector<std::wstring> calls;
        for (const auto& call : instructions->Named(L"NewFunction"))
            for (const auto& [key, value] : call.params) calls.push_back(key + L"=" + value);
        return calls;
    }

    const std::filesystem::path bin { root.Root() / "bin" };
    const Json::Value fired { PriceAlarm(L"PriceUpLimit", 3520, L"Sound/bell.wav") };
    Handle<frametest::FakeUIFrame> frame { new frametest::FakeUIFrame };
    CWnd main;
};

TEST_F(CollectedAlarm, WithTheMainWindowShownTheListComesUpAndTheSoundPlaysOnce)
{
    MakeMain(true);
    ASSERT_TRUE(app.Collector());
    Notify(Veko::Interface::MsgAlarmTriggered, fired);
    ASSERT_TRUE(app.AlertList());
    EXPECT_TRUE(app.AlertList()->Window()->IsWindowVisible()) << "预警列表";
    ASSERT_TRUE(app.AlertSet()) << "made hidden to play the sound";
    EXPECT_FALSE(app.AlertSet()->Window()->IsWindowVisible());
    EXPECT_EQ(Played(), (std::vector<std::filesystem::path> { (bin / "Sound" / "bell.wav").lexically_normal() }));
    EXPECT_FALSE(Collector().AlarmPending());
}

TEST_F(CollectedAlarm, WithTheMainWindowHiddenTheAlarmWaitsForTheFrame)
{
    MakeMain(false);
    Notify(Veko::Interface::MsgAlarmTriggered, fired);
    EXPECT_FALSE(app.AlertList()) << "nothing shows before the frame is up";
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(Collector().AlarmPending());

    Notify(Veko::Interface::MsgMainFrameReady, Json::Value());
    EXPECT_EQ(Played(), (std::vector<std::filesystem::path> { (bin / "Sound" / "bell.wav").lexically_normal() }))
        << "the waiting alarm's own sound";
    ASSERT_TRUE(app.AlertSet());
    EXPECT_FALSE(Collector().AlarmPending());
    EXPECT_EQ(NewFunctionCalls(), std::vector<std::wstring> { L"first=" });

    // The first ready frame used up the waiting alarm, so a second one adds a call for the
    // introduction but no sound.
    Notify(Veko::Interface::MsgMainFrameReady, Json::Value());
    EXPECT_EQ(Played().size(), 1u) << "played once";
    EXPECT_EQ(NewFunctionCalls().size(), 2u) << "the introduction is asked for at every ready frame";
}

TEST_F(CollectedAlarm, ALaterAlarmWithTheWindowShownClearsTheWaitingOne)
{
    MakeMain(false);
    Notify(Veko::Interface::MsgAlarmTriggered, fired);
    // The same window is shown instead of a new one being made, so the handle held by the frame
    // stays good.
    main.ShowWindow(SW_SHOW);
    Notify(Veko::Interface::MsgAlarmTriggered, fired);
    EXPECT_EQ(Played().size(), 1u);
    // The count goes 0 while hidden, 1 for the second alarm, and stays 1 here. A first alarm left
    // waiting would make it 2.
    Notify(Veko::Interface::MsgMainFrameReady, Json::Value());
    EXPECT_EQ(Played().size(), 1u) << "nothing waits any more";
}

}  // namespace

}  // namespace alarmtest
