// The main frame's centre messages and window messages from outside its layout: the collapse
// button beside the navigation bar, the trade shortcut switch, cloud results and messages,
// condition alerts, notices, the boss key, topmost, enabling and the close path.
#include "FrameFixture.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "frame/dialogs/DlgNotice.h"
#include "frame/options/FrameOptions.h"
#include "frame/theme/TransparentImage.h"
#include "platform/afx/afxres.h"
#include "platform/image.h"
#include "platform/sound.h"
#include "sdk/component/LogUISvcI.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace main_frame_messages_test {

namespace {

using holdertest::Parse;
namespace hl = platform::headless;

// Keeps only the trade tips. The other methods satisfy the interface and report an empty log.
class RecordingLogUI : public Veko::Kernel::ServiceInterface, public Veko::Interface::LogUISvcI {
public:
    RecordingLogUI() : ServiceInterface(L"Veko.Platform.Service.LogUISvc", 1) {}
    struct Tip {
        int kind;
        std::wstring text;
        Json::Value account;
        bool showTip;
    };
    std::vector<Tip> tips;
    void ShowTradeTip(int kind, const std::wstring& text, const Json::Value& account, bool showTip) override
    {
        tips.push_back({ kind, text, account, showTip });
    }
    void AddLog(int, const std::wstring&, const std::wstring&) override {}
    int GetLogCount() override { return 0; }
    bool GetLog(int, std::wstring&, std::wstring&) override { return false; }
};

// Writes the low `bytes` bytes of the value, lowest first, as RIFF files need on any host. 8000 is
// 0x1F40, so four bytes come out as 40 1F 00 00.
void PutLe(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// 8-bit mono PCM at 8000 Hz, 10 ms.
std::string Wave()
{
    std::string w = "RIFF";
    // The RIFF size counts everything after this field: 4 for "WAVE", 24 for the format chunk with
    // its header, 8 for the data chunk's header and the 80 samples.
    PutLe(w, 36 + 80, 4);
    w += "WAVEfmt ";
    PutLe(w, 16, 4);
    // Format 1 is PCM and the next field is one channel. The second 8000 below is bytes per
    // second, equal to the sample rate because a sample is one byte; then follow the block size of
    // 1 and 8 bits per sample.
    PutLe(w, 1, 2);
    PutLe(w, 1, 2);
    PutLe(w, 8000, 4);
    PutLe(w, 8000, 4);
    PutLe(w, 1, 2);
    PutLe(w, 8, 2);
    w += "data";
    PutLe(w, 80, 4);
    // Eight-bit PCM is unsigned, so silence is the midpoint 0x80 and not zero.
    w.append(80, '\x80');
    return w;
}

class MainFrameMessages : public frametest::MainFrameTest {
protected:
    MainFrameMessages()
    {
        CDlgFrame::ResetKeyStatesForTesting();
        // The collapse button's pictures: "FloatShowBtn" 12 x 40, "FloatHideBtn" 10 x 30.
        const auto folder = install.Root() / "skin";
        std::filesystem::create_directories(folder);
        theme->skinPath = folder.wstring() + L"/";
        // The pictures differ in size, so a button placed with the wrong one lands in a visibly
        // wrong spot. Each hover picture is 2 pixels wider and taller than its plain one.
        const struct {
            const wchar_t* name;
            const char* file;
            int width, height;
        } pictures[] = { { L"FloatShowBtn", "show.bmp", 12, 40 }, { L"FloatShowBtnHover", "show_hover.bmp", 14, 42 },
                         { L"FloatHideBtn", "hide.bmp", 10, 30 }, { L"FloatHideBtnHover", "hide_hover.bmp", 12, 32 } };
        for (const auto& p : pictures) {
            platform::PixelBuffer picture;
            picture.width = p.width;
            picture.height = p.height;
            picture.pixels.assign(static_cast<std::size_t>(p.width * p.height), 0xFF2080C0);
            EXPECT_TRUE(platform::SaveImageFile(picture, platform::ImageFormat::Bmp, (folder / p.file).string()));
            // The skin entries hold bare file names, which belong to the folder set as skinPath
            // above.
            theme->skins[L"导航栏"][p.name] = platform::Utf8ToWide(p.file);
        }
        WriteLayout(frametest::ThreeCells(), L"{\"Left\": 100, \"Top\": 50, \"Width\": 1000, \"Height\": 700}");
    }
    ~MainFrameMessages() override
    {
        // The frame goes first, so that any key state its closing still touches is cleared as
        // well.
        frame.reset();
        CDlgFrame::ResetKeyStatesForTesting();
    }

    // Through the normal centre, as a worker would deliver it, then the window's turn.
    void Deliver(std::uint32_t msgId, const std::wstring& body)
    {
        // A body of "null" gives a null JSON value, for messages that carry no data.
        stage.kit.normal->Post(msgId, Parse(body), nullptr);
        stage.kit.normal->Deliver();
        // Handling goes on in the window's own queue, so without this pump the checks would run
        // before the frame had acted.
        hl::PumpUntilIdle();
    }
    // Returns the tip texts since the last call and checks their fixed parameters on the way. It
    // empties the whole instruction record, not just the tips, so look for other instructions
    // before calling it.
    std::vector<std::wstring> Tips()
    {
        std::vector<std::wstring> contents;
        for (const auto& call : instructions->Named(L"ShowToolTips")) {
            EXPECT_EQ(call.params.at(L"Name"), L"ToolTips");
            EXPECT_EQ(call.params.at(L"Type"), L"NoAnchor");
            contents.push_back(call.params.at(L"Content"));
        }
        instructions->executed.clear();
        return contents;
    }
    // In screen coordinates, so expected positions have to be built from ClientOrigin, while the
    // bar's rectangle in the messages is relative to the client area.
    RECT ButtonRect()
    {
        RECT r {};
        ::GetWindowRect(frame->GetCollapseButton()->GetSafeHwnd(), &r);
        return r;
    }
    POINT ClientOrigin()
    {
        POINT p {};
        ::ClientToScreen(frame->GetSafeHwnd(), &p);
        return p;
    }
};

TEST_F(MainFrameMessages, TheCollapseButtonFollowsTheNavigationBar)
{
    MakeFrame();
    const POINT origin = ClientOrigin();
    // The bar ends at 230 and the hide picture is 10 wide, so the button starts at 230 - 10 = 220.
    // Vertically the 30 high picture is centred in the bar's 660: 40 + 315 = 355.
    Deliver(10000557, LR"({"left": 0, "right": 230, "top": 40, "bottom": 700})");
    EXPECT_EQ(frame->GetCollapseButton()->GetPicture(), CTransparentImage::FloatHideBtn);
    RECT r = ButtonRect();
    EXPECT_EQ(r.left, origin.x + 220);
    EXPECT_EQ(r.top, origin.y + 40 + (660 - 30) / 2);

    // 2010 is for the folded bar only.
    frame->SendMessage(FrameCollapseHeightMsg, 100, 0);
    EXPECT_EQ(ButtonRect().top, r.top);

    // Equal left and right mean a bar without width, which counts as folded: the show picture
    // appears, 1 pixel from the client area's left edge.
    Deliver(10000557, LR"({"left": 30, "right": 30, "top": 0, "bottom": 0})");
    EXPECT_EQ(frame->GetCollapseButton()->GetPicture(), CTransparentImage::FloatShowBtn);
    r = ButtonRect();
    EXPECT_EQ(r.left, origin.x + 1);
    frame->SendMessage(FrameCollapseHeightMsg, 100, 0);
    // The 100 sent is the height to centre in. With the 40 high show picture that gives 40 + 30 =
    // 70 below the client area's top, although the folded bar's own message gave a top of 0.
    EXPECT_EQ(ButtonRect().top, origin.y + 40 + (100 - 40) / 2);

    Deliver(10000558, LR"({"Show": false})");
    EXPECT_FALSE(frame->GetCollapseButton()->IsWindowVisible());
    Deliver(10000558, LR"({"Show": true})");
    EXPECT_TRUE(frame->GetCollapseButton()->IsWindowVisible());
    // A stale or foreign mailbox number only places the button again.
    frame->SendMessage(FrameCollapsePlaceMsg, 0, 77);
    EXPECT_EQ(ButtonRect().left, origin.x + 1);
}

TEST_F(MainFrameMessages, TheCollapseButtonMovesWithTheFrameAndHovers)
{
    MakeFrame();
    Deliver(10000557, LR"({"left": 0, "right": 230, "top": 40, "bottom": 700})");
    // No new bar message is sent: the button has to follow from the frame's move alone.
    // ClientOrigin is read again afterwards, since it moved too.
    frame->MoveWindow(200, 120, 1000, 700);
    hl::PumpUntilIdle();
    RECT r = ButtonRect();
    EXPECT_EQ(r.left, ClientOrigin().x + 220);

    // The message names the frame's window, not the button's, so the frame has to find the button
    // from the screen point in `pt`.
    const auto offer = [&](POINT at) {
        MSG msg {};
        msg.hwnd = frame->GetSafeHwnd();
        msg.message = WM_MOUSEMOVE;
        msg.pt = at;
        return frame->PreTranslateMessage(&msg);
    };
    EXPECT_TRUE(offer({ (r.left + r.right) / 2, (r.top + r.bottom) / 2 }));
    EXPECT_EQ(frame->GetCollapseButton()->GetPicture(), CTransparentImage::FloatHideBtnHover);
    // Leaving is noticed by the same route: a mouse move outside the button's rectangle puts the
    // plain picture back.
    offer({ r.right + 200, r.bottom + 200 });
    EXPECT_EQ(frame->GetCollapseButton()->GetPicture(), CTransparentImage::FloatHideBtn);
}

TEST_F(MainFrameMessages, TheThemeQuestionIsAnsweredOnTheCentre)
{
    MakeFrame();
    // Posts from the frame's start are dropped, so the count below belongs to this question alone.
    stage.kit.normal->log.clear();
    Deliver(10000518, L"null");
    // Must hold before the loop, which would check nothing if no answer had been posted.
    ASSERT_EQ(Posts(10000519), 1);
    for (const auto& message : stage.kit.normal->log)
        if (message.msgId == 10000519) {
            EXPECT_EQ(message.payload[L"State"].asString(), L"");
        }
}

TEST_F(MainFrameMessages, TheTradeShortcutSwitchAndTheOptionsMessage)
{
    MakeFrame();
    Deliver(10000854, LR"({"ShortcutSwitch": true})");
    EXPECT_TRUE(frame->IsTradeShortcutOn());
    // A value that is not a boolean switches the shortcuts off; it does not leave the last state
    // standing.
    Deliver(10000854, LR"({"ShortcutSwitch": "yes"})");
    EXPECT_FALSE(frame->IsTradeShortcutOn());

    // Either value non-zero registers the boss key after an option change.
    options->SetQuoteOption(L"系统.更新.快捷键", true);
    options->SetQuoteOption(L"系统.更新.快捷键C", 0);
    options->SetQuoteOption(L"系统.更新.快捷键V", 0x41);
    // This message makes the frame read the options again. Setting them alone changes nothing yet,
    // so the order matters in both halves of the test.
    Deliver(10000704, L"null");
    // A key combination can be registered only once, so the test's own attempt is the probe: it
    // fails while the frame holds the key and succeeds once the frame has let go.
    EXPECT_FALSE(::RegisterHotKey(HWND(), 1, 0, 0x41)) << "the frame holds the key";
    options->SetQuoteOption(L"系统.更新.快捷键", false);
    Deliver(10000704, L"null");
    EXPECT_TRUE(::RegisterHotKey(HWND(), 1, 0, 0x41)) << "the frame let the key go";
    ::UnregisterHotKey(HWND(), 1);
}

TEST_F(MainFrameMessages, CloudResultsShowTheirMessageOnlyWhenKind17Failed)
{
    MakeFrame();
    // MsgContent is JSON inside a string and is parsed a second time. Code "0" is success and
    // stays silent, while "7" shows its msg.
    Deliver(58007103, LR"({"MsgId": 17, "HWnd": 0, "MsgContent": "{\"code\": \"0\", \"msg\": \"ok\"}"})");
    EXPECT_TRUE(Tips().empty());
    Deliver(58007103, LR"({"MsgId": 17, "HWnd": 0, "MsgContent": "{\"code\": \"7\", \"msg\": \"账号过期\"}"})");
    EXPECT_EQ(Tips(), (std::vector<std::wstring> { L"账号过期" }));
    // Content that cannot be parsed counts as a failure without a text, so a tip still appears,
    // but an empty one.
    Deliver(58007103, LR"({"MsgId": 17, "HWnd": 0, "MsgContent": "garbage"})");
    EXPECT_EQ(Tips(), (std::vector<std::wstring> { L"" }));
    // The code is a failure again, but a non-zero HWnd keeps the frame quiet.
    Deliver(58007103, LR"({"MsgId": 17, "HWnd": 42, "MsgContent": "{\"code\": \"7\", \"msg\": \"x\"}"})");
    EXPECT_TRUE(Tips().empty());
    // Numbers the frame does not know are freed without effect.
    frame->SendMessage(FrameForwardedMsg, 12345, reinterpret_cast<LPARAM>(new Json::Value(Json::objectValue)));
    // A number the frame does know, with a null body this time.
    frame->SendMessage(FrameForwardedMsg, 58007103, 0);
    EXPECT_TRUE(instructions->executed.empty());
}

TEST_F(MainFrameMessages, BodiesStillQueuedWhenTheFrameGoesAreFreedWithIt)
{
    // The sanitizer build's leak check sees a body left behind with its purged message.
    MakeFrame();
    stage.kit.normal->Post(58007103, Parse(LR"({"MsgId": 17, "HWnd": 0, "MsgContent": "{}"})"), nullptr);
    stage.kit.normal->Post(10000604, Parse(LR"({"Content": "x"})"), nullptr);
    // Deliver is called on the centre without the usual pump, so both bodies are still waiting in
    // the window's queue when the frame is destroyed on the next line.
    stage.kit.normal->Deliver();
    frame.reset();
    hl::PumpUntilIdle();
    EXPECT_TRUE(Tips().empty());
}

TEST_F(MainFrameMessages, ACloudMessageGoesToTheTradeLogAndATip)
{
    const auto log = stage.Add<RecordingLogUI>();
    MakeFrame();
    Deliver(10000604, LR"({"Content": "委托已触发", "BindID": "b7"})");
    ASSERT_EQ(log->tips.size(), 1u);
    EXPECT_EQ(log->tips[0].kind, 2);
    EXPECT_EQ(log->tips[0].text, L"委托已触发");
    // The log is told not to show a tip, because the frame shows one itself through the
    // ShowToolTips instruction.
    EXPECT_FALSE(log->tips[0].showTip);
    EXPECT_EQ(Tips(), (std::vector<std::wstring> { L"委托已触发" }));
}

TEST_F(MainFrameMessages, AlertsPlayRegularWaveFilesAndAlwaysShowTheList)
{
    MakeFrame();
    // Sounds are noted instead of played, so the test needs no audio device.
    platform::UseRecordingSoundSink(true);
    const std::string wave = (install.Root() / "alert.wav").string();
    std::ofstream(wave, std::ios::binary) << Wave();
    const std::string fifo = (install.Root() / "pipe.wav").string();
    // Opening a pipe for reading waits until someone writes, and /dev/zero never ends. Playing
    // either could hold the program up, so only a regular file may be played, whatever its name
    // ends in.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto alert = [](const std::string& file) {
        // The path goes into the JSON unescaped, so it must contain no quote or backslash.
        return L"{\"Condition\": {\"AlertAction\": {\"PlaySound\": {\"Enabled\": true, \"File\": \"" +
               platform::Utf8ToWide(file) + L"\"}}}}";
    };
    Deliver(10000606, alert(wave));
    Deliver(10000606, alert(fifo));
    Deliver(10000606, alert("/dev/zero"));
    Deliver(10000606, LR"({"Condition": null})");
    // Four alerts, three lists: files that are not played still show the list, but a null
    // Condition does not.
    EXPECT_EQ(instructions->Named(L"ShowAlertList").size(), 3u);
    std::vector<platform::PlayedSound> played;
    // The sound may be noted only after Deliver has returned, so the test polls for up to 500 x 2
    // ms, about a second, and stops as soon as something has come.
    for (int i = 0; i < 500 && played.empty(); ++i) {
        for (auto& p : platform::TakePlayedSounds()) played.push_back(p);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Put back before the ASSERT below, which would leave the test at once if it failed.
    platform::UseRecordingSoundSink(false);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(platform::WideToUtf8(played[0].path), wave);
}

TEST_F(MainFrameMessages, NoticesAreListedAndKeptUnderSafeIds)
{
    MakeFrame();
    // The body is handed over in wParam and not deleted here: the frame owns it from then on.
    // FrameForwardedMsg carries its body in lParam instead.
    frame->SendMessage(FrameNoticeMsg,
                       reinterpret_cast<WPARAM>(new Json::Value(Parse(
                           LR"([{"id": "1", "title": "一"}, {"id": "2", "title": "二"}, {"id": "../x", "title": "坏"}])"))),
                       0);
    auto* notices = dynamic_cast<zrframe::CDlgNotice*>(CDlgFrame::GetNoticeWindow());
    ASSERT_NE(notices, nullptr);
    EXPECT_TRUE(notices->IsWindowVisible());
    // The notice with the bad id is listed like the others; only its file is refused. With "../x"
    // the file would have landed one folder up, as user/x.json, which is checked below.
    EXPECT_EQ(notices->Notices().size(), 3u);
    const auto folder = install.Root() / "user" / "Notice";
    EXPECT_TRUE(std::filesystem::exists(folder / "1.json"));
    EXPECT_TRUE(std::filesystem::exists(folder / "2.json"));
    EXPECT_FALSE(std::filesystem::exists(install.Root() / "user" / "x.json"));

    // While shown, more are appended; once hidden, the next delivery starts afresh.
    frame->SendMessage(FrameNoticeMsg, reinterpret_cast<WPARAM>(new Json::Value(Parse(LR"({"title": "无编号"})"))), 0);
    // A single object works as well as an array. Without an id it is listed, 3 + 1 = 4, but gets
    // no file.
    EXPECT_EQ(notices->Notices().size(), 4u);
    notices->ShowWindow(SW_HIDE);
    frame->SendMessage(FrameNoticeMsg, reinterpret_cast<WPARAM>(new Json::Value(Parse(LR"({"id": "3"})"))), 0);
    EXPECT_EQ(notices->Notices().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder / "3.json"));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    // Starting the list afresh does not delete files: 1, 2 and 3 are there, and neither the bad id
    // nor the missing one added any.
    EXPECT_EQ(files, 3);
    // A message without a body must be harmless.
    frame->SendMessage(FrameNoticeMsg, 0, 0);
}

TEST_F(MainFrameMessages, TheBossKeyAsksOnceHidesEverythingAndShowsItAgainUnasked)
{
    // Set before MakeFrame, because the frame registers the key as it starts and no options
    // message is sent here.
    options->SetQuoteOption(L"系统.更新.快捷键", true);
    options->SetQuoteOption(L"系统.更新.快捷键C", MOD_CONTROL | MOD_ALT);
    options->SetQuoteOption(L"系统.更新.快捷键V", 'H');
    MakeFrame();
    // The modifiers go down before 'H' and are released after it, since the hot key fires only
    // while both are held. The pump then delivers the hot key message to the frame.
    const auto press = [] {
        hl::KeyDown(VK_CONTROL);
        hl::KeyDown(VK_MENU);
        hl::PressKey('H');
        hl::KeyUp(VK_MENU);
        hl::KeyUp(VK_CONTROL);
        hl::PumpUntilIdle();
    };
    // Unattended, the question takes its default answer (OK) and is written on stderr.
    testing::internal::CaptureStderr();
    press();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("确认隐藏吗"), std::string::npos) << said;
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_FALSE(CDlgFrame::IsBossKeyShown());

