// The block tree: which market nodes, custom and section blocks it lists, what a selection
// announces, the headings' open and closed icons, building on the first show or on changed
// blocks, and the open headings kept for the next tree of the process.
#include <gtest/gtest.h>

#include "HeadlessEnvironment.h"
#include "ShellStage.h"
#include "frame/common/CMsg.h"
#include "frame/panels/DlgBlockTree.h"
#include "frame/theme/FrameTheme.h"
#include "platform/codec.h"
#include "platform/commctrl_treeview.h"
#include "platform/headless.h"
#include "support/BlockDataFake.h"
#include "ui/FakeTheme.h"
#include "window_bar_geometry.h"

namespace {

namespace hl = platform::headless;
using frametest::BlockDataFake;
using frametest::TreeNode;

// The fixture fills a fake data service before a tree exists. A test may still change that data,
// but it has to do so before Open, because the tree is built on its first show and then kept.
class BlockTree : public testing::Test {
protected:
    BlockTree()
    {
        // The set of open headings is shared by the whole process. Without clearing it, headings
        // opened in an earlier test would come up open here.
        CDlgBlockTree::ExpandedSectionsForTesting().clear();
        ResetFrameThemeForTesting();
        LoadFrameTheme();
        // A visible host of 300 by 600 at the screen's corner, so its trees can be shown and
        // clicked, and screen and host coordinates agree.
        host = ::CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 600, HWND(), HMENU(),
                                 HINSTANCE(), nullptr);
        // The last argument is the number of instruments in the block. The zeros matter: they
        // decide which sections are listed and which selections are announced.
        data->AddBlock(L"B_ALL", L"所有品种", 3);
        data->AddBlock(L"B_CU", L"铜", 2);
        data->AddBlock(L"B_MINE", L"我的自选", 2);
        data->AddBlock(L"B_EMPTY", L"空板块", 0);
        data->AddBlock(L"R1", L"华东", 0);
        data->AddBlock(L"R2", L"华南", 4);
        data->AddBlock(L"R3", L"华北", 0);
        data->AddBlock(L"I1", L"银行", 0);
        // "GONE" has no block behind it, while "B_EMPTY" has one without instruments. The tree
        // treats the two differently.
        data->customIds = { L"B_MINE", L"GONE", L"B_EMPTY" };
        // Of the three regions only R2 holds instruments. The other section has an empty block and
        // an id without a block, so nothing of it is left to show.
        data->columns[L"地域"] = { L"R1", L"R2", L"R3" };
        data->columns[L"行业"] = { L"I1", L"NOBLOCK" };
        // Mixes the entries to keep with those to hide: separators, a nameless leaf, and leaves
        // with 套利 in their names. The entry named just 套利 has a child, so it is a heading and
        // stays.
        data->marketTree = {
            { L"期货", L"", { { L"所有品种", L"B_ALL" }, { L"铜", L"B_CU" }, { L"Splitter", L"" }, { L"", L"X" },
                            { L"跨期套利", L"ARB" } } },
            { L"沪铜", L"B_CU" },
            { L"Splitter", L"" },
            { L"套利", L"", { { L"铜", L"B_CU" } } },
            { L"期现套利", L"ARB2" },
        };
    }
    ~BlockTree() override
    {
        // The trees' windows go before the host that is their parent. The handle is checked
        // because a test may already have destroyed its tree.
        for (auto& tree : trees) {
            if (tree->m_hWnd) tree->DestroyWindow();
        }
        ::DestroyWindow(host);
        ResetFrameThemeForTesting();
    }

    // The fixture owns the dialogs through pointers, so a reference returned here stays valid when
    // a second tree is opened and the vector grows.
    CDlgBlockTree& Open()
    {
        trees.push_back(std::make_unique<CDlgBlockTree>());
        CDlgBlockTree& tree = *trees.back();
        EXPECT_TRUE(tree.Create(CWnd::FromHandle(host)));
        // The first show is what builds the tree, so the pump after it lets the items be there
        // when the caller looks.
        tree.ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        return tree;
    }
    // Lists one level in display order: the children of parent, or the top level when parent is
    // null.
    static std::vector<std::wstring> Texts(CTreeCtrl& tree, HTREEITEM parent)
    {
        std::vector<std::wstring> texts;
        for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
             item = tree.GetNextSiblingItem(item))
            texts.push_back(tree.GetItemText(item).str());
        return texts;
    }
    // Searches one level and returns the first match, or null. 铜 occurs under two headings, so
    // tests reach it by finding its heading first.
    static HTREEITEM Find(CTreeCtrl& tree, const std::wstring& text, HTREEITEM parent = HTREEITEM())
    {
        for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
             item = tree.GetNextSiblingItem(item))
            if (tree.GetItemText(item).str() == text) return item;
        return HTREEITEM();
    }
    static int Icon(CTreeCtrl& tree, HTREEITEM item)
    {
        int image = -1, selected = -1;
        tree.GetItemImage(item, image, selected);
        return image;
    }
    // The identities announced since the last call.
    std::vector<std::wstring> Announced()
    {
        std::vector<std::wstring> ids;
        for (const auto& message : stage.kit.normal->log)
            if (message.operation == "Post" && message.msgId == CDlgBlockTree::MsgShowBlock)
                ids.push_back(message.payload.asString());
        // Clears the whole log, other messages included, so a check on those would have to come
        // before this call.
        stage.kit.normal->log.clear();
        return ids;
    }
    void Click(CTreeCtrl& tree, HTREEITEM item)
    {
        RECT rect;
        // TRUE asks for the rectangle of the item's text alone, so the click hits the label and
        // not the empty part of the row.
        tree.GetItemRect(item, &rect, TRUE);
        POINT at { (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 };
        ::ClientToScreen(tree.m_hWnd, &at);
        hl::Click(at.x, at.y);
        hl::PumpUntilIdle();
    }

    // Declared before data, whose initialiser already uses the stage.
    frametest::ShellStage stage;
    frametest::Handle<BlockDataFake> data { stage.Add<BlockDataFake>() };
    HWND host;
    std::vector<std::unique_ptr<CDlgBlockTree>> trees;
};

TEST_F(BlockTree, ListsTheMarketTreeTheCustomBlocksAndTheSectionsThatHoldInstruments)
{
    CTreeCtrl& tree = Open().Tree();
    EXPECT_EQ(Texts(tree, nullptr),
              (std::vector<std::wstring> { L"期货", L"沪铜", L"套利", L"自定义板块", L"地域板块" }))
        << "separators, nameless and 套利 leaves hidden; a section without instruments left out";
    EXPECT_EQ(Texts(tree, Find(tree, L"期货")), (std::vector<std::wstring> { L"所有品种", L"铜" }));
    EXPECT_EQ(Texts(tree, Find(tree, L"自定义板块")), (std::vector<std::wstring> { L"我的自选", L"空板块" }))
        << "a vanished custom block is skipped, an empty one kept";
    EXPECT_EQ(Texts(tree, Find(tree, L"地域板块")), (std::vector<std::wstring> { L"华南" }));

    // The icon depends on the level as well: 沪铜 is a block at the top, while 铜 lies inside a
    // heading and gets the inner icon.
    EXPECT_EQ(Icon(tree, Find(tree, L"期货")), CDlgBlockTree::ClosedHeading);
    EXPECT_EQ(Icon(tree, Find(tree, L"沪铜")), CDlgBlockTree::TopBlock);
    EXPECT_EQ(Icon(tree, Find(tree, L"铜", Find(tree, L"期货"))), CDlgBlockTree::InnerBlock);
    EXPECT_EQ(Icon(tree, Find(tree, L"自定义板块")), CDlgBlockTree::ClosedHeading);
}

TEST_F(BlockTree, SelectingAnnouncesOnlyBlocksThatHoldInstruments)
{
    CDlgBlockTree& dialog = Open();
    CTreeCtrl& tree = dialog.Tree();
    // Throws away whatever was announced while the tree opened, so the first case starts from an
    // empty log.
    Announced();
    struct Case {
        HTREEITEM item;
        std::vector<std::wstring> announced;
    };
    // 期货 has no block id of its own and still announces B_ALL, taken from its child. 套利 has a
    // child as well, but not one named 所有品种, so it announces nothing.
    const Case cases[] = {
        { Find(tree, L"期货"), { L"B_ALL" } },  // the group shows its "所有品种"
        { Find(tree, L"沪铜"), { L"B_CU" } },
        { Find(tree, L"自定义板块"), {} },
        { Find(tree, L"地域板块"), {} },
        { Find(tree, L"空板块", Find(tree, L"自定义板块")), {} },
        { Find(tree, L"我的自选", Find(tree, L"自定义板块")), { L"B_MINE" } },
        { Find(tree, L"套利"), {} },  // a heading without a block
    };
    for (const Case& c : cases) {
        // Stops at an item that was not found. Selecting a null item would announce nothing and so
        // satisfy the cases that expect silence.
        ASSERT_TRUE(c.item);
        SCOPED_TRACE(platform::WideToUtf8(tree.GetItemText(c.item).str()));
        tree.SelectItem(c.item);
        hl::PumpUntilIdle();
        EXPECT_EQ(Announced(), c.announced);
    }
}

