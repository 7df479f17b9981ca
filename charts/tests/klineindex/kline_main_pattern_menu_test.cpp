// The K-line context menu's "主图形态" submenu over the test catalogue of the formula engine: the
// first group's listed indicators, the main graph's own marked.
#include "klineindex_world.h"

#include "charts/kline/KLineMenuBuilders.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_main_pattern_menu_test {

using namespace klineindex_world;

class KLineMainPatternMenuTest : public ChartFixture {};

TEST_F(KLineMainPatternMenuTest, ListsTheFirstGroupAndMarksTheMainGraphsIndicators)
{
    CKLineWindowSingleGraph& chart = Make();
    std::vector<MenuAttributes> attrs { { { L"Identity", L"frame" } } };
    MenuAttributes attr;
    MENUITEMINFOW item;
    int base = 200;
    HMENU parent = CreatePopupMenu();
    BuildMainPatternMenu(chart, &parent, &item, attrs, &base, attr);
    platform::ScriptMenuChoices({ platform::MenuDismissed });
    TrackPopupMenuEx(parent, TPM_RETURNCMD | TPM_NONOTIFY, 10, 10, host.hwnd, nullptr);
    DestroyMenu(parent);
    const auto menus = platform::ShownMenus();
    ASSERT_FALSE(menus.empty());
    ASSERT_EQ(Texts(menus.back().items), (std::vector<std::wstring> { L"主图形态" }));
    const auto& children = menus.back().items[0].children;
    std::vector<std::wstring> checked;
    for (const auto& child : children)
        if (child.state & MFS_CHECKED) checked.push_back(child.text);
    EXPECT_EQ(Texts(children), (std::vector<std::wstring> { L"BBI\t\t多空指标", L"BBIBOLL\t\t多空布林线", L"BOLL\t\t布林线",
                                                            L"DKX\t\t多空线", L"K\t\tK线", L"MA\t\t移动平均线" }))
        << "in the engine's number order";
    EXPECT_EQ(checked, (std::vector<std::wstring> { L"K\t\tK线", L"MA\t\t移动平均线" }));
    // Identifiers index the attributes after the caller's own; the submenu item comes last.
    ASSERT_EQ(attrs.size(), 8u);
    EXPECT_EQ(attrs.at(children[2].id - 200), (MenuAttributes { { L"Identity", L"BOLL" }, { L"Type", L"指标" } }));
    EXPECT_EQ(attrs.back(), (MenuAttributes { { L"Identity", L"主图形态" } }));
    EXPECT_EQ(menus.back().items[0].id, 207u);
}

}  // namespace kline_main_pattern_menu_test
