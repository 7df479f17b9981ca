// The framework's dialogs: modal and modeless runs, data exchange, the system menu, icons,
// the background colour and nested modal runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/afx/afxwin.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/headless.h"

namespace hl = platform::headless;

namespace {

// The single application object behind every test here. It adds nothing to CWinApp; what matters
// is m_pMainWnd, which the fixture clears around each test and which some tests point at a local
// window so that dialogs created without a parent find an owner.
class CDlgTestApp : public CWinApp {
} theApp;

constexpr UINT kPanelId = 102;
constexpr UINT kFormId = 200;
constexpr UINT kAboutId = 100;
// An id the system menu can carry as an application command: it is below 0xF000, where the SC_
// values begin, and its low four bits are clear, so masking with 0xFFF0 leaves 16 as it is.
constexpr int kAboutCommand = 16;

// The test panel's template: 234 x 145 units in 宋体 11.
platform::DialogTemplate PanelTemplate()
{
    // The styles decide the system menu that SystemMenuCopyFollowsTheStylesAndReverts expects: a
    // minimise box, but neither a sizing frame nor a maximise box. No control has the id IDOK, so
    // runs of this panel end through EndDialog or a cancel.
    platform::DialogTemplate t(kPanelId, 234, 145, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME);
    t.Caption(L"测试面板").Font(L"宋体", 11);
    t.Control(1000, L"Button", L"启动容器", WS_VISIBLE | WS_TABSTOP, 7, 7, 60, 14);
    t.Control(1001, L"Button", L"停止容器", WS_VISIBLE | WS_TABSTOP | WS_DISABLED, 7, 25, 60, 14);
    t.Control(1010, L"Edit", L"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 7, 100, 150, 14);
    t.Control(1005, L"Button", L"运行指令", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 165, 100, 60, 14);
    t.Control(IDCANCEL, L"Button", L"关闭", WS_VISIBLE | WS_TABSTOP, 165, 124, 60, 14);
    return t;
}

// A form with one control of each kind that data exchange knows.
platform::DialogTemplate FormTemplate()
{
    platform::DialogTemplate t(kFormId, 200, 120);
    t.Caption(L"委托").Font(L"宋体", 9);
    t.Control(301, L"Edit", L"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 7, 7, 100, 12);
    t.Control(302, L"Edit", L"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 7, 22, 100, 12);
    t.Control(303, L"Button", L"确认", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 7, 37, 60, 10);
    // WS_GROUP opens the radio group here, and the same style on the combo box 307 closes it.
    // DDX_Radio relies on this: it is given the first button of the group and counts from there,
    // so 304, 305 and 306 are 0, 1 and 2.
    t.Control(304, L"Button", L"买入", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 7, 50, 40, 10);
    t.Control(305, L"Button", L"卖出", WS_VISIBLE | BS_AUTORADIOBUTTON, 50, 50, 40, 10);
    t.Control(306, L"Button", L"撤单", WS_VISIBLE | BS_AUTORADIOBUTTON, 93, 50, 40, 10);
    t.Control(307, L"ComboBox", L"", WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | WS_VSCROLL, 7, 63, 80, 60);
    t.Control(IDOK, L"Button", L"确定", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 90, 100, 50, 14);
    t.Control(IDCANCEL, L"Button", L"取消", WS_VISIBLE | WS_TABSTOP, 143, 100, 50, 14);
    return t;
}

platform::DialogTemplate AboutTemplate()
{
    platform::DialogTemplate t(kAboutId, 170, 62);
    t.Caption(L"关于 测试面板").Font(L"宋体", 11);
    // The default button is IDOK, so a bare Enter ends this box with IDOK.
    t.Control(IDOK, L"Button", L"确定", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON | WS_GROUP, 113, 41, 50, 14);
    return t;
}

// A dialog whose steps run, one per idle period of its modal loop, from inside the loop.
class CScriptDlg : public CDialogEx {
public:
    using CDialogEx::CDialogEx;

    // Taken from the front by OnKickIdle. Input that a step queues is handled by the loop after
    // the step returns, so a check on its outcome belongs in the next step.
    std::vector<std::function<void(CScriptDlg&)>> m_steps;
    // Called at the end of OnInitDialog, when the controls are loaded but the modal loop has not
    // begun.
    std::function<void(CScriptDlg&)> m_onInit;
    // Receives the system commands below 0xF000; without it every command takes the default route.
    std::function<void(CScriptDlg&, UINT)> m_onSysCommand;
    std::vector<std::string> m_log;
    // Must stay false for templates that lack controls 301 to 307, because DoDataExchange
    // addresses them by id.
    bool m_exchange { false };
    bool m_range { false };  // the volume checked to lie in 0 to 9999999

    // Exchanged with the form's controls.
    CString m_name { L"600000" };
    int m_volume { 100 };
    int m_confirm { BST_CHECKED };
    // Zero-based position within the radio group: 1 is button 305.
    int m_side { 1 };
    // Zero-based index into the entries that DoDataExchange adds: 2 is the third one.
    int m_kind { 2 };
    CComboBox m_kindBox;
    // Counts the EN_CHANGE notifications of edit 302.
    int m_changes { 0 };
    HICON m_icon;

    // The base call comes first because it runs the loading pass of DoDataExchange, which attaches
    // m_kindBox and fills it. The count logged afterwards is therefore 3, giving "init 3".
    BOOL OnInitDialog() override
    {
        CDialogEx::OnInitDialog();
        if (m_exchange) m_log.push_back("init " + std::to_string(m_kindBox.GetCount()));
        if (m_onInit) m_onInit(*this);
        // TRUE leaves it to the dialog manager to set the initial focus.
        return TRUE;
    }

protected:
    // Serves both directions: it loads the controls when m_bSaveAndValidate is false and saves
    // them when it is true. The combo box has to be attached and filled before DDX_CBIndex, or
    // index 2 would have no entry to select. A field that fails while saving abandons the pass, so
    // the fields after it are not stored.
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (!m_exchange) return;
        DDX_Control(pDX, 307, m_kindBox);
        if (!pDX->m_bSaveAndValidate && m_kindBox.GetCount() == 0)
            for (const wchar_t* k : { L"限价", L"市价", L"止损" }) m_kindBox.AddString(k);
        DDX_Text(pDX, 301, m_name);
        DDX_Text(pDX, 302, m_volume);
        // Has to follow the DDX_Text of the same field directly, since a failed check puts the
        // focus on the edit control exchanged last.
        if (m_range) DDV_MinMaxInt(pDX, m_volume, 0, 9999999);
        DDX_Check(pDX, 303, m_confirm);
        DDX_Radio(pDX, 304, m_side);
        DDX_CBIndex(pDX, 307, m_kind);
    }

    // Runs one step when an idle period starts, which is when count is 0. The zero result asks for
    // no further idle calls in this period, so the next step waits until the loop has handled
    // messages and become idle again.
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM count)
    {
        if (count == 0 && !m_steps.empty()) {
            // The step is copied out and removed before it runs: the erase destroys the stored
            // function, and a step may itself start a nested loop.
            auto step = m_steps.front();
            m_steps.erase(m_steps.begin());
            step(*this);
        }
        return 0;
    }
    afx_msg void OnSysCommand(UINT nID, LPARAM)
    {
        // The system uses the low four bits of nID internally, so they are masked off before
        // comparing. kAboutCommand gives 16 and reaches the callback; SC_CLOSE gives 0xF060 and
        // goes to Default(), which passes on the current message and so lets the close box work.
        if (m_onSysCommand && (nID & 0xFFF0) < 0xF000) m_onSysCommand(*this, nID);
        else Default();
    }
    afx_msg HCURSOR OnQueryDragIcon() { return HCURSOR(m_icon.value); }
    afx_msg void OnVolumeChange() { ++m_changes; }
    // Logs before the base class saves the fields, so an attempt that data exchange refuses leaves
    // an "ok" in the log as well.
    void OnOK() override
    {
        m_log.push_back("ok");
        CDialogEx::OnOK();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScriptDlg, CDialogEx)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_WM_SYSCOMMAND()
    ON_WM_QUERYDRAGICON()
    ON_EN_CHANGE(302, OnVolumeChange)
END_MESSAGE_MAP()

// A main frame that runs modally (as the main frame's run does) and opens a dialog from it.
class CModalFrame : public CWnd {
public:
    std::vector<std::string> log;

protected:
    // Arrives through the frame's own modal loop and starts a second loop inside it with DoModal.
    // EndModalLoop is called once the dialog has returned, and its 5 becomes the result of the
    // frame's RunModalLoop.
    afx_msg LRESULT OnRun(WPARAM, LPARAM)
    {
        CScriptDlg dlg(kPanelId);
        dlg.m_steps.push_back([this](CScriptDlg& d) {
            // The unqualified IsWindowEnabled is the frame's, through the captured this; the
            // dialog is reached as d.
            log.push_back(IsWindowEnabled() ? "frame enabled" : "frame disabled");
            // The answer must be queued before the box opens, because AfxMessageBox does not
            // return until it has one.
            platform::ScriptDialogAnswers({ { IDYES } });
            const int answer = AfxMessageBox(L"继续吗?", MB_YESNO | MB_ICONQUESTION);
            log.push_back("box " + std::to_string(answer));
            // Looks at the dialog after the box has closed: a message box disables its owner while
            // it is up and must enable it again.
            log.push_back(d.IsWindowEnabled() ? "dialog enabled" : "dialog disabled");
            d.EndDialog(IDOK);
        });
        log.push_back("dialog " + std::to_string(dlg.DoModal()));
        EndModalLoop(5);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CModalFrame, CWnd)
    ON_MESSAGE(WM_APP + 3, OnRun)
END_MESSAGE_MAP()

class AfxDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The virtual clock is shared by the process, so it is switched on once and later tests
        // carry on from where it stands.
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, 1'000'000);
        auto& resources = AfxGetStaticResources();
        resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(kPanelId), PanelTemplate());
        resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(kFormId), FormTemplate());
        resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(kAboutId), AboutTemplate());
        // The "&A" makes A the mnemonic, the key with which the system menu test picks this entry.
        resources.AddString(101, L"关于 测试面板(&A)...");
        platform::ClearDialogAnswers();
        theApp.m_pMainWnd = nullptr;
    }
    void TearDown() override
    {
        // The test body has returned by now, so a window it put in m_pMainWnd no longer exists.
        // The pointer is cleared before pumping, so that no message handled there can follow it.
        theApp.m_pMainWnd = nullptr;
        hl::PumpUntilIdle();
        // Drops the temporary CWnd wrappers created for handles that have no permanent object,
        // such as those GetDlgItem returns for template controls.
        CWnd::DeleteTempMap();
        platform::ClearDialogAnswers();
    }
};

