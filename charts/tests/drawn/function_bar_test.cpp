/*
 * Builds the function bar's button groups on a host element and checks their make-up, layout,
 * hover, tips, menus, painting and clicks. SetUp gives the shared theme plain coloured pictures of
 * known widths and registers recording services. A test then builds a group for a kind, gives it a
 * rectangle and sends it mouse calls or paints it. What a click causes is read back from three
 * places: the messages the host element recorded, the instructions and events the services
 * recorded, and the texts the two real windows received. The theme, settings, registry and window
 * records are shared by the whole process, so each test has to start from and leave a known state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "charts/element/ImageGraph.h"
#include "controls/ToolTip.h"
#include "drawn_world.h"
#include "platform/gdiplus.h"
#include "platform/winmenu.h"
#include "testing/HostWindow.h"
#include "testing/RecordingElement.h"

namespace function_bar_test {

namespace hl = platform::headless;
using Names = std::vector<std::wstring>;

// A chart element that answers the buttons' state questions.
class StateHost : public chartstest::RecordingElement {
public:
    using chartstest::RecordingElement::RecordingElement;
    // The question carries the address of a bool in wParam, and the answer is written there before
    // the call returns. The base class still gets the message afterwards, so questions are
    // recorded along with orders.
    int SendMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == FunctionBarDrawDetailsStateMsg) *reinterpret_cast<bool*>(wParam) = details;
        if (message == FunctionBarItemInfoStateMsg) *reinterpret_cast<bool*>(wParam) = itemInfo;
        return chartstest::RecordingElement::SendMsg(message, wParam, lParam);
    }
    // Counts recorded messages of this number that were sent rather than posted; each match adds
    // 1, since the whole condition is worked out before the addition.
    int Sent(UINT message) const
    {
        int n = 0;
        for (const auto& post : posted) n += post.message == message && post.sent;
        return n;
    }
    // Both start as hidden, so a fresh host makes the buttons offer to show things.
    bool details { false };
    bool itemInfo { false };
};

// The chart's window inside a parent that records the maximise requests.
class ChartWindows {
public:
    // Makes the parent and a child that fills it, then empties the records. The records are
    // static, because window procedures have no object to reach, and so they outlive each fixture.
    ChartWindows()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW existing;
        // Window classes last for the whole process while this constructor runs once a test. Both
        // classes are registered together, so finding the parent's is enough to skip both.
        if (!GetClassInfoExW(instance, L"FunctionBarTestParent", &existing)) {
            WNDCLASSEXW wc;
            wc.lpfnWndProc = ParentProc;
            wc.hInstance = instance;
            wc.lpszClassName = L"FunctionBarTestParent";
            RegisterClassExW(&wc);
            // The same structure serves the second class; only the procedure and the name change.
            wc.lpfnWndProc = ChartProc;
            wc.lpszClassName = L"FunctionBarTestChart";
            RegisterClassExW(&wc);
        }
        parent = CreateWindowExW(0, L"FunctionBarTestParent", L"parent", WS_POPUP | WS_VISIBLE, 100, 100, 500, 300,
                                 HWND(), HMENU(), instance, nullptr);
        chart = CreateWindowExW(0, L"FunctionBarTestChart", L"chart", WS_CHILD | WS_VISIBLE, 0, 0, 500, 300, parent,
                                HMENU(), instance, nullptr);
        // The host element is built on this record, so its handle must be the chart's window and
        // not the parent's.
        record.hwnd = chart;
        maximised().clear();
        notPage().clear();
        // The window menu test ends with this set to true, so it has to be reset here for the next
        // test.
        pageIsChart() = false;
        hl::PumpUntilIdle();
    }
    ~ChartWindows()
    {
        // Destroying the parent destroys the chart's window with it, so the child needs no call of
        // its own.
        DestroyWindow(parent);
        hl::PumpUntilIdle();
    }
    static std::vector<std::wstring>& maximised()
    {
        static std::vector<std::wstring> texts;
        return texts;
    }
    // The page holding the cell: the parent of the chart's window, or that window itself when the
    // chart draws on the page. It answers 30112 and keeps the texts of 30111; another window
    // keeps them too, as a window that is no page would get them.
    static bool& pageIsChart()
    {
        static bool chart = false;
        return chart;
    }
    static std::vector<std::wstring>& notPage()
    {
        static std::vector<std::wstring> texts;
        return texts;
    }
    // Both window procedures end here and differ only in the page flag. The maximise text is filed
    // by whether the receiver is the page, and the question is answered by the page alone, with 0
    // for not maximised. Every message then goes on to the default handling.
    static LRESULT PageOrNotProc(bool page, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The wide text is copied into a std::wstring here, so the record stays valid after the
        // sender's buffer is gone.
        if (message == FunctionBarMaximiseMsg) (page ? maximised() : notPage()).push_back(reinterpret_cast<const wchar_t*>(wParam));
        if (message == FunctionBarAskMaximisedMsg && page && lParam) *reinterpret_cast<unsigned char*>(lParam) = 0;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    static LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The parent passes the opposite of the flag and the chart passes the flag itself, so
        // exactly one of the two is the page at a time.
        return PageOrNotProc(!pageIsChart(), hwnd, message, wParam, lParam);
    }
    static LRESULT ChartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return PageOrNotProc(pageIsChart(), hwnd, message, wParam, lParam);
    }

    HWND parent, chart;
    ElementHost record {};
};

constexpr int ImageHeight = 16;

// The pictures of the bar, each as wide as its position in the list says, so layouts show
// which button stands where.
const std::vector<std::pair<std::wstring, int>>& BarPictures()
{
    // All pictures of one button share a width, so hovering or changing state cannot move the
    // layout, while different buttons differ by at least one pixel.
    static const std::vector<std::pair<std::wstring, int>> pictures {
        { L"信息栏", 21 },   { L"信息栏-悬浮", 21 }, { L"窗口", 22 },       { L"窗口-悬浮", 22 },
        { L"画笔", 23 },     { L"画笔-悬浮", 23 },   { L"画线详情", 24 },   { L"画线详情-悬浮", 24 },
        { L"画线详情2", 24 }, { L"画线详情2-悬浮", 24 }, { L"信息栏2", 21 }, { L"信息栏-悬浮2", 21 },
        { L"品种诊断", 25 }, { L"品种诊断-悬浮", 25 },
    };
    return pictures;
}

// Hover pictures red, second-state pictures green, the others blue.
Gdiplus::Color PictureColour(const std::wstring& name)
{
    // The hover check has to come first: 信息栏-悬浮2 also ends in 2 and would otherwise turn green.
    // The name must not be empty, because the next check reads its last character.
    if (name.find(L"悬浮") != std::wstring::npos) return Gdiplus::Color(255, 0, 0);
    if (name.back() == L'2') return Gdiplus::Color(0, 255, 0);
    return Gdiplus::Color(0, 0, 255);
}

class FunctionBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        // World has to run before Stage is used, since the stage pointer is null until then.
        drawn_world::World();
        auto& theme = *drawn_world::Stage()->stage.theme;
        for (const auto& [name, width] : BarPictures()) {
            // The entry from name to file is written again for each test because TearDown erases
            // the group. The bitmaps stay in the theme, so they are made only once.
            theme.skins[L"框架图片资源"][name] = name + L".png";
            if (!theme.bitmaps.count(name + L".png")) {
                auto bitmap = std::make_unique<Gdiplus::Bitmap>(width, ImageHeight);
                // The temporary Graphics ends with this statement, before the bitmap is moved into
                // the theme.
                Gdiplus::Graphics(bitmap.get()).Clear(PictureColour(name));
                theme.bitmaps[name + L".png"] = std::move(bitmap);
            }
        }
        auto& registry = *drawn_world::Stage()->stage.registry;
        // The registry outlives the fixture, so TearDown has to take both recorders out again.
        registry.RegisterAPI(instructions);
        registry.RegisterAPI(behaviour);
        // Choices a former test scripted but did not use would otherwise answer this test's menus.
        platform::ClearMenuChoices();
    }
    void TearDown() override
    {
        auto& registry = *drawn_world::Stage()->stage.registry;
        registry.UnregisterAPI(instructions);
        registry.UnregisterAPI(behaviour);
        drawn_world::Stage()->stage.theme->skins.erase(L"框架图片资源");
        // The setting lives in the process's manager; left on, it would add 品种诊断 to the bars of
        // later tests.
        GetUIPropertyMgr()->settings.itemDiagnosis = false;
        platform::ClearMenuChoices();
        hl::PumpUntilIdle();
    }
    static Names NamesOf(const CPImageGraphGroup& group)
    {
        Names names;
        for (const auto& child : group.GetChildren()) names.push_back(child->GetName());
        return names;
    }
    // A missing name is reported without stopping the test, and the first button is returned so
    // that the reference stays valid. The group must therefore hold at least one button.
    CPImageGraph& Child(CPImageGraphGroup& group, const std::wstring& name)
    {
        for (const auto& child : group.GetChildren())
            if (child->GetName() == name) return *child;
        ADD_FAILURE() << "no button";
        return *group.GetChildren().front();
    }
    // Halves are cut off: a button from (379, 4) to (400, 20) has its centre at (389, 12).
    static POINT Centre(const RECT& r) { return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }
    // Only the release of the button is sent, at the centre of the child. The group needs its
    // rectangle first, or the child has no place to aim at. The result is the group's answer, 1
    // when it took the click.
    int ClickOn(CPImageGraphGroup& group, const std::wstring& name)
    {
        const POINT at = Centre(Child(group, name).GetRect());
        return group.OnLButtonUp(0, at.x, at.y);
    }

    // The order of these members matters: the host takes the address of the window record, so the
    // windows are made first and destroyed last.
    ChartWindows windows;
    StateHost host { &windows.record, nullptr };
    Veko::Utility::Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
    Veko::Utility::Handle<frametest::RecordingUserBehavior> behaviour { new frametest::RecordingUserBehavior };
};

TEST_F(FunctionBarTest, KindsBuildTheirButtons)
{
    struct Case {
        int kind;
        bool noInfoBar;
        bool diagnosis;
        Names names;
    };
    // The names run from left to right. Kind 1 has every standard button, kind 2 lacks 窗口, kind 3
    // also lacks 信息栏, and kind 7 keeps the details button alone. The no-information flag removes
    // 信息栏, and the diagnosis setting puts 品种诊断 in front.
    const Case cases[] = {
        { 1, false, false, { L"画线详情", L"画笔", L"窗口", L"信息栏" } },
        { 1, false, true, { L"品种诊断", L"画线详情", L"画笔", L"窗口", L"信息栏" } },
        { 1, true, false, { L"画线详情", L"画笔", L"窗口" } },
        { 2, false, false, { L"画线详情", L"画笔", L"信息栏" } },
        { 2, true, false, { L"画线详情", L"画笔" } },
        { 2, true, true, { L"品种诊断", L"画线详情", L"画笔" } },
        { 3, false, false, { L"画线详情", L"画笔" } },
        { 7, false, false, { L"画线详情" } },
    };
    for (const Case& c : cases) {
        // The setting and the flag are inputs of BuildFunctionBar, so both are set before it is
        // called.
        GetUIPropertyMgr()->settings.itemDiagnosis = c.diagnosis;
        CPImageGraphGroup group(&host);
        group.m_noInfoBar = c.noInfoBar;
        BuildFunctionBar(group, c.kind);
        EXPECT_EQ(NamesOf(group), c.names) << c.kind;
        // The pictures belong to the theme and are shared between bars, so a button must not claim
        // them.
        for (const auto& child : group.GetChildren()) EXPECT_FALSE(child->m_ownsImages);
    }
}

TEST_F(FunctionBarTest, TheBarIsLaidOutFromTheRightFiveApart)
{
    GetUIPropertyMgr()->settings.itemDiagnosis = true;
    CPImageGraphGroup group(&host);
    BuildFunctionBar(group, 1);
    group.SetRect({ 100, 4, 400, 30 });
    struct Place {
        const wchar_t* name;
        int left, right;
    };
    // From the right: 信息栏 21, 窗口 22, 画笔 23, 画线详情 24, 品种诊断 25 pixels wide.
    for (const Place& p : { Place { L"信息栏", 379, 400 }, Place { L"窗口", 352, 374 }, Place { L"画笔", 324, 347 },
                            Place { L"画线详情", 295, 319 }, Place { L"品种诊断", 265, 290 } }) {
        // Each left edge is the right edge less the picture's width, and the next button ends five
        // pixels before it: 400 - 21 = 379, 379 - 5 = 374, 374 - 22 = 352, and so on down to 290 -
        // 25 = 265.
        const RECT r = Child(group, p.name).GetRect();
        EXPECT_EQ(r.left, p.left) << p.name;
        EXPECT_EQ(r.right, p.right) << p.name;
        EXPECT_EQ(r.top, 4);
        EXPECT_EQ(r.bottom, 4 + ImageHeight);
    }
    // The group was given 100 as its left edge but shrinks to its leftmost button.
    EXPECT_EQ(group.GetRect().left, 265);
    EXPECT_EQ(group.GetTip(), L"");
    EXPECT_EQ(Child(group, L"画笔").GetTip(), L"画线\r\n");
}

TEST_F(FunctionBarTest, PassingToTheNextButtonLeavesTheFirstBeforeTheTipMoves)
{
    CPImageGraphGroup group(&host);
    BuildFunctionBar(group, 3);
    group.SetRect({ 0, 4, 300, 30 });
    // The same rectangle moved by (100, 100), which is where the parent window stands on the
    // screen; the tip is placed from these coordinates.
    group.SetScreenRect({ 100, 104, 400, 130 });
    CPImageGraph& pen = Child(group, L"画笔");
    CPImageGraph& details = Child(group, L"画线详情");
    // Kind 3 puts the pen at 277 to 300 and the details button at 248 to 272, so the two centres
    // lie on different buttons with the gap between them skipped.
    const POINT onPen = Centre(pen.GetRect()), onDetails = Centre(details.GetRect());

    EXPECT_EQ(group.OnMouseMove(0, onPen.x, onPen.y), 1);
    EXPECT_TRUE(pen.GetState() & CPImageGraph::Hovered);
    CToolTip* tip = group.GetToolTip();
    ASSERT_TRUE(tip->GetSafeHwnd());
    EXPECT_TRUE(tip->IsShow());

    EXPECT_EQ(group.OnMouseMove(0, onDetails.x, onDetails.y), 1);
    EXPECT_FALSE(pen.GetState() & CPImageGraph::Hovered);
    EXPECT_TRUE(details.GetState() & CPImageGraph::Hovered);
    // The index counts in child order, where the details button comes before the pen.
    EXPECT_EQ(group.GetHovered(), 0);
    EXPECT_TRUE(tip->IsShow());
    // Below the button by the tip's own height and 11 pixels; the off-state tip while the
    // details are hidden.
    // (moved left so as to end by the button's right + 30).
    RECT shown;
    ::GetWindowRect(tip->GetSafeHwnd(), &shown);
    // The height is measured from the tip itself, so the expected place holds for any font.
    const SIZE size = tip->CalcSize(L"显示详情信息\r\n");
    EXPECT_EQ(shown.top, details.GetScreenRect().top + size.cy + 11);
    EXPECT_LE(shown.right, details.GetScreenRect().right + 30);
    EXPECT_EQ(details.GetTip(), L"显示详情信息\r\n");

    // 200 is far below the bar, so the move is not consumed, the hover index falls back to -1 and
    // the tip goes away.
    EXPECT_EQ(group.OnMouseMove(0, 5, 200), 0);
    EXPECT_FALSE(details.GetState() & CPImageGraph::Hovered);
    EXPECT_FALSE(tip->IsShow());
    EXPECT_EQ(group.GetHovered(), -1);
}

TEST_F(FunctionBarTest, PenMenuOrdersDrawLinesWithTheDesktopInDecimal)
{
    CPImageGraphGroup group(&host);
    BuildFunctionBar(group, 3);
    group.SetRect({ 0, 4, 300, 30 });
    // The scripted number stands for the user's pick in the next menu: here 11 orders draw lines,
    // 12 asks for an alarm line and 10 opens the analysis.
    platform::ScriptMenuChoices({ 11 });
    EXPECT_EQ(ClickOn(group, L"画笔"), 1);
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"ShowDrawLineOrderPanel");
    // The parameter is the chart window's handle as unsigned decimal text; a signed conversion
    // would differ for handles with the top bit set.
    EXPECT_EQ(instructions->executed[0].params.at(L"HwndDesktop"),
              std::to_wstring(static_cast<std::uint32_t>(windows.chart)));
    EXPECT_EQ(behaviour->events, std::vector<std::int32_t> { 228 });
    const auto menus = platform::ShownMenus();
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_EQ(menus[0].items.size(), 2u);  // no "画线分析" without show-analysis
    EXPECT_EQ(menus[0].items[0].text, L"画线下单");

    platform::ScriptMenuChoices({ 12 });
    ClickOn(group, L"画笔");
    // The alarm line goes to the chart as a message, not through the instruction service.
    EXPECT_EQ(host.Sent(FunctionBarAlarmLineMsg), 1);

    // The flag is changed on the finished button and counts at the next click, because the menu is
    // put together when it opens. The cast relies on the pen being a CFunctionGraph.
    static_cast<CFunctionGraph&>(Child(group, L"画笔")).m_showAnalysis = true;
    platform::ScriptMenuChoices({ 10 });
    ClickOn(group, L"画笔");
    EXPECT_EQ(instructions->executed.back().name, L"LineKit");
    // The events were never cleared, so the list holds all three picks in order: 228 for the
    // order, 227 for the alarm and 226 for the analysis.
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 228, 227, 226 }));
}

// The maximise goes to the page that holds the cell: the parent of the chart's window, or the
// window itself where the chart draws on the page (the combined window), never to the page's
// parent.
TEST_F(FunctionBarTest, WindowMenuMaximisesThePagesCellAndChangesTheWindow)
{
    CPImageGraphGroup group(&host);
    BuildFunctionBar(group, 1);
    group.SetRect({ 0, 4, 300, 30 });
    // One group serves both arrangements, so the window that takes the maximise has to be found at
    // the click. The records are emptied each round except notPage, which must stay empty through
    // both.
    for (const bool pageIsChart : { false, true }) {
        SCOPED_TRACE(pageIsChart ? "the chart draws on the page" : "the chart's window stands on the page");
        ChartWindows::pageIsChart() = pageIsChart;
        ChartWindows::maximised().clear();
        instructions->executed.clear();
        behaviour->events.clear();
        platform::ScriptMenuChoices({ 11 });
        EXPECT_EQ(ClickOn(group, L"窗口"), 1);
        EXPECT_EQ(ChartWindows::maximised(), std::vector<std::wstring> { L"MAX" });
        EXPECT_TRUE(ChartWindows::notPage().empty()) << "a window that is no page got the maximise";
        ASSERT_EQ(instructions->executed.size(), 1u);
        EXPECT_EQ(instructions->executed[0].name, L"ChangeCurCW");
        EXPECT_EQ(instructions->executed[0].params,
                  (std::map<std::wstring, std::wstring> { { L"NewType", L"MultiCycle" }, { L"SpecialMax", L"true" } }));
        EXPECT_EQ(behaviour->events, std::vector<std::int32_t> { 117 });
    }

    // The other entry of the same menu: 10 changes to the trend window where 11 changed to the
    // cycles.
    platform::ScriptMenuChoices({ 10 });
    ClickOn(group, L"窗口");
    EXPECT_EQ(instructions->executed.back().params.at(L"NewType"), L"MultiVekoTrend");
}

TEST_F(FunctionBarTest, ADismissedMenuDoesNothing)
{
    CPImageGraphGroup group(&host);
    BuildFunctionBar(group, 1);
    group.SetRect({ 0, 4, 300, 30 });
    // One dismissal for each of the two clicks below.
    platform::ScriptMenuChoices({ platform::MenuDismissed, platform::MenuDismissed });
    // The click still counts as taken, since the button was hit; only the action is left out.
    EXPECT_EQ(ClickOn(group, L"画笔"), 1);
    EXPECT_EQ(ClickOn(group, L"窗口"), 1);
    EXPECT_TRUE(instructions->executed.empty());
    EXPECT_TRUE(behaviour->events.empty());
    EXPECT_TRUE(ChartWindows::maximised().empty());
    EXPECT_TRUE(host.posted.empty());
}

TEST_F(FunctionBarTest, StateButtonsToggleThroughTheChart)
{
    CPImageGraphGroup group(&host);
    BuildFunctionBar(group, 1);
    group.SetRect({ 0, 4, 300, 30 });
    // The click only sends a toggle message. The host's flags do not change by it, so the test
    // sets them by hand below.
    EXPECT_EQ(ClickOn(group, L"信息栏"), 1);
    EXPECT_EQ(ClickOn(group, L"画线详情"), 1);
    EXPECT_EQ(host.Sent(FunctionBarItemInfoMsg), 1);
    EXPECT_EQ(host.Sent(FunctionBarDrawDetailsMsg), 1);
    // The tips follow the answers.
    host.details = true;
    auto& details = static_cast<CPStateImageGraph&>(Child(group, L"画线详情"));
    // The tip's text is chosen anew from the host's answer when the tip is shown, so ShowTip has
    // to come before GetTip.
    details.ShowTip();
    EXPECT_EQ(details.GetTip(), L"隐藏详情信息\r\n");
    host.itemInfo = true;
    auto& info = static_cast<CPStateImageGraph&>(Child(group, L"信息栏"));
    info.ShowTip();
    EXPECT_EQ(info.GetTip(), L"隐藏信息栏\r\n");
    // A lower bound, because the number of times a button asks is not part of what is checked.
    EXPECT_GE(host.Sent(FunctionBarItemInfoStateMsg), 1);
}

TEST_F(FunctionBarTest, ButtonsPaintTheirStateAndHoverPictures)
{
    CPImageGraphGroup group(&host);
    BuildFunctionBar(group, 2);  // 画线详情, 画笔, 信息栏
    group.SetRect({ 0, 4, 300, 30 });
    drawn_world::Picture picture(300, 40);
    // Starts from black at each call so that nothing from an earlier paint can be sampled, then
    // reads the centre of the button. Blue is a first picture, green a second-state picture and
    // red a hover picture.
    const auto colourAt = [&](const std::wstring& name) {
        picture.Fill({ 0, 0, 300, 40 }, RGB(0, 0, 0));
        group.Paint(picture.dc);
        return GetPixel(picture.dc, Centre(Child(group, name).GetRect()).x, Centre(Child(group, name).GetRect()).y);
    };
    // Details hidden: the details button shows its second set; the information button, the
    // other way round, its first set while the window is hidden.
    EXPECT_EQ(colourAt(L"画线详情"), RGB(0, 255, 0));
    EXPECT_EQ(colourAt(L"信息栏"), RGB(0, 0, 255));
    // No call tells the buttons of the change; the next paint asks the host and picks the other
    // set.
    host.details = true;
    host.itemInfo = true;
    EXPECT_EQ(colourAt(L"画线详情"), RGB(0, 0, 255));
    EXPECT_EQ(colourAt(L"信息栏"), RGB(0, 255, 0));
    const POINT onPen = Centre(Child(group, L"画笔").GetRect());
    EXPECT_EQ(colourAt(L"画笔"), RGB(0, 0, 255));
    group.OnMouseMove(0, onPen.x, onPen.y);
    EXPECT_EQ(colourAt(L"画笔"), RGB(255, 0, 0));
    group.OnMouseLeave();
    EXPECT_EQ(colourAt(L"画笔"), RGB(0, 0, 255));
    // A hidden group paints nothing, so the black fill shows through.
    group.m_visible = false;
    EXPECT_EQ(colourAt(L"画笔"), RGB(0, 0, 0));
}

TEST_F(FunctionBarTest, ClicksOutsideAndHiddenGroupsAreNotConsumed)
{
    CPImageGraphGroup group(&host);
    BuildFunctionBar(group, 1);
    group.SetRect({ 0, 4, 300, 30 });
    // The leftmost of the four buttons starts at 195, so x = 100 is inside the rectangle first
    // given but on no button.
    EXPECT_EQ(group.OnLButtonUp(0, 100, 10), 0);
    // x lies on 信息栏, but the pictures end at y = 20.
    EXPECT_EQ(group.OnLButtonUp(0, 299, 40), 0);
    group.m_visible = false;
    // A hidden group's buttons keep their rectangles, so this click does aim at a real place and
    // is refused for the hiding alone.
    EXPECT_EQ(ClickOn(group, L"信息栏"), 0);
    EXPECT_EQ(group.OnMouseMove(0, 290, 10), 0);
    EXPECT_TRUE(host.posted.empty());
}

TEST_F(FunctionBarTest, WithoutPicturesButtonsHaveNoSizeAndDrawNothing)
{
    // Only the table of names is dropped, and before the bar is built; the bitmaps remain, and the
    // next SetUp writes the names again.
    drawn_world::Stage()->stage.theme->skins.erase(L"框架图片资源");
    CPImageGraphGroup group(&host);
    BuildFunctionBar(group, 1);
    group.SetRect({ 0, 4, 300, 30 });
    for (const auto& child : group.GetChildren()) {
        EXPECT_EQ(child->GetImageWidth(), 0);
        EXPECT_EQ(child->GetImageHeight(), 0);
    }
    drawn_world::Picture picture(300, 40);
    picture.Fill({ 0, 0, 300, 40 }, RGB(1, 2, 3));
    // The whole picture is compared, so a stray pixel anywhere would be noticed, not just one at a
    // button.
    const auto before = picture.Pixels();
    group.Paint(picture.dc);
    EXPECT_EQ(picture.Pixels(), before);
}

}  // namespace function_bar_test
