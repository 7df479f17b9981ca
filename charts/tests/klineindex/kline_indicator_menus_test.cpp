// The K-line chart's indicator menus through the headless menus: what the shared overlay and
// technical-analysis submenus list, the menus of a sub-graph's and of the main graph's
// indicator name, the main graph's overlay menu, and what a choice does to the panes.
#include "klineindex_world.h"

#include "charts/kline/KLineMenuBuilders.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_indicator_menus_test {

using namespace klineindex_world;
using List = std::vector<std::wstring>;

// Depth first: the first item with the text, in the menu or its submenus.
const platform::ShownMenuItem* Find(const std::vector<platform::ShownMenuItem>& items, const std::wstring& text)
{
    // Children are searched before the next sibling, so a text that occurs twice gives the one
    // higher up in the menu. The pointer leads into the caller's list and is valid only as long as
    // that list lives.
    for (const auto& item : items) {
        if (item.text == text) return &item;
        if (const auto* found = Find(item.children, text)) return found;
    }
    return nullptr;
}

List ChildTexts(const std::vector<platform::ShownMenuItem>& items, const std::wstring& text)
{
    const auto* item = Find(items, text);
    // A missing item gives a list with a telling entry instead of an empty one; otherwise an
    // expectation for an empty group would also pass when the group is not there at all.
    return item ? Texts(item->children) : List { L"(missing " + text + L")" };
}

bool Contains(const List& list, const std::wstring& text) { return std::find(list.begin(), list.end(), text) != list.end(); }

class KLineIndicatorMenusTest : public ChartFixture {
protected:
    // Builds a submenu into a parent menu and shows it once, dismissed.
    template <typename Build> platform::ShownMenu Shown(Build build)
    {
        HMENU parent = CreatePopupMenu();
        build(parent);
        platform::ScriptMenuChoices({ platform::MenuDismissed });
        TrackPopupMenuEx(parent, TPM_RETURNCMD | TPM_NONOTIFY, 10, 10, host.hwnd, nullptr);
        DestroyMenu(parent);
        // The record is copied before it is cleared, so the returned menu stays complete and the
        // next call starts with no leftover choices or menus.
        const auto menus = platform::ShownMenus();
        platform::ClearMenuChoices();
        return menus.empty() ? platform::ShownMenu() : menus.back();
    }
    // The identifier of an item as a menu showed it (dismissed first to see it).
    template <typename Show> UINT IdOf(Show show, const std::wstring& text)
    {
        // The menu is opened once only to read the identifier. Identifiers depend on the items
        // shown at that moment, so the lookup belongs directly before the choice, with no change
        // to the panes in between.
        platform::ScriptMenuChoices({ platform::MenuDismissed });
        show();
        const auto menus = platform::ShownMenus();
        platform::ClearMenuChoices();
        const auto* item = menus.empty() ? nullptr : Find(menus.back().items, text);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns one. A missing item reports the failure here and yields 0.
        EXPECT_TRUE(item) << "no item " << testing::PrintToString(text);
        return item ? item->id : 0;
    }
};

