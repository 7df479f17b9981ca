// The status bar's parts: the configuration file and its fallback, the message mark-up (and
// mark-up that is cut or malformed), and the item control: still and animated messages on the
// virtual clock, the background picture, clicks, the hover tip and one index item's picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "HeadlessEnvironment.h"
#include "frame/panels/StatebarCfg.h"
#include "frame/panels/StatusBarMessage.h"
#include "frame/panels/StatusBarStatic.h"
#include "frame/theme/FrameTheme.h"
#include "golden_sample.h"
#include "platform/codec.h"
#include "platform/commctrl.h"
#include "platform/headless.h"
#include "support/PanelStage.h"

namespace {

namespace hl = platform::headless;
using frametest::PanelStage;

// ---- Mark-up ----

TEST(StatusBarMarkup, ASegmentIsWrittenInDecimalPartsAndReadsBackTheSame)
{
    StatusBarMessage message;
    message.SetItem(L"old", RGB(1, 2, 3), 4);
    // SetItem starts the message over, so "old" is gone from the text. Each colour channel is
    // written as three decimal digits after the 0x, 255 000 000 for red, and the spacing with at
    // least two digits.
    message.SetItem(L"12:05:09", RGB(255, 0, 0), 0);
    EXPECT_EQ(message.ToText(),
              L"<message align = center><item><name=12:05:09 color=0x255000000 shift=00></item></message>");
    // AddItem appends instead, giving two segments. The small channel 7 and the two-digit spacing
    // check that padding does not change a value on the way back.
    message.AddItem(L"3250.5", RGB(0, 128, 7), 10);
    const auto segments = ReadStatusBarSegments(message.ToText());
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].text, L"12:05:09");
    EXPECT_EQ(segments[0].color, RGB(255, 0, 0));
    EXPECT_EQ(segments[0].spacing, 0);
    EXPECT_EQ(segments[1].text, L"3250.5");
    EXPECT_EQ(segments[1].color, RGB(0, 128, 7));
    EXPECT_EQ(segments[1].spacing, 10);
}

TEST(StatusBarMarkup, MalformedAndCutMarkupReadsWithinBounds)
{
    // The colour, spacing and text describe the first segment only; in rows with a count of 0 they
    // are not compared.
    struct Case {
        const wchar_t* text;
        std::size_t count;
        const wchar_t* first;
        COLORREF color;
        int spacing;
    };
    // What cannot be read falls back to an empty text, white and spacing 0. A name ends at a
    // space, so "a b" gives "a". Colour 0x12 is too short and stays white; in 0x999abc000 the 999
    // is held to 255 and abc counts as 0, which gives red. An item without its closing tag still
    // counts, hence 3 in the last row.
    const Case cases[] = {
        { L"<message><item><name=a b color=0x001002003 shift=05></item></message>", 1, L"a", RGB(1, 2, 3), 5 },
        { L"<item><name=", 1, L"", 0xFFFFFF, 0 },
        { L"<item><name=x color=0x12", 1, L"x", 0xFFFFFF, 0 },
        { L"<item><name=x color=0x255000000 shift=", 1, L"x", RGB(255, 0, 0), 0 },
        { L"<item><name=x shift=7", 1, L"x", 0xFFFFFF, 7 },
        { L"<item><name=x color=0x999abc000 shift=zz></item>", 1, L"x", RGB(255, 0, 0), 0 },
        { L"<item>plain</item>", 1, L"plain", 0xFFFFFF, 0 },
        { L"<item>", 1, L"", 0xFFFFFF, 0 },
        { L"no items at all", 0, L"", 0, 0 },
        { L"", 0, L"", 0, 0 },
        { L"<item><name=a shift=01></item><item><name=b ></item><item>", 3, L"a", 0xFFFFFF, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << platform::WideToUtf8(c.text));
        const auto segments = ReadStatusBarSegments(c.text);
        // Fatal on purpose: the checks below index the first segment, which must exist.
        ASSERT_EQ(segments.size(), c.count);
        if (c.count == 0) continue;
        EXPECT_EQ(segments[0].text, c.first);
        EXPECT_EQ(segments[0].color, c.color);
        EXPECT_EQ(segments[0].spacing, c.spacing);
    }
}

// ---- Configuration ----

