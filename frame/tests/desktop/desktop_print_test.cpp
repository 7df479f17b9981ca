// Printing the desktop headless: the scripted print dialog sends the page to a PDF, which
// poppler's pdftoppm reads back as the desktop's pixels inverted, scaled to the paper's width
// and centred top to bottom.
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

#include "DesktopFixture.h"
#include "platform/commdlg.h"
#include "platform/image.h"
#include "platform/windlg.h"

// POSIX leaves the declaration of this variable to the program. RunTool passes it on so that the
// tool runs with the test's own environment.
extern char** environ;

namespace desktoptest {
namespace {

// True only if the program was found on the PATH, started, was reaped and exited by itself with
// status 0; an end by signal counts as failure. argv must hold at least the program name, because
// args[0] is what gets looked up.
bool RunTool(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    // The pointers borrow argv's strings, which outlive the wait below. The cast is there because
    // posix_spawnp takes an array of non-const char pointers, closed by a null.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// Red, green and blue sit at bits 16, 8 and 0. Each may be off by up to 23, which leaves room for
// scaling and resampling on the way through the PDF.
bool Near(std::uint32_t pixel, int r, int g, int b)
{
    return std::abs(Channel(pixel, 16) - r) < 24 && std::abs(Channel(pixel, 8) - g) < 24 && std::abs(Channel(pixel, 0) - b) < 24;
}

TEST_F(DesktopTest, PrintSendsTheInvertedDesktopCentredOnOnePage)
{
    // A known background makes the inverted colour predictable: 255 - 20, 255 - 24 and 255 - 32
    // give the 235, 231, 223 expected in the middle of the page.
    theme->items[L"Color"][L"背景色"] = { { L"Color", std::to_wstring(RGB(20, 24, 32)) } };
    LoadFrameTheme();
    WriteUserPage(1001, PageFile(Split(2, Leaf(Window(L"VekoReport"), 1), Leaf(Window(L"VekoTrend")))));
    CDlgDesktop& desktop = MakeDesktop(400, 200);
    Load(desktop, 1001);
    desktop.Invalidate();
    hl::PumpUntilIdle();

    const auto folder = install.Root() / "print";
    std::filesystem::create_directories(folder);
    const auto pdf = folder / "desktop.pdf";
    const auto workingFolder = std::filesystem::current_path();
    // The answer has to be queued before the print message, since the dialog takes its result and
    // the file path from here.
    platform::ScriptDialogAnswers({ { IDOK, pdf.wstring() } });
    desktop.SendMessage(DesktopPrint);
    hl::PumpUntilIdle();
    platform::ClearDialogAnswers();
    EXPECT_EQ(std::filesystem::current_path(), workingFolder);
    ASSERT_TRUE(std::filesystem::exists(pdf));

    // pdftoppm adds a page number and extension to the given prefix, so the output is looked up by
    // its "page" prefix. That also keeps desktop.pdf, in the same folder, out of the count.
    ASSERT_TRUE(RunTool({ "pdftoppm", "-r", "30", "-png", pdf.string(), (folder / "page").string() }));
    std::vector<std::filesystem::path> pages;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("page", 0) == 0) pages.push_back(entry.path());
    ASSERT_EQ(pages.size(), 1u);
    const platform::PixelBuffer page = platform::LoadImageFile(pages[0].string());
    ASSERT_FALSE(page.empty());
    ASSERT_LT(page.width, page.height);
    // The desktop spans the width and sits in the middle; white above and below it.
    const int middle = page.height / 2;
    EXPECT_TRUE(Near(page.at(page.width / 4, middle), 235, 231, 223)) << std::hex << page.at(page.width / 4, middle);
    EXPECT_TRUE(Near(page.at(page.width / 4, page.height / 8), 255, 255, 255));
    EXPECT_TRUE(Near(page.at(page.width / 4, page.height * 7 / 8), 255, 255, 255));
    // One column, a quarter of the way across, is scanned inwards from both ends to the first
    // pixel that is not white. Both scans stop at the middle, so a blank page cannot run them off
    // the image.
    int top = 0, bottom = page.height - 1;
    while (top < middle && Near(page.at(page.width / 4, top), 255, 255, 255)) ++top;
    while (bottom > middle && Near(page.at(page.width / 4, bottom), 255, 255, 255)) --bottom;
    // The white rows above and below may differ by two at most, which allows for rounding.
    EXPECT_NEAR(top, page.height - 1 - bottom, 2);
    // The printed band must keep the desktop's 200 to 400 shape: on a page 240 pixels wide that is
    // about 120 rows, with 108 to 132 accepted.
    EXPECT_NEAR(static_cast<double>(bottom - top + 1) / page.width, 200.0 / 400.0, 0.05);
}

TEST_F(DesktopTest, CancelledPrintWritesNothing)
{
    CDlgDesktop& desktop = MakeDesktop(400, 200);
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    desktop.SendMessage(DesktopPrint);
    platform::ClearDialogAnswers();
    EXPECT_FALSE(std::filesystem::exists(install.Root() / "print"));
}

}  // namespace
}  // namespace desktoptest
