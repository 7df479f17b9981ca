// The indicator tree over a known catalogue: the tree it shows, what OK and a double click send
// to the windows of the opener (the frame's test window kit), and the opener going away.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingServices.h"
#include "TestWindowsLibrary.h"
#include "charts/trendindex/DlgIndexTree.h"
#include "platform/afx/afxwin.h"
#include "platform/commctrl.h"
#include "platform/commctrl_treeview.h"
#include "platform/headless.h"
#include "sdk/window/ContentWindowI.h"
#include "testing/ChartTheme.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace dlg_index_tree_test {

namespace hl = platform::headless;
using frametest::WindowCall;
using zrgraph::CDlgIndexTree;
using WindowHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;

// One stage serves every test here: the first call builds it and later calls reach the same one.
// What a test registers on it therefore outlasts that test unless the fixture takes it out again.
chartstest::ChartStage& Stage()
{
    // Held by pointer and not deleted, so no destructor runs at process exit, when other statics
    // may already be gone. The lambda runs once, and it sets the variable before the stage is
    // constructed.
    static chartstest::ChartStage* const stage = [] {
        setenv("VEKO_HEADLESS", "1", 1);
        return new chartstest::ChartStage(chartstest::FolderWorld {});
    }();
    return stage->Current();
}

// Stands for the opener: it supplies the sub-graph and the window pairs, and keeps each indicator
// name the dialog reports back, in order.
class RecordingTarget : public zrgraph::IndexTreeTargetI {
public:
    int subGraph { 0 };
    std::vector<std::pair<WindowHandle, WindowHandle>> pairs;
    std::vector<std::wstring> indicators;

    int IndexTreeSubGraph() override { return subGraph; }
    std::vector<std::pair<WindowHandle, WindowHandle>> IndexTreeWindowPairs() override { return pairs; }
    void SetIndexTreeIndicator(const std::wstring& name) override { indicators.push_back(name); }
};

// Each test gets its own window service, window library, dialog and target on the shared stage.
// The dialog is a plain member, apart from the process-wide one.
class IndexTreeTest : public testing::Test {
protected:
    IndexTreeTest()
    {
        Stage();
        Stage().stage.registry->RegisterAPI(windows);
        library = std::make_unique<frametest::TestWindowsLibrary>(*Stage().stage.container);
        library->Kit().SetScript(L"TrendChart", {});
        frametest::WindowScript plain;
        // Makes PlainChart the window that takes no commands, so a pick has to pass it over
        // without a "Do" call.
        plain.withoutCommands = true;
        library->Kit().SetScript(L"PlainChart", plain);
        // Given out of order on purpose for the order test: MACD stands before KDJ, and the last
        // group has an empty name and an indicator with an empty identity.
        dialog.SetCatalogue([] {
            return IndicatorGroupMap { { L"B组", { { L"MACD", L"平滑异同" }, { L"KDJ", L"随机" } } },
                                       { L"A组", { { L"MA", L"均线" } } },
                                       { L"", { { L"", L"无名" } } } };
        });
        // Four places hold three windows and one empty handle. Two of the windows are TrendCharts,
        // so one pick is expected to make exactly two "Do" calls.
        target.pairs = { { Make(L"TrendChart"), Make(L"PlainChart") }, { WindowHandle(), Make(L"TrendChart") } };
    }
    // The order matters: the dialog's window goes while its target still exists, since the members
    // would destroy the target first. The target's window handles are dropped before the library,
    // queued messages run, and the service leaves the shared stage last.
    ~IndexTreeTest() override
    {
        if (::IsWindow(dialog.GetSafeHwnd())) dialog.DestroyWindow();
        target.pairs.clear();
        library.reset();
        hl::PumpUntilIdle();
        Stage().stage.registry->UnregisterAPI(windows);
    }

