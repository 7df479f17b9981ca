// The load-strategy dialog: the catalogue's tree without the built-in group and the chart
// strategies, the descriptions, the periods, the variety list and its prompt, and the instance
// OK makes.
#include "StrategyWindowKit.h"

#include "manage/strategywin/DlgLoadStrategy.h"
#include "manage/strategywin/StrategyDialogTemplates.h"
#include "platform/commctrl_treeview.h"

namespace strategytest {

namespace {

using Veko::Strategy::StrategyInst;

using Veko::Strategy::DlgLoadStrategy;
namespace LoadIds = Veko::Strategy::LoadIds;

// The tree as "group: child, child" lines.
std::vector<std::wstring> TreeLines(CTreeCtrl& tree)
{
    std::vector<std::wstring> lines;
    for (HTREEITEM group = tree.GetRootItem(); group; group = tree.GetNextSiblingItem(group)) {
        std::wstring line = tree.GetItemText(group).GetString();
        line += L":";
        for (HTREEITEM child = tree.GetChildItem(group); child; child = tree.GetNextSiblingItem(child))
            line += L" " + std::wstring(tree.GetItemText(child).GetString());
        lines.push_back(line);
    }
    return lines;
}

HTREEITEM FindItem(CTreeCtrl& tree, const std::wstring& text)
{
    for (HTREEITEM group = tree.GetRootItem(); group; group = tree.GetNextSiblingItem(group)) {
        if (text == tree.GetItemText(group).GetString()) return group;
        for (HTREEITEM child = tree.GetChildItem(group); child; child = tree.GetNextSiblingItem(child))
            if (text == tree.GetItemText(child).GetString()) return child;
    }
    return HTREEITEM();
}

std::vector<std::wstring> Entries(CListBox& list)
{
    std::vector<std::wstring> entries;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        entries.emplace_back(text.GetString());
    }
    return entries;
}

class LoadStrategyDialog : public testing::Test {
protected:
    explicit LoadStrategyDialog(std::size_t periods = 16) : installation(true, periods)
    {
        for (std::size_t i = manager->InstanceCount(); i-- > 0;) manager->RemoveInstance(manager->InstanceAt(i)->Id());
    }

    // Runs a dialog with the steps, each given it; the last one should end it.
    INT_PTR Run(std::vector<ModalPlayer::Step> steps)
    {
        ModalPlayer player(std::move(steps));
        const INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(player.Done());
        return result;
    }
    // A step that asks for a variety with 添 加; the next step must answer the prompt.
    ModalPlayer::Step Add()
    {
        return [](HWND load) { PostCommand(load, LoadIds::Add); };
    }
    // The prompt's answer: `text` typed, then OK (or Cancel).
    static ModalPlayer::Step Answer(const std::wstring& text, bool ok = true)
    {
        return [text, ok](HWND prompt) {
            EXPECT_EQ(WindowTextOf(prompt), L"品种");
            EXPECT_EQ(WindowTextOf(::GetDlgItem(prompt, LoadIds::VarietyPrompt)), L"请输入品种");
            ::SetDlgItemTextW(prompt, LoadIds::VarietyEdit, text.c_str());
            PostCommand(prompt, ok ? IDOK : IDCANCEL);
        };
    }
    void Press(int id)
    {
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, id).value));
    }
    void Select(const std::wstring& text)
    {
        const HTREEITEM item = FindItem(dialog.Tree(), text);
        ASSERT_TRUE(item) << platform::WideToUtf8(text);
        dialog.Tree().SelectItem(item);
    }
    std::wstring Description() { return WindowTextOf(::GetDlgItem(dialog.m_hWnd, LoadIds::Description)); }

    MainWindow main;
    WindowInstallation installation;
    std::shared_ptr<StrategyManager> manager = installation.manager;
    DlgLoadStrategy dialog { &main.window };
};