TEST_F(KLineIndicatorMenusTest, TheOverlaySubmenusListByPlacementCodeAndSkipGroupZero)
{
    std::vector<MenuAttributes> attrs;
    MenuAttributes attr { { L"Identity", L"" }, { L"Kept", L"yes" } };
    MENUITEMINFOW item;
    // The first identifier is 5 and not 0, so that mixing up an identifier with an index into
    // attrs shows up in the checks below.
    int base = 5;
    // The last argument chooses the target: 0 lists indicators for the main graph, 1 those for a
    // sub-graph.
    const platform::ShownMenu main = Shown([&](HMENU parent) { BuildOverlayIndexMenu(&parent, &item, attrs, &base, attr, 0); });
    ASSERT_EQ(Texts(main.items), (List { L"叠加主图指标" }));
    EXPECT_EQ(ChildTexts(main.items, L"叠加主图指标"), (List { L"选择指标", L"清空叠加指标" }));
    EXPECT_EQ(ChildTexts(main.items, L"选择指标"), (List { L"趋势指标", L"特色指标" }))
        << "group 0 never, and no group without an indicator of the codes";
    const List trend = ChildTexts(main.items, L"趋势指标");
    EXPECT_EQ(trend.size(), 2u);
    EXPECT_TRUE(Contains(trend, L"指数平均线\t\tEXPMA"));
    EXPECT_TRUE(Contains(trend, L"主图四\t\tXMAIN"));

    // Every item's identifier indexes its attributes.
    ASSERT_FALSE(attrs.empty());
    EXPECT_EQ(attrs.back().at(L"Identity"), L"Index-ChangeIndex");
    EXPECT_EQ(attrs.back().at(L"Kept"), L"yes") << "submenu items copy the template";
    // The outermost item is added last, so it owns the last attributes and the highest identifier,
    // 5 + size - 1.
    EXPECT_EQ(main.items[0].id, static_cast<UINT>(5 + attrs.size() - 1));
    const auto* expma = Find(main.items, L"指数平均线\t\tEXPMA");
    ASSERT_TRUE(expma);
    const MenuAttributes& chosen = attrs.at(expma->id - 5);
    // An indicator's attributes are built fresh and hold just these two entries; unlike the
    // submenu items it does not inherit "Kept" from the template.
    EXPECT_EQ(chosen, (MenuAttributes { { L"Identity", L"EXPMA" }, { L"Type", L"叠加指标" } }));

    // The identifiers are derived from the number of attributes, so the list is emptied before
    // another menu is built into it.
    attrs.clear();
    const platform::ShownMenu sub = Shown([&](HMENU parent) { BuildOverlayIndexMenu(&parent, &item, attrs, &base, attr, 1); });
    ASSERT_EQ(Texts(sub.items), (List { L"叠加副图指标" }));
    EXPECT_EQ(ChildTexts(sub.items, L"选择指标"), (List { L"趋势指标", L"特色指标", L"其他类型", L"量能指标" }));
    const List subTrend = ChildTexts(sub.items, L"趋势指标");
    for (const wchar_t* name : { L"MACD", L"KDJ", L"DMA", L"RSI", L"SOV", L"SOO" }) {
        // An item reads title, two tabs, name. Comparing the end together with the tabs matches
        // the whole name, so a longer name that merely ends the same does not count.
        const bool listed = std::any_of(subTrend.begin(), subTrend.end(),
                                        [&](const std::wstring& text) { return text.ends_with(std::wstring(L"\t\t") + name); });
        EXPECT_TRUE(listed) << name;
    }
    EXPECT_EQ(subTrend.size(), 6u) << "neither the hidden nor the unlisted one, nor main-graph codes";
    EXPECT_EQ(ChildTexts(sub.items, L"特色指标"), (List { L"套利二\t\t套利分析2" })) << "only the exact name is left out";
}

TEST_F(KLineIndicatorMenusTest, TheTechnicalAnalysisSubmenuKeepsEmptyGroupsAndCanSkipTheSpecialOnes)
{
    std::vector<MenuAttributes> attrs;
    MenuAttributes attr;
    MENUITEMINFOW item;
    int base = 1;
    const platform::ShownMenu all = Shown([&](HMENU parent) { BuildTechIndexMenu(&parent, &item, attrs, &base, attr, 0); });
    EXPECT_EQ(ChildTexts(all.items, L"技术分析"), (List { L"趋势指标", L"特色指标", L"其他类型", L"空组", L"量能指标" }));
    // Empty and not "(missing ...)", so the group is there with no children, whereas the overlay
    // submenu leaves such a group out.
    EXPECT_TRUE(ChildTexts(all.items, L"空组").empty());
    const List trend = ChildTexts(all.items, L"趋势指标");
    EXPECT_TRUE(Contains(trend, L"指数平均线\t\tEXPMA")) << "no placement filter";
    EXPECT_TRUE(Contains(trend, L"副图叠加\t\tSOV"));
    EXPECT_EQ(trend.size(), 8u);
    const auto* vol = Find(all.items, L"成交量\t\tVOL");
    ASSERT_TRUE(vol);
    // This menu starts at 1, so the index is the identifier less 1. The Type differs from the
    // overlay menu's, which is how the two kinds of choice can be told apart.
    EXPECT_EQ(attrs.at(vol->id - 1), (MenuAttributes { { L"Identity", L"VOL" }, { L"Type", L"指标" } }));

    attrs.clear();
    const platform::ShownMenu skipped = Shown([&](HMENU parent) { BuildTechIndexMenu(&parent, &item, attrs, &base, attr, 1); });
    // With the last argument 1, "特色指标" and "其他类型" disappear, but the empty group stays: skipping
    // goes by group, not by content.
    EXPECT_EQ(ChildTexts(skipped.items, L"技术分析"), (List { L"趋势指标", L"空组", L"量能指标" }));
}

