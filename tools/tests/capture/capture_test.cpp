// The screen capture headless, with posted mouse input and a scripted save dialog: the selection
// and its panel, the pinned selection, the shapes as painted, undo, the palettes, Escape, copy
// and save by extension.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ToolsStage.h"
#include "platform/afx/afxrichedit.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/windlg.h"
#include "tools/capture/DlgCaptureColor.h"
#include "tools/capture/DlgCaptureScreen.h"
#include "tools/capture/DlgCaptureTools.h"

namespace capture_test {

namespace {

namespace fs = std::filesystem;
namespace hl = platform::headless;
using zrtools::CDlgCaptureScreen;

constexpr COLORREF SceneColour = RGB(30, 160, 90);

void Pump() { toolstest::PumpThroughFramework(); }

std::string Bytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

COLORREF Pixel(const platform::PixelBuffer& image, int x, int y)
{
    // The buffer keeps red in bits 16 to 23 and blue in the lowest byte, while a COLORREF has them
    // the other way round, so the channels are taken out one by one: 0xFF1EA05A becomes RGB(30,
    // 160, 90). The alpha byte is dropped.
    const std::uint32_t p = image.at(x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// A green window under the capture, so that the snapshot has something of ours in it.
class CaptureStage : public toolstest::ToolsStage {
protected:
    CaptureStage()
    {
        const HBRUSH green = CreateSolidBrush(SceneColour);
        scene.CreateEx(0, AfxRegisterWndClass(0, HCURSOR(), green), L"scene", WS_POPUP | WS_VISIBLE, 50, 50, 600, 400,
                       HWND(), HMENU());
        Pump();
    }
    ~CaptureStage() override
    {
        // The capture has the scene as its parent, so it goes first. Scripted answers are cleared
        // so that one left over does not reach the next test's dialog.
        capture.reset();
        platform::ClearDialogAnswers();
        scene.DestroyWindow();
        Pump();
    }

    CDlgCaptureScreen& Start()
    {
        // A second call destroys the capture made before, so a reference from an earlier Start or
        // Selected must not be used afterwards.
        capture = std::make_unique<CDlgCaptureScreen>(&scene);
        EXPECT_TRUE(capture->CreateCapture());
        Pump();
        return *capture;
    }
    // The pointer goes first, so that the panel hops out of its way (its first move keeps it in
    // its corner), as it does for a user.
    void Drag(POINT from, POINT to)
    {
        hl::MouseMove(from.x - 1, from.y - 1);
        Pump();
        hl::MouseMove(from.x, from.y);
        Pump();
        hl::MouseDown(from.x, from.y);
        hl::MouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
        hl::MouseMove(to.x, to.y);
        hl::MouseUp(to.x, to.y);
        Pump();
    }
    // Starts and selects (101, 101)-(300, 200).
    CDlgCaptureScreen& Selected()
    {
        CDlgCaptureScreen& c = Start();
        Drag({ 100, 100 }, { 300, 200 });
        return c;
    }
    // Clicks the middle of the control through the mouse input. The tests below use 9002 for copy,
    // 9003 for the curve, 9004 for the rectangle, 9007 for the arrow, 9008 for text, 9009 for undo
    // and 9013 for save.
    void ClickControl(CWnd& dialog, int id)
    {
        CWnd* control = dialog.GetDlgItem(id);
        ASSERT_NE(control, nullptr) << id;
        CRect rect;
        control->GetWindowRect(&rect);
        hl::Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        Pump();
    }
    void ClickPalette(int x, int y)
    {
        CRect rect;
        capture->ColourPalette()->GetWindowRect(&rect);
        hl::Click(rect.left + x, rect.top + y);
        Pump();
    }
    // The capture window starts at the screen's corner, so a pixel in this image has the same
    // coordinates as on the screen.
    platform::PixelBuffer Shown() { return hl::CaptureWindow(capture->GetSafeHwnd()); }

    CWnd scene;
    std::unique_ptr<CDlgCaptureScreen> capture;
};

TEST_F(CaptureStage, ADragSelectsFromThePixelAfterItsStartAndShowsItsSizeAndThePalettesBelow)
{
    CDlgCaptureScreen& c = Start();
    EXPECT_EQ(c.PanelLine(2), CString(L"按下鼠标左键不放开，拖动选择截取范围"));
    CRect panel;
    c.Panel().GetWindowRect(&panel);
    EXPECT_EQ(panel.TopLeft(), CPoint(10, 10));
    EXPECT_FALSE(c.ToolsPalette()->IsWindowVisible());

    Drag({ 100, 100 }, { 300, 200 });
    // The right and bottom are exclusive: 300 - 101 = 199 columns and 200 - 101 = 99 rows, the
    // size the panel shows.
    EXPECT_EQ(c.Selection(), CRect(101, 101, 300, 200));
    EXPECT_TRUE(c.HasSelection());
    EXPECT_NE(std::wstring(c.PanelLine(1)).find(L"大小: (199,99)"), std::wstring::npos) << c.PanelLine(1).GetString();
    EXPECT_EQ(c.PanelLine(2), CString(L"松开鼠标左键确定截取范围")) << "the lines of the last move";
    hl::MouseMove(310, 210);
    Pump();
    EXPECT_EQ(c.PanelLine(2), CString(L"用鼠标左键调整截取范围的大小和位置"));
    EXPECT_EQ(c.PanelLine(4), CString(L"点击鼠标右键重新选择"));

    CRect tools, colours;
    ASSERT_TRUE(c.ToolsPalette()->IsWindowVisible());
    ASSERT_TRUE(c.ColourPalette()->IsWindowVisible());
    c.ToolsPalette()->GetWindowRect(&tools);
    c.ColourPalette()->GetWindowRect(&colours);
    EXPECT_EQ(tools.right, 300);
    // The tools stand 5 pixels under the selection, at 200 + 5, with the right edges aligned at
    // 300; the colours stand 5 under the tools.
    EXPECT_EQ(tools.top, 205);
    EXPECT_EQ(colours.right, 300);
    EXPECT_EQ(colours.top, tools.bottom + 5);

    // The snapshot behind: our green window and its frame in blue one pixel outside.
    const platform::PixelBuffer shown = Shown();
    EXPECT_EQ(Pixel(shown, 150, 150), SceneColour);
    EXPECT_EQ(Pixel(shown, 150, 100), CDlgCaptureScreen::FrameColour);
    EXPECT_EQ(Pixel(shown, 300, 150), CDlgCaptureScreen::FrameColour);
}

TEST_F(CaptureStage, PalettesNearTheBottomStandOnePixelAboveIt)
{
    CDlgCaptureScreen& c = Start();
    // A selection ending at 1070 leaves too little room below it on a screen 1080 high, so both
    // palettes are moved up until their bottom is at 1079.
    Drag({ 400, 900 }, { 700, 1070 });
    CRect tools, colours;
    c.ToolsPalette()->GetWindowRect(&tools);
    c.ColourPalette()->GetWindowRect(&colours);
    EXPECT_EQ(tools.bottom, 1080 - 1);
    EXPECT_EQ(colours.bottom, 1080 - 1);
}

TEST_F(CaptureStage, AHandleMovesTheSelectionUntilAShapeIsDrawnThenItIsPinned)
{
    CDlgCaptureScreen& c = Selected();
    // The press is 2 pixels inside the corner and the pointer moves by 22 both ways, so the corner
    // moves by the same amount: 300 + 22 = 322 and 200 + 22 = 222.
    Drag({ 298, 198 }, { 320, 220 });
    EXPECT_EQ(c.Selection(), CRect(101, 101, 322, 222)) << "no shapes yet: the handle resizes";

    ClickControl(*c.ToolsPalette(), 9004);
    EXPECT_EQ(c.Tool(), zrtools::CaptureRectangle);
    Drag({ 150, 150 }, { 200, 180 });
    ASSERT_EQ(c.Shapes().size(), 1u);
    Drag({ 320, 220 }, { 400, 300 });
    ClickControl(*c.ToolsPalette(), 9009);  // undo takes the tool away again, not the pin's cause
    EXPECT_EQ(c.Selection(), CRect(101, 101, 322, 222)) << "a shape drawn: the selection keeps its place";
}

TEST_F(CaptureStage, ShapesEndAtTheSelectionsEdgeAndAnArrowOfOnePointDrawsNothing)
{
    CDlgCaptureScreen& c = Selected();
    ClickControl(*c.ToolsPalette(), 9004);
    Drag({ 150, 130 }, { 400, 170 });
    ASSERT_EQ(c.Shapes().size(), 1u);
    EXPECT_EQ(c.Shapes()[0].endX, 400) << "the record keeps the point; painting clamps it";
    platform::PixelBuffer shown = Shown();
    // With an exclusive right edge of 300, the last column of the selection is 299, and the frame
    // stands at 300. At (350, 130) the top side of the rectangle would show if painting did not
    // stop at the edge.
    EXPECT_EQ(Pixel(shown, 299, 150), RGB(255, 0, 0)) << "the right side on the selection's last column";
    EXPECT_EQ(Pixel(shown, 300, 150), CDlgCaptureScreen::FrameColour);
    EXPECT_EQ(Pixel(shown, 350, 130), SceneColour) << "nothing past the edge";

    ClickControl(*c.ToolsPalette(), 9007);
    // A click without a move adds a record whose start and end are the same. The loop then scans
    // 11 by 11 pixels around it to show that nothing was painted.
    hl::Click(250, 185);
    Pump();
    ASSERT_EQ(c.Shapes().size(), 2u);
    shown = Shown();
    for (int y = 180; y <= 190; ++y)
        for (int x = 245; x <= 255; ++x) EXPECT_EQ(Pixel(shown, x, y), SceneColour) << x << "," << y;

    Drag({ 120, 190 }, { 220, 190 });
    shown = Shown();
    EXPECT_EQ(Pixel(shown, 215, 190), RGB(255, 0, 0)) << "an arrow with length is filled";
}

TEST_F(CaptureStage, UndoAfterACurveAndARectangleTakesTheRectangleAndTheCurveGoesWithIt)
{
    CDlgCaptureScreen& c = Selected();
    ClickControl(*c.ToolsPalette(), 9003);
    Drag({ 120, 120 }, { 180, 120 });
    EXPECT_EQ(Pixel(Shown(), 150, 120), RGB(255, 0, 0)) << "the curve is drawn as the mouse goes";
    ClickControl(*c.ToolsPalette(), 9004);
    Drag({ 200, 140 }, { 250, 180 });
    ASSERT_EQ(c.Shapes().size(), 2u);
    EXPECT_EQ(Pixel(Shown(), 200, 160), RGB(255, 0, 0));

    // Undo drops the last record, clears the tool and repaints. The curve's pixels came from the
    // mouse moves and the repaint does not bring them back, so they vanish although the curve's
    // record is still in the list.
    ClickControl(*c.ToolsPalette(), 9009);
    ASSERT_EQ(c.Shapes().size(), 1u);
    EXPECT_EQ(c.Shapes()[0].tool, zrtools::CaptureCurve);
    EXPECT_EQ(c.Tool(), zrtools::CaptureNoTool);
    platform::PixelBuffer shown = Shown();
    EXPECT_EQ(Pixel(shown, 200, 160), SceneColour) << "the rectangle is gone";
    EXPECT_EQ(Pixel(shown, 150, 120), SceneColour) << "and the curve with it";

    // A curve alone: undo takes its record and, repainting, its pixels.
    ClickControl(*c.ToolsPalette(), 9009);
    ClickControl(*c.ToolsPalette(), 9003);
    Drag({ 120, 150 }, { 180, 150 });
    EXPECT_EQ(Pixel(Shown(), 150, 150), RGB(255, 0, 0));
    ClickControl(*c.ToolsPalette(), 9009);
    EXPECT_TRUE(c.Shapes().empty());
    EXPECT_EQ(Pixel(Shown(), 150, 150), SceneColour);
}

TEST_F(CaptureStage, ThePalettesClicksChooseWidthsAndColoursAndTheGapNothing)
{
    CDlgCaptureScreen& c = Selected();
    EXPECT_EQ(c.ShapeWidth(), 1);
    // The cases run in order and build on each other, as a click sets the width or the colour and
    // keeps the other. (70, 10) sets width 3, (100, 10) falls in the gap and changes nothing, and
    // (10, 10) at the end sets width 1 while the colour stays.
    const struct {
        POINT at;
        int width;
        COLORREF colour;
    } cases[] = {
        { { 40, 10 }, 2, RGB(255, 0, 0) },         { { 70, 10 }, 3, RGB(255, 0, 0) },
        { { 100, 10 }, 3, RGB(255, 0, 0) },        { { 230, 20 }, 3, RGB(22, 220, 220) },
        { { 230, 5 }, 3, RGB(0, 153, 153) },       { { 121, 5 }, 3, RGB(0, 0, 0) },
        { { 150, 20 }, 3, RGB(251, 56, 56) },      { { 10, 10 }, 1, RGB(251, 56, 56) },
    };
    for (const auto& k : cases) {
        ClickPalette(k.at.x, k.at.y);
        EXPECT_EQ(c.ShapeWidth(), k.width) << k.at.x << "," << k.at.y;
        EXPECT_EQ(c.CurveWidth(), k.width);
        EXPECT_EQ(c.Colour(), k.colour) << k.at.x << "," << k.at.y;
    }
}

TEST_F(CaptureStage, EscapeDiscardsTheSelectionWithItsTextBoxesAndThenEnds)
{
    CDlgCaptureScreen& c = Selected();
    ClickControl(*c.ToolsPalette(), 9008);
    hl::Click(150, 150);
    Pump();
    ASSERT_EQ(c.TextBoxCount(), 1u);
    // Saved as a handle because the box object must not be used once Escape has discarded it,
    // while IsWindow can still be asked about the handle.
    const HWND box = c.TextBox(0)->GetSafeHwnd();
    CRect rect;
    c.TextBox(0)->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(150, 150, 300, 200)) << "the box ends at the selection's edges";

    hl::PressKey(VK_ESCAPE);
    Pump();
    EXPECT_FALSE(c.HasSelection());
    EXPECT_FALSE(c.Ended());
    EXPECT_TRUE(c.Shapes().empty());
    EXPECT_EQ(c.Tool(), zrtools::CaptureNoTool);
    EXPECT_FALSE(IsWindow(box)) << "the box would stand in the next selection";
    EXPECT_FALSE(c.ToolsPalette()->IsWindowVisible());

    hl::PressKey(VK_ESCAPE);
    Pump();
    EXPECT_TRUE(c.Ended());
}

TEST_F(CaptureStage, ARightClickDiscardsThenEndsAndEnterEnds)
{
    CDlgCaptureScreen& c = Selected();
    hl::Click(150, 150, 1);
    Pump();
    EXPECT_FALSE(c.HasSelection());
    hl::Click(150, 150, 1);
    Pump();
    EXPECT_TRUE(c.Ended());

    CDlgCaptureScreen& again = Selected();
    hl::PressKey(VK_RETURN);
    Pump();
    EXPECT_TRUE(again.Ended());
}

TEST_F(CaptureStage, CopyPutsABitmapOfTheSelectionsSizeOnTheClipboard)
{
    CDlgCaptureScreen& c = Selected();
    ClickControl(*c.ToolsPalette(), 9002);
    EXPECT_TRUE(c.Ended());
    ASSERT_TRUE(OpenClipboard(HWND()));
    // The clipboard owns the handle, so the size is read before CloseClipboard and the bitmap is
    // not deleted here.
    const HANDLE data = GetClipboardData(CF_BITMAP);
    ASSERT_TRUE(data);
    BITMAP info {};
    ASSERT_NE(GetObjectW(HGDIOBJ(data.value), sizeof info, &info), 0);
    CloseClipboard();
    EXPECT_EQ(info.bmWidth, 199);
    EXPECT_EQ(info.bmHeight, 99);
}

TEST_F(CaptureStage, SavesByTheTrimmedLowerCasedExtension)
{
    const struct {
        const char* name;
        // The first bytes tell the format that was really written: FF D8 for JPEG, the byte 89 and
        // "PNG" for PNG, "BM" for a bitmap. "a.jpeg" comes out as PNG, since "jpg" is the spelling
        // that selects JPEG.
        std::string start;
    } cases[] = {
        { "A.JPG", "\xFF\xD8" },
        { "a.jpeg", "\x89PNG" },
        { "b.bmp", "BM" },
        { "c.png", "\x89PNG" },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        CDlgCaptureScreen& c = Selected();
        const fs::path file = root.Root() / k.name;
        platform::ScriptDialogAnswers({ { IDOK, file.wstring() } });
        ClickControl(*c.ToolsPalette(), 9013);
        EXPECT_TRUE(c.Ended());
        EXPECT_EQ(Bytes(file).substr(0, k.start.size()), k.start);
    }
    const platform::PixelBuffer saved = platform::LoadImageFile((root.Root() / "c.png").string());
    ASSERT_EQ(saved.width, 199);
    ASSERT_EQ(saved.height, 99);
    // Pixel (50, 50) in the file is (151, 151) on the screen, inside the green window, and PNG
    // keeps the colour exactly.
    EXPECT_EQ(Pixel(saved, 50, 50), SceneColour) << "the selection's pixels";
}

TEST_F(CaptureStage, ACancelledOrUnwritableSaveWritesNothingAndEnds)
{
    CDlgCaptureScreen& c = Selected();
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    hl::DoubleClick(150, 150);
    Pump();
    EXPECT_TRUE(c.Ended());

    CDlgCaptureScreen& again = Selected();
    const fs::path file = root.Root() / "none" / "x.png";
    platform::ScriptDialogAnswers({ { IDOK, file.wstring() } });
    ClickControl(*again.ToolsPalette(), 9013);
    EXPECT_TRUE(again.Ended());
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(CaptureStage, ACaptureOfAOnePixelScreenTakesInputAndEnds)
{
    hl::SetMonitors({ { RECT { 0, 0, 1, 1 }, RECT { 0, 0, 1, 1 } } });
    CDlgCaptureScreen& c = Start();
    Drag({ 0, 0 }, { 0, 0 });
    EXPECT_TRUE(c.HasSelection()) << "a move while selecting makes one, empty as it is";
    hl::PressKey(VK_ESCAPE);
    hl::PressKey(VK_ESCAPE);
    Pump();
    EXPECT_TRUE(c.Ended());
    // The capture goes before the monitors are put back. The monitor list is shared by the whole
    // process, so a screen of one pixel left in place would reach the tests that follow.
    capture.reset();
    hl::SetMonitors({});
}

TEST(CaptureGeometry, TheArrowHasItsBarbsFifteenPixelsBackAtThirtyDegrees)
{
    const auto arrow = zrtools::ArrowPolygon({ 0, 0 }, { 100, 0 });
    // The barbs lie 15 pixels from the tip at 30 degrees: 15 * cos 30 = 12.99 back gives 87.01,
    // and 15 * sin 30 = 7.5 to the side; truncated towards zero these are 87 and 7. The order is
    // tail, shaft, barb, tip, barb, shaft.
    const POINT expected[] = { { 0, 0 }, { 87, -3 }, { 87, -7 }, { 100, 0 }, { 87, 7 }, { 87, 3 } };
    for (std::size_t i = 0; i < arrow.size(); ++i) {
        EXPECT_EQ(arrow[i].x, expected[i].x) << i;
        EXPECT_EQ(arrow[i].y, expected[i].y) << i;
    }
    const auto down = zrtools::ArrowPolygon({ 50, 50 }, { 50, 150 });
    EXPECT_EQ(down[3].y, 150);
    EXPECT_EQ(down[2].x, 57) << "57.5, truncated";
    EXPECT_EQ(down[2].y, 137);
    EXPECT_EQ(down[4].x, 42) << "mirrored across the shaft";
    EXPECT_EQ(down[4].y, 137);
}

TEST(CaptureGeometry, TheColourPalettesCellsAndFrames)
{
    // Width cells are 30 pixels wide, the gap runs from 90 to 119, and from 120 on colour cells of
    // 15 by 15 stand in two rows. For x = 224, (224 - 120) / 15 gives column 6, and its frame
    // starts at 118 + 6 * 15 = 208. Width frames step by 25, so the second starts at 26.
    const struct {
        POINT at;
        int width;
        COLORREF colour;  // CLR_INVALID: none
        RECT frame;       // all zero: none
    } cases[] = {
        { { 0, 0 }, 1, CLR_INVALID, { 1, 4, 21, 26 } },
        { { 59, 29 }, 2, CLR_INVALID, { 26, 4, 46, 26 } },
        { { 89, 0 }, 3, CLR_INVALID, { 51, 4, 71, 26 } },
        { { 90, 0 }, 0, CLR_INVALID, {} },
        { { 119, 29 }, 0, CLR_INVALID, {} },
        { { 120, 14 }, 0, RGB(0, 0, 0), { 118, 0, 131, 15 } },
        { { 134, 15 }, 0, RGB(255, 255, 255), { 118, 15, 131, 30 } },
        { { 224, 0 }, 0, RGB(128, 0, 128), { 208, 0, 221, 15 } },
        { { 239, 20 }, 0, RGB(22, 220, 220), { 223, 15, 236, 30 } },
    };
    for (const auto& k : cases) {
        const auto choice = zrtools::ChooseCaptureColour(k.at.x, k.at.y);
        EXPECT_EQ(choice.width, k.width) << k.at.x;
        // Black is a real colour here, with the value 0, so "no colour" needs CLR_INVALID to be
        // told apart from it.
        EXPECT_EQ(choice.colour.value_or(CLR_INVALID), k.colour) << k.at.x;
        const RECT none {};
        EXPECT_EQ(choice.frame.value_or(none), k.frame) << k.at.x;
    }
}

}  // namespace

}  // namespace capture_test
