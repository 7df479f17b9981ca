// The main frame's pre-translation: who sees a key, a click or a wheel turn first, the shortcut
// keys with the modifiers held, and the ESC key's first-use guide.
#include "FrameFixture.h"

#include "TradeStandIn.h"
#include "frame/main/WindowRegistry.h"
#include "sdk/component/VKTFrameI.h"
#include "sdk/component/VekoToolsI.h"

namespace {

using frametest::Handle;
using holdertest::CallsOf;
namespace hl = platform::headless;

// Notes each key with its modifier mask and hands back `answer`, so a test can tell both whether a
// key got as far as the shortcut service and whether the service's answer ends the
// pre-translation. The default false lets keys pass on.
class KeyShortcuts : public frametest::RecordingShortcutSvc {
public:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> keys;
    bool answer { false };
    bool HandleKey(std::uint32_t key, std::uint32_t modifiers) override
    {
        keys.emplace_back(key, modifiers);
        return answer;
    }
};

// Answers 1 unless a test says otherwise. The frame treats only that value as consumed, which is
// why the type is int and a test can set 2.
class RecordingTools : public Veko::Kernel::ServiceInterface, public Veko::Interface::VekoToolsI {
public:
    RecordingTools() : ServiceInterface(L"Veko.Platform.Service.VekoTools", 1) {}
    std::vector<UINT> messages;
    int answer { 1 };
    int HandleKeyMessage(MSG* message) override
    {
        messages.push_back(message->message);
        return answer;
    }
};

// Always answers 1, so whatever the frame offers it is taken and should go no further.
class RecordingTradeFrame : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTFrameI {
public:
    RecordingTradeFrame() : ServiceInterface(L"Veko.Platform.Service.VKTFrame", 1) {}
    std::vector<UINT> messages;
    int HandleMessage(MSG* message) override
    {
        messages.push_back(message->message);
        return 1;
    }
};

// Takes the ESC key when asked.
class EscTaker : public CWnd {
public:
    int answer { 0 };
    int asked { 0 };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The answer travels through the int that lParam points to. The return value is 0 whether
        // or not the key is taken, so it tells the asker nothing.
        if (message == EscKeyQueryMsg) {
            ++asked;
            *reinterpret_cast<int*>(lParam) = answer;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class MainFrameKeys : public frametest::MainFrameTest {
protected:
    MainFrameKeys()
    {
        // The key states belong to the class, not to one frame, and would outlast it. They are
        // cleared before and after each test so that a modifier left held cannot change the next
        // test's masks.
        CDlgFrame::ResetKeyStatesForTesting();
        WriteLayout(frametest::ThreeCells(), L"{\"Left\": 100, \"Top\": 50, \"Width\": 1000, \"Height\": 700}");
    }
    ~MainFrameKeys() override { CDlgFrame::ResetKeyStatesForTesting(); }

    // Calls the pre-translation directly instead of queueing the message, so the return value is
    // the frame's own decision: TRUE means someone took it. `at` is the cursor position in screen
    // coordinates and matters only to tests about the mouse.
    BOOL Offer(UINT message, WPARAM wParam, POINT at = { 300, 300 })
    {
        MSG msg {};
        // Another window of the thread, which the dialog manager leaves alone.
        msg.hwnd = page.GetSafeHwnd();
        msg.message = message;
        msg.wParam = wParam;
        msg.pt = at;
        return frame->PreTranslateMessage(&msg);
    }
    // A kit window of that type, made the focused one.
    Handle<Veko::Interface::ContentWindowI> Focus(const std::wstring& type, BOOL answer)
    {
        frametest::WindowScript script;
        script.preTranslateAnswer = answer;
        kit.SetScript(type, script);
        Veko::Interface::ContentWindowParams params;
        // Scripts are kept by window type, so the script is set before a window of that type is
        // made and given the focus.
        windows->focus = windows->CreateContentWindow(type, params);
        return windows->focus;
    }
    // The size of the result is the number of messages the window was offered, whether or not it
    // took them.
    static std::vector<std::wstring> Seen(const Handle<Veko::Interface::ContentWindowI>& window)
    {
        std::vector<std::wstring> texts;
        for (const auto& call : CallsOf(frametest::TestWindowsLibrary::Recorded(window)->GetCalls(), L"PreTranslateMessage"))
            texts.push_back(call.text);
        return texts;
    }

    // Added while the fixture is built, so the service is there before any test body calls
    // MakeFrame.
    Handle<KeyShortcuts> shortcuts { stage.Add<KeyShortcuts>() };
};

TEST_F(MainFrameKeys, ModifiersHeldReachTheShortcutService)
{
    MakeFrame();
    hl::KeyDown(VK_MENU);
    hl::KeyDown(VK_CONTROL);
    // The simulated keys must be worked off before the offer, or the mask would not yet show them
    // as held.
    hl::PumpUntilIdle();
    Offer(WM_SYSKEYDOWN, VK_F5);
    hl::KeyUp(VK_CONTROL);
    hl::KeyUp(VK_MENU);
    hl::KeyDown(VK_SHIFT);
    hl::PumpUntilIdle();
    Offer(WM_KEYDOWN, 'A');
    Offer(WM_KEYUP, 'A');
    hl::KeyUp(VK_SHIFT);
    hl::PumpUntilIdle();
    // Ctrl and Alt together give 3 and Shift alone gives 4; 0x74 is VK_F5. Three offers leave two
    // entries because the key up of 'A' is not passed to the service.
    EXPECT_EQ(shortcuts->keys, (std::vector<std::pair<std::uint32_t, std::uint32_t>> { { 0x74, 3 }, { 'A', 4 } }));

    shortcuts->answer = true;
    EXPECT_TRUE(Offer(WM_KEYDOWN, 'B'));
    // With the service gone the frame must cope with finding none, and the key simply falls
    // through.
    stage.Remove(shortcuts);
    EXPECT_FALSE(Offer(WM_KEYDOWN, 'C'));
}

TEST_F(MainFrameKeys, TheFirstEscShowsTheGuideAndStillReachesTheShortcuts)
{
    MakeFrame();
    // With the frame itself in the foreground there is no other window to ask about ESC, so the
    // key goes straight on.
    frame->SetForegroundWindow();
    Offer(WM_KEYDOWN, VK_ESCAPE);
    Offer(WM_KEYDOWN, VK_ESCAPE);
    const auto guides = instructions->Named(L"ShowUserGuid");
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_EQ(guides[0].params.at(L"Name"), L"ESC");
    EXPECT_EQ(guides[0].params.at(L"Type"), L"NoAnchor");
    // Two presses, one guide, two keys: showing the guide neither takes the first ESC nor comes
    // back for the second.
    EXPECT_EQ(shortcuts->keys.size(), 2u);
}

TEST_F(MainFrameKeys, AnotherForegroundWindowIsAskedForEscFirst)
{
    MakeFrame();
    EscTaker other;
    other.CreateEx(0, AfxDefaultWndClass(), L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, HWND(), HMENU());
    other.SetForegroundWindow();
    // The rest depends on this: if the frame were still in front, the other window would not be
    // asked and the counts would prove nothing.
    ASSERT_EQ(::GetForegroundWindow(), other.GetSafeHwnd());
    other.answer = 1;
    // A taken ESC stops here, so it reaches neither the shortcuts nor the guide. It does not use
    // up the first showing either: the declined press further down still brings the guide.
    EXPECT_TRUE(Offer(WM_KEYDOWN, VK_ESCAPE));
    EXPECT_EQ(other.asked, 1);
    EXPECT_TRUE(shortcuts->keys.empty());
    EXPECT_TRUE(instructions->Named(L"ShowUserGuid").empty()) << "the guide waits for an ESC nobody took";
    other.answer = 0;
    Offer(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(other.asked, 2);
    EXPECT_EQ(shortcuts->keys.size(), 1u);
    EXPECT_EQ(instructions->Named(L"ShowUserGuid").size(), 1u);
    other.DestroyWindow();
}

TEST_F(MainFrameKeys, DrawingWindowsKeepTheirKeysFromTheFocusStep)
{
    MakeFrame();
    const auto lineKit = Focus(L"LineKit", 1);
    // The window would answer 1, so FALSE shows that it was not asked. The key down went on to the
    // shortcut service instead, which accounts for the one key counted below, while the key up was
    // offered and taken.
    EXPECT_FALSE(Offer(WM_KEYDOWN, 'K')) << "key down skips a LineKit focus";
    EXPECT_TRUE(Offer(WM_KEYUP, 'K'));
    EXPECT_EQ(Seen(lineKit).size(), 1u);
    EXPECT_EQ(shortcuts->keys.size(), 1u);

    // This type is left out for key up and wheel as well, although its script would take both.
    const auto panel = Focus(L"DrawLineOrderPanel", 1);
    EXPECT_FALSE(Offer(WM_KEYUP, 'K'));
    EXPECT_FALSE(Offer(WM_MOUSEWHEEL, 0));
    EXPECT_TRUE(Seen(panel).empty());

    const auto report = Focus(L"VekoReport", 2);
    EXPECT_TRUE(Offer(WM_MOUSEMOVE, 0)) << "any answer but 0 is the focused window's";
}

TEST_F(MainFrameKeys, TradeShortcutsGoToTheToolsWhileSwitchedOn)
{
    const auto tools = stage.Add<RecordingTools>();
    MakeFrame();
    // The tools would answer 1, so FALSE together with an empty list shows that they are not asked
    // while the switch is off.
    EXPECT_FALSE(Offer(WM_KEYUP, 'X'));
    EXPECT_TRUE(tools->messages.empty());
    stage.kit.normal->Post(10000854, holdertest::Parse(LR"({"ShortcutSwitch": true})"), nullptr);
    // The switch changes during the delivery itself; no window message has to be pumped before the
    // next offer.
    stage.kit.normal->Deliver();
    EXPECT_TRUE(Offer(WM_SYSKEYDOWN, 'X'));
    EXPECT_FALSE(Offer(WM_MOUSEWHEEL, 0));
    EXPECT_EQ(tools->messages, (std::vector<UINT> { WM_SYSKEYDOWN }));
    // An answer of 2 lets 'Y' go on to the shortcut service. The single entry there also shows
    // that 'X', taken by the tools, did not reach it.
    tools->answer = 2;
    Offer(WM_KEYDOWN, 'Y');
    EXPECT_EQ(shortcuts->keys.size(), 1u) << "only 1 is the tools' consumption";
}

TEST_F(MainFrameKeys, TheWheelEndsAtTheTradePanelAndCursorMovesWakeTheTradeEngine)
{
    const auto panel = stage.Add<RecordingTradeFrame>();
    const auto engine = stage.Add<Veko::TradeStandIn::TradeEngine>();
    MakeFrame();
    // The panel takes whatever it is given, so the FALSE for the right button means it was never
    // offered that message.
    EXPECT_TRUE(Offer(WM_MOUSEWHEEL, 0));
    EXPECT_FALSE(Offer(WM_RBUTTONDOWN, 0));
    EXPECT_EQ(panel->messages, (std::vector<UINT> { WM_MOUSEWHEEL }));
    // The offers above may already have counted as activity, so only the difference is checked.
    const int before = engine->UserActivityCount();
    // The cursor was last at (300, 300). A move to (310, 300) changes x alone and does not count;
    // (320, 320) changes both and counts once; the paint message is ignored despite its new
    // position; (410, 410) counts again, which makes 2.
    Offer(WM_RBUTTONUP, 0, { 310, 300 });  // x only
    Offer(WM_RBUTTONUP, 0, { 320, 320 });  // both
    Offer(WM_PAINT, 0, { 400, 400 });      // not a cursor message
    Offer(WM_RBUTTONUP, 0, { 410, 410 });
    EXPECT_EQ(engine->UserActivityCount() - before, 2);
}

TEST_F(MainFrameKeys, TheFramesOwnCellsSeeEveryMessage)
{
    frametest::WindowScript takes;
    takes.preTranslateAnswer = 1;
    // Set before MakeFrame, since the cells' windows are made along with the frame.
    kit.SetScript(L"ZRStatusBar", takes);
    // The kit's recording window stands in for the frame's own status bar.
    RegisterFrameWindowMaker(L"ZRStatusBar", nullptr);
    MakeFrame();
    // A timer message is neither key nor mouse, yet the cell is offered it and its answer ends the
    // pre-translation.
    EXPECT_TRUE(Offer(WM_TIMER, 0));
    EXPECT_TRUE(shortcuts->keys.empty());
}

}  // namespace
