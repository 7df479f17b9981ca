// The frame panels' content windows: the page desktops' wrapper with and without a desktop
// window, the page instructions' operations on it, the block tree's wrapper, and the frame's
// screen-capture key from the shortcut service.
#include "DesktopFixture.h"
#include "frame/panels/CWBlockTree.h"
#include "frame/panels/CWDesktop.h"
#include "frame/panels/DlgBlockTree.h"
#include "frame/panels/ScreenCaptureKey.h"
#include "frame/app/CZRFrameApp.h"

namespace desktoptest {
namespace {

using TextMap = std::map<std::wstring, std::wstring>;

// The capture key and its callback are kept outside the fixture and would outlast a test, so they
// are reset on both sides of each one. Desktops made through Wrapper or MakePageDesktop are
// collected in made and deleted at the end.
class FrameContentWindows : public DesktopTest {
protected:
    FrameContentWindows() { ResetScreenCaptureKeyForTesting(); }
    ~FrameContentWindows() override
    {
        // The test body's wrapper handles are already gone here. Deleting by hand is needed
        // because a desktop, unlike the block tree, is not destroyed with its wrapper.
        for (CDlgDesktop* desktop : made) delete desktop;
        ResetScreenCaptureKeyForTesting();
    }
    std::size_t Posts(std::uint32_t msgId)
    {
        std::size_t count = 0;
        for (const auto& message : stage.kit.normal->log) count += message.operation == "Post" && message.msgId == msgId;
        return count;
    }
    // A wrapper; the desktops it makes are the test's to delete.
    Handle<CWDesktop> Wrapper(const TextMap& params = {})
    {
        Handle<CWDesktop> wrapper(new CWDesktop(params));
        // The raw pointer is noted at once, so the desktop is deleted even if an assertion ends
        // the test early.
        made.push_back(wrapper->GetDialog());
        return wrapper;
    }