    testing::internal::CaptureStderr();
    // The same key now brings the frame back. Only hiding asks, so the question must be missing
    // from the new capture.
    press();
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("确认隐藏吗"), std::string::npos) << said;
    EXPECT_TRUE(frame->IsWindowVisible());

    // With the hint off it hides unasked.
    options->SetQuoteOption(L"系统.更新.隐藏提示", true);
    // Makes the new value count without sending the frame an options message.
    FrameOptions::Reload();
    testing::internal::CaptureStderr();
    press();
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("确认隐藏吗"), std::string::npos) << said;
    EXPECT_FALSE(frame->IsWindowVisible());
    // Sent while the frame is hidden: if the id were not checked, the frame would show itself
    // again.
    frame->SendMessage(WM_HOTKEY, 1, 0);
    EXPECT_FALSE(frame->IsWindowVisible()) << "another hot key id is not the boss key";
}

TEST_F(MainFrameMessages, ARefusedBossKeyLeavesTheFrameWorking)
{
    // The test takes Ctrl+Q first, so the frame's own registration fails while it is being made.
    // Pressing the keys must then leave the frame visible.
    ASSERT_TRUE(::RegisterHotKey(HWND(), 7, MOD_CONTROL, 'Q'));
    options->SetQuoteOption(L"系统.更新.快捷键", true);
    options->SetQuoteOption(L"系统.更新.快捷键C", MOD_CONTROL);
    options->SetQuoteOption(L"系统.更新.快捷键V", 'Q');
    MakeFrame();
    hl::KeyDown(VK_CONTROL);
    hl::PressKey('Q');
    hl::KeyUp(VK_CONTROL);
    hl::PumpUntilIdle();
    EXPECT_TRUE(frame->IsWindowVisible());
    ::UnregisterHotKey(HWND(), 7);
}

