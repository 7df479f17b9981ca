// The drawing toolbar over the shipped configuration and pictures: its buttons and what their
// clicks hand the manager, the drop-down menus, the pen it gives drawings and keeps in the
// options, the snap option, its content window's place beside the chart, and the files and
// options that do not fit.
#include "ToolBarFixture.h"

#include "drawing/entity/ChartDataList.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/engine/DrawOperators.h"
#include "drawing/engine/ParameterSetI.h"

namespace toolbarbehaviourtest {

using namespace toolbartest;

// Drives a toolbar through the window messages its buttons and pickers send, then compares the
// toolbar's own state with the operator the manager holds. Answers for message boxes and menus
// have to be scripted before the click that opens them. The derived fixtures pass other
// configuration text, or leave the theme out, through the base constructor, which sets both up
// before a toolbar exists. Where saved options matter, the manager is released and fetched again,
// since the pen is written when the toolbar goes and read when the next one is made.
class DrawingToolBar : public ToolBarTest {};

TEST_F(DrawingToolBar, TheShippedGroupsGetButtonsImagesAndTipsAndNoneIsDisabled)
{
    CDrawCustomToolBar& bar = Bar();
    ASSERT_EQ(bar.GroupCount(), 11u);
    for (std::size_t g = 0; g < bar.GroupCount(); ++g) {
        ASSERT_TRUE(bar.MainButton(g)) << g;
        EXPECT_NE(bar.MainButton(g)->GetState(), CSkinButton::StateDisabled) << g;
        EXPECT_TRUE(bar.ButtonImage(bar.CurrentItem(g))) << g;
        // Only the first four groups hold several items, and an arrow exists only where there is a
        // menu to open.
        EXPECT_EQ(bar.ArrowButton(g) != nullptr, g < 4) << g;
    }
    EXPECT_EQ(bar.CurrentItem(0), L"线段");
    EXPECT_EQ(bar.TipOf(3), L"擦除：点击画线删除它");
    // Made on the first need, placed 50 pixels in from the chart's top right corner.
    CRect place;
    bar.GetWindowRect(&place);
    EXPECT_EQ(place.right, 900 - 50);
    EXPECT_EQ(place.top, 100 + 50);
}

TEST_F(DrawingToolBar, TheCheckedDrawingToolClickedAgainGivesBackThePickOperator)
{
    // For a drawing tool the item's id, the current tool and the operator's name are the same
    // text. The button's selected look is a state of its own, so it is checked besides.
    ClickGroup(0);
    EXPECT_EQ(Bar().CurrentTool(), L"线段");
    EXPECT_TRUE(Bar().IsChecked(L"线段"));
    EXPECT_EQ(Operator(), L"线段");
    EXPECT_TRUE(Bar().MainButton(0)->IsSelected());

    ClickGroup(0);
    EXPECT_EQ(Bar().CurrentTool(), L"PickEntity");
    EXPECT_FALSE(Bar().IsChecked(L"线段"));
    EXPECT_EQ(Operator(), L"PickEntity");
    EXPECT_FALSE(Bar().MainButton(0)->IsSelected());
}

// A finished drawing gives the pick operator back, unless a sticky item is checked.
TEST_F(DrawingToolBar, StickyItemsKeepTheToolAfterAnOperation)
{
    // The operator column differs from the tool column for erasing and hiding, whose operators
    // have names other than the item's id.
    struct Case {
        const wchar_t* sticky;
        const wchar_t* tool;
        const wchar_t* op;
    } const cases[] = { { nullptr, L"线段", L"PickEntity" },
                        { L"保持画笔", L"线段", L"线段" },
                        { L"擦除", L"擦除", DeleteEntityName },
                        { L"隐藏", L"隐藏", HideEntityName } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sticky ? platform::WideToUtf8(c.sticky) : "none");
        // Checks outlive a pass of the loop, so the last case's operator is put back and whatever
        // is still checked is clicked off. Without this a sticky item from one case would decide
        // the next.
        manager->SetOperator(L"PickEntity");
        for (std::size_t g = 0; g < Bar().GroupCount(); ++g)
            if (Bar().IsChecked(Bar().CurrentItem(g))) ClickGroup(g);
        // Hiding is the second item of group 3 and not the one its button stands for, so GroupOf
        // could not find it and the menu has to be used.
        if (c.sticky && std::wstring(c.sticky) == L"隐藏") Choose(3, 1);
        else if (c.sticky) ClickGroup(GroupOf(c.sticky));
        // The segment tool is chosen after the sticky item, which shows that the keep-pen item
        // stays checked beside a tool and does not replace it.
        if (std::wstring(c.tool) == L"线段") ClickGroup(0);
        // The returned text names the tool to go on with, and the manager's operator has to agree
        // with it.
        const std::wstring after = manager->GetToolBar()->EndOperation(L"");
        EXPECT_EQ(after, c.sticky ? std::wstring(c.tool) : L"PickEntity");
        EXPECT_EQ(Operator(), c.op);
        // Puts group 3 back on its first item, so that its button no longer stands for hiding.
        if (c.sticky && std::wstring(c.sticky) == L"隐藏") Choose(3, 0);
    }
}