    std::vector<CDlgDesktop*> made;
};

TEST_F(FrameContentWindows, ADesktopWrapperWithoutItsWindowKeepsAnswering)
{
    // Both names start out on another window, so finding them empty afterwards shows that making
    // the wrapper replaced them, even with no window of its own to offer.
    GetWindowRegistry().RegisterNamedWindow(L"CD", frame.GetSafeHwnd());
    GetWindowRegistry().RegisterNamedWindow(L"CMD", frame.GetSafeHwnd());
    const auto wrapper = Wrapper({ { L"PersistentDataID", L"" }, { L"TransientDataID", L"T9" } });
    ASSERT_TRUE(wrapper->GetDialog()) << "the desktop object exists";
    EXPECT_FALSE(wrapper->GetHandle()) << "no frame service, no main window";
    EXPECT_FALSE(GetWindowRegistry().FindNamedWindow(L"CD"));
    EXPECT_FALSE(GetWindowRegistry().FindNamedWindow(L"CMD"));
    // The creation is announced once even though no window came of it.
    EXPECT_EQ(Posts(MsgDesktopCreated), 1u);
    EXPECT_EQ(wrapper->GetPersistentDataID(0), L"") << "an empty id stays unset";
    EXPECT_EQ(wrapper->GetTransientDataID(0), L"T9");

    wrapper->Show(true);
    EXPECT_TRUE(wrapper->IsShown()) << "the flag is kept";
    wrapper->Redraw();
    MSG msg {};
    msg.message = WM_KEYDOWN;
    EXPECT_FALSE(wrapper->PreTranslateMessage(&msg));
    EXPECT_FALSE(wrapper->DoCommand(L"SaveParam", {}));
    wrapper->SetParent(frame.GetSafeHwnd());
    // Without a window there is no real parent to report. The wrapper still remembers the
    // requested one in its state, checked below.
    EXPECT_FALSE(wrapper->GetParent(0));
    wrapper->Move(10, 20, 300, 200);
    // The state keeps edges, not a size: 10 + 300 = 310 and 20 + 200 = 220.
    EXPECT_EQ(wrapper->State().rect, (RECT { 10, 20, 310, 220 }));
    EXPECT_EQ(wrapper->State().parent, frame.GetSafeHwnd());
    EXPECT_EQ(wrapper->GetDialog()->wrapperWindow.get(), wrapper.get());
    wrapper->PreDestroy({});
    EXPECT_FALSE(wrapper->GetDialog()->wrapperWindow) << "the back reference goes";
    // After PreDestroy the wrapper must still answer calls, with false or 0.
    EXPECT_FALSE(wrapper->BuildMenu(HMENU(), 0, 0, 0, {}));
    EXPECT_EQ(wrapper->OnMenuCommand({}, 0), 0);
}

TEST_F(FrameContentWindows, ADesktopWrapperUnderTheMainWindow)
{
    // The frame service has to be on the stage before the wrapper is made, because its constructor
    // creates the desktop's window under the main window named here.
    auto ui = stage.Add<frametest::FakeUIFrame>();
    ui->mainWnd = frame.GetSafeHwnd();
    const auto wrapper = Wrapper({ { L"PersistentDataID", L"P1" } });
    const HWND window = wrapper->GetHandle();
    ASSERT_TRUE(::IsWindow(window));
    EXPECT_EQ(::GetParent(window), frame.GetSafeHwnd());
    CString text;
    wrapper->GetDialog()->GetWindowText(text);
    EXPECT_EQ(std::wstring(text), L"ZRDesktop");
    EXPECT_EQ(GetWindowRegistry().FindNamedWindow(L"CD"), window);
    EXPECT_EQ(GetWindowRegistry().FindNamedWindow(L"CMD"), window);
    EXPECT_EQ(wrapper->GetPersistentDataID(0), L"P1");

    // A move tells the parent the page height.
    CWnd parent;
    parent.CreateEx(0, AfxDefaultWndClass(), L"parent", WS_CHILD | WS_VISIBLE, 0, 0, 900, 700, frame.GetSafeHwnd(), HMENU());
    wrapper->SetParent(parent.GetSafeHwnd());
    EXPECT_EQ(wrapper->GetParent(0), parent.GetSafeHwnd());
    wrapper->Move(5, 6, 400, 300);
    RECT r {};
    ::GetWindowRect(window, &r);
    EXPECT_EQ(r.right - r.left, 400);
    MSG posted {};
    // The height is posted, not sent, so it waits in the queue. The filter takes just this
    // message, whose wParam is the height of 300 given to Move.
    ASSERT_TRUE(::PeekMessageW(&posted, parent.GetSafeHwnd(), DesktopHeightMsg, DesktopHeightMsg, PM_REMOVE));
    EXPECT_EQ(posted.wParam, 300u);
    wrapper->Show(false);
    EXPECT_FALSE(::IsWindowVisible(window));
    wrapper->Show(true);
    EXPECT_TRUE(::IsWindowVisible(window));

    // Another page's desktop becomes current and is placed where the last one was.
    CDlgDesktop* next = MakePageDesktop(*wrapper);
    made.push_back(next);
    ReparentPageDesktop(*wrapper, *next);
    MovePageDesktop(*wrapper, *next);
    SetCurrentPageDesktop(*wrapper, next);
    EXPECT_EQ(wrapper->GetHandle(), next->GetSafeHwnd());
    EXPECT_EQ(::GetParent(next->GetSafeHwnd()), parent.GetSafeHwnd());
    RECT placed {};
    next->GetWindowRect(&placed);
    // GetWindowRect gives screen coordinates; they are converted to the parent's client area to
    // compare with the 5 and 6 of the earlier Move.
    POINT origin { placed.left, placed.top };
    parent.ScreenToClient(&origin);
    EXPECT_EQ(origin.x, 5);
    EXPECT_EQ(origin.y, 6);
    EXPECT_EQ(placed.bottom - placed.top, 300);
    wrapper->PreDestroy({});
    parent.DestroyWindow();
}

TEST_F(FrameContentWindows, TheBlockTreeWrapperOwnsItsTree)
{
    CWnd main;
    main.CreateEx(0, AfxDefaultWndClass(), L"主框架", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, HWND(), HMENU());
    CZRFrameApp app;
    app.m_pMainWnd = &main;
    {
        // The inner scope ends the wrapper's life while the application and its main window still
        // exist.
        Handle<CWBlockTree> wrapper(new CWBlockTree({ { L"PersistentDataID", L"" }, { L"TransientDataID", L"" } }));
        const HWND window = wrapper->GetHandle();
        ASSERT_TRUE(::IsWindow(window)) << "made from its child template without a parent";
        EXPECT_EQ(wrapper->GetPersistentDataID(0), L"");
        EXPECT_FALSE(::IsWindowVisible(window));
        wrapper->SetParent(frame.GetSafeHwnd());
        EXPECT_EQ(wrapper->GetParent(0), frame.GetSafeHwnd());
        wrapper->Show(true);
        EXPECT_TRUE(::IsWindowVisible(window));
        wrapper->Move(0, 0, 200, 500);
        RECT r {};
        ::GetClientRect(window, &r);
        EXPECT_EQ(r.bottom, 500);
        EXPECT_FALSE(wrapper->DoCommand(L"SaveParam", {}));
        // Starts as 1 so that a null afterwards proves Do cleared the result.
        Json::Value result(1);
        wrapper->Do(result, {});
        EXPECT_TRUE(result.isNull());
        // PreDestroy ends the message registration; dropping the last handle below then destroys
        // the window. The two steps are checked separately.
        wrapper->PreDestroy({});
        EXPECT_FALSE(stage.kit.normal->Registrations(CDlgBlockTree::MsgBlocksChanged)) << "it stopped listening";
        wrapper = {};
        EXPECT_FALSE(::IsWindow(window)) << "the last handle took the tree";
    }
    // The pointer is cleared before the window it names is destroyed, and before both local
    // objects go out of scope.
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST_F(FrameContentWindows, TheScreenCaptureKeyIsTheLastShortcutOfTheInstruction)
{
    // Without the service, set-up must leave a key of 0 and an empty callback, not fail.
    SetUpScreenCaptureKey();
    EXPECT_EQ(GetScreenCaptureKey(), 0) << "no shortcut service";
    EXPECT_FALSE(GetScreenCaptureCallback());

    auto shortcuts = stage.Add<frametest::RecordingShortcutSvc>();
    Veko::Interface::ShortcutItem other;
    other.KeyCode = 0x20041;
    other.Instruct = L"ShowQuote";
    shortcuts->keys = { other };
    SetUpScreenCaptureKey();
    EXPECT_FALSE(GetScreenCaptureCallback()) << "no shortcut runs it";

    Veko::Interface::ShortcutItem first, last;
    first.KeyCode = 0x2007A;
    first.Instruct = L"ScreenCapture";
    last.KeyCode = 0x1007B;
    last.Instruct = L"ScreenCapture";
    // Two entries run the instruction with an unrelated one between them. The later one wins, so
    // the key is 0x1007B and not 0x2007A.
    shortcuts->keys = { first, other, last };
    SetUpScreenCaptureKey();
    EXPECT_EQ(GetScreenCaptureKey(), 0x1007B);
    ASSERT_TRUE(GetScreenCaptureCallback());
    // Invoking the callback must run the instruction once, with no parameters.
    GetScreenCaptureCallback()();
    ASSERT_EQ(instructions->Named(L"ScreenCapture").size(), 1u);
    EXPECT_TRUE(instructions->Named(L"ScreenCapture")[0].params.empty());
}

}  // namespace
}  // namespace desktoptest