TEST_F(LoadStrategyDialog, ListsTheGroupsWithoutTheBuiltInOneOrTheChartStrategies)
{
    Run({ [&](HWND load) {
        EXPECT_EQ(WindowTextOf(load), L"     载入策略交易");
        EXPECT_EQ(TreeLines(dialog.Tree()), (std::vector<std::wstring> { L"示例: X", L"图表:" }));
        EXPECT_EQ(WindowTextOf(::GetDlgItem(load, LoadIds::Add)), L"添 加");
        EXPECT_EQ(WindowTextOf(::GetDlgItem(load, LoadIds::Delete)), L"删 除");
        EXPECT_EQ(WindowTextOf(::GetDlgItem(load, LoadIds::Up)), L"上 移");
        EXPECT_EQ(WindowTextOf(::GetDlgItem(load, LoadIds::Down)), L"下 移");
        EXPECT_EQ(dialog.Period().GetCount(), 16);
        EXPECT_EQ(dialog.Period().GetCurSel(), 11);
        PostCommand(load, IDCANCEL);
    } });
}

TEST_F(LoadStrategyDialog, AStrategyShowsItsDescriptionAsStyledJson)
{
    Run({ [&](HWND load) {
        Select(L"X");
        EXPECT_EQ(dialog.SelectedName(), L"X");
        EXPECT_EQ(Description(), Json::Value(L"abc").toStyledString());
        EXPECT_EQ(Description(), L"\"abc\"\n");
        Select(L"示例");
        EXPECT_EQ(Description(), L"\"abc\"\n") << "a group keeps the description";
        // A built-in strategy's name, even were it in the tree, shows no description.
        const HTREEITEM planted = dialog.Tree().InsertItem(L"B", FindItem(dialog.Tree(), L"图表"));
        dialog.Tree().SelectItem(planted);
        EXPECT_EQ(Description(), L"\"abc\"\n");
        PostCommand(load, IDCANCEL);
    } });
}

TEST_F(LoadStrategyDialog, TheVarietiesMoveUpAndDownWithinTheList)
{
    Run({ Add(), Answer(L"a"), Add(), Answer(L"b"), [&](HWND) {
             CListBox& list = dialog.Varieties();
             ASSERT_EQ(Entries(list), (std::vector<std::wstring> { L"a", L"b" }));
             list.SetCurSel(0);
             Press(LoadIds::Down);
             EXPECT_EQ(Entries(list), (std::vector<std::wstring> { L"b", L"a" }));
             EXPECT_EQ(list.GetCurSel(), LB_ERR) << "the moved entry is not selected";
             list.SetCurSel(1);
             Press(LoadIds::Down);
             EXPECT_EQ(Entries(list), (std::vector<std::wstring> { L"b", L"a" })) << "the last does not go down";
             list.SetCurSel(0);
             Press(LoadIds::Up);
             EXPECT_EQ(Entries(list), (std::vector<std::wstring> { L"b", L"a" })) << "the first does not go up";
             list.SetCurSel(0);
             Press(LoadIds::Delete);
             EXPECT_EQ(Entries(list), (std::vector<std::wstring> { L"a" }));
             list.SetCurSel(-1);
             Press(LoadIds::Delete);
             EXPECT_EQ(Entries(list), (std::vector<std::wstring> { L"a" })) << "no selection, nothing deleted";
         },
         Add(), Answer(L"ignored", false), [&](HWND load) {
             EXPECT_EQ(Entries(dialog.Varieties()), (std::vector<std::wstring> { L"a" })) << "Cancel adds nothing";
             PostCommand(load, IDCANCEL);
         } });
    EXPECT_EQ(manager->InstanceCount(), 0u) << "Cancel makes nothing";
}