TEST_F(KLineIndicatorMenusTest, TheSubGraphMenuListsTheSwitchListCommandsAndOverlays)
{
    CKLineWindowSingleGraph& chart = Make();
    // Both fields are set by hand in place of a mouse move and a click; the menu opens only when a
    // sub-graph is hot.
    chart.m_hotGraph = 1;
    chart.m_activeSubGraph = 1;
    platform::ScriptMenuChoices({ platform::MenuDismissed });
    EXPECT_EQ(chart.ShowSubGraphIndexMenu(1), 1);
    auto menus = platform::ShownMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(Texts(menus[0].items), (List { L"KDJ", L"MACD", L"DMA", L"设置常用指标", L"用法介绍", L"删除指标", L"指标参数",
                                            L"修改公式", L"叠加副图指标" }));
    EXPECT_TRUE(menus[0].items[1].state & MFS_CHECKED);
    EXPECT_FALSE(menus[0].items[0].state & MFS_CHECKED);
    EXPECT_EQ(menus[0].items[0].id, 1u);

    // An indicator of the list replaces the pane's own; an overlay goes over the hot graph.
    platform::ClearMenuChoices();
    // Identifiers start at 1 in menu order, so 3 is DMA. It takes the place of MACD in the pane
    // instead of being added to it.
    platform::ScriptMenuChoices({ 3 });
    chart.ShowSubGraphIndexMenu(1);
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"DMA" }));
    EXPECT_TRUE(chart.m_selection.IsEmpty());
    // RSI sits deep in the overlay submenu, where its identifier depends on everything listed
    // before it, so it is looked up and not written as a number.
    const UINT rsi = IdOf([&] { chart.ShowSubGraphIndexMenu(1); }, L"相对强弱指标\t\tRSI");
    platform::ScriptMenuChoices({ rsi });
    chart.ShowSubGraphIndexMenu(1);
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"DMA", L"RSI" }));
    // Kind 3 marks an overlay on a sub-graph; the pane's own indicator stays first in the entries.
    EXPECT_EQ(chart.m_panes[1].entries[1].kind, 3);

    // "删除指标" acts on the pane's own indicator: a sub-graph with an overlay loses the
    // sub-graph only after the question.
    platform::ScriptMenuChoices({ 6 });
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    chart.ShowSubGraphIndexMenu(1);
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, L"确定要删除该副图吗？");
    // Cancelling leaves all three views, and the selection that the command made for itself is
    // gone again afterwards.
    EXPECT_EQ(chart.m_viewCount, 3);
    EXPECT_TRUE(chart.m_selection.IsEmpty());

    // Not for the main graph, nor with the main graph hot.
    const std::size_t shown = platform::ShownMenus().size();
    EXPECT_EQ(chart.ShowSubGraphIndexMenu(0), 0);
    chart.m_hotGraph = 0;
    EXPECT_EQ(chart.ShowSubGraphIndexMenu(1), 0);
    chart.m_hotGraph = 7;
    EXPECT_EQ(chart.ShowSubGraphIndexMenu(1), 0);
    EXPECT_EQ(platform::ShownMenus().size(), shown);
}

