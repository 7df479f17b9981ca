// The embedded browser on a desktop, by X input only: a navigation page of the test's own with
// one "CEFWeb" cell on the information simulator's index.html; its target-blank link handed to
// the desktop's opener (a stand-in in the scratch program folder, found first) while the page
// stays; big.bin saved through the save dialog under a slow server, its "DownLoad" window's bar
// moving until closing the window ends the transfer; 行情 → 新闻资讯 putting the news page in the
// cell.
#include <X11/keysym.h>

#include <sys/stat.h>

#include "terminal_desktop.h"

namespace desktopbrowser {

using namespace desktopterminal;

// The colours of the simulator's pages: index.html's heading, news/index.html's heading.
constexpr std::uint32_t IndexHeading = 0x1F6F3F;
constexpr std::uint32_t NewsHeading = 0x20408A;
// 行情's item 新闻资讯, below 组合面板.
constexpr int NewsItem = 240;

class BrowserOnTheDesktop : public Terminal {
protected:
    std::vector<std::string> QuoteArguments() const override
    {
        return { "--info-port", "0", "--log-json", RequestLog().string() };
    }

    void SetUp() override
    {
        Terminal::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_web = InfoWebAddress();
        ASSERT_FALSE(m_web.empty()) << ReadText(Root() / "Cfg" / "F10Info.ini");
        ASSERT_TRUE(AddTheWebPage());
        // The desktop's opener: the program folder's comes before PATH's.
        const fs::path opener = Root() / "bin" / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << Opened().string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all, fs::perm_options::replace);
    }

    fs::path RequestLog() const { return m_base / "requests.jsonl"; }
    fs::path Opened() const { return m_base / "opened.txt"; }

    // The page "网页" (number 89) after the shipped entries: one "CEFWeb" cell on index.html.
    bool AddTheWebPage()
    {
        Json::Value data(Json::objectValue);
        data[L"URL"] = Utf8ToWide(m_web + "index.html");
        m_entry = AddNavigationPage(L"网页", L"89", WindowCell(L"CEFWeb", 1, data));
        return m_entry >= 0;
    }

    // The bounds of the pixels of `colour` in the frame: a page's heading.
    std::optional<RECT> Heading(std::uint32_t colour) const
    {
        const RECT area = Frame(0, 0, m_frame.rect.right - m_frame.rect.left, m_frame.rect.bottom - m_frame.rect.top);
        const std::vector<std::uint32_t> pixels = m_x->Pixels(area);
        const int width = area.right - area.left;
        std::optional<RECT> found;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            if ((pixels[i] & 0xFFFFFF) != colour) continue;
            const int x = area.left + int(i) % width, y = area.top + int(i) / width;
            if (!found) found = RECT { x, y, x + 1, y + 1 };
            found->left = std::min(found->left, x);
            found->right = std::max(found->right, x + 1);
            found->bottom = std::max(found->bottom, y + 1);
        }
        // The heading is 48 pixels high and 400 wide: anything less is not it yet.
        if (found && (found->bottom - found->top < 40 || found->right - found->left < 300)) return std::nullopt;
        return found;
    }

    std::optional<RECT> WaitHeading(std::uint32_t colour, std::chrono::milliseconds limit = 60s)
    {
        std::optional<RECT> heading;
        desktoptest::WaitUntil([&] { return (heading = Heading(colour)).has_value(); }, limit);
        return heading;
    }

    // A point of the page, from its top-left corner (the heading's).
    static POINT OnPage(const RECT& heading, int x, int y) { return POINT { heading.left + x, heading.top + y }; }

    bool Logged(const std::string& text) const { return ReadText(RequestLog()).find(text) != std::string::npos; }

    std::string m_web;
    int m_entry { 0 };
};

TEST_P(BrowserOnTheDesktop, ThePageShowsItsLinksOpenOutsideItsDownloadShowsItsProgressAndTheNewsReplacesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn()) << DescribeWindows() << ProgramOutput();
    m_x->Click(At(22, 77 + 28 * m_entry));
    const auto heading = WaitHeading(IndexHeading);
    ASSERT_TRUE(heading) << "index.html's heading is not in the cell\n" << DescribeWindows() << ProgramOutput();

    // The target-blank link goes to the desktop's opener; the page stays.
    m_x->Click(OnPage(*heading, 40, 68));
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return ReadText(Opened()).find(m_web + "other.html") != std::string::npos; }, 30s))
        << "the opener got: " << ReadText(Opened()) << "\n" << ProgramOutput();
    EXPECT_TRUE(WaitHeading(IndexHeading, 5s)) << "the page left for the link";

    // big.bin at half a megabyte a second: the save dialog, then "DownLoad" with its bar moving.
    ASSERT_TRUE(Tell("web rate 500000"));
    m_x->Click(OnPage(*heading, 40, 258));
    const auto save = WaitFor(Titled("另存为"), 30s);
    ASSERT_TRUE(save) << "no save dialog\n" << DescribeWindows() << ProgramOutput();
    ASSERT_TRUE(WaitKeyboard(*save)) << DescribeWindows();
    m_x->Tap(XK_End);
    for (int i = 0; i < 12; ++i) m_x->Tap(XK_BackSpace);
    const fs::path saved = m_base / "saved.bin";
    m_x->Type(saved.string());
    m_x->Tap(XK_Return);
    const auto shown = WaitFor(Titled("DownLoad"), 30s);
    ASSERT_TRUE(shown) << "no progress window\n" << DescribeWindows() << ProgramOutput();
    const auto progress = Settled(shown->xid);
    ASSERT_TRUE(progress);
    const RECT bar = InDialogRect(*progress, 260, 70, 7, 26, 246, 12);
    const std::vector<std::uint32_t> first = m_x->Pixels(bar);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(bar) != first; }, 20s)) << "the bar never moved";
    KeepScreen("web-download.png");
    // Closing the window cancels the transfer, which the simulator sees end early.
    m_x->Click(InDialog(*progress, 260, 70, 100, 10));
    ASSERT_TRUE(WaitKeyboard(*progress)) << DescribeWindows();
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == progress->xid; }, 20s)) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Logged("web body: "); }, 30s)) << "the transfer went on";

    // 行情 → 新闻资讯: the news page in the cell.
    m_x->Click(OnPage(*heading, 300, 400));
    ASSERT_TRUE(ChooseFromTitleMenu(1, NewsItem)) << DescribeWindows();
    const bool news = WaitHeading(NewsHeading).has_value();
    KeepScreen(news ? "web.png" : "web-unready.png");
    EXPECT_TRUE(news) << "no news page\n" << DescribeWindows() << ProgramOutput();
    EXPECT_TRUE(fs::is_empty(Root() / "Dump")) << ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Desktop, BrowserOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopbrowser
