/*
 * Opens the K-line chart's query window over a recording chart and checks its rows, colours,
 * buttons, dragging and layout. A paint asks the chart for rows and draws them, so tests set the
 * rows first, open and capture the window, then look at the pixels or at what the chart was asked.
 * The display mode and the window's corner go through the shared option service, whose tree is
 * emptied before each test. Clicks and drags are sent in screen coordinates and take effect once
 * the message queue has been pumped. The DPI is replaced for the whole process, so a test that
 * changes it sets it back to 96.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "charts/dialogs/DlgKData.h"
#include "charts/element/CrossCursor.h"
#include "drawn_world.h"
#include "golden_sample.h"
#include "testing/HostWindow.h"

namespace dlg_kdata_test {

namespace hl = platform::headless;
using drawn_world::Picture;
using Rows = std::vector<CursorBarItem>;

// A colour reference has red in its lowest byte, so the row text "255" is this red and "65280"
// (255 * 256) is the green.
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);

// A K-line chart as the query window sees it: rows to hand out, a day-cycle answer and a
// rectangle that its layout gives, with what it was asked.
class RecordingKChart : public KDataQueryOwner {
public:
    Veko::STKPTR GetDataKey() override { return Veko::STKPTR(1, L"IF2401"); }
    void GetCursorBarItems(bool oneLine, int x, int y, Veko::STKPTR stock, Rows& out) override
    {
        asked.push_back({ oneLine, { x, y } });
        askedKey = stock;
        // Rows are appended, so whatever the caller already has in the list stays there.
        out.insert(out.end(), rows.begin(), rows.end());
    }
    // The chart places the window by writing m_queryRect, which the dialog then follows; a test
    // steers this through layoutRect.
    void LayoutQueryWindow() override
    {
        ++layouts;
        m_queryRect = layoutRect;
    }
    bool IsDayCycle() override { return dayCycle; }
    CrossCursor* GetCrossCursor() override { return &cross; }
    void Repaint() override { ++repaints; }

    struct Asked {
        bool oneLine;
        POINT point;
    };
    Rows rows;
    std::vector<Asked> asked;
    Veko::STKPTR askedKey;
    // The same 140 x 200 place that Open gives the window, so by default a layout does not move
    // it.
    RECT layoutRect { 10, 20, 150, 220 };
    bool dayCycle { false };
    int layouts { 0 };
    int repaints { 0 };
    CrossCursor cross;
};

// Kept outside the function so that the reader, a lambda without captures, sees the current value
// whenever it is called.
int dlgKDataTestDpi = 96;

// Replaces the screen's DPI reader until the next call, beyond the end of the test.
void SetDpiForDlgKDataTest(int dpi)
{
    dlgKDataTestDpi = dpi;
    Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
        x = y = dlgKDataTestDpi;
        return true;
    });
}

class DlgKDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        drawn_world::World();
        // The option service is shared, so a mode or corner stored by an earlier test would
        // otherwise carry over.
        Options().tree = Json::Value(Json::objectValue);
    }
    void TearDown() override
    {
        // A test may have destroyed the window or never opened one, so both are checked. Pumping
        // afterwards clears the messages left behind.
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
        hl::PumpUntilIdle();
    }
    static frametest::RecordingOptionSvc& Options() { return *drawn_world::Stage()->options; }
    // Makes a new dialog in place of the last one. Tests that open twice destroy the first window
    // beforehand, because the assignment deletes its dialog object.
    CDlgKData& Open(KDataQueryOwner* owner)
    {
        dialog = std::make_unique<CDlgKData>(owner);
        EXPECT_TRUE(dialog->Create(host.hwnd));
        // The pixel positions in the tests rest on this size of 140 x 200.
        dialog->MoveWindow(10, 20, 140, 200, TRUE);
        dialog->ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        return *dialog;
    }
    // A point of the query window on the screen.
    POINT Screen(POINT client)
    {
        ::ClientToScreen(dialog->m_hWnd, &client);
        return client;
    }
    void ClickAt(POINT client)
    {
        const POINT at = Screen(client);
        hl::Click(at.x, at.y);
        hl::PumpUntilIdle();
    }
    // Invalidates the whole window and pumps, so that a fresh paint has run before the picture is
    // taken. That paint also adds an entry to the chart's asked list.
    platform::PixelBuffer Capture()
    {
        ::InvalidateRect(dialog->m_hWnd, nullptr, FALSE);
        hl::PumpUntilIdle();
        return hl::CaptureWindow(dialog->m_hWnd);
    }
    // Pixels of about the colour: text is drawn smoothed.
    static int Count(const platform::PixelBuffer& picture, COLORREF color, int fromX = 0)
    {
        int n = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = fromX; x < picture.width; ++x) {
                // The captured pixel has red in bits 16 to 23, the reverse of a colour reference,
                // so the channels are compared one by one.
                const std::uint32_t p = picture.at(x, y);
                const int distance = std::abs(static_cast<int>((p >> 16) & 0xFF) - GetRValue(color)) +
                                     std::abs(static_cast<int>((p >> 8) & 0xFF) - GetGValue(color)) +
                                     std::abs(static_cast<int>(p & 0xFF) - GetBValue(color));
                // The three differences are summed: against pure red, (200, 40, 40) is 55 + 40 +
                // 40 = 135 away and counts, while (100, 0, 0) is 155 away and does not.
                n += distance < 150;
            }
        return n;
    }
    static CursorBarItem TimeRow()
    {
        // The title is green and the values are red, so counting colours tells which of them was
        // drawn.
        return { { L"Title", L"时间" }, { L"TitleColor", L"65280" }, { L"Value1", L"20240102" },
                 { L"Value2", L"10:30" }, { L"ValueColor", L"255" } };
    }

    chartstest::HostWindow host;
    RecordingKChart chart;
    // Declared last and so destroyed first, while the chart it points to and its host window still
    // exist.
    std::unique_ptr<CDlgKData> dialog;
};

TEST_F(DlgKDataTest, RowsTakeTheirLinesByMode)
{
    Picture picture(140, 200);
    HDC dc = picture.dc;
    const RECT client { 0, 0, 140, 200 };
    // Measures a line's height in the title font if the name starts with "t", otherwise in the
    // value font, so the expected sums follow the theme's fonts.
    auto height = [&](const wchar_t* font, const wchar_t* text) {
        CUIPropertyMgr* ui = GetUIPropertyMgr();
        HGDIOBJ old = SelectObject(dc, font[0] == L't' ? ui->fonts.queryTitle.font : ui->fonts.queryValue.font);
        SIZE size {};
        GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
        SelectObject(dc, old);
        return static_cast<int>(size.cy);
    };
    const int title = height(L"title", L"开盘"), value = height(L"value", L"1");
    // Rows begin 4 pixels below the top that is passed in; DrawRows returns where the next row
    // would start.
    const int top = 20 + 4;
    struct Case {
        CursorBarItem row;
        int mode;
        int valueLine;
        int lines;  // below the start
    };
    const CursorBarItem open { { L"Title", L"开盘" }, { L"Value1", L"3500.2" } };
    CursorBarItem twoValues = open;
    twoValues[L"Value2"] = L"+1.2%";
    const Case cases[] = {
        { TimeRow(), 0, 0, 2 * value },             // the title "时间" takes no line
        { TimeRow(), 1, 0, 2 * value },             // the title shares the first value's line
        { open, 0, 0, title + value },
        { open, 1, 0, value },
        { twoValues, 1, 0, 2 * value },
        { twoValues, 1, 30, 60 },                    // the trend window's fixed line height
        { { { L"Value1", L"1" } }, 0, 0, value },
        { {}, 0, 0, 0 },                             // a row without keys
    };
    QueryWindowFrame::RowStyle style;
    style.skipTimeTitle = true;
    for (const Case& c : cases) {
        // 0 takes the line height from the font. With 30, two values give 2 * 30 = 60 whatever the
        // font is.
        style.valueLineHeight = c.valueLine;
        EXPECT_EQ(QueryWindowFrame::DrawRows(dc, client, 20, { c.row }, c.mode, style), top + c.lines)
            << c.mode << " " << c.row.size();
    }
    // The trend window draws "时间" as any other title.
    style.skipTimeTitle = false;
    style.valueLineHeight = 0;
    // In mode 0 the title now has its own line, so the row grows from two value lines to a title
    // line and two value lines.
    EXPECT_EQ(QueryWindowFrame::DrawRows(dc, client, 20, { TimeRow() }, 0, style), top + title + 2 * value);
}

TEST_F(DlgKDataTest, ColourTextsAreDecimalColourReferences)
{
    struct Case {
        const wchar_t* text;
        bool valid;
        COLORREF color;
    };
    // 16777215 is 0xFFFFFF, the largest colour; one more is refused, as are signs, letters,
    // blanks, an empty text and numbers too large to hold.
    for (const Case& c : { Case { L"255", true, Red }, Case { L"65280", true, Green }, Case { L"0", true, 0 },
                           Case { L"16777215", true, RGB(255, 255, 255) }, Case { L"16777216", false, 0 },
                           Case { L"abc", false, 0 }, Case { L"99999999999", false, 0 }, Case { L"-1", false, 0 },
                           Case { L"", false, 0 }, Case { L"12 ", false, 0 } }) {
        // 7 is a mark that none of the valid texts yields: a refused text must leave the caller's
        // colour as it was.
        COLORREF color = 7;
        EXPECT_EQ(QueryWindowFrame::ParseColor(c.text, color), c.valid) << c.text;
        EXPECT_EQ(color, c.valid ? c.color : 7) << c.text;
    }
}

TEST_F(DlgKDataTest, TheTimeTitleShowsOnlyInModeOne)
{
    chart.rows = { TimeRow() };
    Open(&chart);
    auto modeZero = Capture();
    EXPECT_EQ(Count(modeZero, Green), 0);
    EXPECT_GT(Count(modeZero, Red), 0);
    ASSERT_FALSE(chart.asked.empty());
    EXPECT_FALSE(chart.asked.back().oneLine);
    EXPECT_EQ(chart.askedKey.VKCode, L"IF2401");

    // The mode is stored before the second window is opened, and that window starts in it.
    Options().SetQuoteOption(L"内容窗口.查价窗口.显示模式", 1);
    dialog->DestroyWindow();
    Open(&chart);
    auto modeOne = Capture();
    EXPECT_GT(Count(modeOne, Green), 0);
    // The mode also reaches the chart: mode 1 asks for one-line rows, mode 0 does not.
    EXPECT_TRUE(chart.asked.back().oneLine);
}

TEST_F(DlgKDataTest, AValueWithoutTitleIsRightAlignedInItsColour)
{
    chart.rows = { { { L"Value1", L"8888" }, { L"ValueColor", L"255" } } };
    Open(&chart);
    const auto picture = Capture();
    EXPECT_GT(Count(picture, Red, 70), 0);
    // The window is 140 wide, so equal counts for the whole and for the part from 70 on mean that
    // no red lies in the left half.
    EXPECT_EQ(Count(picture, Red), Count(picture, Red, 70));
}

TEST_F(DlgKDataTest, BadColoursFallBackToTheTextColour)
{
    // The first text is not a number and the second is too large, so neither of them parses as a
    // colour.
    chart.rows = { { { L"Title", L"开盘" }, { L"TitleColor", L"abc" }, { L"Value1", L"1" },
                     { L"ValueColor", L"99999999999" } } };
    Open(&chart);
    const auto picture = Capture();
    EXPECT_GT(Count(picture, drawn_world::Text, 4), 40);  // besides the frame
}

TEST_F(DlgKDataTest, TwoModePressesReturnToTheFirstModeAndTheSettingFollows)
{
    Open(&chart);
    Capture();
    // The button's place is read after a paint, and the click goes to its centre.
    const RECT mode = dialog->GetButtons().mode;
    const POINT on { (mode.left + mode.right) / 2, (mode.top + mode.bottom) / 2 };
    ClickAt(on);
    EXPECT_EQ(dialog->GetMode(), 1);
    EXPECT_EQ(Options().tree[L"行情配置"][L"内容窗口.查价窗口.显示模式"].asInt(), 1);
    // The press also has the chart lay the window out again, since the rows take up different
    // heights in the two modes.
    EXPECT_EQ(chart.layouts, 1);
    RECT placed;
    ::GetWindowRect(dialog->m_hWnd, &placed);
    ::MapWindowPoints(HWND(), host.hwnd, reinterpret_cast<POINT*>(&placed), 2);
    // The window's screen rectangle has been mapped into the host's client area, where it must
    // equal layoutRect.
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.bottom, 220);
    ClickAt(on);
    EXPECT_EQ(dialog->GetMode(), 0);
    EXPECT_EQ(Options().tree[L"行情配置"][L"内容窗口.查价窗口.显示模式"].asInt(), 0);
}

TEST_F(DlgKDataTest, DraggingStoresTheCornerRelativeToTheChart)
{
    Open(&chart);
    Capture();
    const POINT from = Screen({ 60, 100 });
    hl::MouseDown(from.x, from.y);
    // The window starts at (10, 20), so a drag by (30, 15) must store (40, 35). The pump comes
    // after the release, before the options are read.
    hl::MouseMove(from.x + 30, from.y + 15);
    hl::MouseUp(from.x + 30, from.y + 15);
    hl::PumpUntilIdle();
    const Json::Value& quote = Options().tree[L"行情配置"];
    EXPECT_EQ(quote[L"内容窗口.查价窗口.X坐标"].asInt(), 40);
    EXPECT_EQ(quote[L"内容窗口.查价窗口.Y坐标"].asInt(), 35);
}

TEST_F(DlgKDataTest, APressOnAnEdgeColumnMovesNothing)
{
    Open(&chart);
    Capture();
    // Taken after the window is open and painted, so that only a save caused by the drag would
    // change the count.
    const int saves = Options().saves;
    const POINT from = Screen({ 1, 100 });
    hl::MouseDown(from.x, from.y);
    hl::MouseMove(from.x + 30, from.y + 15);
    hl::MouseUp(from.x + 30, from.y + 15);
    hl::PumpUntilIdle();
    EXPECT_EQ(Options().saves, saves);
}

TEST_F(DlgKDataTest, CloseHidesSwitchesTheCrosshairOffAndRepaintsTheChart)
{
    std::vector<bool> shows;
    // Set directly rather than by Show, so the callback hears only the change that closing makes.
    chart.cross.m_shown = true;
    chart.cross.SetShowCallback([&](bool shown, bool) { shows.push_back(shown); });
    Open(&chart);
    Capture();
    const RECT close = dialog->GetButtons().close;
    // A single false is expected from the callback, and one repaint so that the chart is drawn
    // without its crosshair.
    ClickAt({ (close.left + close.right) / 2, (close.top + close.bottom) / 2 });
    EXPECT_FALSE(::IsWindowVisible(dialog->m_hWnd));
    EXPECT_EQ(shows, std::vector<bool> { false });
    EXPECT_EQ(chart.repaints, 1);
}

TEST_F(DlgKDataTest, APointLaysTheWindowOutOnlyWhenTheDayCycleStateChanges)
{
    Open(&chart);
    EXPECT_TRUE(dialog->SetPoint({ 5, 6 }));
    EXPECT_EQ(chart.layouts, 1);  // the first answer is news
    // The day-cycle answer is still false, so a new point alone asks for no layout.
    dialog->SetPoint({ 7, 8 });
    EXPECT_EQ(chart.layouts, 1);
    chart.dayCycle = true;
    // Top and bottom are both 40. The chart is asked for a layout, which raises the count to 2,
    // but the empty rectangle is not applied and the left edge stays at 10 instead of 30.
    chart.layoutRect = { 30, 40, 130, 40 };  // no height: the window stays
    dialog->SetPoint({ 9, 9 });
    EXPECT_EQ(chart.layouts, 2);
    RECT placed;
    ::GetWindowRect(dialog->m_hWnd, &placed);
    ::MapWindowPoints(HWND(), host.hwnd, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 10);
    Capture();
    // The point given to SetPoint is the one the next paint asks the chart about.
    EXPECT_EQ(chart.asked.back().point.x, 9);
}

TEST_F(DlgKDataTest, WithoutAnOwnerNothingIsDrawnAndCloseOnlyHides)
{
    Open(nullptr);
    const auto picture = Capture();
    EXPECT_EQ(Count(picture, drawn_world::Text), 0);  // not even the frame
    EXPECT_TRUE(dialog->SetPoint({ 1, 1 }));
    // The place is worked out from the client rectangle alone, so it needs neither an owner nor a
    // painted window.
    const RECT close = QueryWindowFrame::LayoutButtons({ 0, 0, 140, 200 }).close;
    ClickAt({ (close.left + close.right) / 2, (close.top + close.bottom) / 2 });
    EXPECT_FALSE(::IsWindowVisible(dialog->m_hWnd));
}

TEST_F(DlgKDataTest, AWindowOfNoSizePaintsSafely)
{
    chart.rows = { TimeRow() };
    Open(&chart);
    // With no client area there is no picture to compare; the test passes if the paint comes back.
    dialog->MoveWindow(10, 20, 0, 0, TRUE);
    ::InvalidateRect(dialog->m_hWnd, nullptr, FALSE);
    hl::PumpUntilIdle();
    SUCCEED();
}

// Both modes against kept pictures (VEKO_UPDATE_GOLDEN=1 keeps them anew) at 96 and 144 DPI,
// with the theme's fonts pinned to DejaVu Sans as made at 96 DPI; the strip and the buttons
// follow the DPI.
TEST_F(DlgKDataTest, BothModesLookAsKept)
{
    // The rows cover the time title, a title with one value, a title with two values, and a value
    // without a title.
    chart.rows = { TimeRow(),
                   { { L"Title", L"开盘" }, { L"Value1", L"3500.2" } },
                   { { L"Title", L"涨跌" }, { L"Value1", L"+12.4" }, { L"Value2", L"+0.36%" }, { L"ValueColor", L"255" } },
                   { { L"Value1", L"8888" }, { L"ValueColor", L"65280" } } };
    // The buttons' pictures: a white close button and a blue (simple) or red (full) mode button.
    Gdiplus::Bitmap close(12, 12), simple(12, 12), full(12, 12);
    Gdiplus::Graphics(&close).Clear(Gdiplus::Color(255, 255, 255));
    Gdiplus::Graphics(&simple).Clear(Gdiplus::Color(0, 0, 255));
    Gdiplus::Graphics(&full).Clear(Gdiplus::Color(255, 0, 0));
    ChartImages& images = GetUIPropertyMgr()->images;
    // The theme holds plain pointers to the local bitmaps from here on, so the copy must be put
    // back before they go out of scope.
    const ChartImages kept = images;
    images.queryClose = &close;
    images.simpleMode = &simple;
    images.fullMode = &full;
    for (const int dpi : { 96, 144 })
    for (int mode : { 0, 1 }) {
        // DPI and mode are both set before the window is opened, so each of the four pictures
        // comes from a new dialog.
        SetDpiForDlgKDataTest(dpi);
        Options().SetQuoteOption(L"内容窗口.查价窗口.显示模式", mode);
        if (dialog) dialog->DestroyWindow();
        Open(&chart);
        const auto shot = Capture();
        // Only sizes other than 96 DPI are named: mode 0 at 96 gives query_window_mode0.png, and
        // mode 1 at 144 gives query_window_mode1_144.png.
        const std::string name =
            "query_window_mode" + std::to_string(mode) + (dpi == 96 ? "" : "_" + std::to_string(dpi)) + ".png";
        // Each run also leaves its pictures in the temporary folder, where they can be looked at
        // beside the kept ones.
        hl::CaptureWindowToPng(dialog->m_hWnd, (std::filesystem::temp_directory_path() / name).string());
        const std::string golden = std::string(DRAWN_GOLDEN_DIR) + "/" + name;
        // The kept picture is written before the comparison, so an updating run compares against
        // what it has just stored.
        if (std::getenv("VEKO_UPDATE_GOLDEN")) {
            ASSERT_TRUE(hl::CaptureWindowToPng(dialog->m_hWnd, golden));
        }
        gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
    }
    SetDpiForDlgKDataTest(96);
    images = kept;
}

TEST_F(DlgKDataTest, AtTwiceTheDpiTheButtonsDoubleAndStillWork)
{
    SetDpiForDlgKDataTest(192);
    Open(&chart);
    Capture();
    const RECT close = dialog->GetButtons().close;
    EXPECT_EQ(close.right - close.left, 24);
    // The margin is not scaled: close ends at 137 and begins at 113, and the mode button begins at
    // 140 - 48 - 6 = 86.
    EXPECT_EQ(close.right, 140 - 3);
    const RECT mode = dialog->GetButtons().mode;
    EXPECT_EQ(mode.left, 140 - 2 * 24 - 6);
    // The click lands on the enlarged button, which shows that hit testing uses the scaled
    // rectangles too.
    ClickAt({ (mode.left + mode.right) / 2, (mode.top + mode.bottom) / 2 });
    EXPECT_EQ(dialog->GetMode(), 1);
    // The reader outlives this test, so later tests would otherwise see 192.
    SetDpiForDlgKDataTest(96);
}

}  // namespace dlg_kdata_test