TEST_F(LoadStrategyDialog, OkMakesOneStoppedInstanceWithADataKeyPerVariety)
{
    const std::wstring longVariety(10000, L'v');
    EXPECT_EQ(Run({ Add(), Answer(L"rb2705.SHFE"), Add(), Answer(L"xx.YY"), Add(), Answer(longVariety), [&](HWND load) {
                  Select(L"X");
                  PostCommand(load, IDOK);
              } }),
              IDOK);
    ASSERT_EQ(manager->InstanceCount(), 1u);
    const auto instance = manager->InstanceAt(0);
    EXPECT_EQ(instance->Item().Name, L"X");
    EXPECT_EQ(instance->GetState(), StrategyInst::Created) << "never started";
    EXPECT_EQ(Veko::Strategy::InstanceStateText(instance->GetState()), L"已停止");
    const std::vector<Veko::DataKey> keys = instance->GetDataKeyList();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].Stock, Veko::STKPTR(2000, L"rb2705"));
    EXPECT_EQ(keys[0].DataType, L"KLine_Day");
    EXPECT_EQ(keys[1].Stock, Veko::STKPTR()) << "a variety naming no instrument gives the empty stock key";
    EXPECT_EQ(keys[1].Stock.MarketID, -1);
    EXPECT_EQ(keys[1].DataType, L"KLine_Day");
    EXPECT_EQ(keys[2].Stock, Veko::STKPTR());
    const Json::Value stored = manager->Store().Read(instance->Id());
    ASSERT_TRUE(stored[L"DataKeyList"].isArray());
    EXPECT_EQ(stored[L"DataKeyList"].size(), 3u);
}

TEST_F(LoadStrategyDialog, OkOnAGroupOrWithNothingPickedMakesNothing)
{
    EXPECT_EQ(Run({ [&](HWND load) {
                  Select(L"示例");
                  PostCommand(load, IDOK);
              } }),
              IDOK);
    EXPECT_EQ(manager->InstanceCount(), 0u);
    DlgLoadStrategy again(&main.window);
    ModalPlayer player({ [](HWND load) { PostCommand(load, IDOK); } });
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(manager->InstanceCount(), 0u);
}

TEST_F(LoadStrategyDialog, TheManagerWindowOpensItAndListsWhatItMade)
{
    manager->ShowManagerWindow();
    hl::PumpUntilIdle();
    auto* window = manager->ManagerWindow();
    ASSERT_TRUE(window && window->m_hWnd);
    ModalPlayer player({ [](HWND load) {
                            auto* opened = dynamic_cast<DlgLoadStrategy*>(CWnd::FromHandlePermanent(load));
                            ASSERT_NE(opened, nullptr);
                            opened->Tree().SelectItem(FindItem(opened->Tree(), L"X"));
                            PostCommand(load, IDOK);
                        } });
    ::SendMessageW(window->m_hWnd, WM_COMMAND, MAKEWPARAM(Veko::Strategy::MgrIds::LoadMore, BN_CLICKED),
                   static_cast<LPARAM>(::GetDlgItem(window->m_hWnd, Veko::Strategy::MgrIds::LoadMore).value));
    EXPECT_TRUE(player.Done());
    ASSERT_EQ(manager->InstanceCount(), 1u);
    EXPECT_EQ(window->Grid().GetRowCount(), 1);
}

class LoadStrategyElevenPeriods : public LoadStrategyDialog {
protected:
    LoadStrategyElevenPeriods() : LoadStrategyDialog(11) {}
};

TEST_F(LoadStrategyElevenPeriods, LeaveNoSelectionAndOkTakesTheFirst)
{
    Run({ Add(), Answer(L"rb2705.SHFE"), [&](HWND load) {
             EXPECT_EQ(dialog.Period().GetCount(), 11);
             EXPECT_EQ(dialog.Period().GetCurSel(), CB_ERR);
             Select(L"X");
             PostCommand(load, IDOK);
         } });
    ASSERT_EQ(manager->InstanceCount(), 1u);
    const auto keys = manager->InstanceAt(0)->GetDataKeyList();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].DataType, L"P0");
}

class LoadStrategyNoPeriods : public LoadStrategyDialog {
protected:
    LoadStrategyNoPeriods() : LoadStrategyDialog(0) {}
};

TEST_F(LoadStrategyNoPeriods, GiveKeysWithoutADataType)
{
    Run({ Add(), Answer(L"rb2705.SHFE"), [&](HWND load) {
             EXPECT_EQ(dialog.Period().GetCount(), 0);
             Select(L"X");
             PostCommand(load, IDOK);
         } });
    ASSERT_EQ(manager->InstanceCount(), 1u);
    const auto keys = manager->InstanceAt(0)->GetDataKeyList();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].Stock, Veko::STKPTR(2000, L"rb2705"));
    EXPECT_EQ(keys[0].DataType, L"");
}

}  // namespace

}  // namespace strategytest
