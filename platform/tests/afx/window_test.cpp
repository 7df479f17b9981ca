/*
 * Drives the window classes through real messages on a headless display with a virtual clock, and
 * checks creation, message maps, reflection, pre-translation, handle maps and drawing. Small probe
 * classes write a line whenever one of their overrides or handlers runs, and the tests compare the
 * whole sequence, so a missing, repeated or misplaced call fails. Order across several objects
 * goes to the shared Log(), which the fixture clears; CProbeWnd keeps a list of its own. Input has
 * to be pumped before its effect can be checked, either by the headless helper or by Pump(), which
 * also runs the pre-translation chain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/afxwin.h"
#include "platform/afx/afxwndof.h"
#include "platform/clock.h"
#include "platform/headless.h"

namespace {

// One list for the application object and all windows, because the tests are about the order
// between them. It outlives a test, so SetUp empties it.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// The program's application object; its pre-translation is switchable per test.
class CTestApp : public CWinApp {
public:
    // Has an effect only while m_callBaseFirst is false, since the other branch returns before
    // looking at it.
    bool m_eatKeys { false };
    bool m_callBaseFirst { false };

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // Other messages pass unlogged, so that paints and timers do not disturb the expected
        // sequences.
        if (pMsg->message != WM_KEYDOWN) return CWinApp::PreTranslateMessage(pMsg);
        if (m_callBaseFirst) {
            // The base call walks the windows. If one of them takes the key, "app" is not logged
            // at all, so the log shows who came first.
            if (CWinApp::PreTranslateMessage(pMsg)) return TRUE;
            Log().push_back("app");
            return FALSE;
        }
        Log().push_back("app");
        if (m_eatKeys) return TRUE;
        return CWinApp::PreTranslateMessage(pMsg);
    }
};

// The framework finds the application through the constructed object, so it has to exist before
// the tests run. SetUp puts its settings back, as all tests of the program share it.
CTestApp theApp;

// Retrieves and dispatches through the framework's chain until the queue is empty.
void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
        // A message taken by the chain is neither translated nor dispatched, so the window's key
        // handler does not see it.
        if (AfxPreTranslateMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    theApp.OnIdle(0);
}

class AfxWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Switched on once; later tests go on from the time the earlier ones reached, so they may
        // rely on differences but not on absolute times.
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, 1'000'000);
        Log().clear();
        theApp.m_eatKeys = false;
        theApp.m_callBaseFirst = false;
        theApp.m_pMainWnd = nullptr;
    }
    void TearDown() override
    {
        // The pointer may still refer to a window object local to the finished test, so it is
        // cleared before more messages are pumped.
        theApp.m_pMainWnd = nullptr;
        platform::headless::PumpUntilIdle();
        // Drops the temporary wrappers, so that one test's handles cannot turn up in the next.
        CWnd::DeleteTempMap();
    }
};

// ---- Message maps ----
class CProbeWnd : public CWnd {
public:
    std::vector<std::string> m_log;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        (void)nFlags;
        m_log.push_back("base-click " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { m_log.push_back("timer " + std::to_string(nIDEvent)); }
    // Returns the sum of both parameters, which shows that each arrived and that the result finds
    // its way back to the sender.
    afx_msg LRESULT OnPrivate(WPARAM wParam, LPARAM lParam)
    {
        m_log.push_back("private");
        return static_cast<LRESULT>(wParam) + lParam;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_TIMER()
    ON_MESSAGE(WM_USER + 5, OnPrivate)
END_MESSAGE_MAP()

class CDerivedProbe : public CProbeWnd {
protected:
    // Not a virtual override: the map of the derived class is searched first and its entry hides
    // the one for the same message in the base map.
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        m_log.push_back("derived-click");
        // The search stops at the first entry found, so the base handler runs only because it is
        // called here.
        CProbeWnd::OnLButtonDown(nFlags, point);
    }
    DECLARE_MESSAGE_MAP()
};

// Has no timer entry; WM_TIMER is looked up further in CProbeWnd's map, named here as the base.
BEGIN_MESSAGE_MAP(CDerivedProbe, CProbeWnd)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST_F(AfxWindowTest, MessageMapHandlesMouseTimerAndPrivateMessages)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"probe", WS_POPUP | WS_VISIBLE, 40, 40, 200, 100, HWND(), HMENU()));
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    platform::headless::PumpUntilIdle();
    // Screen coordinates: with the window at (40,40), the handler gets the client point (10,15).
    platform::headless::Click(50, 55);
    wnd.SetTimer(7, 100);
    // 150 ms covers one period of 100 ms but not two, so exactly one timer message is due.
    platform::headless::AdvanceClock(150);
    platform::headless::PumpUntilIdle();
    wnd.KillTimer(7);
    EXPECT_EQ(wnd.SendMessage(WM_USER + 5, 2, 3), 5);
    EXPECT_EQ(wnd.m_log, (std::vector<std::string> { "base-click 10,15", "timer 7", "private" }));
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_FALSE(wnd.m_hWnd);
}

TEST_F(AfxWindowTest, DerivedHandlerOverridesAndChainsToTheBase)
{
    CDerivedProbe wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"derived", WS_POPUP | WS_VISIBLE, 40, 40, 200, 100, HWND(), HMENU()));
    wnd.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(3, 4));
    wnd.SendMessage(WM_TIMER, 9, 0);  // inherited entry
    EXPECT_EQ(wnd.m_log, (std::vector<std::string> { "derived-click", "base-click 3,4", "timer 9" }));
}

// ---- Creation order and subclassing ----
class CCreateProbe : public CWnd {
public:
    // Stops the creation before a window exists, whereas m_failCreate fails it from inside
    // WM_CREATE, when there already is one.
    bool m_refuse { false };
    bool m_failCreate { false };
    int m_postNcDestroy { 0 };

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override
    {
        Log().push_back("precreate");
        return m_refuse ? FALSE : CWnd::PreCreateWindow(cs);
    }
    void PreSubclassWindow() override { Log().push_back("presubclass"); }
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        // Records whether a class name was filled in. The tests pass null for it, so "create
        // class" shows that CWnd::PreCreateWindow supplied one.
        Log().push_back(std::string("create ") + (cs->lpszClass ? "class" : "none"));
        return m_failCreate ? -1 : 0;
    }
    afx_msg void OnDestroy() { Log().push_back("destroy"); }
    void PostNcDestroy() override
    {
        Log().push_back("postncdestroy");
        ++m_postNcDestroy;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCreateProbe, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(AfxWindowTest, CreationRunsTheOverridablesInTheFrameworkOrder)
{
    CCreateProbe parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU()));
    CCreateProbe child;
    // The last argument is the child's control ID. WS_CHILD is not passed, and the style check
    // below shows that Create adds it.
    ASSERT_TRUE(child.Create(nullptr, L"child", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 42));
    EXPECT_EQ(child.GetDlgCtrlID(), 42);
    EXPECT_EQ(parent.GetDlgItem(42), &child);
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_TRUE(child.GetStyle() & WS_CHILD);
    // Takes the child along: both "destroy" entries come before either "postncdestroy", so the
    // whole family hears of the end before any object is released.
    parent.DestroyWindow();
    EXPECT_EQ(Log(), (std::vector<std::string> { "precreate", "presubclass", "create class", "precreate", "presubclass",
                                                  "create class", "destroy", "destroy", "postncdestroy", "postncdestroy" }));
    EXPECT_FALSE(child.m_hWnd);
    EXPECT_EQ(child.m_postNcDestroy, 1);
}

class CNestingParent : public CWnd {
public:
    CCreateProbe m_child;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT)
    {
        Log().push_back("parent create");
        // A second creation runs while the parent's own is still under way, and -1 would make the
        // parent's creation fail too.
        return m_child.Create(nullptr, L"inner", 0, CRect(0, 0, 5, 5), this, 5) ? 0 : -1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNestingParent, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(AfxWindowTest, WindowsCreatedInsideOnCreateGetTheirOwnObjects)
{
    CNestingParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"outer", WS_POPUP, 0, 0, 50, 50, HWND(), HMENU()));
    // Each handle has to lead to its own object; a framework that mixed up the two pending
    // creations would swap or lose one here.
    EXPECT_EQ(CWnd::FromHandlePermanent(parent.m_hWnd), &parent);
    EXPECT_EQ(CWnd::FromHandlePermanent(parent.m_child.m_hWnd), &parent.m_child);
    EXPECT_EQ(parent.GetDlgItem(5), &parent.m_child);
    EXPECT_EQ(Log(), (std::vector<std::string> { "parent create", "precreate", "presubclass", "create class" }));
}

TEST_F(AfxWindowTest, FailedCreationStillEndsWithPostNcDestroy)
{
    CCreateProbe refused;
    // The three cases fail at different points: before a window exists, inside OnCreate, and at
    // the class lookup. PostNcDestroy has to come exactly once each time, as objects like
    // CSelfDeleting below free themselves there.
    refused.m_refuse = true;
    EXPECT_FALSE(refused.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    EXPECT_EQ(refused.m_postNcDestroy, 1);

    CCreateProbe failing;
    failing.m_failCreate = true;
    EXPECT_FALSE(failing.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    EXPECT_FALSE(failing.m_hWnd);
    EXPECT_EQ(failing.m_postNcDestroy, 1);

    CCreateProbe unknown;
    EXPECT_FALSE(unknown.CreateEx(0, L"NoSuchClass", L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    EXPECT_EQ(unknown.m_postNcDestroy, 1);
}

std::vector<UINT>& RawMessages()
{
    static std::vector<UINT> messages;
    return messages;
}

LRESULT RawProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // Keeps the system's own messages out, so that the list holds just what the tests send.
    if (msg >= WM_USER) RawMessages().push_back(msg);
    // 99 is an answer the default procedure would not give, which shows that this procedure
    // replied.
    return msg == WM_USER + 2 ? 99 : DefWindowProcW(hwnd, msg, wp, lp);
}

// Makes a window the framework did not create, so no object belongs to it. With a parent it is a
// child, and the id travels in the menu argument, as Windows has it for child windows.
HWND MakeRawWindow(HWND parent = HWND(), int id = 0)
{
    // Runs at the first call only; registering the same class name twice would fail.
    static const bool registered = [] {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = &RawProc;
        wc.lpszClassName = L"AfxRawTest";
        wc.style = CS_GLOBALCLASS;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    // The three-letter title "raw" is what the tests expect from GetWindowTextLength.
    return CreateWindowExW(0, L"AfxRawTest", L"raw", parent ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, parent,
                           HMENU(static_cast<std::uint32_t>(id)), HINSTANCE(), nullptr);
}

TEST_F(AfxWindowTest, SubclassRoutesThroughTheMapAndKeepsTheOldProcedure)
{
    RawMessages().clear();
    CProbeWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 50, 50, HWND(), HMENU()));
    const HWND raw = MakeRawWindow(parent.m_hWnd, 77);
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.SubclassDlgItem(77, &parent));
    EXPECT_FALSE(CProbeWnd().SubclassWindow(raw));  // one permanent object per window
    // Mapped, so the object answers 1 + 1 and RawProc is not asked.
    EXPECT_EQ(SendMessageW(raw, WM_USER + 5, 1, 1), 2);
    EXPECT_EQ(SendMessageW(raw, WM_USER + 2, 0, 0), 99);  // unmapped: the old procedure answers
    EXPECT_EQ(wnd.m_log, (std::vector<std::string> { "private" }));
    // Puts the old procedure back and gives the handle up without destroying the window.
    EXPECT_EQ(wnd.UnsubclassWindow(), raw);
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    // The same message as before now reaches RawProc, which is why WM_USER + 5 appears in its list
    // while the object's log stays at one entry.
    SendMessageW(raw, WM_USER + 5, 1, 1);
    EXPECT_EQ(wnd.m_log.size(), 1u);
    EXPECT_EQ(RawMessages(), (std::vector<UINT> { WM_USER + 2, WM_USER + 5 }));
}

// ---- Reflection ----
class CReflectChild : public CWnd {
public:
    CBrush m_brush { RGB(1, 2, 3) };
    // Makes CtlColor answer with no brush, which counts as leaving the choice to others.
    bool m_noBrush { false };

protected:
    afx_msg void OnReflectedNotify(NMHDR* pNMHDR, LRESULT* pResult)
    {
        // The plain reflect entry counts as handled, so the parent's map is not asked and 77 is
        // the final answer.
        Log().push_back("child-notify " + std::to_string(pNMHDR->code));
        *pResult = 77;
    }
    afx_msg void OnReflectedCommand() { Log().push_back("child-command"); }
    afx_msg BOOL OnReflectedPassOn(NMHDR*, LRESULT*)
    {
        Log().push_back("child-notify 2");
        return FALSE;  // the parent still gets it
    }
    // Used through the reflect entry, so it is the child that chooses the brush for its own
    // background.
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    {
        (void)pDC;
        Log().push_back("child-color " + std::to_string(nCtlColor));
        return m_noBrush ? HBRUSH() : HBRUSH(m_brush);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectChild, CWnd)
    ON_NOTIFY_REFLECT(1, OnReflectedNotify)
    ON_NOTIFY_REFLECT_EX(2, OnReflectedPassOn)
    ON_CONTROL_REFLECT(5, OnReflectedCommand)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CReflectParent : public CWnd {
protected:
    afx_msg void OnNotifyOne(NMHDR*, LRESULT* pResult)
    {
        // This line and the result 11 must not turn up in the test: they would show that the
        // parent was asked although the child had answered.
        Log().push_back("parent-notify 1");
        *pResult = 11;
    }
    afx_msg void OnNotifyTwo(NMHDR*, LRESULT* pResult)
    {
        Log().push_back("parent-notify 2");
        *pResult = 22;
    }
    afx_msg void OnCommandFive() { Log().push_back("parent-command 5"); }
    afx_msg void OnClicked() { Log().push_back("parent-clicked"); }
    DECLARE_MESSAGE_MAP()
};

// The 10 is the control ID that Family gives its child. Codes 1 and 5 are also reflected by the
// child, code 0 is not.
BEGIN_MESSAGE_MAP(CReflectParent, CWnd)
    ON_NOTIFY(1, 10, OnNotifyOne)
    ON_NOTIFY(2, 10, OnNotifyTwo)
    ON_CONTROL(5, 10, OnCommandFive)
    ON_BN_CLICKED(10, OnClicked)
END_MESSAGE_MAP()

class CColorParent : public CReflectParent {
public:
    CBrush m_own { RGB(9, 9, 9) };
    bool m_callBase { false };

protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        Log().push_back("parent-color");
        // The base handler offers the message to the child's reflect entry, which otherwise gets
        // no say once the parent has a handler.
        if (m_callBase) return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
        return m_own;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorParent, CReflectParent)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

template <class Parent>
struct Family {
    // Declared before the child, so it is constructed first and destroyed last.
    Parent parent;
    CReflectChild child;
    Family()
    {
        parent.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU());
        child.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 10);
    }
    LRESULT Notify(UINT code)
    {
        // Builds the header a control would send. SendMessage returns after the handling is done,
        // so a local header lives long enough.
        NMHDR header { child.m_hWnd, 10, code };
        return parent.SendMessage(WM_NOTIFY, 10, reinterpret_cast<LPARAM>(&header));
    }
    LRESULT Command(WORD code)
    {
        // The control ID goes in the low word and the code in the high word, with the child's
        // handle as the second parameter.
        return parent.SendMessage(WM_COMMAND, MAKEWPARAM(10, code), static_cast<LPARAM>(child.m_hWnd.value));
    }
    HBRUSH Color()
    {
        // The device context has to stay open while the message is handled, since its handle is
        // the first parameter.
        CClientDC dc(&child);
        return HBRUSH(static_cast<std::uint32_t>(parent.SendMessage(
            WM_CTLCOLORBTN, static_cast<WPARAM>(dc.m_hDC.value), static_cast<LPARAM>(child.m_hWnd.value))));
    }
};

TEST_F(AfxWindowTest, ChildReflectEntriesAnswerBeforeTheParentsMap)
{
    Family<CReflectParent> f;
    EXPECT_EQ(f.Notify(1), 77);
    // The child sees it first and declines by returning FALSE, so the 22 comes from the parent.
    EXPECT_EQ(f.Notify(2), 22);
    f.Command(5);
    // Code 0 is BN_CLICKED. The child has no reflect entry for it, so the parent's handler runs.
    f.Command(0);
    EXPECT_EQ(f.Notify(3), 0);  // nobody handles it
    EXPECT_EQ(Log(), (std::vector<std::string> { "child-notify 1", "child-notify 2", "parent-notify 2", "child-command",
                                                  "parent-clicked" }));
}

TEST_F(AfxWindowTest, ParentsOwnColourHandlerWinsUnlessItCallsTheBase)
{
    {
        Family<CReflectParent> f;  // no parent handler: the child's reflected one answers
        EXPECT_EQ(f.Color(), HBRUSH(f.child.m_brush));
        // The 3 is CTLCOLOR_BTN, which belongs to the WM_CTLCOLORBTN message that Color() sends.
        EXPECT_EQ(Log(), (std::vector<std::string> { "child-color 3" }));
    }
    Log().clear();
    {
        Family<CColorParent> f;
        EXPECT_EQ(f.Color(), HBRUSH(f.parent.m_own));
        EXPECT_EQ(Log(), (std::vector<std::string> { "parent-color" }));
        Log().clear();
        f.parent.m_callBase = true;
        // Same parent class as before, but the result is now the child's brush, and the log shows
        // that the parent was still asked first.
        EXPECT_EQ(f.Color(), HBRUSH(f.child.m_brush));
        EXPECT_EQ(Log(), (std::vector<std::string> { "parent-color", "child-color 3" }));
        Log().clear();
        f.child.m_noBrush = true;  // a null reflected brush leaves the colour to the default
        EXPECT_NE(f.Color(), HBRUSH(f.child.m_brush));
        EXPECT_EQ(Log(), (std::vector<std::string> { "parent-color", "child-color 3" }));
    }
}

// ---- Pre-translation ----
class CKeyWnd : public CWnd {
public:
    std::string m_name;
    bool m_eat { false };
    explicit CKeyWnd(std::string name) : m_name(std::move(name)) {}
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // Answers FALSE without calling the base class, so the result depends on m_eat alone.
        if (pMsg->message != WM_KEYDOWN) return FALSE;
        Log().push_back(m_name);
        return m_eat;
    }

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT)
    {
        // Logged only when the key is really dispatched, so this line tells a passed key from an
        // eaten one.
        Log().push_back("keydown " + m_name + " " + std::to_string(nChar));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeyWnd, CWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

struct KeyFamily {
    // child is a window inside main; other is a separate popup, so walking up from it does not
    // meet main.
    CKeyWnd main { "main" };
    CKeyWnd child { "child" };
    CKeyWnd other { "other" };
    KeyFamily()
    {
        main.CreateEx(0, nullptr, L"main", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND(), HMENU());
        child.Create(nullptr, L"child", WS_VISIBLE, CRect(0, 0, 50, 50), &main, 1);
        other.CreateEx(0, nullptr, L"other", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, HWND(), HMENU());
        theApp.m_pMainWnd = &main;
    }
    std::vector<std::string> Press(CWnd& focus)
    {
        focus.SetActiveWindow();
        focus.SetFocus();
        // Activation and focus changes send messages too. They are worked off and the log is
        // emptied, so the returned log covers the key alone.
        Pump();
        Log().clear();
        platform::headless::KeyDown('A');
        platform::headless::KeyUp('A');
        Pump();
        // Returns a copy, so the next press can clear the shared list.
        return Log();
    }
};

TEST_F(AfxWindowTest, PreTranslationWalksFromTheChildUpToTheMainWindow)
{
    KeyFamily f;
    EXPECT_EQ(AfxGetMainWnd(), &f.main);
    // Application first, then from the focused window upward; dispatch comes last, as nobody took
    // the key. 65 is the code of 'A'.
    EXPECT_EQ(f.Press(f.child), (std::vector<std::string> { "app", "child", "main", "keydown child 65" }));
    f.child.m_eat = true;
    // Eaten by the child: neither the main window nor the key handler hears of it.
    EXPECT_EQ(f.Press(f.child), (std::vector<std::string> { "app", "child" }));
    f.child.m_eat = false;
    f.main.m_eat = true;
    EXPECT_EQ(f.Press(f.child), (std::vector<std::string> { "app", "child", "main" }));
}

TEST_F(AfxWindowTest, ApplicationOverrideSeesTheKeyFirstUnlessItCallsTheBaseFirst)
{
    KeyFamily f;
    theApp.m_eatKeys = true;
    // The application answers before it calls its base class, so no window is asked at all.
    EXPECT_EQ(f.Press(f.child), (std::vector<std::string> { "app" }));
    theApp.m_eatKeys = false;
    theApp.m_callBaseFirst = true;
    // The windows have all declined before "app" is logged, and the FALSE after it still lets the
    // key through.
    EXPECT_EQ(f.Press(f.child), (std::vector<std::string> { "child", "main", "app", "keydown child 65" }));
}

TEST_F(AfxWindowTest, MainWindowGetsALastChanceAtWindowsOutsideIt)
{
    KeyFamily f;
    // main is no parent of other and is asked after it all the same.
    EXPECT_EQ(f.Press(f.other), (std::vector<std::string> { "app", "other", "main", "keydown other 65" }));
}

TEST_F(AfxWindowTest, RunPumpsThroughTheChainUntilQuitAndEndsWithExitInstance)
{
    struct CExitThread : CWinThread {
        // Changes the code so that the two can be told apart: 4 from the quit message becomes 40
        // if Run returns the answer of ExitInstance.
        int ExitInstance() override { return m_nExitCode * 10; }
    } thread;
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    wnd.PostMessage(WM_USER + 5, 1, 2);
    // Asked for after the private message was posted, which still has to be handled before the
    // loop ends.
    PostQuitMessage(4);
    EXPECT_EQ(thread.Run(), 40);
    EXPECT_EQ(wnd.m_log, (std::vector<std::string> { "private" }));
}

TEST_F(AfxWindowTest, RegisteredClassNamesAreSharedByEqualLooks)
{
    // Held as std::wstring so that the checks compare the characters and not two pointers.
    const std::wstring a = AfxRegisterWndClass(CS_DBLCLKS);
    EXPECT_EQ(a, AfxRegisterWndClass(CS_DBLCLKS));
    EXPECT_NE(a, AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW));
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, a.c_str(), L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    wchar_t name[64];
    GetClassNameW(wnd.m_hWnd, name, 64);
    EXPECT_EQ(name, a);
    // A window of a class registered this way still has to go through the message map of its
    // object.
    wnd.SendMessage(WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(wnd.m_log.size(), 1u);
}

TEST_F(AfxWindowTest, SafeHandlesOfNullObjectsAreNull)
{
    CWnd* none = nullptr;
    CDC* noDc = nullptr;
    // Free functions take the pointer as an argument, so a null object can be asked without
    // calling a member on it.
    EXPECT_FALSE(SafeHwnd(none));
    EXPECT_FALSE(SafeHdc(noDc));
}

// ---- Handle maps and bad handles ----
TEST_F(AfxWindowTest, FromHandleGivesTemporaryWrappersThatFailOnStaleHandles)
{
    EXPECT_EQ(CWnd::FromHandle(HWND()), nullptr);
    const HWND raw = MakeRawWindow();
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    CWnd* temp = CWnd::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    // The wrapper is remembered by handle, so asking twice gives the same object. The caller does
    // not own it.
    EXPECT_EQ(CWnd::FromHandle(raw), temp);
    EXPECT_EQ(temp->GetWindowTextLength(), 3);
    // Ends the window behind the wrapper's back, since nothing was subclassed.
    DestroyWindow(raw);

    // A wrapper is handed out even for a dead handle, so non-null does not mean that the window
    // exists. The calls below have to fail quietly with zero or FALSE.
    CWnd* stale = CWnd::FromHandle(raw);
    ASSERT_NE(stale, nullptr);
    EXPECT_EQ(stale->GetWindowTextLength(), 0);
    stale->SetWindowText(L"x");
    CRect rc(1, 1, 1, 1);
    stale->GetClientRect(&rc);
    EXPECT_FALSE(stale->IsWindowVisible());
    EXPECT_EQ(stale->SendMessage(WM_USER), 0);
    EXPECT_FALSE(stale->PostMessage(WM_USER));
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    // Pointers obtained from FromHandle, such as temp and stale, must not be used after this.
    CWnd::DeleteTempMap();
}

// A wrapper class with state of its own, as the common-control classes are.
class CMarkedWnd : public CWnd {
public:
    // Has its value only if the constructor of this class ran; a plain CWnd cast to CMarkedWnd
    // would have no such member.
    int m_mark { 7 };
};

TEST_F(AfxWindowTest, FromHandleOfGivesAnObjectOfTheAskedClass)
{
    EXPECT_EQ(platform::afx::FromHandleOf<CMarkedWnd>(HWND()), nullptr);
    const HWND raw = MakeRawWindow();
    CWnd* plain = CWnd::FromHandle(raw);
    CMarkedWnd* marked = platform::afx::FromHandleOf<CMarkedWnd>(raw);
    ASSERT_NE(marked, nullptr);
    // One window can have several temporary wrappers, one per class asked for, and each lookup
    // below finds its own again.
    EXPECT_NE(static_cast<CWnd*>(marked), plain);
    EXPECT_EQ(marked->m_mark, 7);
    EXPECT_EQ(marked->GetSafeHwnd(), raw);
    EXPECT_EQ(marked->GetWindowTextLength(), 3);
    EXPECT_EQ(platform::afx::FromHandleOf<CMarkedWnd>(raw), marked);
    EXPECT_EQ(CWnd::FromHandle(raw), plain);
    EXPECT_EQ(platform::afx::FromHandleOf<CWnd>(raw), plain);

    // A permanent object of the class is the answer; one of a plainer class is not.
    const HWND owned = MakeRawWindow();
    CMarkedWnd permanent;
    // Attach makes the object the permanent one for the handle, and it is preferred over making a
    // temporary.
    ASSERT_TRUE(permanent.Attach(owned));
    EXPECT_EQ(platform::afx::FromHandleOf<CMarkedWnd>(owned), &permanent);
    const HWND other = MakeRawWindow();
    CWnd plainPermanent;
    ASSERT_TRUE(plainPermanent.Attach(other));
    CMarkedWnd* temporary = platform::afx::FromHandleOf<CMarkedWnd>(other);
    ASSERT_NE(temporary, nullptr);
    // The permanent object is a plain CWnd and cannot serve as a CMarkedWnd, so a temporary stands
    // beside it while FromHandle still answers with the permanent one.
    EXPECT_NE(static_cast<CWnd*>(temporary), &plainPermanent);
    EXPECT_EQ(temporary->GetSafeHwnd(), other);
    EXPECT_EQ(CWnd::FromHandle(other), &plainPermanent);

    CWnd::DeleteTempMap();
    // Only temporary wrappers were dropped; the permanent entry outlasts the clearing.
    EXPECT_EQ(CWnd::FromHandlePermanent(other), &plainPermanent);
    permanent.DestroyWindow();
    plainPermanent.DestroyWindow();
    DestroyWindow(raw);
}

TEST_F(AfxWindowTest, DestroyingAnObjectWhoseWindowIsGoneIsSafe)
{
    const HWND raw = MakeRawWindow();
    {
        CWnd wnd;
        ASSERT_TRUE(wnd.Attach(raw));
        // A window can have one permanent object only, so a second one is turned away.
        EXPECT_FALSE(CWnd().Attach(raw));
        DestroyWindow(raw);  // attached, not subclassed: the object never hears of it
        EXPECT_EQ(CWnd::FromHandlePermanent(raw), &wnd);
        // The answer is FALSE because there is no window left to destroy, but the object still
        // lets go of the handle and its map entry.
        EXPECT_FALSE(wnd.DestroyWindow());
        EXPECT_FALSE(wnd.m_hWnd);
        EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    }
    {
        auto* wnd = new CWnd;
        ASSERT_TRUE(wnd->Attach(MakeRawWindow()));
        const HWND h = wnd->m_hWnd;
        DestroyWindow(h);
        delete wnd;  // the destructor finds the window gone
        // A leftover entry would point to a deleted object.
        EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    }
}

class CSelfDeleting : public CWnd {
public:
    static int s_deleted;
    ~CSelfDeleting() override { ++s_deleted; }

protected:
    // The last call an object gets for its window, so nothing may touch the members afterwards.
    // Such objects have to come from new.
    void PostNcDestroy() override { delete this; }
};
int CSelfDeleting::s_deleted = 0;

TEST_F(AfxWindowTest, PostNcDestroyMayDeleteTheObject)
{
    CSelfDeleting::s_deleted = 0;
    auto* a = new CSelfDeleting;
    ASSERT_TRUE(a->CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    // Copied out beforehand, as the object is gone when DestroyWindow returns.
    const HWND ha = a->m_hWnd;
    EXPECT_TRUE(a->DestroyWindow());
    EXPECT_EQ(CSelfDeleting::s_deleted, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(ha), nullptr);

    CWnd parent;
    parent.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU());
    auto* b = new CSelfDeleting;
    ASSERT_TRUE(b->Create(nullptr, L"", 0, CRect(0, 0, 5, 5), &parent, 3));
    // Nobody calls DestroyWindow on b, so its deletion has to come from the parent's destruction.
    parent.DestroyWindow();  // the child goes with its parent
    EXPECT_EQ(CSelfDeleting::s_deleted, 2);
}

TEST_F(AfxWindowTest, WrappersReachTheWindow)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(WS_EX_TOOLWINDOW, nullptr, L"caption", WS_POPUP, 10, 20, 120, 80, HWND(), HMENU()));
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, L"caption");
    wnd.SetWindowText(L"新标题");
    wnd.GetWindowText(text);
    EXPECT_EQ(text, L"新标题");
    CRect rc;
    wnd.GetWindowRect(&rc);
    // Right and bottom are position plus size: 10 + 120 and 20 + 80.
    EXPECT_EQ(rc, CRect(10, 20, 130, 100));
    wnd.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 120, 80));
    CPoint p(0, 0);
    wnd.ClientToScreen(&p);
    EXPECT_EQ(p, CPoint(10, 20));
    EXPECT_TRUE(wnd.ModifyStyle(0, WS_DISABLED));
    EXPECT_FALSE(wnd.IsWindowEnabled());
    // The result tells whether the style changed; the bit is already set, so the second call gives
    // FALSE.
    EXPECT_FALSE(wnd.ModifyStyle(0, WS_DISABLED));
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_TOOLWINDOW);
    wnd.MoveWindow(CRect(0, 0, 50, 50));
    wnd.GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(50, 50));
}

// ---- Painting through the wrappers ----
class CPaintProbe : public CWnd {
protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        // Declared after dc and therefore destroyed before it: the picture drawn in memory is
        // copied over while the paint context is still open.
        CMemDC mem(dc, this);
        mem.GetDC().FillSolidRect(&rc, RGB(255, 0, 0));
        // The first colour is for the top and left sides, the second for the bottom and right.
        mem.GetDC().Draw3dRect(&rc, RGB(0, 255, 0), RGB(0, 0, 255));
    }
    // TRUE says that the background is done, so no default brush is painted.
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintProbe, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TEST_F(AfxWindowTest, PaintDcAndMemoryDcDrawTheClientArea)
{
    CPaintProbe wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, HWND(), HMENU()));
    platform::headless::PumpUntilIdle();
    const platform::PixelBuffer shot = platform::headless::CaptureWindow(wnd.m_hWnd);
    ASSERT_EQ(shot.width, 40);
    // The mask drops the top byte, leaving red, green and blue. The centre shows the fill and the
    // corners show the frame.
    EXPECT_EQ(shot.at(20, 15) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.at(0, 0) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(shot.at(39, 29) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(shot.at(39, 0) & 0xFFFFFF, 0x0000FFu);  // the right edge is the bottom-right colour
}

TEST(AfxDrawing, SelectObjectAnswersWithTypedTemporaryWrappers)
{
    // With no window given, the context is that of the whole screen.
    CClientDC screen(nullptr);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 16, 16));
    // The previous object is kept so that it can be selected back at the end.
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    ASSERT_NE(oldBitmap, nullptr);
    EXPECT_TRUE(oldBitmap->IsKindOf(RUNTIME_CLASS(CBitmap)));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* oldPen = dc.SelectObject(&pen);
    ASSERT_NE(oldPen, nullptr);
    EXPECT_TRUE(oldPen->IsKindOf(RUNTIME_CLASS(CPen)));
    dc.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
    dc.MoveTo(0, 5);
    dc.LineTo(16, 5);
    EXPECT_EQ(dc.GetPixel(8, 5), RGB(0, 0, 255));
    // The row below the line stays white, so the pen is one pixel wide.
    EXPECT_EQ(dc.GetPixel(8, 6), RGB(255, 255, 255));
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRectRgn(0, 0, 4, 4));
    EXPECT_TRUE(rgn.PtInRegion(1, 1));
    CBrush brush(RGB(1, 2, 3));
    dc.FillRgn(&rgn, &brush);
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(1, 2, 3));
    // An object must not be deleted while a context uses it, and pen is destroyed before dc, being
    // declared after it.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBitmap);

    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 0, 4));
    // The result is the index of the first image added. The bitmap is exactly one 16 by 16 cell,
    // so the count becomes one.
    EXPECT_EQ(images.Add(&bitmap, static_cast<CBitmap*>(nullptr)), 0);
    EXPECT_EQ(images.GetImageCount(), 1);
    // Ends the wrappers behind oldPen and oldBitmap, which is why both were selected back before
    // this.
    CGdiObject::DeleteTempMap();
}

TEST(AfxDrawing, PointFontFollowsTheDeviceResolution)
{
    CFont font;
    // The size is in tenths of a point. 9 * 96 / 72 gives 12 pixels, and the minus sign marks a
    // character height instead of a cell height.
    ASSERT_TRUE(font.CreatePointFont(90, L"宋体"));
    LOGFONTW lf {};
    ASSERT_GT(font.GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, -12);  // 9 pt at 96 dpi
    EXPECT_STREQ(lf.lfFaceName, L"宋体");
}

}  // namespace