RECT ScreenRectOf(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

// Works in screen coordinates, as GetWindowRect reports them. The control must be on screen when
// this is called.
void ClickCentre(HWND hwnd)
{
    RECT r = ScreenRectOf(hwnd);
    hl::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace

// The full round trip: members are loaded into the controls, the controls are changed as a user
// would change them, and Enter leads through OnOK to the saving pass.
TEST_F(AfxDialogTest, ModalRunLoadsTheControlsAndSavesThemOnOk)
{
    CScriptDlg dlg(kFormId);
    dlg.m_exchange = true;
    bool shownDuringRun = false;
    dlg.m_steps.push_back([&](CScriptDlg& d) {
        shownDuringRun = d.IsWindowVisible() != FALSE;
        // The members arrived in the controls.
        CString text;
        d.GetDlgItemText(301, text);
        EXPECT_STREQ(text.GetString(), L"600000");
        EXPECT_EQ(d.GetDlgItemInt(302), 100u);
        EXPECT_EQ(d.IsDlgButtonChecked(303), BST_CHECKED);
        // m_side is 1, the second button of the group starting at 304, hence 305.
        EXPECT_EQ(d.GetCheckedRadioButton(304, 306), 305);
        EXPECT_EQ(d.m_kindBox.GetCurSel(), 2);
        // Edit the form as a user would, then press Enter.
        d.GetDlgItem(302)->SetFocus();
        // Selects the whole text so that the first digit typed replaces "100". The three digits
        // then cause exactly three change notifications.
        d.SendDlgItemMessage(302, EM_SETSEL, 0, -1);
        hl::TypeText(L"250");
        ClickCentre(SafeHwnd(d.GetDlgItem(303)));
        ClickCentre(SafeHwnd(d.GetDlgItem(306)));
        d.m_kindBox.SetCurSel(0);
        // The clicks moved the focus away; from the edit control, Enter goes to the default
        // button.
        d.GetDlgItem(302)->SetFocus();
        hl::PressKey(VK_RETURN);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(shownDuringRun);
    // The window is gone once DoModal returns, so the results can be read from the members alone.
    EXPECT_FALSE(dlg.GetSafeHwnd());
    EXPECT_EQ(dlg.m_volume, 250);
    EXPECT_EQ(dlg.m_confirm, BST_UNCHECKED);
    EXPECT_EQ(dlg.m_side, 2);
    EXPECT_EQ(dlg.m_kind, 0);
    EXPECT_STREQ(dlg.m_name.GetString(), L"600000");
    // Loading the controls sent no EN_CHANGE to the handler; typing three digits did.
    EXPECT_EQ(dlg.m_changes, 3);
    EXPECT_EQ(dlg.m_log, (std::vector<std::string> { "init 3", "ok" }));
}

// "12x" is not an integer, so the saving pass fails, one message box appears and the dialog stays
// open. The second step then corrects the field and confirms again.
TEST_F(AfxDialogTest, FailedCheckKeepsTheDialogOpenWithTheFieldSelected)
{
    CScriptDlg dlg(kFormId);
    dlg.m_exchange = true;
    platform::ScriptDialogAnswers({ { IDOK } });
    dlg.m_steps.push_back([](CScriptDlg& d) {
        d.GetDlgItem(302)->SetFocus();
        d.SendDlgItemMessage(302, EM_SETSEL, 0, -1);
        hl::TypeText(L"12x");
        hl::PressKey(VK_RETURN);
    });
    dlg.m_steps.push_back([](CScriptDlg& d) {
        // Back from the message box: the offending field has the focus and its text is selected.
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(302));
        DWORD start = 0, end = 0;
        d.SendDlgItemMessage(302, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        // The selection runs from 0 to 3, the length of "12x", so the next typing replaces it
        // completely.
        EXPECT_EQ(end, 3u);
        hl::TypeText(L"-7");
        hl::PressKey(VK_RETURN);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // A negative number is accepted because m_range is off here.
    EXPECT_EQ(dlg.m_volume, -7);
    auto shown = platform::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, L"请输入一个整数。");
    EXPECT_EQ(shown[0].caption, std::wstring(AfxGetAppName()));
    // OnOK ran twice, once for the refused text and once for the accepted one.
    EXPECT_EQ(dlg.m_log, (std::vector<std::string> { "init 3", "ok", "ok" }));
}

TEST_F(AfxDialogTest, AValueOutsideItsRangeIsRefusedWithTheRangeMessageAndTheFieldSelected)
{
    CScriptDlg dlg(kFormId);
    dlg.m_exchange = true;
    dlg.m_range = true;
    // One answer for each refused value: 10000000 and -1.
    platform::ScriptDialogAnswers({ { IDOK }, { IDOK } });
    // Builds a step for a given text. The inner lambda keeps just the pointer, which is enough for
    // string literals since they live as long as the program.
    const auto typeAndConfirm = [](const wchar_t* text) {
        return [text](CScriptDlg& d) {
            d.GetDlgItem(302)->SetFocus();
            d.SendDlgItemMessage(302, EM_SETSEL, 0, -1);
            hl::TypeText(text);
            hl::PressKey(VK_RETURN);
        };
    };
    // One above the upper limit, and eight digits long, which is the selection length the next
    // step expects.
    dlg.m_steps.push_back(typeAndConfirm(L"10000000"));
    dlg.m_steps.push_back([](CScriptDlg& d) {
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(302));
        DWORD start = 0, end = 0;
        d.SendDlgItemMessage(302, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(end - start, 8u);
        hl::TypeText(L"-1");
        hl::PressKey(VK_RETURN);
    });
    // The limit itself is within the range, so this confirmation ends the run.
    dlg.m_steps.push_back(typeAndConfirm(L"9999999"));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_volume, 9999999);
    const auto shown = platform::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& box : shown) EXPECT_EQ(box.text, L"请输入一个介于 0 和 9999999 之间的整数。");
    // Loading the controls checks nothing.
    CScriptDlg out(kFormId);
    out.m_exchange = out.m_range = true;
    // Out of range on purpose: the loading pass must accept it without a message, so the count of
    // boxes stays at 2. The run is ended with EndDialog, which does no saving pass.
    out.m_volume = -5;
    out.m_steps.push_back([](CScriptDlg& d) { d.EndDialog(IDCANCEL); });
    EXPECT_EQ(out.DoModal(), IDCANCEL);
    EXPECT_EQ(platform::ShownMessageBoxes().size(), 2u);
}

TEST_F(AfxDialogTest, EscapeAndTheCloseBoxEndWithCancelAndLeaveTheMembers)
{
    struct Case {
        const char* name;
        void (*act)(CScriptDlg&);
    };
    // Three routes to the same cancel. The lambdas capture nothing and so convert to plain
    // function pointers.
    const Case cases[] = {
        { "escape", [](CScriptDlg&) { hl::PressKey(VK_ESCAPE); } },
        { "close box", [](CScriptDlg& d) { d.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); } },
        { "cancel button", [](CScriptDlg& d) { ClickCentre(SafeHwnd(d.GetDlgItem(IDCANCEL))); } },
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case, so m_confirm starts as checked every time and a save by
        // mistake would show as a change.
        CScriptDlg dlg(kFormId);
        dlg.m_exchange = true;
        dlg.m_steps.push_back([&](CScriptDlg& d) {
            ClickCentre(SafeHwnd(d.GetDlgItem(303)));  // changed on screen only
            c.act(d);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.name;
        EXPECT_EQ(dlg.m_confirm, BST_CHECKED) << c.name;
    }
}

TEST_F(AfxDialogTest, ModalRunDisablesTheMainWindowAndEndDialogInInitSkipsTheLoop)
{
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"主框架", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                              HWND(), HMENU()));
    // The dialogs below are given no parent, so the main window becomes their owner and is the
    // window disabled during the run.
    theApp.m_pMainWnd = &main;
    CScriptDlg dlg(kPanelId);
    bool mainEnabledDuringRun = true;
    HWND owner;
    dlg.m_steps.push_back([&](CScriptDlg& d) {
        mainEnabledDuringRun = main.IsWindowEnabled() != FALSE;
        // Read during the run, because the dialog's handle is no longer valid after DoModal.
        owner = ::GetWindow(d.GetSafeHwnd(), GW_OWNER);
        d.EndDialog(42);
    });
    EXPECT_EQ(dlg.DoModal(), 42);
    EXPECT_FALSE(mainEnabledDuringRun);
    EXPECT_EQ(owner, main.GetSafeHwnd());
    EXPECT_TRUE(main.IsWindowEnabled());

    CScriptDlg early(kPanelId);
    // Ending the dialog during initialisation must give 7 as the result without entering the loop;
    // the queued step would report a failure if the loop ran.
    early.m_onInit = [](CScriptDlg& d) { d.EndDialog(7); };
    early.m_steps.push_back([](CScriptDlg&) { ADD_FAILURE() << "the loop ran"; });
    EXPECT_EQ(early.DoModal(), 7);
    EXPECT_TRUE(main.IsWindowEnabled());

    // No template is registered under 999, so DoModal reports -1. The main window must not be left
    // disabled by the failed start.
    CDialog missing(999u);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_TRUE(main.IsWindowEnabled());
    main.DestroyWindow();
}

// A tool window shown beside the frame (a toolbar, a list) does not take the activation when a
// modal dialog over the frame ends: the frame has it back, and with it the keyboard.
TEST_F(AfxDialogTest, TheEndOfAModalRunGivesTheActivationBackToItsOwner)
{
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"主框架", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                              HWND(), HMENU()));
    CWnd tool;
    // Owned by the frame and visible, which makes it a candidate for the activation when the
    // dialog disappears.
    ASSERT_TRUE(tool.CreateEx(0, AfxRegisterWndClass(0), L"工具条", WS_POPUP | WS_VISIBLE, 600, 0, 100, 300,
                              main.GetSafeHwnd(), HMENU()));
    theApp.m_pMainWnd = &main;
    for (const int how : { IDOK, IDCANCEL }) {
        // Each pass starts with the frame active, so the result of the first pass cannot carry the
        // second.
        main.SetActiveWindow();
        CScriptDlg dlg(kPanelId);
        dlg.m_steps.push_back([&](CScriptDlg& d) {
            if (how == IDOK) d.EndDialog(IDOK);
            else hl::PressKey(VK_ESCAPE);
        });
        EXPECT_EQ(dlg.DoModal(), how);
        // Windows cannot activate a disabled window by input, so the owner has to be enabled again
        // before the dialog goes away for the activation to return to it.
        EXPECT_EQ(::GetActiveWindow(), main.GetSafeHwnd()) << how;
        EXPECT_TRUE(main.IsWindowEnabled());
    }
    tool.DestroyWindow();
    main.DestroyWindow();
}