TEST_F(DrawingToolBar, DeleteAllAnsweredNoDeletesNothingAndFallsBackToTheLastCheckedTool)
{
    manager->SetCurrentChartView(Handle<Veko::Interface::ChartViewI>(new drawingtest::RecordingChartView));
    // Leaves one tool checked, so that the refused deletion has something to fall back to.
    ClickGroup(GroupOf(L"复制"));
    const std::size_t deleteAll = GroupOf(L"全部删除");
    platform::ScriptDialogAnswers({ { IDNO } });
    ClickGroup(deleteAll);
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"确认是否要删除当前窗口全部画线？");
    EXPECT_EQ(boxes[0].caption, L"警告");
    EXPECT_FALSE(Bar().IsChecked(L"全部删除"));
    EXPECT_FALSE(Bar().MainButton(deleteAll)->IsSelected());
    EXPECT_EQ(Bar().CurrentTool(), L"复制");

    // With nothing else checked the tool becomes empty.
    ClickGroup(GroupOf(L"复制"));
    platform::ScriptDialogAnswers({ { IDNO } });
    ClickGroup(deleteAll);
    EXPECT_EQ(Bar().CurrentTool(), L"");
}

TEST_F(DrawingToolBar, SettingsWithoutASelectionGetTheManagersBoxAndIsUnchecked)
{
    platform::ScriptDialogAnswers({ { IDOK } });
    ClickGroup(GroupOf(L"设置"));
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"请您先选中画线实体再点击设置！");
    EXPECT_FALSE(Bar().IsChecked(L"设置"));
}

TEST_F(DrawingToolBar, AMenuChoiceChangesTheGroupsImageAndTipAndChecksTheItem)
{
    // The bitmap of the old item is kept to show that the new item brings a picture of its own.
    Gdiplus::Bitmap* const before = Bar().ButtonImage(L"线段");
    Choose(0, 1);
    EXPECT_EQ(Bar().CurrentItem(0), L"射线");
    EXPECT_NE(Bar().ButtonImage(L"射线"), before);
    EXPECT_EQ(Bar().TipOf(0), L"射线");
    EXPECT_TRUE(Bar().IsChecked(L"射线"));
    EXPECT_TRUE(Bar().MainButton(0)->IsSelected());
    EXPECT_EQ(Operator(), L"射线");
    // The menu listed the group's labels.
    const auto shown = platform::ShownMenus();
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(shown.back().items.size(), 4u);
    EXPECT_EQ(shown.back().items[3].text, L"直线");
}