    WindowHandle Make(const std::wstring& type)
    {
        Veko::Interface::ContentWindowParams params;
        return windows->CreateContentWindow(type, params);
    }
    // Filters the kit's log, which grows until ClearCalls; a test that counts a second action must
    // clear it first.
    std::vector<WindowCall> Done()
    {
        std::vector<WindowCall> found;
        for (const WindowCall& call : library->Kit().GetCalls())
            if (call.operation == L"Do") found.push_back(call);
        return found;
    }
    // The item under `parent` (the roots for none) with `text`.
    HTREEITEM Item(const std::wstring& text, HTREEITEM parent = HTREEITEM())
    {
        CTreeCtrl& tree = dialog.Tree();
        // Searches one level, not the whole tree, and gives a null item when nothing matches. A
        // null parent means the roots, so in a nested call a group that was not found makes the
        // search run over the roots instead.
        for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
             item = tree.GetNextSiblingItem(item))
            if (std::wstring(tree.GetItemText(item).GetString()) == text) return item;
        return HTREEITEM();
    }
    std::vector<std::wstring> Texts(HTREEITEM parent = HTREEITEM())
    {
        std::vector<std::wstring> texts;
        CTreeCtrl& tree = dialog.Tree();
        for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
             item = tree.GetNextSiblingItem(item))
            texts.emplace_back(tree.GetItemText(item).GetString());
        return texts;
    }
    // The header names the control but not the item, so the item is selected first. SendMessage
    // returns after the dialog has handled the notification, so results can be checked at once.
    void DoubleClick(HTREEITEM item)
    {
        dialog.Tree().SelectItem(item);
        NMHDR header {};
        header.hwndFrom = dialog.Tree().GetSafeHwnd();
        header.idFrom = CDlgIndexTree::IdTree;
        header.code = NM_DBLCLK;
        dialog.SendMessage(WM_NOTIFY, CDlgIndexTree::IdTree, reinterpret_cast<LPARAM>(&header));
    }
    // Sends what a click on the OK button would, without needing the button: the command arrives
    // with a null control handle.
    void Ok(HTREEITEM item)
    {
        dialog.Tree().SelectItem(item);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }

    Veko::Utility::Handle<frametest::RecordingContentWindowSvc> windows { new frametest::RecordingContentWindowSvc };
    std::unique_ptr<frametest::TestWindowsLibrary> library;
    CDlgIndexTree dialog;
    RecordingTarget target;
};