// There is no modal loop here, so m_steps is not used; the test does the pumping itself. Create
// runs OnInitDialog before it returns, which is why "init 3" is already logged.
TEST_F(AfxDialogTest, ModelessDialogRunsInTheApplicationsPump)
{
    CScriptDlg dlg;
    dlg.m_exchange = true;
    ASSERT_TRUE(dlg.Create(kFormId));
    EXPECT_TRUE(CWnd::FromHandlePermanent(dlg.GetSafeHwnd()) == &dlg);
    EXPECT_EQ(dlg.m_log, (std::vector<std::string> { "init 3" }));
    dlg.ShowWindow(SW_SHOW);
    dlg.SetActiveWindow();
    dlg.GotoDlgCtrl(dlg.GetDlgItem(302));
    dlg.SendDlgItemMessage(302, EM_SETSEL, 0, -1);
    hl::TypeText(L"9");
    // The application's pre-translation hands Tab to the dialog manager.
    hl::PressKey(VK_TAB);
    MSG msg;
    // PeekMessageW ends the loop when the queue is empty, where GetMessage would wait for more.
    while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
        // A message the dialog manager has consumed must not be dispatched a second time.
        if (AfxPreTranslateMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // 303 is the next tab stop after 302.
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(303));
    // Runs the saving pass without closing the dialog.
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_volume, 9);
    EXPECT_EQ(dlg.GetDefID(), MAKELONG(IDOK, DC_HASDEFID));
    dlg.SetDefID(IDCANCEL);
    EXPECT_EQ(LOWORD(dlg.GetDefID()), IDCANCEL);
    // Four horizontal and eight vertical dialog units are one base unit each way, so the mapped
    // rectangle shows the font's base units directly: 6 by 12 pixels.
    CRect units(0, 0, 4, 8);
    dlg.MapDialogRect(&units);
    EXPECT_EQ(units, CRect(0, 0, 6, 12));  // 宋体 9
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_FALSE(dlg.GetSafeHwnd());

    CDialog broken;
    platform::DialogTemplate bad(1, 50, 50);
    // An unregistered class makes this control impossible to create, and that fails the whole
    // dialog, leaving no window behind.
    bad.Control(1, L"NoSuchClass", L"", WS_VISIBLE, 0, 0, 10, 10);
    EXPECT_FALSE(broken.CreateIndirect(&bad));
    EXPECT_FALSE(broken.GetSafeHwnd());
}

