// The screen capture, the guide tips and the new-function introduction on a desktop, by X input
// only: 工具 ▸ 截屏 freezes the screen under its panel, a drag shows the palettes below the
// selection, a rectangle and 保存 write a PNG of what the screen showed; the first 套利 shows
// its guide balloon; 工具 ▸ 新功能 pages through its pictures.
#include <X11/keysym.h>

#include <algorithm>

#include "option_ladder.h"
#include "terminal_desktop.h"

namespace desktopcapture {

using namespace desktopterminal;

class CaptureOnTheDesktop : public Terminal {
protected:
    // Inserts `member` (a JSON member text) first into the scratch installation's object `inside`
    // of a configuration file.
    void AddMember(const fs::path& file, const std::string& inside, const std::string& member)
    {
        std::string text = ReadText(file);
        const std::size_t at = text.find("\"" + inside + "\"");
        ASSERT_NE(at, std::string::npos) << file;
        const std::size_t open = text.find_first_of("{[", at);
        ASSERT_NE(open, std::string::npos);
        text.insert(open + 1, member + ",");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    // The window covering the whole screen, above the frame.
    std::optional<XTopLevel> WaitCapture()
    {
        const SIZE screen = m_x->ScreenSize();
        return WaitFor([&](const XTopLevel& w) {
            return w.xid != m_frame.xid && w.rect.left == 0 && w.rect.top == 0 && w.rect.right == screen.cx &&
                   w.rect.bottom == screen.cy;
        });
    }

    std::optional<XTopLevel> WaitAt(int right, int top, int width)
    {
        return WaitFor([&](const XTopLevel& w) { return w.rect.right == right && w.rect.top == top && w.rect.right - w.rect.left == width; });
    }

};

TEST_P(CaptureOnTheDesktop, TheCaptureFreezesTheScreenAndSavesTheSelectionAsShown)
{
    TurnTheGuideOff();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const RECT area { 400, 300, 700, 500 };
    const auto before = SettledPixels(area);
    const auto beforePanel = SettledPixels(RECT { 12, 12, 150, 30 });
    ASSERT_TRUE(ChooseTool(0)) << DescribeWindows();
    m_x->Move(800, 600);
    const auto capture = WaitCapture();
    ASSERT_TRUE(capture) << DescribeWindows() << ProgramOutput();
    // The panel at (10, 10): its picture's blue title strip where the logo and the menu titles were.
    const RECT panel { 12, 12, 150, 30 };
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return Pixels(panel, 0x385AD3) == 138u * 18u; }, ShowLimit))
        << "no panel at (10, 10)";
    EXPECT_NE(beforePanel, m_x->Pixels(panel));
    EXPECT_EQ(m_x->Pixels(area), before) << "the capture shows the screen as it was";
    KeepScreen("frozen.png");

    // A drag selects (401, 301)-(700, 500); the palettes stand right-aligned below it.
    m_x->Drag(POINT { 400, 300 }, 300, 200);
    const auto tools = WaitAt(700, 505, 251);
    ASSERT_TRUE(tools) << DescribeWindows();
    const auto colours = WaitAt(700, tools->rect.bottom + 5, 240);
    ASSERT_TRUE(colours) << DescribeWindows();
    KeepScreen("selected.png");

    // A rectangle in the selection, in the default red.
    m_x->Click(POINT { tools->rect.left + 8 + 9, tools->rect.top + 4 + 7 });
    m_x->Drag(POINT { 450, 350 }, 100, 80);
    const RECT drawn { 401, 301, 700, 500 };
    const bool red = desktoptest::WaitUntil([&] { return Pixels(drawn, 0xFF0000) >= 300; }, ShowLimit);
    const auto shown = SettledPixels(drawn);
    // The demo's picture: the selection, its rectangle and both palettes.
    KeepScreen(red ? "capture.png" : "capture-unready.png");
    ASSERT_TRUE(red) << "no rectangle drawn";

    // 保存, and a name typed in place of 未命名.
    m_x->Click(POINT { tools->rect.left + 197 + 9, tools->rect.top + 4 + 7 });
    const auto dialog = WaitFor(Titled("另存为"));
    ASSERT_TRUE(dialog) << DescribeWindows();
    ASSERT_TRUE(WaitKeyboard(*dialog));
    const fs::path file = m_base / "shot.png";
    m_x->Tap(XK_End);
    for (int i = 0; i < 3; ++i) m_x->Tap(XK_BackSpace);
    m_x->Type(file.string());
    m_x->Tap(XK_Return);
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return fs::exists(file) && !Find([&](const XTopLevel& w) { return w.xid == capture->xid; }); }, ShowLimit))
        << DescribeWindows() << ProgramOutput();
    const platform::PixelBuffer saved = platform::LoadImageFile(file.string());
    ASSERT_EQ(saved.width, 299);
    ASSERT_EQ(saved.height, 199);
    std::size_t differ = 0;
    for (int y = 0; y < saved.height; ++y)
        for (int x = 0; x < saved.width; ++x)
            if ((saved.at(x, y) & 0xFFFFFF) != (shown[std::size_t(y * saved.width + x)] & 0xFFFFFF)) ++differ;
    EXPECT_EQ(differ, 0u) << "the saved picture is what the selection showed";
    EXPECT_TRUE(ProgramRuns());
}

