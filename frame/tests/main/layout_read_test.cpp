// Reading and writing the stored form of layout trees, in the frame's and in a page's manner.
#include <cfloat>
#include <climits>

#include "LayoutFixture.h"
#include "sdk/util/DpiScale.h"

namespace {

using layouttest::LayoutTest;
using layouttest::ParseJson;

// 144 dpi against the usual 96 is a factor of 1.5, which makes scaled values easy to tell from raw
// ones: 100 becomes 150.
bool At144Dpi(int& dpiX, int& dpiY)
{
    dpiX = dpiY = 144;
    return true;
}

// The dpi reader is shared by the whole process, so the destructor takes a test's reader out
// again, also when an assertion has ended the test early. Otherwise later tests would read their
// sizes scaled by 1.5.
class LayoutRead : public LayoutTest {
protected:
    ~LayoutRead() override { Veko::Utility::SetScreenDpiReaderForTesting(nullptr); }
};

// The WinChild members alone decide whether a node is a leaf; the unknown key Other makes no
// child. Holders are made while reading, first child before second, and the tests rely on this
// order when they index holders.
TEST_F(LayoutRead, LeavesAreNodesWithoutChildrenAndGetTheirHolderWhenRead)
{
    const auto tree = Read(LR"({"WinInfo": {"mode": 2},
        "WinChild1": {"WinInfo": {"moduleName": "ZRToolBar"}},
        "WinChild2": {"WinInfo": {"moduleName": "ZRDesktop"}, "Other": {}}})");
    ASSERT_TRUE(tree);
    EXPECT_FALSE(tree->IsLeaf());
    EXPECT_EQ(tree->mode, 2);
    EXPECT_EQ(tree->holder, nullptr);
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0]->module, L"ZRToolBar");
    EXPECT_EQ(holders[1]->module, L"ZRDesktop");
    EXPECT_EQ(tree->first->parent, tree.get());
    EXPECT_EQ(tree->second->holder, layouttest::AsHolder(holders[1].get()));
    EXPECT_EQ(tree->second->hooks, &hooks);

    // An empty object is a valid leaf with the default settings, while a value that is no object,
    // such as the number 5 below, gives no node at all.
    const auto empty = Read(L"{}");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->IsLeaf());
    EXPECT_EQ(empty->mode, 1);
    EXPECT_FLOAT_EQ(empty->percent, 1.0f);
    EXPECT_EQ(empty->border, 65536);
    EXPECT_EQ(ParseLayoutNode(Json::Value(5), LayoutFormat::Frame, HWND(), nullptr), nullptr) << "no tree";
}

TEST_F(LayoutRead, SizesScaleWithTheHorizontalFactorAndOffsetsNever)
{
    Veko::Utility::SetScreenDpiReaderForTesting(&At144Dpi);
    // fixWidth 100 becomes 150 and sets the minimum as well. defaultHeight 20 becomes 30 and is
    // then raised to the minimum of 30 x 1.5 = 45. A fixHeight of 0 means not fixed and sets no
    // flag.
    const auto leaf = Read(LR"({"WinInfo": {"fixWidth": 100, "defaultHeight": 20, "minHeight": 30,
        "h_offset": 7, "w_offset": 3, "fixHeight": 0}})");
    EXPECT_EQ(leaf->fixWidth, 150);
    EXPECT_EQ(leaf->minWidth, 150) << "a fixed width is also the minimum";
    EXPECT_EQ(leaf->defaultWidth, 150) << "raised to the minimum";
    EXPECT_EQ(leaf->fixedFlags, FixedWidthFlag);
    EXPECT_EQ(leaf->keptFixedFlags, FixedWidthFlag);
    EXPECT_EQ(leaf->minHeight, 45) << "heights use the horizontal factor too";
    EXPECT_EQ(leaf->defaultHeight, 45);
    EXPECT_EQ(leaf->keptMinHeight, 0) << "kept before the minimum height is read";
    EXPECT_EQ(leaf->hOffset, 7);
    EXPECT_EQ(leaf->wOffset, 3);
    EXPECT_EQ(leaf->rawFixWidth, 100);
    EXPECT_EQ(leaf->rawDefaultHeight, 20);

    // The fixed height 40 x 1.5 = 60 is first the minimum too, and the kept copy is taken at that
    // moment. Then minHeight 10 x 1.5 = 15 replaces the minimum, and the preferred height, which
    // is not given, rises to 15.
    const auto fixed = Read(LR"({"WinInfo": {"fixHeight": 40, "minHeight": 10}})");
    EXPECT_EQ(fixed->fixHeight, 60);
    EXPECT_EQ(fixed->keptMinHeight, 60);
    EXPECT_EQ(fixed->minHeight, 15) << "a later minimum replaces the fixed one";
    EXPECT_EQ(fixed->defaultHeight, 15);
    // The writer uses the raw numbers. If it wrote scaled ones, each load and save would enlarge
    // them: 40 to 60, then 90.
    const Json::Value written = SerializeLayoutNode(fixed.get(), LayoutFormat::Frame)[L"WinInfo"];
    EXPECT_EQ(written[L"fixHeight"].asInt(), 40) << "written unscaled";
    EXPECT_EQ(written[L"minHeight"].asInt(), 10);
}