TEST_F(AfxDialogTest, SystemMenuEntryAddedAtInitArrivesAsSysCommand)
{
    CScriptDlg panel(kPanelId);
    std::vector<UINT> commands;
    HICON big = ::LoadIconW(HINSTANCE(), IDI_APPLICATION);
    HICON small = ::LoadIconW(HINSTANCE(), IDI_INFORMATION);
    panel.m_icon = big;
    panel.m_onInit = [&](CScriptDlg& d) {
        // FALSE asks for the window's own copy of the system menu, which can be changed without
        // affecting other windows.
        CMenu* system = d.GetSystemMenu(FALSE);
        ASSERT_TRUE(system);
        const std::wstring* about = AfxFindStringResource(101);
        system->AppendMenu(MF_SEPARATOR);
        system->AppendMenu(MF_STRING, kAboutCommand, about->c_str());
        d.SetIcon(big, TRUE);
        d.SetIcon(small, FALSE);
    };
    panel.m_onSysCommand = [&](CScriptDlg& d, UINT id) {
        commands.push_back(id);
        // The About box runs modally inside the panel's run.
        CScriptDlg about(kAboutId, &d);
        // The Enter is queued from inside the About box's own loop. The panel's remaining steps
        // wait until this nested run has ended.
        about.m_steps.push_back([](CScriptDlg&) { hl::PressKey(VK_RETURN); });
        EXPECT_EQ(about.DoModal(), IDOK);
    };
    panel.m_steps.push_back([&](CScriptDlg& d) {
        EXPECT_EQ(d.GetIcon(TRUE), big);
        EXPECT_EQ(d.GetIcon(FALSE), small);
        EXPECT_EQ(HICON(static_cast<std::uint32_t>(d.SendMessage(WM_QUERYDRAGICON))), big);
        // Alt+Space opens the system menu; the letter of the new entry chooses it.
        hl::KeyDown(VK_MENU);
        hl::PressKey(VK_SPACE);
        // Alt is released before the letter, so that A arrives as a plain key in the open menu.
        hl::KeyUp(VK_MENU);
        hl::PressKey('A');
    });
    panel.m_steps.push_back([](CScriptDlg& d) {
        // A click on the caption icon opens it too; the entries keep their order.
        CRect window;
        d.GetWindowRect(&window);
        CPoint client(0, 0);
        d.ClientToScreen(&client);
        // The click lands 8 pixels in from the left edge and, vertically, halfway between the
        // window's top and the top of the client area, which is inside the caption.
        hl::Click(window.left + 8, (window.top + client.y) / 2);
        // With nothing selected yet, Up goes to the last entry, the one appended at
        // initialisation.
        hl::PressKey(VK_UP);
        hl::PressKey(VK_RETURN);
    });
    panel.m_steps.push_back([](CScriptDlg&) { hl::PressKey(VK_ESCAPE); });
    EXPECT_EQ(panel.DoModal(), IDCANCEL);
    // One command from the keyboard route and one from the mouse route.
    EXPECT_EQ(commands, (std::vector<UINT> { kAboutCommand, kAboutCommand }));
}

TEST_F(AfxDialogTest, SystemMenuCopyFollowsTheStylesAndReverts)
{
    CScriptDlg panel;
    ASSERT_TRUE(panel.Create(kPanelId));
    CMenu* system = panel.GetSystemMenu(FALSE);
    ASSERT_TRUE(system);
    std::vector<UINT> ids;
    // A separator has no command and reports the id 0, which is the 0 in the expected list.
    for (UINT i = 0; i < system->GetMenuItemCount(); ++i) ids.push_back(system->GetMenuItemID(static_cast<int>(i)));
    // A dialog with a minimise box but no frame to size or maximise.
    EXPECT_EQ(ids, (std::vector<UINT> { static_cast<UINT>(SC_RESTORE), static_cast<UINT>(SC_MOVE),
                                        static_cast<UINT>(SC_MINIMIZE), 0, static_cast<UINT>(SC_CLOSE) }));
    system->AppendMenu(MF_STRING, kAboutCommand, L"关于");
    EXPECT_EQ(panel.GetSystemMenu(FALSE)->GetMenuItemCount(), 6u);
    // TRUE discards the changed copy and returns null. The menu is therefore fetched anew
    // afterwards, and the count falls from 6 back to 5; the earlier pointer is not used again.
    EXPECT_FALSE(panel.GetSystemMenu(TRUE));
    EXPECT_EQ(panel.GetSystemMenu(FALSE)->GetMenuItemCount(), 5u);
    panel.DestroyWindow();
}

TEST_F(AfxDialogTest, BackgroundColourPaintsTheDialogAndItsTexts)
{
    platform::DialogTemplate t(1, 100, 40, WS_POPUP | WS_VISIBLE);
    t.Font(L"宋体", 9);
    // The text is two blanks, so no glyph can cover the pixel examined below.
    t.Control(-1, L"Static", L"  ", WS_VISIBLE, 10, 10, 40, 10);
    CDialogEx dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    const COLORREF colour = RGB(20, 40, 90);
    dlg.SetBackgroundColor(colour);
    // Painting has to be finished before pixels are read.
    hl::PumpUntilIdle();
    HDC dc = ::GetDC(dlg.GetSafeHwnd());
    EXPECT_EQ(::GetPixel(dc, 2, 2), colour);
    // Inside the static: its background is the dialog's.
    EXPECT_EQ(::GetPixel(dc, 20, 20), colour);
    ::ReleaseDC(dlg.GetSafeHwnd(), dc);
    dlg.DestroyWindow();
}

TEST_F(AfxDialogTest, MessageBoxInsideADialogInsideTheFramesModalRun)
{
    CModalFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"主框架", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                               HWND(), HMENU()));
    theApp.m_pMainWnd = &frame;
    // Posted, not sent, so that it is handled inside the loop started on the next line.
    frame.PostMessage(WM_APP + 3);
    EXPECT_EQ(frame.RunModalLoop(MLF_NOIDLEMSG), 5);
    // The numbers are the standard button ids: 6 is IDYES and 1 is IDOK.
    EXPECT_EQ(frame.log, (std::vector<std::string> { "frame disabled", "box 6", "dialog enabled", "dialog 1" }));
    EXPECT_EQ(platform::ShownMessageBoxes().at(0).caption, std::wstring(AfxGetAppName()));
    EXPECT_TRUE(frame.IsWindowEnabled());
    frame.DestroyWindow();
}


