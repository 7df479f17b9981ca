// The running-detail tip: the manager's toggle, the tip's HTML, place and picture, the strategy
// icon, and the tip's renderer over long, broken or unknown HTML.
#include "StrategyWindowKit.h"

#include <chrono>

#include "manage/strategy/StrategyMgrInstruct.h"
#include "manage/strategywin/DlgStrategyDetail.h"
#include "manage/strategywin/StrategyDialogTemplates.h"
#include "manage/strategywin/StrategyHtmlTip.h"
#include "manage/strategywin/StrategyIcon.h"
#include "platform/afx/afxres.h"
#include "platform/winuser_dc.h"

namespace strategytest {

namespace {

using Veko::Strategy::StrategyInst;

using Veko::Strategy::CStrategyHtmlTip;
using Veko::Strategy::DlgStrategyDetail;
using Veko::Strategy::TipDrawOp;
using Veko::Strategy::TipTag;

// Asks the manager to toggle the tip at a point, lets the messages run out, and then examines the
// dialog object, the tip's window, its HTML and the pixels of the headless screen. A toggle
// depends on what is open: the same call shows the tip once and removes it the next time, so the
// number and order of requests matter in each case. The later cases feed HTML straight to the
// parser and the layout and compare the resulting drawing operations, largely without a window.
Json::Value At(int x, int y)
{
    Json::Value position(Json::objectValue);
    position[L"PointX"] = std::to_wstring(x);
    position[L"PointY"] = std::to_wstring(y);
    return position;
}

// The first visible tip window, or none.
HWND VisibleTip()
{
    // The callback captures nothing, so it gets this variable's address through the LPARAM. It
    // stays empty if no window matches.
    HWND found {};
    ::EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            wchar_t name[64] {};
            ::GetClassNameW(window, name, 64);
            if (std::wstring(name) != CStrategyHtmlTip::ClassName || !::IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(found) = window;
            // Ends the enumeration at the first match; TRUE above moves on to the next window.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// COLORREF keeps red in its lowest byte, the reverse of the pixel's order: 0xFF102030 becomes
// RGB(16, 32, 48), which is 0x00302010. Alpha is dropped.
COLORREF ToColorRef(std::uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

class DetailTip : public testing::Test {
protected:
    DetailTip()
    {
        // Counts down because each removal shortens the list: with three instances the body sees
        // 2, 1 and 0. The test comes before the decrement, so an empty list never enters the body
        // with a wrapped index.
        for (std::size_t i = manager->InstanceCount(); i-- > 0;) manager->RemoveInstance(manager->InstanceAt(i)->Id());
    }
    std::shared_ptr<StrategyInst> Make() { return manager->FindInstance(manager->CreateInstance(L"X", Json::Value())); }
    // The default point lies away from the left and top edges, so the tip has room on its usual
    // side. Messages are pumped before returning, so a case can look at the windows at once.
    void Toggle(const std::wstring& id, const Json::Value& position = At(500, 400))
    {
        manager->ToggleDetailWindow(id, position);
        hl::PumpUntilIdle();
    }

    // The order of the members matters. The main window is published before the installation
    // starts the manager, and as destruction runs backwards, the manager is released while that
    // window still exists.
    MainWindow main;
    WindowInstallation installation;
    std::shared_ptr<StrategyManager> manager = installation.manager;
};

TEST_F(DetailTip, EachRequestShowsOrRemovesTheTip)
{
    const auto instance = Make();
    Toggle(instance->Id());
    // This pointer is used only up to the next toggle, after which the manager has no detail
    // window.
    DlgStrategyDetail* detail = manager->DetailWindow();
    ASSERT_TRUE(detail && detail->m_hWnd);
    EXPECT_FALSE(::IsWindowVisible(detail->m_hWnd)) << "the dialog itself stays hidden";
    EXPECT_EQ(VisibleTip(), detail->Tip().m_hWnd);
    Toggle(instance->Id());
    EXPECT_EQ(manager->DetailWindow(), nullptr);
    EXPECT_FALSE(VisibleTip());
    Toggle(instance->Id());
    ASSERT_TRUE(manager->DetailWindow());
    EXPECT_TRUE(VisibleTip());
}

TEST_F(DetailTip, ARequestForAnotherInstanceRemovesTheTipAndShowsNothing)
{
    const auto first = Make();
    const auto second = Make();
    Toggle(first->Id());
    ASSERT_TRUE(VisibleTip());
    // With a tip open, a request closes it whichever of the two instances it names; it does not
    // switch to the other one.
    Toggle(second->Id());
    EXPECT_EQ(manager->DetailWindow(), nullptr);
    EXPECT_FALSE(VisibleTip());
}

TEST_F(DetailTip, AnUnknownOrEmptyIdentifierLeavesTheTipAsItIs)
{
    const auto instance = Make();
    // Tried with no tip open and again below with one open: an identifier that finds no instance
    // neither opens nor closes anything, unlike that of a second existing instance.
    Toggle(L"nobody");
    EXPECT_EQ(manager->DetailWindow(), nullptr);
    Toggle(instance->Id());
    Toggle(L"");
    Toggle(L"nobody");
    EXPECT_TRUE(manager->DetailWindow());
    EXPECT_TRUE(VisibleTip());
}

TEST_F(DetailTip, EmptyRunningInformationShowsTheIconRowAndThirteenSpaces)
{
    const auto instance = Make();
    Toggle(instance->Id());
    ASSERT_TRUE(manager->DetailWindow());
    EXPECT_EQ(manager->DetailWindow()->DetailText(), std::wstring(13, L' '));
    // The HTML is compared whole, so a change to the icon row or to the spaces after it has to be
    // repeated here.
    EXPECT_EQ(manager->DetailWindow()->Tip().Html(),
              L"<table><tr><td><right><a><icon idres=10000 width=16 height=16 style=g hotstyle></a></right></td></tr></table>"
              L"             ");
}

TEST_F(DetailTip, TheRunningInformationShowsAsHtml)
{
    const auto instance = Make();
    // Written before the toggle, so the information is there when the tip opens.
    instance->WriteRunningInfo(Parse(LR"({"Title": "运行", "Data": {"盈亏": 12}})"));
    Toggle(instance->Id());
    ASSERT_TRUE(manager->DetailWindow());
    const std::wstring& detail = manager->DetailWindow()->DetailText();
    // With start position 0, rfind can match only at the very beginning, which makes this a test
    // of the prefix.
    EXPECT_EQ(detail.rfind(L"<h2>运行</h2><br><hr color=green>", 0), 0u) << platform::WideToUtf8(detail);
    std::vector<std::wstring> texts;
    // Operations for the icon and the rule are passed over. Label, colon and value are separate
    // runs, and the number 12 arrives as text.
    for (const TipDrawOp& op : manager->DetailWindow()->Tip().Layout().ops)
        if (op.kind == TipDrawOp::Kind::Text) texts.push_back(op.text);
    EXPECT_EQ(texts, (std::vector<std::wstring> { L"运行", L"盈亏", L"：", L"12" }));
}

TEST_F(DetailTip, TheTipStandsAboveItsPointAndExtendsToItsLeft)
{
    const auto instance = Make();
    instance->WriteRunningInfo(Parse(LR"({"Title": "运行详情", "Data": {"持仓": 3, "盈亏": -1.5}})"));
    Toggle(instance->Id(), At(600, 400));
    const HWND tip = VisibleTip();
    ASSERT_TRUE(tip);
    RECT r {};
    ::GetWindowRect(tip, &r);
    // The right and bottom of a window rectangle are exclusive: the tip's last pixel is at 599,
    // 399, so the point itself stays uncovered.
    EXPECT_EQ(r.right, 600);
    EXPECT_EQ(r.bottom, 400);
    EXPECT_GT(r.right - r.left, 40);
    const platform::PixelBuffer screen = hl::CaptureScreen();
    const COLORREF back = ::GetSysColor(COLOR_INFOBK);
    EXPECT_EQ(ToColorRef(screen.at(r.right - 4, r.bottom - 4)), back) << "above and to the left of the point";
    EXPECT_NE(ToColorRef(screen.at(604, 404)), back) << "nothing below or to the right of it";
    EXPECT_NE(ToColorRef(screen.at(r.left - 4, (r.top + r.bottom) / 2)), back);
    // The icon, top left inside the frame: the strategy icon's blue.
    bool blue = false;
    for (int y = r.top + 2; y < r.top + 22; ++y)
        for (int x = r.left + 2; x < r.left + 22; ++x) {
            const COLORREF c = ToColorRef(screen.at(x, y));
            // Ranges instead of one exact colour. Text as dark as the scan below looks for, with
            // each channel under 90, cannot pass for the icon because blue must exceed 150.
            blue = blue || (GetBValue(c) > 150 && GetRValue(c) < 120);
        }
    EXPECT_TRUE(blue) << "the icon is drawn";
    // Some text, dark on the tip's colour.
    bool text = false;
    // Starts two pixels in, so that the frame is not taken for text.
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
        for (int x = r.left + 2; x < r.right - 2; ++x) {
            const COLORREF c = ToColorRef(screen.at(x, y));
            text = text || (GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90);
        }
    EXPECT_TRUE(text);
}

TEST_F(DetailTip, ATipWithoutRoomTurnsToTheOtherSide)
{
    const auto instance = Make();
    instance->WriteRunningInfo(Parse(LR"({"Title": "运行详情", "Data": {"持仓": 3}})"));
    Toggle(instance->Id(), At(10, 5));
    const HWND tip = VisibleTip();
    ASSERT_TRUE(tip);
    RECT r {};
    ::GetWindowRect(tip, &r);
    // Both directions turn at once here: the point becomes the tip's top left corner instead of
    // its bottom right one.
    EXPECT_EQ(r.left, 10) << "no room on the left: it extends to the right";
    EXPECT_EQ(r.top, 5) << "no room above: it stands below";
}

TEST_F(DetailTip, PointsReadAsDecimalTexts)
{
    const auto instance = Make();
    // Reading stops at the first character that is no digit, so "300px" gives 300, and a JSON
    // number works like a text. Below, "left" has no digits and PointY is missing, and both give
    // 0.
    Toggle(instance->Id(), Parse(LR"({"PointX": "300px", "PointY": 250})"));
    ASSERT_TRUE(manager->DetailWindow());
    EXPECT_EQ(manager->DetailWindow()->Point().x, 300);
    EXPECT_EQ(manager->DetailWindow()->Point().y, 250);
    // Closes the first tip; without this the next request would only remove it, and there would be
    // no new point to read.
    Toggle(instance->Id());
    Toggle(instance->Id(), Parse(LR"({"PointX": "left"})"));
    ASSERT_TRUE(manager->DetailWindow());
    EXPECT_EQ(manager->DetailWindow()->Point().x, 0);
    EXPECT_EQ(manager->DetailWindow()->Point().y, 0);
}

TEST_F(DetailTip, WithoutAMainWindowTheObjectHasNoWindowUntilTheNextRequest)
{
    const auto instance = Make();
    // The frame service is shared by the whole program, so its main window is put back at the end
    // of the case.
    const HWND kept = MainWindow::Frame()->main;
    MainWindow::Frame()->main = HWND();
    Toggle(instance->Id());
    // The object exists without a window and still counts as open: the next request removes it
    // instead of trying to show it again.
    ASSERT_TRUE(manager->DetailWindow());
    EXPECT_FALSE(manager->DetailWindow()->m_hWnd);
    EXPECT_FALSE(VisibleTip());
    Toggle(instance->Id());
    EXPECT_EQ(manager->DetailWindow(), nullptr);
    MainWindow::Frame()->main = kept;
}

TEST_F(DetailTip, TheInstructionTogglesIt)
{
    const auto instance = Make();
    Veko::Utility::Handle<Veko::Strategy::StrategyMgrInstruct> provider { new Veko::Strategy::StrategyMgrInstruct() };
    // The instruction passes the identifier and the point as texts. The second call leaves the
    // point out, as removing the tip needs none.
    provider->Execute(L"StrategyDetail", { { L"StgyId", instance->Id() }, { L"PointX", L"400" }, { L"PointY", L"300" } }, {});
    hl::PumpUntilIdle();
    ASSERT_TRUE(manager->DetailWindow());
    EXPECT_EQ(manager->DetailWindow()->Point().x, 400);
    EXPECT_TRUE(VisibleTip());
    provider->Execute(L"StrategyDetail", { { L"StgyId", instance->Id() } }, {});
    // Checked without pumping messages: the object is gone by the time the instruction returns.
    EXPECT_EQ(manager->DetailWindow(), nullptr);
}

TEST_F(DetailTip, HugeRunningInformationIsDrawnWithinBounds)
{
    const auto instance = Make();
    Json::Value info(Json::objectValue);
    info[L"Title"] = L"万行";
    // Counting from 100000 gives each name six digits, up to 109999, so sorting by name is also
    // sorting by number.
    for (int i = 0; i < 10000; ++i) info[L"Data"][L"行" + std::to_wstring(100000 + i)] = i;
    instance->WriteRunningInfo(info);
    const auto started = std::chrono::steady_clock::now();
    Toggle(instance->Id());
    // A coarse limit, meant for a cost that explodes with the number of rows and not for small
    // slowdowns.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    const HWND tip = VisibleTip();
    ASSERT_TRUE(tip);
    RECT r {};
    ::GetWindowRect(tip, &r);
    MONITORINFO monitor;
    // GetMonitorInfoW requires the size to be set before the call.
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromPoint(POINT { 500, 400 }, MONITOR_DEFAULTTONEAREST), &monitor);
    EXPECT_LE(r.bottom - r.top, monitor.rcWork.bottom - monitor.rcWork.top);
    EXPECT_GE(r.top, monitor.rcWork.top);
    // The picture is not examined; drawing and capturing so much content only has to finish.
    hl::CaptureScreen();
}

TEST(StrategyIcon, HasThreeSizesInTheLibrarysResources)
{
    Veko::Strategy::StrategyDialogTemplate(Veko::Strategy::StrategyDetailTemplate);
    for (const int size : { 16, 21, 32 }) {
        const platform::PixelBuffer* picture = Veko::Strategy::StrategyIconPicture(size);
        ASSERT_TRUE(picture) << size;
        EXPECT_EQ(picture->width, size);
        EXPECT_EQ(picture->height, size);
        // The top byte is alpha: 0 is fully transparent, and the 255 expected in the middle is
        // opaque.
        EXPECT_EQ(picture->at(0, 0) >> 24, 0u) << "transparent corners";
        EXPECT_EQ(picture->at(size / 2, size / 2) >> 24, 255u);
        // Each size is also registered under a name made of the icon's number and the size, and
        // must hold the same pixels.
        const std::wstring name = Veko::Strategy::IconSizeName(10000, size);
        const auto* registered = AfxGetStaticResources().Find<platform::PixelBuffer>(AfxResourceKind::Icon, name.c_str());
        ASSERT_TRUE(registered);
        EXPECT_EQ(registered->pixels, picture->pixels);
    }
    // The plain number, without a size, leads to the 32 pixel picture.
    const auto* icon = AfxGetStaticResources().Find<platform::PixelBuffer>(AfxResourceKind::Icon, MAKEINTRESOURCEW(10000));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 32);
}

// ---- the renderer ----------------------------------------------------------------------------

class TipRenderer : public testing::Test {
protected:
    TipRenderer()
    {
        // A negative height asks for the height of the characters, 12 and 16 pixels here, and not
        // for that of the whole line cell.
        normal = ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
        heading = ::CreateFontW(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
        dc = ::GetDC(HWND());
    }
    // The device context goes first, because a font must not be deleted while a context still has
    // it selected.
    ~TipRenderer() override
    {
        ::ReleaseDC(HWND(), dc);
        ::DeleteObject(normal);
        ::DeleteObject(heading);
    }
    // Parses and lays out in one step with the fixture's two fonts; the context serves for
    // measuring, and the result is a list of operations with a size.
    Veko::Strategy::TipLayout Lay(const std::wstring& html)
    {
        return Veko::Strategy::LayoutTipHtml(Veko::Strategy::ParseTipHtml(html), dc, normal, heading);
    }
    std::vector<std::wstring> Texts(const std::wstring& html)
    {
        std::vector<std::wstring> texts;
        for (const TipDrawOp& op : Lay(html).ops)
            if (op.kind == TipDrawOp::Kind::Text) texts.push_back(op.text);
        return texts;
    }

    HFONT normal;
    HFONT heading;
    HDC dc;
};

TEST_F(TipRenderer, ParsesTheSubsetAndKeepsOtherTagsAsText)
{
    // One input covers several rules: a tag in capitals, stray text between cells, an unknown tag,
    // and entities. The number 20013 is the code of 中, while the unknown entity stays as written.
    const auto html = Veko::Strategy::ParseTipHtml(L"<TABLE border=0><tr>名<td>：</td>1</tr></table><blink>x</blink>&lt;&amp;&#20013;&bogus;");
    // Node 0 is the root, and children are indices into the node list. The unknown tag gets no
    // node: its markup joins the text after it, which leaves one table and one text.
    ASSERT_EQ(html.nodes[0].children.size(), 2u);
    const auto& table = html.nodes[static_cast<std::size_t>(html.nodes[0].children[0])];
    EXPECT_EQ(table.tag, TipTag::Table);
    EXPECT_EQ(Veko::Strategy::TipHtml::Attribute(table, L"border"), L"0");
    const auto& text = html.nodes[static_cast<std::size_t>(html.nodes[0].children[1])];
    EXPECT_EQ(text.tag, TipTag::None);
    EXPECT_EQ(text.text, L"<blink>x</blink><&中&bogus;");
}

TEST_F(TipRenderer, LaysRowsOutInColumnsAndRightAlignsWithinACell)
{
    const auto layout = Lay(L"<table><tr><td>long name</td><td>1</td></tr><tr><td>n</td><td><right>2</right></td></tr></table>");
    // The operations come row by row: 0 and 1 are the first row, 2 and 3 the second.
    ASSERT_EQ(layout.ops.size(), 4u);
    const RECT& longName = layout.ops[0].rect;
    const RECT& one = layout.ops[1].rect;
    const RECT& n = layout.ops[2].rect;
    const RECT& two = layout.ops[3].rect;
    EXPECT_EQ(longName.left, n.left);
    // The right-aligned 2 starts where the 1 does because the column is no wider than its digits,
    // leaving no room to shift.
    EXPECT_EQ(one.left, two.left) << "one column";
    EXPECT_GT(n.top, longName.top) << "rows one below the other";
    EXPECT_GT(one.left, longName.right);
    EXPECT_EQ(layout.size.cx, one.right + 1);
}

TEST_F(TipRenderer, HeadingsBreaksRulesIconsAndLinks)
{
    const auto layout = Lay(L"<h2>标题</h2><br><hr color=green><a href=\"http://example.com\">链接</a><icon idres=10000 width=16 height=16>");
    // Heading, rule, link and icon make four; the break has no operation of its own and shows only
    // as the distance checked below.
    ASSERT_EQ(layout.ops.size(), 4u);
    EXPECT_TRUE(layout.ops[0].heading);
    EXPECT_EQ(layout.ops[1].kind, TipDrawOp::Kind::Rule);
    // The HTML colour name green means half intensity, not RGB(0, 255, 0).
    EXPECT_EQ(layout.ops[1].colour, RGB(0, 128, 0));
    EXPECT_GT(layout.ops[1].rect.top, layout.ops[0].rect.bottom) << "a break line between";
    EXPECT_TRUE(layout.ops[2].link);
    EXPECT_EQ(layout.ops[2].text, L"链接");
    EXPECT_EQ(layout.ops[3].kind, TipDrawOp::Kind::Icon);
    EXPECT_EQ(layout.ops[3].iconId, 10000u);
    EXPECT_EQ(layout.ops[3].rect.right - layout.ops[3].rect.left, 16);
    EXPECT_EQ(layout.ops[3].rect.left, layout.ops[2].rect.right) << "inline after the link";
}

TEST_F(TipRenderer, UnbalancedAndBrokenTagsNeverFail)
{
    // Closing tags with nothing open, tags never closed, tables directly inside tables, sizes out
    // of range, a malformed colour, and a character number above Unicode's last, 1114111.
    for (const wchar_t* html : { L"</td></tr>a", L"<table><tr><td>a", L"<td>x</table>y", L"<a", L"a < b > c", L"<>", L"</>",
                                 L"<table><table><table>", L"<icon width=99999 height=-3>", L"&#99999999;", L"<hr color=#12>",
                                 L"<tr>loose</tr>", L"<table>text<td>cell</td></table>" }) {
        SCOPED_TRACE(platform::WideToUtf8(html));
        const auto layout = Lay(html);
        EXPECT_LE(layout.size.cx, Veko::Strategy::TipMaxExtent);
    }
    // Angle signs that form no tag stay as text, whereas a known closing tag with nothing to close
    // disappears.
    EXPECT_EQ(Texts(L"a < b > c"), (std::vector<std::wstring> { L"a < b > c" }));
    EXPECT_EQ(Texts(L"</td></tr>a"), (std::vector<std::wstring> { L"a" }));
}

TEST_F(TipRenderer, DeepAndLongInputIsCutToBounds)
{
    std::wstring deep;
    // 15000 nested tags: parsing or layout that recursed without a limit on depth could exhaust
    // the stack.
    for (int i = 0; i < 5000; ++i) deep += L"<table><tr><td>";
    deep += L"core";
    EXPECT_LE(Lay(deep).size.cy, Veko::Strategy::TipMaxExtent);
    const std::wstring megabyte(1 << 20, L'字');
    const auto started = std::chrono::steady_clock::now();
    const auto wide = Lay(megabyte);
    EXPECT_LE(wide.size.cx, Veko::Strategy::TipMaxExtent);
    // The single long run is cut to its maximum length; the rest is not carried over into further
    // operations.
    ASSERT_EQ(wide.ops.size(), 1u);
    EXPECT_EQ(wide.ops[0].text.size(), Veko::Strategy::TipMaxRunLength);
    std::wstring lines;
    for (int i = 0; i < 200000; ++i) lines += L"行<br>";
    const auto tall = Lay(lines);
    EXPECT_LE(tall.size.cy, Veko::Strategy::TipMaxExtent);
    std::wstring rows = L"<table>";
    for (int i = 0; i < 10000; ++i) rows += L"<tr><td>" + std::to_wstring(i) + L"</td><td>：</td><td>x</td></tr>";
    rows += L"</table>";
    // A table may pass the limit by up to 40 pixels, which the plain lines above may not.
    EXPECT_LE(Lay(rows).size.cy, Veko::Strategy::TipMaxExtent + 40);
    // The clock was started before the long run, so this one limit covers the run, the lines and
    // the table together.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST_F(TipRenderer, ClicksOnALinkFollowNothing)
{
    // Declared before the tip, so the tip is destroyed while its parent still exists.
    MainWindow main;
    CStrategyHtmlTip tip;
    ASSERT_TRUE(tip.Create(&main.window));
    tip.ShowHelpTooltip(POINT { 300, 300 }, L"<a href=\"http://example.com\">链接</a>");
    hl::PumpUntilIdle();
    RECT r {};
    ::GetWindowRect(tip.m_hWnd, &r);
    const HWND active = ::GetActiveWindow();
    // The link is the tip's only content, so the middle of the window falls on it.
    hl::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    hl::PumpUntilIdle();
    EXPECT_TRUE(::IsWindowVisible(tip.m_hWnd));
    EXPECT_EQ(::GetActiveWindow(), active) << "the tip never takes the activation";
    // Without this, the comparison above would also hold if the tip had been active before the
    // click.
    EXPECT_NE(active, tip.m_hWnd);
}

}  // namespace

}  // namespace strategytest
