// The any-cycle dialogs: the next hot key, what the number edit keeps while the user types, the
// custom cycle entry and its search shortcut written on OK, and the input dialog's stored text.
#include <gtest/gtest.h>

#include <climits>

#include "charts/dialogs/DlgAnyCycle.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/component/ShortcutSvcI.h"
#include "testing/GraphComponentKit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace any_cycle_dialog_test {

using Veko::Interface::ShortcutItem;
using Veko::Interface::ShortcutList;
using Veko::Utility::Handle;
namespace hl = platform::headless;

// Stands in for the shortcut service. UpdateSearchShortcut adds to the list that
// GetSearchShortcuts hands out, while SaveSearchShortcuts stores what it is given, so a test can
// tell an entry that was only added from one that was also saved.
class RecordingShortcuts : public Veko::Kernel::ServiceInterface, public Veko::Interface::ShortcutSvcI {
public:
    RecordingShortcuts() : ServiceInterface(L"Veko.Platform.Service.ShortcutSvc", 1) {}

    ShortcutList search;
    // One copy of the whole list for each save: the outer size counts the saves, the inner size
    // the entries in that save.
    std::vector<ShortcutList> saved;

    void LoadScheme(std::wstring) override {}
    void AddShortcut(const wchar_t*, std::int32_t, const std::map<std::wstring, std::wstring>&,
                     const std::map<std::wstring, std::wstring>&) override
    {
    }
    void UpdateShortcut(const ShortcutItem&) override {}
    void UpdateSearchShortcut(const ShortcutItem& item) override { search.push_back(item); }
    const ShortcutList& GetSearchShortcuts() override { return search; }
    void SaveSearchShortcuts(const ShortcutList& items) override { saved.push_back(items); }
    const ShortcutList& GetShortcuts() override { return search; }
    void SaveShortcuts(const ShortcutList&) override {}
    bool HandleKey(std::uint32_t, std::uint32_t) override { return false; }
    std::wstring GetShortcutHelpNotification() override { return {}; }
    std::wstring FormatMenuText(std::wstring name, std::wstring, std::wstring) override { return name; }
    std::wstring GetShortcutText(std::wstring) override { return {}; }
};

// Builds a tree with one Menu entry for each key. No keys still give an empty array, which
// NextHotKey treats differently from a missing Menu: 1 instead of 920.
Json::Value MenuOf(std::initializer_list<const wchar_t*> hotKeys)
{
    Json::Value tree(Json::objectValue);
    tree[L"Menu"] = Json::Value(Json::arrayValue);
    for (const wchar_t* key : hotKeys) {
        Json::Value entry(Json::objectValue);
        // A null pointer leaves HotKey out of the entry altogether, rather than storing an empty
        // text.
        if (key) entry[L"HotKey"] = key;
        tree[L"Menu"].append(entry);
    }
    return tree;
}

class AnyCycleDialog : public testing::Test {
protected:
    // The dialogs live in the tests' bodies and destroy their windows as they go.
    ~AnyCycleDialog() override { hl::PumpUntilIdle(); }
    // Made modeless, so that the test plays the user.
    void Open(CDialog& dialog)
    {
        // A failed ASSERT returns from Open only, so the test goes on after the failure is
        // recorded.
        ASSERT_TRUE(dialog.CreateIndirect(dialog.m_lpDialogTemplate, nullptr));
    }
    std::wstring Text(CDialog& dialog, int id)
    {
        CString text;
        dialog.GetDlgItem(id)->GetWindowText(text);
        return text.str();
    }
    void Type(CDialog& dialog, int id, const wchar_t* text)
    {
        // The text is replaced as a whole, not key by key. Pumping afterwards lets queued work
        // finish before the test reads the control.
        dialog.GetDlgItem(id)->SetWindowText(text);
        hl::PumpUntilIdle();
    }
    void Confirm(CDialog& dialog)
    {
        // The command a click on OK sends to its parent. SendMessage returns once the dialog has
        // handled it, and the pump then runs what that handling queued.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), static_cast<LPARAM>(static_cast<std::uint32_t>(dialog.GetDlgItem(IDOK)->GetSafeHwnd())));
        hl::PumpUntilIdle();
    }