TEST_F(BlockTree, WithoutAMarketTreeOnlyTheCustomBlocksShowAndNothingIsAnnounced)
{
    // With the market tree gone the region section disappears too, though R2 still holds
    // instruments.
    data->marketTree.clear();
    CTreeCtrl& tree = Open().Tree();
    EXPECT_EQ(Texts(tree, nullptr), (std::vector<std::wstring> { L"自定义板块" }));
    Announced();
    // The same block is announced in the test above. It holds two instruments, so the silence here
    // comes from the missing market tree.
    tree.SelectItem(Find(tree, L"我的自选", Find(tree, L"自定义板块")));
    hl::PumpUntilIdle();
    EXPECT_TRUE(Announced().empty());
}

TEST_F(BlockTree, ClickingAHeadingOpensAndClosesItWithItsIcon)
{
    CTreeCtrl& tree = Open().Tree();
    const HTREEITEM heading = Find(tree, L"自定义板块");
    Click(tree, heading);
    // The result is masked again because the control may return state bits beyond those asked for.
    EXPECT_TRUE(tree.GetItemState(heading, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(Icon(tree, heading), CDlgBlockTree::OpenHeading);
    Click(tree, heading);
    EXPECT_FALSE(tree.GetItemState(heading, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(Icon(tree, heading), CDlgBlockTree::ClosedHeading);
    Click(tree, heading);
    EXPECT_EQ(Icon(tree, heading), CDlgBlockTree::OpenHeading);
}

TEST_F(BlockTree, OpenHeadingsReopenInTheNextTreeAndUnknownOnesAreIgnored)
{
    CDlgBlockTree& first = Open();
    first.Tree().Expand(Find(first.Tree(), L"自定义板块"), TVE_EXPAND);
    // The open headings are read from the living tree, so this has to come before DestroyWindow.
    EXPECT_EQ(first.SaveExpandState(), 0);
    // A remembered name with no heading in the next tree must not disturb its building.
    CDlgBlockTree::ExpandedSectionsForTesting().insert(L"不在树里");
    first.DestroyWindow();

    CDlgBlockTree& second = Open();
    const HTREEITEM heading = Find(second.Tree(), L"自定义板块");
    EXPECT_TRUE(second.Tree().GetItemState(heading, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(Icon(second.Tree(), heading), CDlgBlockTree::OpenHeading);
    // A heading that was closed in the first tree stays closed: the state is kept for each heading
    // by itself.
    EXPECT_FALSE(second.Tree().GetItemState(Find(second.Tree(), L"期货"), TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(BlockTree, WithoutTheDataServiceItStaysEmptyUntilBlocksChange)
{
    stage.Remove(data);
    CDlgBlockTree& dialog = Open();
    EXPECT_EQ(dialog.Tree().GetCount(), 0u);
    // Even with nothing to show, the dialog listens for changed blocks. That is what lets it fill
    // itself later.
    EXPECT_EQ(stage.kit.normal->Registrations(CDlgBlockTree::MsgBlocksChanged), 1u);

    // Puts the same fake back, with the blocks the fixture gave it.
    stage.registry->RegisterAPI(data);
    stage.kit.normal->Post(CDlgBlockTree::MsgBlocksChanged, Json::Value(), nullptr);
    // Post only queues the message. The dialog gets it here.
    stage.kit.normal->Deliver();
    hl::PumpUntilIdle();
    EXPECT_GT(dialog.Tree().GetCount(), 0u);

    // Once built, neither a change nor showing it again rebuilds.
    data->customIds.clear();
    stage.kit.normal->Post(CDlgBlockTree::MsgBlocksChanged, Json::Value(), nullptr);
    stage.kit.normal->Deliver();
    dialog.ShowWindow(SW_HIDE);
    dialog.ShowWindow(SW_SHOW);
    hl::PumpUntilIdle();
    // A rebuild would have read the emptied list and left 0 entries. The two from the first build
    // are still there.
    EXPECT_EQ(Texts(dialog.Tree(), Find(dialog.Tree(), L"自定义板块")).size(), 2u);

    // Saving the open headings also ends the listening, so it belongs at the end of a tree's life.
    dialog.SaveExpandState();
    EXPECT_EQ(stage.kit.normal->Registrations(CDlgBlockTree::MsgBlocksChanged), 0u) << "no longer listening";
}

TEST_F(BlockTree, AThemeRefreshRecoloursTheTreeAndSelectedItemsDrawOnTheColumnTabColour)
{
    CDlgBlockTree& dialog = Open();
    stage.Add<uitest::FakeThemeSvc>()->items[L"Color"] = {
        { L"框架文字色", { { L"Color", L"0x112233" } } },
        { L"功能树背景色", { { L"Color", L"0x445566" } } },
        { L"栏目页签选中色", { { L"Color", L"0x778899" } } },
    };
    // The fake theme joined after the tree was opened. Its colours have to be loaded first, since
    // the refresh message makes the tree take what the frame theme holds at that moment.
    ReloadFrameTheme();
    EXPECT_EQ(dialog.SendMessage(ThemeRefreshMsg), 1);
    // The theme writes colours as red, green, blue, so "0x112233" becomes RGB(0x11, 0x22, 0x33).
    EXPECT_EQ(dialog.Tree().GetTextColor(), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(dialog.Tree().GetBkColor(), RGB(0x44, 0x55, 0x66));

    // Sends the dialog the notification a tree control sends while drawing and returns the
    // background colour left in the record. The parameter stage hides the fixture's member of that
    // name.
    const auto draw = [&](DWORD stage, UINT state) {
        NMTVCUSTOMDRAW record {};
        record.nmcd.hdr.hwndFrom = dialog.Tree().m_hWnd;
        record.nmcd.hdr.idFrom = CDlgBlockTree::IdTree;
        record.nmcd.hdr.code = NM_CUSTOMDRAW;
        record.nmcd.dwDrawStage = stage;
        record.nmcd.uItemState = state;
        // A marker value: getting 1 back means the handler left the colour alone.
        record.clrTextBk = 1;
        const LRESULT result = dialog.SendMessage(WM_NOTIFY, CDlgBlockTree::IdTree, reinterpret_cast<LPARAM>(&record));
        EXPECT_EQ(result, CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT);
        return record.clrTextBk;
    };
    EXPECT_EQ(draw(CDDS_ITEMPREPAINT, CDIS_SELECTED), RGB(0x77, 0x88, 0x99));
    EXPECT_EQ(draw(CDDS_ITEMPREPAINT, CDIS_FOCUS), RGB(0x77, 0x88, 0x99));
    // The colour changes only when an item is about to be drawn and is selected or focused. A
    // plain item, or the stage before the whole control is drawn, keeps the marker.
    EXPECT_EQ(draw(CDDS_ITEMPREPAINT, 0), 1u);
    EXPECT_EQ(draw(CDDS_PREPAINT, CDIS_SELECTED), 1u);
}

// A market tree longer than the panel scrolls by dragging its bar's thumb: the first row shown
// is where the thumb was let go.
TEST_F(BlockTree, DraggingTheThumbScrollsTheTree)
{
    data->marketTree.clear();
    // All rows share one block, which is no obstacle to listing them. 120 rows would fit into 600
    // pixels only at 5 pixels each, so the tree has to scroll.
    for (int i = 0; i < 120; ++i) data->marketTree.emplace_back(L"品种" + std::to_wstring(i), L"B_CU");
    CDlgBlockTree& dialog = Open();
    dialog.MoveWindow(0, 0, 300, 600);  // as the frame sizes it to its host
    hl::PumpUntilIdle();
    CTreeCtrl& tree = dialog.Tree();
    RECT shown;
    tree.GetWindowRect(&shown);
    ASSERT_LE(shown.right, 300) << "the tree's bar lies inside the host";
    ASSERT_TRUE(tree.GetStyle() & WS_VSCROLL);
    // The drag is worked out from position 0, so the tree must really start at its top.
    ASSERT_EQ(tree.GetFirstVisibleItem(), tree.GetRootItem());
    const windowbar::BarParts bar = windowbar::PartsOf(tree.m_hWnd, SB_VERT);
    // The expected position comes from the bar as it is measured now, for a thumb pulled 80 pixels
    // down from position 0.
    const int wanted = windowbar::DraggedPos(bar, 0, 80);
    // If 0 were expected, a tree that never scrolled would pass too.
    ASSERT_GT(wanted, 0);
    const POINT from = bar.ThumbCentre();
    hl::MouseDown(from.x, from.y);
    // Both moves are measured from the point of the press, so the whole drag is 80 pixels and not
    // 120.
    hl::MouseMove(from.x, from.y + 40);
    hl::MouseMove(from.x, from.y + 80);
    hl::MouseUp(from.x, from.y + 80);
    hl::PumpUntilIdle();
    EXPECT_EQ(::GetScrollPos(tree.m_hWnd, SB_VERT), wanted);
    // Each row carries its index in its name and takes one scroll unit, so the scroll position
    // names the first visible row.
    EXPECT_EQ(tree.GetItemText(tree.GetFirstVisibleItem()).str(), L"品种" + std::to_wstring(wanted));
    // Letting go of the button must also release the mouse, or later clicks would still go to the
    // tree.
    EXPECT_NE(::GetCapture(), tree.m_hWnd);
}

}  // namespace