TEST_F(LayoutRead, TheDefaultStateReplacesTheStateWhenNotZero)
{
    // A default state of 0 counts as none, so the second text keeps its stored state.
    EXPECT_EQ(Read(LR"({"WinInfo": {"state": 0, "defaultState": 16}})")->state, NodeHidden);
    EXPECT_EQ(Read(LR"({"WinInfo": {"state": 4096, "defaultState": 0}})")->state, NodeMaximised);
}

// Types are not converted: quoted digits are no number, 1 is no boolean and 5 is no text. An int
// setting needs a whole value within range, so 1.5 and 4294967296 are dropped and 16.0 passes. A
// negative offset is dropped too.
TEST_F(LayoutRead, ValuesOfAnotherTypeOrOutOfRangeTakeTheDefaults)
{
    const auto leaf = Read(LR"({"WinInfo": {"mode": "2", "percent": true, "fixHeight": "60", "minWidth": 1.5,
        "defaultWidth": 4294967296, "with_caption": 1, "caption": 5, "moduleName": null, "state": 16.0,
        "h_offset": -7, "border": "x", "borderClr": [1], "restoreDefaultState": "true"}})");
    EXPECT_EQ(leaf->mode, 1);
    EXPECT_FLOAT_EQ(leaf->percent, 1.0f);
    EXPECT_EQ(leaf->fixHeight, 0);
    EXPECT_EQ(leaf->fixedFlags, 0u);
    EXPECT_EQ(leaf->minWidth, 0);
    EXPECT_EQ(leaf->defaultWidth, 0);
    EXPECT_FALSE(leaf->withCaption);
    EXPECT_EQ(leaf->caption, L"");
    EXPECT_EQ(leaf->state, NodeHidden) << "a real without fraction is an integer";
    EXPECT_EQ(leaf->hOffset, 0);
    EXPECT_EQ(leaf->border, 65536);
    EXPECT_EQ(leaf->borderTop, L"");
    EXPECT_FALSE(leaf->restoreDefaultState);

    EXPECT_EQ(Read(LR"({"WinInfo": {"mode": 7}})")->mode, 1) << "a mode other than 1 or 2 reads as 1";
    // Reading limits a share to what a float can hold and otherwise keeps it, even when negative;
    // the layout is what confines it to the node.
    EXPECT_FLOAT_EQ(Read(LR"({"WinInfo": {"percent": 1e300}})")->percent, FLT_MAX);
    EXPECT_FLOAT_EQ(Read(LR"({"WinInfo": {"percent": -3}})")->percent, -3.0f);
    const auto notNodes = Read(LR"({"WinInfo": [], "WinChild1": 5, "WinChild2": "x"})");
    EXPECT_TRUE(notNodes->IsLeaf()) << "children that are no objects count as missing";

    Veko::Utility::SetScreenDpiReaderForTesting(&At144Dpi);
    // Both sizes fit an int as stored and pass its end once multiplied by 1.5.
    const auto huge = Read(LR"({"WinInfo": {"fixHeight": 2147483647, "defaultWidth": 2147483000}})");
    EXPECT_EQ(huge->fixHeight, INT_MAX) << "scaling saturates";
    EXPECT_EQ(huge->defaultWidth, INT_MAX);
}