    // Declared before options, whose initializer calls stage.Add; members are built in the order
    // of declaration.
    chartstest::GraphStage stage;
    Handle<frametest::RecordingOptionSvc> options { stage.Add<frametest::RecordingOptionSvc>() };
};

// Without a Menu array the key is 920. With one it is the largest number found plus one, counted
// from zero, so an empty array gives 1.
TEST_F(AnyCycleDialog, TheNextHotKeyFollowsTheLargestInTheMenu)
{
    struct Case {
        Json::Value tree;
        const wchar_t* expected;
    };
    Json::Value notArray(Json::objectValue);
    notArray[L"Menu"] = L"920";
    // In the case of 925, no key and "abc", the last two are passed over and 925 + 1 gives 926.
    // 2147483647 is the largest 32-bit integer and stays as it is instead of wrapping.
    const Case cases[] = {
        { Json::Value(Json::objectValue), L"920" }, { notArray, L"920" },
        { MenuOf({}), L"1" },                        { MenuOf({ L"920", L"925" }), L"926" },
        { MenuOf({ L"925", nullptr, L"abc" }), L"926" }, { MenuOf({ L"2147483647" }), L"2147483647" },
        { Json::Value(), L"920" },
    };
    for (const Case& c : cases) EXPECT_EQ(zrgraph::CDlgAnyCycle::NextHotKey(c.tree), c.expected);
    // The same rule through the option service. No window is opened, so the key does not depend on
    // the controls.
    options->tree = MenuOf({ L"920", L"925" });
    zrgraph::CDlgAnyCycle dialog;
    EXPECT_EQ(dialog.HotKey(), L"926");
}

TEST_F(AnyCycleDialog, TheNumberEditKeepsAUsableCount)
{
    zrgraph::CDlgAnyCycle dialog;
    Open(dialog);
    EXPECT_EQ(Text(dialog, zrgraph::AnyCycleHotKeyEdit), L"920");
    // The count is held between 1 and 10000. 99999999999 does not fit 32 bits and must still end
    // at the upper limit, not at a wrapped value.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        { L"0007", L"7" }, { L"20000", L"10000" }, { L"", L"1" }, { L"0", L"1" }, { L"10000", L"10000" }, { L"99999999999", L"10000" },
    };
    for (const auto& [typed, kept] : cases) {
        Type(dialog, zrgraph::AnyCycleNumberEdit, typed);
        EXPECT_EQ(Text(dialog, zrgraph::AnyCycleNumberEdit), kept) << typed;
    }
}