TEST_P(CaptureOnTheDesktop, TheIntroductionCoversTheWorkAreaAndRightShowsTheSecondPicture)
{
    TurnTheGuideOff();
    AddMember(Root() / "Cfg" / "UICfg" / "GlobalOptions.json", "行情配置", R"("新功能介绍图片数量": 3)");
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(ChooseTool(1)) << DescribeWindows();
    const SIZE screen = m_x->ScreenSize();
    const auto show = WaitFor([&](const XTopLevel& w) {
        return w.xid != m_frame.xid && w.rect.left == 0 && w.rect.top == 0 && w.rect.right == screen.cx && w.rect.bottom >= screen.cy - 60;
    });
    ASSERT_TRUE(show) << DescribeWindows();
    // Picture 1's blue and picture 2's green, stretched over the show.
    const RECT middle { 300, 100, 500, 200 };
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        const auto p = m_x->Pixels(middle);
        return !p.empty() && ((p[0] & 0xFF) > ((p[0] >> 8) & 0xFF)) && ((p[0] & 0xFF) > ((p[0] >> 16) & 0xFF));
    }, ShowLimit)) << "picture 1 is bluish";
    KeepScreen("picture1.png");
    // "Right" at (W − 137, (H − 61) / 2), 87 × 61.
    m_x->Click(POINT { screen.cx - 137 + 43, (screen.cy - 61) / 2 + 30 });
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        const auto p = m_x->Pixels(middle);
        return !p.empty() && (((p[0] >> 8) & 0xFF) > (p[0] & 0xFF)) && (((p[0] >> 8) & 0xFF) > ((p[0] >> 16) & 0xFF));
    }, ShowLimit)) << "picture 2 is greenish";
    KeepScreen("picture2.png");
    EXPECT_TRUE(ProgramRuns());
}

// The first calendar-spread report of a run shows its guide balloon in the main window's lower
// right corner, 10 pixels in from both edges.
class SpreadOnTheDesktop : public desktopoptions::OptionLadder<Terminal> {};

TEST_P(SpreadOnTheDesktop, TheFirstSpreadReportShowsItsBalloon)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const auto before = Windows();
    ASSERT_TRUE(OpenTheCalendarSpreadReport()) << DescribeWindows();
    const auto balloon = WaitFor([&](const XTopLevel& w) {
        for (const XTopLevel& b : before)
            if (b.xid == w.xid) return false;
        return w.rect.right == m_frame.rect.right - 10 && w.rect.bottom == m_frame.rect.bottom - 10;
    });
    ASSERT_TRUE(balloon) << DescribeWindows();
    KeepScreen("arbitrage.png");
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, CaptureOnTheDesktop, testing::Bool(), ManagerName);
INSTANTIATE_TEST_SUITE_P(Desktop, SpreadOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopcapture
