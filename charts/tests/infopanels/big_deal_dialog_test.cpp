// The big-deal settings dialog, headless: what it shows at opening, what OK stores for a standard
// kept or not kept, entries it refuses, and the combined window's command that runs it modally
// over an item information window.
#include <gtest/gtest.h>

#include "InfoPanelKit.h"
#include "charts/infopanels/DlgBigDealCfg.h"
#include "platform/commctrl.h"
#include "platform/headless.h"
#include "platform/windlg.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace big_deal_dialog_test {

namespace hl = platform::headless;
using zrgraph::CDlgBigDealCfg;

// Answers "GetBigDealValue" and records the commands.
class StandardWindow : public Veko::Kernel::ContentWindow {
public:
    // The call is recorded before it is answered, so commands keeps the order in which the code
    // under test asked. Any command but "GetBigDealValue" gets an empty pointer.
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override
    {
        commands.push_back({ command, params });
        if (command == L"GetBigDealValue") return std::make_shared<std::wstring>(value);
        return {};
    }
    std::wstring value { L"0" };
    std::vector<std::pair<std::wstring, TextMap>> commands;
};

// HeldClock comes first among the bases, so it is constructed before the stage and destroyed after
// it; the stage's whole life and the destructor's pump fall inside it.
class BigDealDialog : private platform::headless::HeldClock, public testing::Test {
protected:
    // Runs before the members are destroyed, so messages still queued are delivered while the
    // stage exists.
    ~BigDealDialog() override { hl::PumpUntilIdle(); }
    // Takes Json values rather than numbers, so that a test can also store texts that are no
    // standard. It writes the tree directly, and the tests that count saves set the counter to 0
    // afterwards.
    void Store(const Json::Value& standard, const Json::Value& persistent)
    {
        stage.options->tree[L"大单提取配置"][L"大单提取.标准"] = standard;
        stage.options->tree[L"大单提取配置"][L"大单提取.持久"] = persistent;
    }
    Json::Value Stored(const wchar_t* key) { return stage.options->tree[L"大单提取配置"][key]; }
    // Made modeless, so that the test plays the user.
    void Open(CDlgBigDealCfg& dialog)
    {
        // A failed ASSERT leaves only this helper; the calling test would go on with a dialog that
        // has no window.
        ASSERT_TRUE(dialog.CreateIndirect(dialog.m_lpDialogTemplate, nullptr));
        dialog.ShowWindow(SW_SHOW);
    }
    std::wstring Text(CDialog& dialog, int id)
    {
        CString text;
        dialog.GetDlgItem(id)->GetWindowText(text);
        return text.str();
    }
    void Type(CDialog& dialog, const wchar_t* text) { dialog.GetDlgItem(zrgraph::BigDealStandardEdit)->SetWindowText(text); }
    void Check(CDialog& dialog, bool on)
    {
        // BM_SETCHECK changes the state without sending a click, so the dialog learns of it only
        // by reading the box.
        dialog.SendDlgItemMessage(zrgraph::BigDealPersistentCheck, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // Plays a click on OK: the command id in the low word, BN_CLICKED in the high word and the
    // button's handle in lParam. SendMessageW returns after the handler has run, and the pump then
    // delivers whatever it posted.
    static void Confirm(HWND dialog)
    {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     static_cast<LPARAM>(static_cast<std::uint32_t>(GetDlgItem(dialog, IDOK))));
        hl::PumpUntilIdle();
    }

    infopaneltest::PanelStage stage;
};

// The two values come from different places: the standard is the caller's 20, not the stored 7,
// while the check box follows the stored 1.
TEST_F(BigDealDialog, ItShowsTheCallersStandardAndTheStoredChoice)
{
    Store(7, 1);
    CDlgBigDealCfg dialog(nullptr, 20);
    EXPECT_EQ(dialog.standard, 20u);
    EXPECT_EQ(dialog.persistent, 1);
    EXPECT_FALSE(dialog.changed);
    Open(dialog);
    EXPECT_EQ(Text(dialog, zrgraph::BigDealStandardEdit), L"20");
    EXPECT_EQ(dialog.SendDlgItemMessage(zrgraph::BigDealPersistentCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
    int low = -1, high = -1;
    // The spin writes its limits through the two pointers; starting both at -1 makes an unanswered
    // message fail the checks.
    dialog.SendDlgItemMessage(zrgraph::BigDealStandardSpin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                              reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 9999999);
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption.str(), L"大单提取");
    dialog.DestroyWindow();
}

// The typed standard reaches dialog.standard in each case, but storage gets it only with the box
// checked. Unchecked, 35 leaves 35 in the dialog and 0 in storage, so that the stored 7 does not
// survive.
TEST_F(BigDealDialog, OkStoresTheStandardOnlyWhenItIsKept)
{
    struct Case {
        const char* name;
        bool keep;
        const wchar_t* typed;
        unsigned standard;
        int storedStandard;
    };
    const Case cases[] = {
        { "not kept: 0 stored, the typed standard for the window", false, L"35", 35, 0 },
        { "kept", true, L"35", 35, 35 },
        { "an empty box is 0", true, L"", 0, 0 },
        { "beyond the spin's range", true, L"12345678", 9999999, 9999999 },
    };
    for (const Case& c : cases) {
        // Starting again from 7 and 1, with 20 from the caller, makes every case a real change, so
        // changed must be true and exactly one save is due for both keys together.
        Store(7, 1);
        stage.options->saves = 0;
        CDlgBigDealCfg dialog(nullptr, 20);
        Open(dialog);
        Check(dialog, c.keep);
        Type(dialog, c.typed);
        Confirm(dialog.GetSafeHwnd());
        EXPECT_EQ(dialog.standard, c.standard) << c.name;
        EXPECT_EQ(dialog.persistent, c.keep ? 1 : 0) << c.name;
        EXPECT_TRUE(dialog.changed) << c.name;
        EXPECT_EQ(stage.options->saves, 1) << c.name;
        EXPECT_EQ(Stored(L"大单提取.标准").asInt(), c.storedStandard) << c.name;
        EXPECT_EQ(Stored(L"大单提取.持久").asInt(), c.keep ? 1 : 0) << c.name;
        EXPECT_FALSE(IsWindowVisible(dialog.GetSafeHwnd())) << c.name << ": closed with OK";
        // No modal loop owns this dialog, so the test takes the window down itself after OK has
        // hidden it.
        dialog.DestroyWindow();
    }
}

TEST_F(BigDealDialog, OkWithoutAChangeTouchesNothing)
{
    // The second pass starts from an empty tree: confirming defaults must not even create the
    // missing keys, which the comparison with the copy would show.
    for (const bool stored : { true, false }) {
        if (stored) Store(0, 0);
        else stage.options->tree = Json::Value(Json::objectValue);
        const Json::Value before = stage.options->tree;
        stage.options->saves = 0;
        CDlgBigDealCfg dialog(nullptr, 0);
        Open(dialog);
        Confirm(dialog.GetSafeHwnd());
        dialog.DestroyWindow();
        EXPECT_FALSE(dialog.changed) << stored;
        EXPECT_EQ(stage.options->saves, 0) << stored;
        EXPECT_EQ(stage.options->tree, before) << stored;
    }
    // Only the window's standard changed: nothing stored, but a change.
    Store(0, 0);
    // The box stays unchecked, so the value to store is 0, which is there already. Only the step
    // from 4 to 9 counts as a change.
    CDlgBigDealCfg dialog(nullptr, 4);
    Open(dialog);
    Type(dialog, L"9");
    Confirm(dialog.GetSafeHwnd());
    dialog.DestroyWindow();
    EXPECT_TRUE(dialog.changed);
    EXPECT_EQ(stage.options->saves, 0);
}

TEST_F(BigDealDialog, EntriesThatAreNoStandardAreRefused)
{
    // A number too large to be read is refused, whereas 12345678 in the test above is readable and
    // is cut to 9999999.
    for (const wchar_t* typed : { L"-5", L"abc", L"99999999999" }) {
        Store(7, 1);
        stage.options->saves = 0;
        // The answer is queued before OK, since nobody is there to close the message box. Boxes
        // are counted by difference because the list may hold those of earlier rounds.
        platform::ScriptDialogAnswers({ { IDOK } });
        const std::size_t shown = platform::ShownMessageBoxes().size();
        CDlgBigDealCfg dialog(nullptr, 20);
        Open(dialog);
        Type(dialog, typed);
        Confirm(dialog.GetSafeHwnd());
        EXPECT_EQ(platform::ShownMessageBoxes().size(), shown + 1) << typed;
        EXPECT_TRUE(IsWindowVisible(dialog.GetSafeHwnd())) << typed << ": the dialog stays";
        EXPECT_EQ(dialog.standard, 20u) << typed;
        EXPECT_FALSE(dialog.changed) << typed;
        EXPECT_EQ(stage.options->saves, 0) << typed;
        EXPECT_EQ(Stored(L"大单提取.标准").asInt(), 7) << typed;
        dialog.DestroyWindow();
    }
    // Stored values that are no standard open as 0 before the caller's value.
    Store(L"abc", L"x");
    CDlgBigDealCfg dialog(nullptr, 3);
    EXPECT_EQ(dialog.persistent, 0);
}

// The modal loop runs the timer, which plays the user on the open dialog.
struct ModalUser {
    // A timer callback takes no argument of the test's own, so the user is reached through this
    // static pointer. It is returned by reference to let the test set and clear it.
    static ModalUser*& Current()
    {
        static ModalUser* user = nullptr;
        return user;
    }
    bool keep { false };
    const wchar_t* typed { L"" };
};

void PlayBigDealUser(HWND, UINT, UINT_PTR id, DWORD)
{
    const HWND dialog = hl::FindWindowByText(L"大单提取");
    // With no dialog yet the timer is left running, so a later tick tries again.
    if (!dialog) return;
    // Without a window SetTimer chooses the id itself, so the one handed to the callback must be
    // used. Killing it before OK is sent keeps the user from playing twice.
    KillTimer(HWND(), id);
    ModalUser* user = ModalUser::Current();
    SendDlgItemMessageW(dialog, zrgraph::BigDealPersistentCheck, BM_SETCHECK, user->keep ? BST_CHECKED : BST_UNCHECKED, 0);
    SetDlgItemTextW(dialog, zrgraph::BigDealStandardEdit, user->typed);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 static_cast<LPARAM>(static_cast<std::uint32_t>(GetDlgItem(dialog, IDOK))));
}

// With the window's standard at 5, an unkept 12 goes to this window alone as "BigDealChanged", a
// kept 12 is broadcast, and an unkept 5 does neither and makes the command return false.
TEST_F(BigDealDialog, TheCommandPassesTheResultToTheWindowOrToAll)
{
    struct Case {
        bool keep;
        const wchar_t* typed;
        bool toWindow;
        bool broadcast;
    };
    const Case cases[] = {
        { false, L"12", true, false },
        { true, L"12", false, true },
        { false, L"5", false, false },  // the window's own standard, nothing stored: no change
    };
    for (const Case& c : cases) {
        Store(0, 0);
        stage.normal->calls.clear();
        Veko::Utility::Handle<StandardWindow> window(new StandardWindow);
        window->value = L"5";
        ModalUser user { c.keep, c.typed };
        ModalUser::Current() = &user;
        SetTimer(HWND(), 0, 1, &PlayBigDealUser);
        // The timer is due after 1 ms; moving the clock by 20 makes it ready for the modal loop
        // that the command starts.
        hl::AdvanceClock(20);
        EXPECT_EQ(zrgraph::RunBigDealCommand(*window, nullptr), c.toWindow || c.broadcast) << c.typed;
        // user lives only for this round, so the pointer must not outlast it.
        ModalUser::Current() = nullptr;
        ASSERT_FALSE(window->commands.empty());
        EXPECT_EQ(window->commands.front().first, L"GetBigDealValue");
        // The size is tested first, which guards the access to commands[1] and also rules out
        // further commands.
        const bool told = window->commands.size() == 2 && window->commands[1].first == L"BigDealChanged" &&
                          window->commands[1].second.at(L"Value") == c.typed;
        EXPECT_EQ(told, c.toWindow) << c.keep << " " << c.typed;
        bool sent = false;
        for (const auto& call : stage.normal->calls) sent = sent || call.msgId == zrgraph::BigDealSettingsChanged;
        EXPECT_EQ(sent, c.broadcast) << c.keep << " " << c.typed;
    }
}

}  // namespace big_deal_dialog_test