class StatusBarConfig : public testing::Test {
protected:
    // The configuration is one shared instance that reads its files when created. Dropping it here
    // makes the test's first Instance() read this stage's folders rather than keep an earlier
    // test's values.
    StatusBarConfig() { StatebarCfg::Release(); }
    // Runs before the panel member is destroyed, so the instance goes while the folders it was
    // read from are still there.
    ~StatusBarConfig() override { StatebarCfg::Release(); }

    PanelStage panel { "statebar_cfg" };
};

TEST_F(StatusBarConfig, TheUsersFileWinsTheInstallationsIsTheFallbackAndOnlyTheUsersIsWritten)
{
    // Only the installation's file exists at this point, so the first Instance() has to fall back
    // to it.
    panel.root.Write("Cfg/UICfg/statebarCfg.json",
                     R"({"LayoutCfg": [{"Item": "时间", "Visible": true}], "IndexCfg": [{"code": "IF"}],
                         "isSupportRightMenuCfg": false})");
    auto& installed = StatebarCfg::Instance();
    EXPECT_EQ(installed.GetLayoutCfg()[0][L"Item"].asString(), L"时间");
    EXPECT_FALSE(installed.IsRightMenuSupported());

    installed.StoreIndexRecords(Json::Value());  // not an array: nothing
    Json::Value records(Json::arrayValue);
    records[0][L"code"] = L"IC";
    records[0][L"lastpri"] = L"6000.2";
    records[0][L"ignored"] = 1;
    // A second record with no counterpart, as the configuration holds one index entry. Records are
    // matched by position, not by code: record 0 turns the held "IF" into "IC", and this one is
    // dropped.
    records[1][L"code"] = L"IH";
    installed.StoreIndexRecords(records);
    // Save writes to the user's folder although the values came from the installation's file. The
    // checks below read both files, to see what was written and what was left alone.
    ASSERT_TRUE(installed.Save());
    const Json::Value saved = panel.ReadUserFile(L"statebarCfg.json");
    ASSERT_EQ(saved[L"IndexCfg"].size(), 1u) << "no entry is added";
    EXPECT_EQ(saved[L"IndexCfg"][0][L"code"].asString(), L"IC");
    EXPECT_EQ(saved[L"IndexCfg"][0][L"lastpri"].asString(), L"6000.2");
    EXPECT_FALSE(saved[L"IndexCfg"][0].isMember(L"ignored"));
    const std::string installation = [&] {
        // Read as raw bytes, past the configuration's own loading, so the check sees what is on
        // disk.
        std::ifstream in(panel.root.Root() / "Cfg/UICfg/statebarCfg.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_NE(installation.find("\"IF\""), std::string::npos) << "the installation's file is untouched";

    // Without the release, "IC" could come from memory. A new instance has to read the disk again
    // and now finds the user's file first.
    StatebarCfg::Release();
    EXPECT_EQ(StatebarCfg::Instance().GetIndexCfg()[0][L"code"].asString(), L"IC") << "the user's file now";
}

TEST_F(StatusBarConfig, WithoutFilesEveryMemberIsItsDefaultAndWithoutAUserFolderNothingIsSaved)
{
    auto& cfg = StatebarCfg::Instance();
    EXPECT_TRUE(cfg.Value().isNull());
    EXPECT_TRUE(cfg.GetLayoutCfg().isNull());
    EXPECT_TRUE(cfg.GetIndexCfg().isNull());
    EXPECT_TRUE(cfg.IsRightMenuSupported());

    // An empty data folder means there is no place for the user's file. Save must report failure
    // and must not create the UICfg folder elsewhere.
    panel.users->dataFolder.clear();
    EXPECT_FALSE(cfg.Save());
    EXPECT_FALSE(std::filesystem::exists(panel.user.Path() / "UICfg"));
}

// ---- The item ----

struct ParentRecord {
    std::vector<NMHDR> notices;
    std::vector<WPARAM> noticeParams;
    int switches { 0 };
};
// Filled by ParentProc, which has no access to the fixture; the fixture's constructor resets it
// before each test.
ParentRecord g_parent;

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        // Copied, because lParam points to the sender's structure, which need not outlive the
        // message.
        g_parent.notices.push_back(*reinterpret_cast<NMHDR*>(lParam));
        g_parent.noticeParams.push_back(wParam);
        return 0;
    }
    // Counted and then still passed on to the default procedure, unlike WM_NOTIFY, which ends
    // above with 0.
    if (message == StatusBarSwitchedMsg) ++g_parent.switches;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Builds the mark-up of one message from text and colour pairs; the one spacing applies to each