TEST_F(KLineIndicatorMenusTest, TheMainGraphMenuMarksTheCurrentIndicatorAndReplacesTheExtras)
{
    CKLineWindowSingleGraph& chart = Make();
    chart.m_hotGraph = 0;
    // An extra overlay on the main graph, so that the later choices can show what happens to it.
    chart.AddOverlayIndex(L"EXPMA");
    platform::ScriptMenuChoices({ platform::MenuDismissed });
    EXPECT_EQ(chart.ShowMainIndexMenu(), 1);
    const auto menus = platform::ShownMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(Texts(menus[0].items), (List { L"多空指标 BBI", L"移动平均线 MA", L"多空布林线 BBIBOLL", L"布林线 BOLL",
                                            L"多空线 DKX", L"-", L"设置常用指标", L"用法介绍", L"删除指标", L"指标参数",
                                            L"修改公式" }));
    EXPECT_TRUE(menus[0].items[1].state & MFS_CHECKED);
    // The five indicators take 1 to 5 and the separator none, so the item at index 6 has the
    // identifier 6. From there on index and identifier agree, while before the separator they
    // differ by one.
    EXPECT_EQ(menus[0].items[6].id, 6u) << "the separator takes no identifier";

    // The shown indicator again: the pane keeps its own entry and that one.
    platform::ScriptMenuChoices({ 2 });
    chart.ShowMainIndexMenu();
    EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K", L"MA" }));
    EXPECT_EQ(chart.m_panes[0].entries[1].kind, 4);
    // The fourth item is BOLL. K stays as the pane's own entry and MA is replaced.
    platform::ScriptMenuChoices({ 4 });
    chart.ShowMainIndexMenu();
    EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K", L"BOLL" }));
    EXPECT_TRUE(chart.m_selection.IsEmpty());
    EXPECT_EQ(JsonGetWString(Transient()[L"KLine"], L"MainGraphIndex", std::wstring()), L"K,BOLL") << "saved";

    chart.m_hotGraph = 5;
    EXPECT_EQ(chart.ShowMainIndexMenu(), 0) << "no hot graph layer";
}