TEST_F(MainFrameMessages, TopmostAndEnabledStates)
{
    MakeFrame();
    frame->SendMessage(FrameTopmostMsg, 1, 0);
    EXPECT_TRUE(frame->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 51 }));
    frame->SendMessage(FrameTopmostMsg, 0, 0);
    EXPECT_FALSE(frame->GetExStyle() & WS_EX_TOPMOST);
    // Still one event: 51 is announced when topmost is switched on, not when it is switched off.
    EXPECT_EQ(behaviour->events.size(), 1u);

    // Leaves only what the message box causes, so the comparison below can demand exactly one
    // disabled and one enabled message, in that order.
    stage.kit.normal->log.clear();
    // A message box over the frame disables it while it runs.
    ::MessageBoxW(frame->GetSafeHwnd(), L"x", L"提示", MB_OK);
    hl::PumpUntilIdle();
    EXPECT_EQ(stage.kit.normal->Ids("Post"), (std::vector<std::uint32_t> { MsgMainFrameDisabled, MsgMainFrameEnabled }));
}

TEST_F(MainFrameMessages, TheCloseBoxRunsExitWhileCloseWithOneEndsTheLoop)
{
    // Played by the test: the loop must not take a default answer.
    hl::SetUnattended(false);
    // A dialog of its own instead of the fixture's frame, because the test needs DoModal to run
    // the loop and return.
    auto dialog = std::make_unique<CDlgFrame>();
    int turns = 0;
    // The modal loop sends WM_KICKIDLE to the dialog when its queue runs dry, so each one marks a
    // turn in which the test can act from inside the loop.
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.message != WM_KICKIDLE || r.hwnd != dialog->GetSafeHwnd()) return;
        ++turns;
        // A click on the close box puts the cursor position in lParam. This runs the Exit
        // instruction and the loop goes on; on the second turn lParam is exactly 1, and that ends
        // it.
        if (turns == 1) ::PostMessageW(r.hwnd, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(500, 10));
        if (turns == 2) ::PostMessageW(r.hwnd, WM_SYSCOMMAND, SC_CLOSE, 1);
        // A way out if the second turn's close had no effect: the test then fails its checks
        // instead of hanging.
        if (turns > 50) ::PostMessageW(r.hwnd, WM_SYSCOMMAND, SC_CLOSE, 1);
    });
    const INT_PTR result = dialog->DoModal();
    hl::RemoveMessageSpy(spy);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(instructions->Named(L"Exit").size(), 1u);
    EXPECT_FALSE(::IsWindow(dialog->GetSafeHwnd()));
    dialog.reset();

    // Without the instruction service the close box closes.
    stage.Remove(instructions);
    dialog = std::make_unique<CDlgFrame>();
    // No turn counter here: the first ordinary close has to end the loop, as there is no service
    // left to run Exit.
    const int spy2 = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.message == WM_KICKIDLE && r.hwnd == dialog->GetSafeHwnd())
            ::PostMessageW(r.hwnd, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(500, 10));
    });
    EXPECT_EQ(dialog->DoModal(), IDCANCEL);
    hl::RemoveMessageSpy(spy2);
    // The setting is global, so it is put back for the tests that follow.
    hl::SetUnattended(true);
}

}  // namespace

}  // namespace main_frame_messages_test