// segment.
std::wstring Message(std::initializer_list<std::pair<const wchar_t*, COLORREF>> parts, int spacing = 0)
{
    StatusBarMessage message;
    for (const auto& [text, colour] : parts) message.AddItem(text, colour, spacing);
    return message.ToText();
}

LOGFONTW Face(const wchar_t* name, int height, int weight = FW_NORMAL)
{
    LOGFONTW font {};
    // A negative height asks GDI for that character height; a positive one would mean the cell
    // height, leading included, and give smaller letters.
    font.lfHeight = -height;
    font.lfWeight = weight;
    // Copies at most LF_FACESIZE - 1 characters into a zeroed structure, so the name stays
    // terminated even if it is cut.
    wcsncpy(font.lfFaceName, name, LF_FACESIZE - 1);
    return font;
}

// HeldClock is the first base, so it is constructed before the test's stage and item and destroyed
// after them. The item's timers therefore start and end on the held clock, and time passes only
// through AdvanceClock.
class StatusBarItem : private platform::headless::HeldClock, public testing::Test {
protected:
    StatusBarItem()
    {
        g_parent = {};
        // The order matters: forget the loaded theme, write this stage's colours, then load. A
        // colour set after LoadFrameTheme would not be part of what was loaded.
        ResetFrameThemeForTesting();
        panel.SetColour(L"状态栏背景色", L"0x102030");
        panel.SetColour(L"分界线颜色", L"0x808080");
        LoadFrameTheme();
        static const bool registered = [] {
            WNDCLASSEXW wc;
            wc.lpfnWndProc = &ParentProc;
            wc.lpszClassName = L"StatusBarItemTestParent";
            return ::RegisterClassExW(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        parent = ::CreateWindowExW(0, L"StatusBarItemTestParent", L"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 40, HWND(),
                                   HMENU(), HINSTANCE(), nullptr);
    }
    ~StatusBarItem() override
    {
        // The child goes before its parent, while its object is still alive to take the messages
        // of its destruction.
        if (item.m_hWnd) item.DestroyWindow();
        ::DestroyWindow(parent);
        ResetFrameThemeForTesting();
    }

    void Create(int width = 300, int height = 24, const wchar_t* caption = L"指标1")
    {
        // Called without an argument, so the item takes the theme's background; the theme must be
        // loaded by now, as the constructor sees to.
        item.SetBackColor();
        ASSERT_TRUE(item.Create(caption, WS_CHILD | WS_VISIBLE, RECT { 0, 0, width, height }, CWnd::FromHandle(parent), 10012));
        hl::PumpUntilIdle();
    }
    // Whether any pixel of the item is near the colour.
    bool Shows(COLORREF colour)
    {
        hl::PumpUntilIdle();
        // The capture is of the whole parent, 400 by 40, so the parent's surface around the item
        // is searched too.
        const auto shot = hl::CaptureWindow(parent);
        for (const std::uint32_t pixel : shot.pixels) {
            const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            // Each channel may differ by up to 39, which lets the blended edges of smoothed text
            // count. A colour asked for must therefore be at least 40 away from the background in
            // some channel; red is, against the theme's (16, 32, 48).
            if (std::abs(r - GetRValue(colour)) < 40 && std::abs(g - GetGValue(colour)) < 40 &&
                std::abs(b - GetBValue(colour)) < 40)
                return true;
        }
        return false;
    }
    POINT ScreenPoint(int x, int y)
    {
        POINT at { x, y };
        ::ClientToScreen(item.m_hWnd, &at);
        return at;
    }

    PanelStage panel { "statebar_item" };
    HWND parent;
    CStatusBarStatic item;
};

TEST_F(StatusBarItem, AStillItemShowsItsFirstMessageAndSetMessagePastTheEndAppends)
{
    item.SetTextFont(Face(L"Tahoma", 12));
    Create();
    // Index 99 lies past the end in each round, so the three calls append instead of replacing.
    for (const wchar_t* text : { L"first", L"second", L"third" }) item.SetMessage(99, Message({ { text, RGB(255, 0, 0) } }));
    ASSERT_EQ(item.Messages().size(), 3u);
    EXPECT_EQ(item.NextIndex(), 2) << "an appended message is the next to show";
    // Index 1 exists, so its text is replaced in place and the count stays at 3.
    item.SetMessage(1, Message({ { L"replaced", RGB(255, 0, 0) } }));
    EXPECT_EQ(item.Messages().size(), 3u);
    EXPECT_EQ(ReadStatusBarSegments(item.Messages()[1])[0].text, L"replaced");

    item.Invalidate();
    // Twenty seconds would cover several holds of a moving item. This one has no mode set and must
    // still show its first message, even though NextIndex named the last.
    hl::AdvanceClock(20000);
    hl::PumpUntilIdle();
    EXPECT_EQ(ReadStatusBarSegments(item.CurrentText())[0].text, L"first");
    EXPECT_TRUE(Shows(RGB(255, 0, 0)));
    // The theme text 0x102030 is red, green, blue; a COLORREF keeps red in the low byte, so the
    // same colour reads 0x302010.
    EXPECT_EQ(item.BackColor(), 0x302010u) << "the theme's status-bar background";

    item.ClearMessages();
    EXPECT_EQ(item.NextIndex(), -1);
    EXPECT_EQ(item.GetContentWidth(), 0);
}

TEST_F(StatusBarItem, InstantSwitchChangesTheMessageEveryHoldPlusOneStepAndTellsTheParent)
{
    // Only the mode is set; the instant switch is on by default, which is why the text is swapped
    // in place instead of moving down.
    item.m_mode = 3;
    Create();
    for (const wchar_t* text : { L"A", L"B", L"C" }) item.SetMessage(99, Message({ { text, RGB(255, 0, 0) } }));

    hl::AdvanceClock(50);
    hl::PumpUntilIdle();  // moved in at once, centred: the hold starts
    EXPECT_EQ(g_parent.switches, 0);
    std::vector<int> shown;
    for (int round = 1; round <= 3; ++round) {
        // The hold is 4000 ms and the switch comes with the next 50 ms step, so one round takes
        // 4050 ms. Checking between the two advances catches a switch that comes a step early.
        hl::AdvanceClock(4000);
        hl::PumpUntilIdle();
        EXPECT_EQ(g_parent.switches, round - 1) << "still holding";
        hl::AdvanceClock(50);
        hl::PumpUntilIdle();
        EXPECT_EQ(g_parent.switches, round);
        shown.push_back(item.ShownIndex());
        RECT client;
        item.GetClientRect(&client);
        EXPECT_EQ(item.TextX(), 0);
    }
    // The last appended was next; then round from the first.
    EXPECT_EQ(shown, (std::vector<int> { 2, 0, 1 }));
}

class StatusBarModes : public StatusBarItem, public testing::WithParamInterface<int> {};

TEST_P(StatusBarModes, FirstTicksHoldOrMoveAsEachModeStarts)
{
    item.SetTextFont(Face(L"Tahoma", 12));
    item.m_mode = GetParam();
    // Turned off so that the mode's own movement shows; with it on, the text would be put in place
    // at once.
    item.m_instantSwitch = false;
    // Held before creation: the first message is the current text, measured, from the start.
    item.AddMessage(Message({ { L"WWWW", RGB(255, 0, 0) } }));
    Create(200, 24);
    std::vector<std::pair<double, double>> positions;
    // Two ticks are enough to tell holding from moving: a held position repeats, while a moving
    // one goes from 1 to 2.
    for (int tick = 0; tick < 2; ++tick) {
        hl::AdvanceClock(50);
        hl::PumpUntilIdle();
        positions.emplace_back(item.TextX(), item.TextY());
    }
    // Mode 0 holds at the left edge and mode 2 at the top from the first tick; mode 1 moves
    // right and mode 3 down, a pixel a step; 5 stands for the centre of the text's height.
    const std::vector<std::vector<std::pair<double, double>>> expected {
        { { 0, 5 }, { 0, 5 } }, { { 1, 5 }, { 2, 5 } }, { { 0, 0 }, { 0, 0 } }, { { 0, 1 }, { 0, 2 } }
    };
    // The text is measured here with the same face the item was given, so the expected centre does
    // not rest on the item's own arithmetic.
    SIZE size {};
    {
        const HDC dc = ::GetDC(item.m_hWnd);
        CFont font;
        const LOGFONTW face = Face(L"Tahoma", 12);
        font.CreateFontIndirect(&face);
        const HGDIOBJ old = ::SelectObject(dc, HFONT(font));
        ::GetTextExtentPoint32W(dc, L"WWWW", 4, &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(item.m_hWnd, dc);
    }
    // Halved in whole numbers before it becomes a double: a text 15 pixels high gives (24 - 15) /
    // 2 = 4, not 4.5. The exact comparison below depends on this.
    const double centred = (24 - size.cy) / 2;
    auto want = expected[static_cast<std::size_t>(GetParam())];
    for (auto& [x, y] : want)
        if (y == 5) y = centred;
    EXPECT_EQ(positions, want);
    EXPECT_EQ(g_parent.switches, 0) << "only an instant switch tells the parent";
}

// The values also index the table of expected positions, so another mode needs a row there as
// well.
INSTANTIATE_TEST_SUITE_P(Modes, StatusBarModes, testing::Values(0, 1, 2, 3));

TEST_F(StatusBarItem, AScrollingItemWithoutMessagesDrawsOnlyItsBackgroundAndItsTimersTickHarmlessly)
{
    item.m_mode = 0;
    // The caption is empty too, so there is no text at all that could put a white pixel on the
    // item.
    Create(300, 24, L"");
    // Each round is one hold plus one step, the moment at which an item with messages would go on
    // to the next one.
    for (int i = 0; i < 5; ++i) {
        hl::AdvanceClock(4050);
        hl::PumpUntilIdle();
    }
    EXPECT_TRUE(item.CurrentText().empty());
    EXPECT_FALSE(Shows(RGB(255, 255, 255)));

    // Given while the timers are already running: the item must pick up its first message without
    // being created again.
    item.SetMessage(0, Message({ { L"news", RGB(255, 255, 255) } }));
    for (int i = 0; i < 400; ++i) hl::AdvanceClock(50);
    hl::PumpUntilIdle();
    EXPECT_EQ(ReadStatusBarSegments(item.CurrentText())[0].text, L"news");
}

TEST_F(StatusBarItem, ABackgroundPictureIsDrawnInsteadOfTheText)
{
    Gdiplus::Bitmap picture(8, 8);
    {
        // The inner block ends the Graphics before the bitmap is handed to the item as a drawing
        // source.
        Gdiplus::Graphics g(&picture);
        g.Clear(Gdiplus::Color(255, 0, 0, 255));
    }
    Create();
    item.SetMessage(0, Message({ { L"WWWWWWWW", RGB(255, 0, 0) } }));
    item.Invalidate();
    // Shows that the red text is visible without the picture; otherwise its absence below would
    // prove nothing.
    EXPECT_TRUE(Shows(RGB(255, 0, 0)));

    item.m_backImage = &picture;
    item.Invalidate();
    EXPECT_FALSE(Shows(RGB(255, 0, 0)));
    EXPECT_TRUE(Shows(RGB(0, 0, 255)));
    // Centred in 300 by 24, the 8 by 8 picture covers x 146 to 153 and y 8 to 15. Row 12 at column
    // 150 is inside it and row 2 is above it, so a stretched picture would fail the second check.
    const auto shot = hl::CaptureWindow(parent);
    // 8 pixels tall in a 24-pixel item: centred, kept at its size.
    EXPECT_EQ(shot.pixels[static_cast<std::size_t>(12 * shot.width + 150)] & 0xFFFFFF, 0x0000FFu);
    EXPECT_NE(shot.pixels[static_cast<std::size_t>(2 * shot.width + 150)] & 0xFFFFFF, 0x0000FFu);
}

TEST_F(StatusBarItem, ClicksAndDoubleClicksReachTheParentWithTheShownIndex)
{
    Create();
    item.SetMessage(0, Message({ { L"a", RGB(255, 0, 0) } }));
    // A plain static control answers HTTRANSPARENT, and the mouse would then pass through to the
    // parent. The item must answer HTCLIENT to get clicks of its own.
    EXPECT_EQ(item.SendMessage(WM_NCHITTEST, 0, 0), HTCLIENT);
    const POINT at = ScreenPoint(10, 10);
    hl::Click(at.x, at.y);
    hl::PumpUntilIdle();
    // Lets the double-click time run out, so the first click cannot join the two that follow.
    hl::AdvanceClock(1000);
    hl::DoubleClick(at.x, at.y);
    hl::PumpUntilIdle();
    // At least two, since a double click may bring a single-click notice along; only the first and
    // last notices are examined.
    ASSERT_GE(g_parent.notices.size(), 2u);
    EXPECT_EQ(g_parent.notices.front().code, NM_CLICK);
    EXPECT_EQ(g_parent.notices.front().hwndFrom, item.m_hWnd);
    // The field carries the index of the shown message, here 0, and not the control's identifier
    // 10012; wParam repeats it.
    EXPECT_EQ(g_parent.notices.front().idFrom, 0u);
    EXPECT_EQ(g_parent.noticeParams.front(), 0u);
    EXPECT_EQ(g_parent.notices.back().code, NM_DBLCLK);
}

TEST_F(StatusBarItem, TheHoverTipStandsOnTheItemUntilThePointerLeaves)
{
    Create();
    item.SetTipText(L"行情已连接");
    const POINT inside = ScreenPoint(20, 10);
    hl::MouseMove(inside.x, inside.y);
    hl::PumpUntilIdle();
    // The tip comes after a hover delay, so the clock has to move on before its window is looked
    // for.
    hl::AdvanceClock(600);
    hl::PumpUntilIdle();
    const HWND tip = hl::FindWindowByText(nullptr, L"VKToolTip");
    ASSERT_TRUE(tip);
    EXPECT_TRUE(::IsWindowVisible(tip));
    RECT tipRect, itemRect;
    ::GetWindowRect(tip, &tipRect);
    item.GetWindowRect(&itemRect);
    // The tip stands directly above the item, its bottom on the item's top edge and their left
    // edges in line.
    EXPECT_EQ(tipRect.bottom, itemRect.top);
    EXPECT_EQ(tipRect.left, itemRect.left);
    hl::AdvanceClock(5000);
    hl::PumpUntilIdle();
    EXPECT_TRUE(::IsWindowVisible(tip)) << "no hide timer";

    hl::MouseMove(inside.x, inside.y + 200);
    hl::PumpUntilIdle();
    // The pointer is already 200 pixels lower, outside the 24-pixel item. The leave message is
    // sent directly, so the tip is hidden by the time the call returns.
    item.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(::IsWindowVisible(tip));
}

TEST_F(StatusBarItem, AnIndexItemDrawsItsFiveSegmentsBetweenSeparators)
{
    item.SetTextFont(Face(L"Tahoma", 12));
    // Three different faces, so the picture shows which segments take the Chinese font, here bold,
    // and which the digit font, here one pixel taller.
    item.SetChineseFont(Face(L"Tahoma", 12, FW_BOLD));
    item.SetDigitFont(Face(L"Tahoma", 13));
    item.m_leftSeparator = true;
    item.m_rightSeparator = true;
    Create(320, 24);
    StatusBarMessage quote;
    quote.AddItem(L"沪深300", RGB(220, 220, 220), 10);
    quote.AddItem(L"3862.45", RGB(255, 60, 60), 10);
    quote.AddItem(L"+12.30", RGB(255, 60, 60), 10);
    quote.AddItem(L"0.32%", RGB(255, 60, 60), 10);
    quote.AddItem(L"1.25亿", RGB(230, 200, 80), 0);
    item.SetMessage(0, quote.ToText());
    // A rough check that five segments were measured, made before the picture is compared.
    EXPECT_GT(item.GetContentWidth(), 150);
    item.Invalidate();
    hl::PumpUntilIdle();

    const std::string name = "status_bar_index_item.png";
    const std::string golden = std::string(PANELS_GOLDEN_DIR) + "/" + name;
    // The current picture is written to the temporary folder on each run, so that a failed
    // comparison can be looked at beside the golden one.
    hl::CaptureWindowToPng(item.m_hWnd, (std::filesystem::temp_directory_path() / name).string());
    // With this variable set, the golden picture is overwritten first and the comparison below
    // runs against the new one. Such a run accepts the present look instead of testing it.
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(PANELS_GOLDEN_DIR);
        ASSERT_TRUE(hl::CaptureWindowToPng(item.m_hWnd, golden));
    }
    const auto shot = hl::CaptureWindow(item.m_hWnd);
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

}  // namespace