// One text is read in both formats to show which keys belong to which. The frame leaves
// contentWins null and takes no module name from it.
TEST_F(LayoutRead, TheFrameReadsItsBorderAndRestoreFlagAPageItsContentWindows)
{
    const std::wstring leaf = LR"({"WinInfo": {"border": 7, "borderClr": {"top": "框架边框色", "left": "分界线颜色"},
        "restoreDefaultState": true, "contentWins": [{"moduleName": "VekoKLine"}, {"moduleName": "VekoTrend"}]}})";
    const auto frame = Read(leaf);
    EXPECT_EQ(frame->border, 7);
    EXPECT_EQ(frame->borderTop, L"框架边框色");
    EXPECT_EQ(frame->borderLeft, L"分界线颜色");
    EXPECT_EQ(frame->borderRight, L"");
    EXPECT_TRUE(frame->restoreDefaultState);
    EXPECT_TRUE(frame->contentWins.isNull());
    EXPECT_EQ(frame->moduleName, L"");

    const auto page = Read(leaf, LayoutFormat::Page);
    // The page skips the border keys, so this is neither the 7 of the text nor the frame's default
    // of 65536.
    EXPECT_EQ(page->border, 15) << "a page keeps the node's own default";
    EXPECT_EQ(page->borderTop, L"");
    EXPECT_FALSE(page->restoreDefaultState);
    EXPECT_EQ(page->contentWins.size(), 2u);
    EXPECT_EQ(page->moduleName, L"VekoKLine") << "a page leaf is named after its first content window";
    // A module name in the text wins; the first content window is just the fallback.
    EXPECT_EQ(Read(LR"({"WinInfo": {"moduleName": "ZRDesktop", "contentWins": [{"moduleName": "VekoKLine"}]}})",
                   LayoutFormat::Page)->moduleName,
              L"ZRDesktop");

    const auto inner = Read(LR"({"WinInfo": {"restoreDefaultState": true}, "WinChild1": {}})");
    EXPECT_FALSE(inner->restoreDefaultState) << "read for leaves only";
}

// A temporary height may be in force when the layout is saved. The writer must then store the
// layout's own 60 and not the 40, or the override would become permanent.
TEST_F(LayoutRead, TheFrameWriterKeepsTheLayoutsFixedHeightUnderATemporaryOne)
{
    auto leaf = Read(LR"({"WinInfo": {"fixHeight": 60, "state": 0, "defaultState": 0}})");
    // A temporary fixed height as the frame sets it: saved values first, then the override.
    leaf->keptFixHeight = leaf->fixHeight;
    leaf->keptMinHeight = leaf->minHeight;
    leaf->keptFixedFlags = leaf->fixedFlags;
    leaf->fixHeight = 40;
    leaf->fixedFlags |= FixedHeightFlag;
    const Json::Value info = SerializeLayoutNode(leaf.get(), LayoutFormat::Frame)[L"WinInfo"];
    EXPECT_EQ(info[L"fixHeight"].asInt(), 60);
}

// With the restore flag set, the current state is not saved: the leaf is popped out, yet its
// default state of 16 is written.
TEST_F(LayoutRead, TheFrameWriterWritesTheDefaultStateWhereItIsRestored)
{
    auto leaf = Read(LR"({"WinInfo": {"defaultState": 16, "restoreDefaultState": true, "h_offset": 2}})");
    leaf->state = NodePoppedOut;
    const Json::Value info = SerializeLayoutNode(leaf.get(), LayoutFormat::Frame)[L"WinInfo"];
    EXPECT_EQ(info[L"state"].asInt(), 16);
    EXPECT_EQ(info[L"h_offset"].asInt(), 2);
    EXPECT_EQ(info[L"border"].asInt(), 65536);
    EXPECT_TRUE(info[L"borderClr"].isObject());
    EXPECT_TRUE(info[L"restoreDefaultState"].asBool());
    EXPECT_FALSE(info.isMember(L"contentWins"));
}