TEST_F(AnyCycleDialog, OkAddsTheCycleToTheMenuAndRegistersItsHotKey)
{
    const auto shortcuts = stage.Add<RecordingShortcuts>();
    // Three entries, one without a key: the new entry gets index 3 and the hot key 925 + 1 = 926.
    options->tree = MenuOf({ L"920", nullptr, L"925" });
    zrgraph::CDlgAnyCycle dialog;
    Open(dialog);
    Type(dialog, zrgraph::AnyCycleNumberEdit, L"7");
    Confirm(dialog);
    EXPECT_EQ(options->saves, 1);
    EXPECT_EQ(options->tree[L"行情配置"][L"任意分钟技术分析分钟数"].asString(), L"7");
    ASSERT_EQ(options->tree[L"Menu"].size(), 4u);
    const Json::Value& entry = options->tree[L"Menu"][3u];
    // 2000 plus the number of entries before the addition, here 3; the test for days starts with
    // none and gets 2000.
    EXPECT_EQ(entry[L"UID"].asInt(), 2003);
    EXPECT_EQ(entry[L"id"].asString(), L"10482");
    EXPECT_EQ(entry[L"Name"].asString(), L"7分钟");
    EXPECT_EQ(entry[L"CheckInfo"][L"DefinedCheckState"].asString(), L"KLine_7Min");
    EXPECT_EQ(entry[L"CheckInfo"][L"StateKey"].asString(), L"CurrentCycle");
    // The menu entry has the count inside the cycle's name, whereas the shortcut below names
    // KLine_AnyMin and passes 7 separately as Interval.
    EXPECT_EQ(entry[L"Param"][L"Cycle"].asString(), L"KLine_7Min");
    EXPECT_EQ(entry[L"Call"].asString(), L"ChangeCycle");
    EXPECT_EQ(entry[L"cycleType"].asString(), L"143");
    EXPECT_EQ(entry[L"num"].asInt(), 7);
    EXPECT_EQ(entry[L"HotKey"].asString(), L"926");
    EXPECT_TRUE(entry[L"FetchAndUpdateState"].asBool());

    ASSERT_EQ(shortcuts->search.size(), 1u);
    const ShortcutItem& item = shortcuts->search[0];
    EXPECT_EQ(item.Text, L"926");
    EXPECT_EQ(item.NameShow, L"7分钟");
    EXPECT_EQ(item.Instruct, L"ChangeCycle");
    EXPECT_EQ(item.InstructParam,
              (std::map<std::wstring, std::wstring> { { L"Cycle", L"KLine_AnyMin" }, { L"Assigned", L"1" }, { L"Interval", L"7" } }));
    EXPECT_EQ(item.InstructParamEx, (std::map<std::wstring, std::wstring> { { L"CustomCycle", L"1" } }));
    ASSERT_EQ(shortcuts->saved.size(), 1u);
    // The saved list already holds the new entry, so the update has to come before the save.
    EXPECT_EQ(shortcuts->saved[0].size(), 1u);
}

TEST_F(AnyCycleDialog, DaysWithoutTheShortcutServiceStillWriteTheSettings)
{
    zrgraph::CDlgAnyCycle dialog;
    Open(dialog);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the dialog cannot count on that notice to learn that
    // days were chosen.
    SendDlgItemMessageW(dialog.GetSafeHwnd(), zrgraph::AnyCycleCombo, CB_SETCURSEL, 1, 0);
    Type(dialog, zrgraph::AnyCycleNumberEdit, L"3");
    Confirm(dialog);
    EXPECT_EQ(options->tree[L"行情配置"][L"任意天技术分析分天数"].asString(), L"3");
    ASSERT_EQ(options->tree[L"Menu"].size(), 1u);
    EXPECT_EQ(options->tree[L"Menu"][0u][L"Name"].asString(), L"3天");
    EXPECT_EQ(options->tree[L"Menu"][0u][L"cycleType"].asString(), L"145");
    EXPECT_EQ(options->tree[L"Menu"][0u][L"UID"].asInt(), 2000);
    EXPECT_EQ(options->tree[L"Menu"][0u][L"HotKey"].asString(), L"920");
}

TEST_F(AnyCycleDialog, TheInputDialogStoresWhatWasTyped)
{
    options->SetQuoteOption(L"任意天技术分析分天数", L"12");
    zrgraph::CDlgAnyCycleInput dialog;
    // Set before the window is created, because the label and the stored text shown at opening
    // depend on it.
    dialog.m_cycle = L"KLine_AnyDay";
    Open(dialog);
    EXPECT_EQ(Text(dialog, zrgraph::AnyCycleInputEdit), L"12");
    EXPECT_EQ(Text(dialog, zrgraph::AnyCycleInputLabel), L"请输入天数：");
    // Unlike the number edit of CDlgAnyCycle, this one leaves an empty text alone, and OK stores
    // it.
    Type(dialog, zrgraph::AnyCycleInputEdit, L"");
    Confirm(dialog);
    EXPECT_EQ(dialog.m_value, L"");
    EXPECT_EQ(options->tree[L"行情配置"][L"任意天技术分析分天数"].asString(), L"");
    // isMember looks without changing the tree; operator[] on this non-const value would add the
    // missing member.
    EXPECT_EQ(options->tree[L"行情配置"].isMember(L"任意分钟技术分析分钟数"), false);
}

}  // namespace any_cycle_dialog_test