class OneShotMenu : public ToolBarTest {
protected:
    // Puts the delete-all item second in a two-item group, so that Choose(0, 1) picks it from a
    // menu. On its own button the same item asks first.
    OneShotMenu()
        : ToolBarTest(R"({"dtToolBar": [{"default": "线段", "items": [
            {"id": "线段", "Label": "线段", "Image": "线段.png"},
            {"id": "全部删除", "Label": "全部删除", "Image": "全部删除.png"}]}]})")
    {
    }
};

TEST_F(OneShotMenu, AOneShotChosenFromAMenuRunsAtOnceWithoutTheQuestion)
{
    // The view, the added drawing and the counted list have to share this key, because the
    // deletion works on the list of the current view's chart.
    const std::wstring key = L"1,rb2705,KLine_Day,KLine";
    manager->SetCurrentChartView(manager->CreateChartView(this, key));
    manager->AddEntity(key, std::make_shared<EntGeneral>(L"线段"));
    ASSERT_EQ(manager->GetChartDataList(key)->GetCount(), 1u);
    Choose(0, 1);
    // No answer was scripted, so a question would show up in this list.
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    EXPECT_EQ(manager->GetChartDataList(key)->GetCount(), 0u) << "deleted at once";
    EXPECT_EQ(Bar().CurrentItem(0), L"全部删除");
}

TEST_F(DrawingToolBar, APenAppliedToTheSelectionTakesTheToolbarsWidthAndColourInItsOwnOrder)
{
    auto view = Handle<drawingtest::RecordingChartView>(new drawingtest::RecordingChartView);
    view->chartKey = L"1,rb2705,KLine_Day,KLine";
    manager->SetCurrentChartView(view);
    auto drawing = std::make_shared<EntGeneral>(L"线段");
    // The fixture registered SegmentFactory for this type, so the drawing's implementation is a
    // Segment and its pen can be read directly.
    auto* const base = dynamic_cast<Segment*>(drawing->GetImpl().get());
    ASSERT_TRUE(base);
    Json::Value constant = base->m_line;
    // A second line whose pen marks its style as constant. Applying the toolbar's pen must change
    // its width and colour and leave style 2 alone.
    constant[L"Id"] = L"Mark";
    constant[L"Pen"][L"ConstantStytle"] = 1;
    constant[L"Pen"][L"LineStyle"] = 2;
    base->GetParameterSet()->Add(constant);
    manager->AddEntity(view->chartKey, drawing);
    manager->SetSelectedEntity(drawing);

    // The width box works by index: entry 2 stands for a width of 5, which is what the pen
    // receives, while the options keep the index. For the style, index and value are both 3.
    Bar().WidthBox().SetCurSel(2);
    Bar().StyleBox().SetCurSel(3);
    Bar().ColorButton().SetColor(RGB(226, 113, 0));
    // Setting a combo box from code sends no notification, so the message of a user's choice is
    // sent by hand; it is what applies the pen.
    Bar().SendMessage(WM_COMMAND, MAKEWPARAM(CDrawCustomToolBar::StyleBoxId, CBN_SELENDOK), 0);
    const Json::Value line = base->GetParam(L"Line")[L"Pen"], mark = base->GetParam(L"Mark")[L"Pen"];
    EXPECT_EQ(line[L"LineWidth"].asInt(), 5);
    EXPECT_EQ(line[L"LineStyle"].asInt(), 3);
    // The pen holds red in the highest byte, so RGB(226, 113, 0) becomes 0xE27100.
    EXPECT_EQ(line[L"Color"].asUInt(), 0xE27100u);
    EXPECT_EQ(mark[L"LineStyle"].asInt(), 2) << "a constant style stays";
    EXPECT_EQ(mark[L"LineWidth"].asInt(), 5);
    int color = 0, width = 0, style = 0;
    ASSERT_TRUE(manager->GetToolBarStyle(color, width, style));
    EXPECT_EQ(color, 0xE27100);

    // Written at destroy, in the Windows order, and read at the next creation.
    const int writes = options->writes;
    // Releasing the manager destroys the toolbar, and that is when the pen is saved. The old
    // manager pointer is dead from here until the instance is fetched again.
    LineKitMgr::ReleaseInstance();
    EXPECT_EQ(options->writes, writes + 1);
    // The same colour with red in the lowest byte: 226 + 113 * 256 = 29154.
    EXPECT_EQ(options->Quote()[L"当前画线线条颜色"].asUInt(), 29154u);
    EXPECT_EQ(options->Quote()[L"当前画线线条宽度"].asInt(), 2);
    EXPECT_EQ(options->Quote()[L"当前画线线条类型"].asInt(), 3);
    manager = LineKitMgr::GetInstance();
    manager->OnInit();
    EXPECT_EQ(Bar().WidthBox().GetCurSel(), 2);
    EXPECT_EQ(Bar().StyleBox().GetCurSel(), 3);
    EXPECT_EQ(Bar().ColorButton().GetColor(), RGB(226, 113, 0));
}