// The caption goes out under two keys, name and caption. The offsets in the text do not reach the
// result, so saving in the page format drops them. The module name written is the one taken from
// the content window.
TEST_F(LayoutRead, ThePageWriterNamesTheCaptionAndLeavesOutTheFramesKeys)
{
    auto leaf = Read(LR"({"WinInfo": {"caption": "主图", "h_offset": 4, "w_offset": 4, "percent": 0.25,
        "contentWins": [{"moduleName": "VekoKLine", "active": true}]}})", LayoutFormat::Page);
    leaf->state = NodeFocused;
    const Json::Value info = SerializeLayoutNode(leaf.get(), LayoutFormat::Page)[L"WinInfo"];
    EXPECT_EQ(info[L"name"].asString(), L"主图");
    EXPECT_EQ(info[L"caption"].asString(), L"主图");
    for (const wchar_t* key : { L"restoreDefaultState", L"h_offset", L"w_offset", L"border", L"borderClr" })
        EXPECT_FALSE(info.isMember(key)) << "key " << testing::PrintToString(std::wstring(key));
    EXPECT_EQ(info[L"contentWins"][0u][L"moduleName"].asString(), L"VekoKLine");
    EXPECT_EQ(info[L"state"].asInt(), 1);
    EXPECT_FLOAT_EQ(info[L"percent"].asFloat(), 0.25f);
    EXPECT_EQ(info[L"moduleName"].asString(), L"VekoKLine");
    // Most of these settings are not in the text read above, so the writer puts the keys out even
    // for default values.
    for (const wchar_t* key : { L"mode", L"defaultHeight", L"defaultWidth", L"minHeight", L"minWidth", L"fixHeight",
                                L"fixWidth", L"with_caption", L"popupProperty", L"ExData", L"defaultState" })
        EXPECT_TRUE(info.isMember(key)) << "key " << testing::PrintToString(std::wstring(key));
}

TEST_F(LayoutRead, TreesRoundTripAlsoWithOnlyASecondChild)
{
    for (const LayoutFormat format : { LayoutFormat::Frame, LayoutFormat::Page }) {
        const auto tree = Read(LR"({"WinInfo": {"mode": 2, "percent": 0.5},
            "WinChild2": {"WinInfo": {"moduleName": "ZRStatusBar", "fixHeight": 24, "ExData": {"k": [1]}},
                          "WinChild1": {"WinInfo": {"caption": "x", "popupProperty": {"Top": 5}}}}})", format);
        // These two are assertions because the lines after them go through second and would
        // otherwise follow a null pointer.
        ASSERT_FALSE(tree->first);
        ASSERT_TRUE(tree->second);
        EXPECT_EQ(tree->second->parent, tree.get());
        const Json::Value written = SerializeLayoutNode(tree.get(), format);
        EXPECT_FALSE(written.isMember(L"WinChild1"));
        const auto again = ParseLayoutNode(written, format, HWND(), nullptr);
        // The second writing is compared with the first and not with the text, because the writer
        // adds keys that the text leaves out.
        EXPECT_EQ(SerializeLayoutNode(again.get(), format), written);
        EXPECT_EQ(again->second->first->popupProperty[L"Top"].asInt(), 5);
        EXPECT_EQ(again->second->exData[L"k"][0u].asInt(), 1);
    }
    EXPECT_TRUE(SerializeLayoutNode(nullptr, LayoutFormat::Frame).isNull());
}

TEST_F(LayoutRead, NestingStopsAtTheDepthLimitWithTheDeepestNodeALeaf)
{
    // Files from outside may nest without end; a chain of 3000 levels is built in memory.
    Json::Value chain(Json::objectValue);
    for (int level = 0; level < 3000; ++level) {
        Json::Value parent(Json::objectValue);
        // Moving the chain into its new parent avoids a copy of the whole nest at each level,
        // which would cost time with the square of the depth.
        parent[L"WinChild1"] = std::move(chain);
        chain = std::move(parent);
    }
    auto deep = ParseLayoutNode(chain, LayoutFormat::Page, HWND(), &hooks);
    // Counting starts at 1 for the root, so the limit is a number of nodes, not of links. The node
    // at the limit still has a child in the JSON; that child is not read, and the node becomes a
    // leaf with its own holder.
    int depth = 1;
    const LayoutNode* node = deep.get();
    for (; node->first; node = node->first.get()) ++depth;
    EXPECT_EQ(depth, MaxLayoutDepth);
    EXPECT_TRUE(node->IsLeaf());
    EXPECT_EQ(holders.size(), 1u) << "the deepest node read is the one leaf";
    FreeLayoutTree(std::move(deep));
    EXPECT_TRUE(holders[0]->released);
}

}  // namespace