// The item text is the identity followed by the name, "KDJ" + "随机", and NameMap leads from that
// text back to the identity.
TEST_F(IndexTreeTest, GroupsDescendingIndicatorsAscending)
{
    dialog.Open(&target);
    ASSERT_TRUE(::IsWindow(dialog.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowVisible(dialog.GetSafeHwnd()));
    wchar_t caption[64] {};
    ::GetWindowTextW(dialog.GetSafeHwnd(), caption, 64);
    EXPECT_EQ(std::wstring(caption), L"请选择指标");
    EXPECT_EQ(Texts(), (std::vector<std::wstring> { L"B组", L"A组", L"" }));
    EXPECT_EQ(Texts(Item(L"B组")), (std::vector<std::wstring> { L"KDJ随机", L"MACD平滑异同" }));
    EXPECT_EQ(dialog.NameMap().at(L"MACD平滑异同"), L"MACD");
    // Starts at -1 so that a call that fills in nothing cannot pass for a real image index.
    int image = -1;
    int selected = -1;
    dialog.Tree().GetItemImage(Item(L"A组"), image, selected);
    EXPECT_EQ(image, 1);
    dialog.Tree().GetItemImage(Item(L"MA均线", Item(L"A组")), image, selected);
    EXPECT_EQ(selected, 4);
    // The test stage has no tree picture: a tree without icons.
    EXPECT_EQ(dialog.ImageCount(), 0);
}

// The dialog is opened again each round without being closed. The kit's calls are cleared between
// rounds but the target's names are not: three rounds with two windows reached give the 6 names at
// the end, one report per window.
TEST_F(IndexTreeTest, ADoubleClickSwitchesEveryWindowAndKeepsTheTarget)
{
    struct Case {
        int subGraph;
        bool withIndex;
    };
    // Sub-graph 2 travels as SubGraphIdx 2; for 0 and -1 the member must be absent, not sent as a
    // number.
    for (const Case c : { Case { 2, true }, Case { 0, false }, Case { -1, false } }) {
        library->Kit().ClearCalls();
        target.subGraph = c.subGraph;
        dialog.Open(&target);
        DoubleClick(Item(L"KDJ随机", Item(L"B组")));
        const auto done = Done();
        // The window without Do2I is skipped; the empty one too.
        ASSERT_EQ(done.size(), 2u) << c.subGraph;
        for (const WindowCall& call : done) {
            EXPECT_EQ(call.json.get(L"Function", Json::Value()).asString(), L"ChangeTechIndex");
            EXPECT_EQ(call.json.get(L"Identity", Json::Value()).asString(), L"KDJ");
            EXPECT_EQ(call.json.isMember(L"SubGraphIdx"), c.withIndex) << c.subGraph;
            if (c.withIndex) {
                EXPECT_EQ(call.json.get(L"SubGraphIdx", Json::Value()).asInt(), c.subGraph);
            }
        }
        EXPECT_EQ(dialog.Target(), &target);
    }
    EXPECT_EQ(target.indicators.size(), 6u);
    EXPECT_EQ(target.indicators.back(), L"KDJ");
}

// Unlike OK on an indicator, OK on a group leaves the dialog visible and its target in place.
TEST_F(IndexTreeTest, GroupsAndUnnamedIndicatorsDoNothing)
{
    dialog.Open(&target);
    DoubleClick(Item(L"B组"));
    // The empty text finds the third root. Its indicator shows just the name, because the identity
    // in front of it is empty.
    DoubleClick(Item(L"无名", Item(L"")));
    Ok(Item(L"A组"));
    EXPECT_TRUE(Done().empty());
    EXPECT_TRUE(target.indicators.empty());
    EXPECT_TRUE(::IsWindowVisible(dialog.GetSafeHwnd()));
    EXPECT_EQ(dialog.Target(), &target);
}

// OK sends first, then hides the window and drops the target. The window and its tree live on, so
// a later double click still arrives but must reach nobody until Open gives a target again.
TEST_F(IndexTreeTest, OkHidesAndLetsGoUntilOpenedAgain)
{
    dialog.Open(&target);
    Ok(Item(L"MA均线", Item(L"A组")));
    EXPECT_EQ(Done().size(), 2u);
    EXPECT_FALSE(::IsWindowVisible(dialog.GetSafeHwnd()));
    EXPECT_EQ(dialog.Target(), nullptr);
    library->Kit().ClearCalls();
    DoubleClick(Item(L"KDJ随机", Item(L"B组")));
    EXPECT_TRUE(Done().empty());
    // Opened again: the same window, the same tree, a target again.
    const HWND made = dialog.GetSafeHwnd();
    dialog.Open(&target);
    EXPECT_EQ(dialog.GetSafeHwnd(), made);
    EXPECT_EQ(Texts().size(), 3u);
    DoubleClick(Item(L"KDJ随机", Item(L"B组")));
    EXPECT_EQ(Done().size(), 2u);
}

// The dialog keeps a plain pointer to its opener, so an opener has to say goodbye through
// ForgetTarget before it is destroyed, as `gone` does at the end of its scope.
TEST_F(IndexTreeTest, AnOpenerThatWentIsNotCalled)
{
    {
        RecordingTarget gone;
        // The same windows as the fixture's target, so a command sent by mistake would show in the
        // kit's log.
        gone.pairs = target.pairs;
        dialog.Open(&gone);
        dialog.ForgetTarget(&target);  // another window's goodbye changes nothing
        EXPECT_EQ(dialog.Target(), &gone);
        dialog.ForgetTarget(&gone);
    }
    EXPECT_EQ(dialog.Target(), nullptr);
    DoubleClick(Item(L"KDJ随机", Item(L"B组")));
    Ok(Item(L"KDJ随机", Item(L"B组")));
    EXPECT_TRUE(Done().empty());
}

// Needs no fixture: it compares two addresses and opens no window.
TEST(IndexTreeProcess, OneDialogPerProcess)
{
    EXPECT_EQ(&zrgraph::GetIndexTreeDialog(), &zrgraph::GetIndexTreeDialog());
}

}  // namespace dlg_index_tree_test