TEST_F(AfxDialogTest, FileAndColourDialogsOfTheFramework)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("afxfiledlg_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::wstring dir = platform::Utf8ToWide(folder.string());

    // The framework's filter text: "description|patterns|...||".
    platform::ScriptDialogAnswers({ { IDOK, dir + L"/导出.csv" }, { IDCANCEL } });
    CFileDialog save(FALSE, L"csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     L"Chart Seperate Value (*.csv)|*.csv|All Files (*.*)|*.*||");
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_STREQ(save.GetPathName().GetString(), (dir + L"/导出.csv").c_str());
    EXPECT_STREQ(save.GetFileName().GetString(), L"导出.csv");
    EXPECT_STREQ(save.GetFileExt().GetString(), L"csv");
    EXPECT_STREQ(save.GetFileTitle().GetString(), L"导出");
    EXPECT_STREQ(save.GetFolderPath().GetString(), dir.c_str());
    CFileDialog open(TRUE, nullptr, L"*.dt", OFN_HIDEREADONLY, L"画线文件(*.dt)|*.dt|所有文件 (*.*)|*.*||");
    EXPECT_EQ(open.DoModal(), IDCANCEL);

    platform::ScriptDialogAnswers({ { IDOK, L"", RGB(0x12, 0x34, 0x56) } });
    CColorDialog colour;
    EXPECT_EQ(colour.m_cc.Flags & CC_RGBINIT, 0u);  // a zero start colour is no start colour
    ASSERT_EQ(colour.DoModal(), IDOK);
    EXPECT_EQ(colour.GetColor(), RGB(0x12, 0x34, 0x56));
    // Compares addresses: the dialog works on the shared array of custom colours, not on an array
    // of its own.
    EXPECT_EQ(colour.m_cc.lpCustColors, CColorDialog::GetSavedCustomColors());
    fs::remove_all(folder);
}

TEST_F(AfxDialogTest, EscapeInAMultiLineEditStillCancels)
{
    platform::DialogTemplate t(1, 160, 90);
    t.Font(L"宋体", 9);
    // ES_WANTRETURN gives Enter to the edit control instead of the default button; Escape must
    // still reach the dialog.
    t.Control(401, L"Edit", L"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN, 7, 7, 140, 50);
    t.Control(IDOK, L"Button", L"确定", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 40, 66, 50, 14);
    t.Control(IDCANCEL, L"Button", L"取消", WS_VISIBLE | WS_TABSTOP, 97, 66, 50, 14);
    CScriptDlg dlg;
    // The dialog is built from the template in memory, so t has to outlive DoModal.
    dlg.InitModalIndirect(&t);
    CString typed;
    dlg.m_steps.push_back([](CScriptDlg& d) {
        d.GotoDlgCtrl(d.GetDlgItem(401));
        hl::TypeText(L"a");
        hl::PressKey(VK_RETURN);  // a new line, not OK
        hl::TypeText(L"b");
    });
    dlg.m_steps.push_back([&](CScriptDlg& d) {
        // Read in a second step, after the loop has handled the typed keys, and before Escape
        // removes the control.
        d.GetDlgItemText(401, typed);
        hl::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // A multi-line edit stores the line break as two characters, carriage return and line feed.
    EXPECT_STREQ(typed.GetString(), L"a\r\nb");
}

namespace {

// A control drawn off-screen on a fresh (black) bitmap, filled with the parent's button brush
// as the terminal's own buttons are.
class CBufferedButton : public CWnd {
protected:
    // The drawing reaches the screen when buffer is destroyed. It is declared after paint and
    // therefore destroyed first, while the paint DC it copies to still exists. If the parent
    // answers with no brush, nothing is filled and the bitmap stays black.
    afx_msg void OnPaint()
    {
        CPaintDC paint(this);
        CRect client;
        GetClientRect(&client);
        CMemDC buffer(paint, this);
        const HDC memory = buffer.GetDC();
        const HBRUSH brush(static_cast<std::uint32_t>(GetParent()->SendMessage(
            WM_CTLCOLORBTN, static_cast<WPARAM>(memory.value), static_cast<LPARAM>(m_hWnd.value))));
        if (brush) ::FillRect(memory, &client, brush);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBufferedButton, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

COLORREF BrushColour(LRESULT answer)
{
    LOGBRUSH lb {};
    const HBRUSH brush(static_cast<std::uint32_t>(answer));
    // GetObjectW returns the number of bytes written, so a handle that is not a brush is caught by
    // the size. CLR_INVALID cannot equal a system colour, so such an answer fails the comparison.
    if (!brush || ::GetObjectW(brush, sizeof lb, &lb) != sizeof lb) return CLR_INVALID;
    return lb.lbColor;
}

}  // namespace

TEST_F(AfxDialogTest, ADialogWithoutColoursOfItsOwnAnswersTheSystemBrushes)
{
    platform::DialogTemplate t(1, 100, 40, WS_POPUP | WS_VISIBLE);
    t.Font(L"宋体", 9);
    CDialogEx dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    CBufferedButton button;
    // Placed in pixels, not dialog units: x 10 to 50 and y 10 to 30, which puts its centre at 30,
    // 20.
    ASSERT_TRUE(button.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 30), &dlg, 7));
    const struct {
        UINT message;
        int colour;
    } cases[] = { { WM_CTLCOLORDLG, COLOR_BTNFACE },
                  { WM_CTLCOLORBTN, COLOR_BTNFACE },
                  { WM_CTLCOLORSTATIC, COLOR_BTNFACE },
                  { WM_CTLCOLOREDIT, COLOR_WINDOW },
                  { WM_CTLCOLORLISTBOX, COLOR_WINDOW },
                  { WM_CTLCOLORSCROLLBAR, COLOR_SCROLLBAR } };
    HDC dc = ::GetDC(button.GetSafeHwnd());
    for (const auto& c : cases) {
        // Sends what a control would send: its DC in wParam and its window handle in lParam. The
        // reply is a brush handle.
        const LRESULT answer = dlg.SendMessage(c.message, static_cast<WPARAM>(dc.value),
                                               static_cast<LPARAM>(button.GetSafeHwnd().value));
        EXPECT_EQ(BrushColour(answer), ::GetSysColor(c.colour)) << hl::MessageName(c.message);
    }
    ::ReleaseDC(button.GetSafeHwnd(), dc);
    // On screen the off-screen control shows the dialog's face, not its black bitmap.
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(dlg.GetSafeHwnd());
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // The two colour layouts differ: a COLORREF holds red in the lowest byte, the pixel buffer
    // holds it in the highest of the three. For RGB(0x12, 0x34, 0x56) the first is 0x563412 and
    // the second 0x123456. The mask removes the top byte.
    EXPECT_EQ(shot.at(30, 20) & 0xFFFFFFu, (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face));
    button.DestroyWindow();
    dlg.DestroyWindow();
}

namespace {

TEST_F(AfxDialogTest, AChildTemplateWithoutParentGoesUnderTheMainWindow)
{
    platform::DialogTemplate panel(1, 100, 40, WS_CHILD);
    CDialog orphan;
    // The fixture has cleared m_pMainWnd, so there is no window to fall back on.
    EXPECT_FALSE(orphan.CreateIndirect(&panel)) << "no main window: a child needs a parent";

    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"主框架", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                              HWND(), HMENU()));
    theApp.m_pMainWnd = &main;
    CDialog byTemplate;
    ASSERT_TRUE(byTemplate.CreateIndirect(&panel));
    // The same fallback shows differently by style: the child template gets the main window as its
    // parent, while the form below gets it as owner, read with GW_OWNER.
    EXPECT_EQ(::GetParent(byTemplate.GetSafeHwnd()), main.GetSafeHwnd());
    CDialog byResource;
    ASSERT_TRUE(byResource.Create(kFormId));
    EXPECT_EQ(::GetWindow(byResource.GetSafeHwnd(), GW_OWNER), main.GetSafeHwnd()) << "a pop-up is owned by it";
    byTemplate.DestroyWindow();
    byResource.DestroyWindow();
    main.DestroyWindow();
}

}  // namespace