TEST_F(DrawingToolBar, TheSnapBoxWritesItsOptionAndTellsTheCharts)
{
    EXPECT_EQ(Bar().SnapBox().GetCheck(), BST_UNCHECKED) << "no option tree yet";
    // SetCheck sends no click, so the box is put in its new state first and the command follows,
    // as it would after a user's click.
    Bar().SnapBox().SetCheck(BST_CHECKED);
    const int writes = options->writes;
    Bar().SendMessage(WM_COMMAND, MAKEWPARAM(CDrawCustomToolBar::SnapBoxId, BN_CLICKED), 0);
    EXPECT_EQ(options->writes, writes + 1);
    // The dotted name is one member of the quote section, not a path through nested objects.
    EXPECT_TRUE(options->Quote()[L"内容窗口.K线.画线锚点自动吸附"].asBool());
}

// Option values that do not fit leave the pickers at their first entries and the default colour
// (99 is a colour, dark red).
TEST_F(DrawingToolBar, OptionsOutOfRangeAreNotTaken)
{
    // One value below the range, one past the end of both lists, and one that does not fit a
    // signed 32 bit integer and would turn into -1 if cut down to it.
    for (const Json::Int64 garbage : { Json::Int64(-1), Json::Int64(99), Json::Int64(4294967295LL) }) {
        SCOPED_TRACE(garbage);
        // The release has to come before the values are planted: destroying a toolbar saves its
        // own pen and would overwrite them.
        LineKitMgr::ReleaseInstance();
        options->Quote()[L"当前画线线条宽度"] = garbage;
        options->Quote()[L"当前画线线条类型"] = garbage;
        options->Quote()[L"当前画线线条颜色"] = garbage;
        manager = LineKitMgr::GetInstance();
        manager->OnInit();
        EXPECT_EQ(Bar().WidthBox().GetCurSel(), 0);
        EXPECT_EQ(Bar().StyleBox().GetCurSel(), 0);
        EXPECT_EQ(Bar().ColorButton().GetColor(), garbage == 99 ? COLORREF(99) : CDrawCustomToolBar::DefaultPenColor);
    }
}

TEST_F(DrawingToolBar, HidingWithNothingStickyGivesBackThePickOperatorAndADestroyedToolBarShowsNothing)
{
    ClickGroup(0);
    ASSERT_EQ(Operator(), L"线段");
    // The toolbar was made by the click above but not yet shown, so the first toggle shows it and
    // the second hides it.
    manager->TogglePanel();
    EXPECT_TRUE(Bar().IsWindowVisible());
    manager->TogglePanel();
    EXPECT_FALSE(Bar().IsWindowVisible());
    EXPECT_EQ(Operator(), L"PickEntity");

    // The handle keeps the content window alive after PreDestroy has let its toolbar go, so Show
    // can be called with no toolbar behind it.
    Handle<DrawCustomToolBarCW> window(manager->GetToolBar());
    window->PreDestroy({});
    EXPECT_FALSE(window->GetToolBar());
    window->Show(true);
    EXPECT_FALSE(window->IsShown() && window->GetToolBar());
}