TEST_F(KLineIndicatorMenusTest, TheMainOverlayMenuAddsRemovesAndSavesWithTheMainIndicators)
{
    CKLineWindowSingleGraph& chart = Make();
    chart.m_hotGraph = 0;
    // The point is packed as a mouse message would carry it, x 120 in the low word and y 40 in the
    // high word.
    const WPARAM at = MAKELONG(120, 40);
    platform::ScriptMenuChoices({ platform::MenuDismissed });
    // A popup menu runs its own message loop and can swallow the button's release, so the chart
    // has to drop its pressed state itself; otherwise it would go on as if dragging.
    chart.m_leftDown = true;
    EXPECT_EQ(chart.ShowMainOverlayMenu(at, 0), 1);
    EXPECT_FALSE(chart.m_leftDown);
    auto menus = platform::ShownMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(Texts(menus[0].items), (List { L"选择叠加指标" })) << "neither separator nor clearing without overlays";
    EXPECT_EQ(ChildTexts(menus[0].items, L"选择叠加指标"), (List { L"主图指标", L"趋势指标", L"特色指标" }));
    const List mainGroup = ChildTexts(menus[0].items, L"主图指标");
    EXPECT_TRUE(Contains(mainGroup, L"BOLL布林线")) << "group 0 is offered here";
    EXPECT_FALSE(Contains(mainGroup, L"KK线")) << "placement code 3 is not";

    // The last indicator of the last group.
    const auto* special = Find(menus[0].items, L"特色指标");
    ASSERT_TRUE(special);
    ASSERT_FALSE(special->children.empty());
    platform::ClearMenuChoices();
    // The identifier comes from the menu just shown. Nothing has changed since, so the second
    // showing numbers its items the same way.
    platform::ScriptMenuChoices({ special->children.back().id });
    chart.ShowMainOverlayMenu(at, 0);
    ASSERT_EQ(Names(chart.m_panes[0]), (List { L"K", L"MA", L"TSPECIAL" }));
    EXPECT_EQ(chart.m_panes[0].entries[2].kind, 2);
    // Kind 2 is added from this menu yet does not count as an overlay entry. That decides where it
    // is saved: in the main graph's list and not in the overlay map, as the next checks show.
    EXPECT_FALSE(IsOverlayEntry(chart.m_panes[0].entries[2]));
    chart.SaveParam(0, 0);
    EXPECT_EQ(JsonGetWString(Transient()[L"KLine"], L"MainGraphIndex", std::wstring()), L"K,MA,TSPECIAL")
        << "saved with the main-graph indicators";
    EXPECT_FALSE(stage.options->tree[L"行情配置"][L"内容窗口.K线.副图叠加指标"].isMember(L"0"));

    // With an overlay: it shows checked, a separator, and "清空叠加指标"; choosing it removes it.
    platform::ClearMenuChoices();
    // Two choices for two showings: the first is dismissed to read the menu, the second takes item
    // 1, the checked indicator, and thereby removes it.
    platform::ScriptMenuChoices({ platform::MenuDismissed, 1 });
    chart.ShowMainOverlayMenu(at, 0);
    menus = platform::ShownMenus();
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(Texts(menus[0].items), (List { L"TSPECIAL特色", L"-", L"选择叠加指标", L"清空叠加指标" }));
    EXPECT_TRUE(menus[0].items[0].state & MFS_CHECKED);
    EXPECT_EQ(menus[0].items[0].id, 1u);
    chart.ShowMainOverlayMenu(at, 0);
    EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K", L"MA" }));

    // An overlay through the overlay submenu's operation goes into the overlay map instead.
    chart.AddOverlayIndex(L"EXPMA");
    EXPECT_EQ(JsonGetWString(stage.options->tree[L"行情配置"][L"内容窗口.K线.副图叠加指标"], L"0", std::wstring()), L"EXPMA");
    // "清空叠加指标" comes after the whole selection submenu, so its identifier moves with the number of
    // indicators listed and is read from the menu.
    const UINT clear = IdOf([&] { chart.ShowMainOverlayMenu(at, 0); }, L"清空叠加指标");
    platform::ScriptMenuChoices({ clear });
    chart.ShowMainOverlayMenu(at, 0);
    // Clearing removes the overlay but leaves the pane's own entry K and the main indicator MA.
    EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K", L"MA" }));
}

TEST_F(KLineIndicatorMenusTest, OverTheRealGraphLayersTheTitleMenusOpenAndAct)
{
    // The makers are set before Make, because the chart builds its graph layers while it is
    // created.
    zrgraph::SetChartPartMakers(parts);
    CKLineWindowSingleGraph& chart = Make();
    ASSERT_EQ(chart.m_graphs.size(), 3u);
    chart.m_hotGraph = 2;
    chart.m_activeSubGraph = 2;
    // Item 2 of the switch list is MACD, which replaces KDJ in the second sub-graph.
    platform::ScriptMenuChoices({ 2 });
    EXPECT_EQ(chart.ShowSubGraphIndexMenu(2), 1);
    EXPECT_EQ(Names(chart.m_panes[2]), (List { L"MACD" }));
    ASSERT_EQ(platform::ShownMenus().size(), 1u);
    EXPECT_TRUE(platform::ShownMenus()[0].items[0].state & MFS_CHECKED) << "KDJ was shown";

    chart.m_hotGraph = 0;
    // Item 5 is DKX, the last indicator before the separator.
    platform::ScriptMenuChoices({ 5 });
    EXPECT_EQ(chart.ShowMainIndexMenu(), 1);
    EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K", L"DKX" }));
    // The name asked for is that of the pane's own first entry, so it stays K whichever indicator
    // lies over it.
    EXPECT_EQ(chart.GetPaneMainIndexName(0), L"K");
}

}  // namespace kline_indicator_menus_test