TEST_F(DrawingToolBar, TheContentWindowPlacesAToolBarOfItsSizeBesideTheChart)
{
    Bar().SetWindowPos(nullptr, 0, 0, 150, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    manager->GetToolBar()->PlaceToolBar();
    CRect place;
    Bar().GetWindowRect(&place);
    // The right edge stays 50 pixels inside the chart's 900 and the top 50 below its 100; the size
    // is kept, so left is 850 - 150 = 700 and bottom is 150 + 400 = 550.
    EXPECT_EQ(place, CRect(700, 150, 850, 550));
}

class BrokenConfig : public ToolBarTest {
protected:
    explicit BrokenConfig(const std::string& text = R"({"dtToolBar": {"default": 3}})", bool theme = true)
        : ToolBarTest(text, theme)
    {
    }
};

TEST_F(BrokenConfig, AConfigurationOfTheWrongShapeGivesNoButtonsAndTheToolBarStillOpens)
{
    EXPECT_EQ(Bar().GroupCount(), 0u);
    // The pickers do not depend on the configuration, so they exist even with no group.
    EXPECT_TRUE(Bar().WidthBox().GetSafeHwnd());
    manager->TogglePanel();
    EXPECT_TRUE(Bar().IsWindowVisible());
}

class NoTheme : public BrokenConfig {
protected:
    // The configuration is the good one; only the theme service is taken off the stage, so the
    // groups stay and their pictures are missing.
    NoTheme() : BrokenConfig(ShippedConfig(), false) {}
};

TEST_F(NoTheme, WithoutAThemeTheButtonsHaveNoPicturesAndThePickersWork)
{
    EXPECT_EQ(Bar().GroupCount(), 11u);
    EXPECT_FALSE(Bar().ButtonImage(L"线段"));
    ClickGroup(0);
    EXPECT_EQ(Operator(), L"线段");
    int color = 0, width = 0, style = 0;
    Bar().GetCurrentPen(color, width, style);
    EXPECT_EQ(color, 0xE27100);
    // The pen reports the width itself, not the index: the first entry stands for 1.
    EXPECT_EQ(width, 1);
}

class ManyGroups : public BrokenConfig {
protected:
    // Static, because it runs to make the base constructor's argument, before any part of the
    // object exists.
    static std::string Text()
    {
        std::string text = R"({"dtToolBar": [)";
        for (int g = 0; g < 500; ++g)
            text += std::string(g ? "," : "") + R"({"default": "同", "items": [{"id": "同", "Image": "矩形.png"}]})";
        return text + "]}";
    }
    ManyGroups() : BrokenConfig(Text()) {}
};

TEST_F(ManyGroups, FiveHundredGroupsOfOneIdDisableTheTwelfthAndCheckTheFirst)
{
    ASSERT_EQ(Bar().GroupCount(), 500u);
    // The disabled place goes by position, not by id: all the groups here share one id, and the
    // shipped eleven are too few to reach it.
    EXPECT_EQ(Bar().MainButton(DisabledToolBarGroup)->GetState(), CSkinButton::StateDisabled);
    // The fixture registers no type of this name, so the tool needs a factory before it is
    // clicked.
    manager->RegisterEntityImpl(L"同", std::make_shared<SegmentFactory>());
    ClickGroup(5);
    // Checks are kept by id, and the search for the button starts at group 0, so a click on group
    // 5 lights group 0.
    EXPECT_TRUE(Bar().MainButton(0)->IsSelected()) << "a check reaches the first group with the id";
    EXPECT_FALSE(Bar().MainButton(5)->IsSelected());
}

}  // namespace toolbarbehaviourtest
