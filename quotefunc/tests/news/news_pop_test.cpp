// The news pop-up headless: its template, the page file it writes into the user's data folder
// before it opens it, the empty path without a folder, a web control that keeps filling the
// client area, and closing that only hides.
#include <filesystem>
#include <fstream>

#include "NewsStage.h"
#include "ShellStage.h"
#include "news/DlgNewsPop.h"
#include "platform/web.h"

namespace newspoptest {

using namespace newstest;
using z::CDlgNewsPop;

class NewsPop : public NewsStage {
protected:
    NewsPop() { users->dataFolder = folder.Path().wstring(); }

    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static std::wstring Caption(HWND hwnd)
    {
        wchar_t text[128] {};
        ::GetWindowTextW(hwnd, text, 128);
        return text;
    }
    static RECT ClientOf(HWND hwnd)
    {
        RECT r;
        ::GetClientRect(hwnd, &r);
        return r;
    }
    static RECT RectIn(HWND child, HWND parent)
    {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    frametest::ScratchFolder folder { std::string("newspop_") + testing::UnitTest::GetInstance()->current_test_info()->name() };
    Handle<frametest::FakeUserMgrSvc> users { stage.Add<frametest::FakeUserMgrSvc>() };
};

TEST_F(NewsPop, ShowPageWritesThePageIntoTheUsersFolderAndOpensItOnce)
{
    CDlgNewsPop pop(&frame);
    pop.ShowPage();  // no window yet: nothing
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "NewsDetailPop.html"));
    ASSERT_TRUE(pop.Create());
    const HWND web = ::GetDlgItem(pop.GetSafeHwnd(), 2009);
    ASSERT_TRUE(web);
    EXPECT_EQ(pop.WebWindow().GetSafeHwnd(), web) << "the web window is bound to control 2009";
    wchar_t cls[32] {};
    ::GetClassNameW(web, cls, 32);
    EXPECT_EQ(std::wstring(cls), platform::web::WebViewClass);
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(pop.GetSafeHwnd(), GWL_STYLE));
    for (DWORD bit : { DWORD(WS_POPUP), DWORD(WS_CAPTION), DWORD(WS_SYSMENU), DWORD(WS_THICKFRAME), DWORD(WS_MINIMIZEBOX),
                       DWORD(WS_MAXIMIZEBOX) })
        EXPECT_EQ(style & bit, bit) << std::hex << bit;
    EXPECT_FALSE(pop.IsWindowVisible()) << "made hidden";
    EXPECT_EQ(pop.PagePath(), (folder.Path() / "NewsDetailPop.html").wstring());

    pop.SetTitle(L"铜价上涨");
    pop.SetPage(L"<html><body><h1>铜价上涨</h1></body></html>");
    pop.ShowPage();
    hl::PumpUntilIdle();
    EXPECT_EQ(Read(folder.Path() / "NewsDetailPop.html"), "<html><body><h1>\xe9\x93\x9c\xe4\xbb\xb7\xe4\xb8\x8a\xe6\xb6\xa8</h1></body></html>");
    EXPECT_TRUE(pop.IsWindowVisible());
    EXPECT_EQ(Caption(pop.GetSafeHwnd()), L"铜价上涨");
    EXPECT_EQ(platform::web::NavigationsOf(web), (std::vector<std::wstring> { pop.PagePath() }));
}

TEST_F(NewsPop, WithoutADataFolderNoFileIsWrittenAndTheEmptyPathIsShown)
{
    users->dataFolder.clear();
    CDlgNewsPop pop(&frame);
    ASSERT_TRUE(pop.Create());
    EXPECT_EQ(pop.PagePath(), L"");
    pop.SetPage(L"<html></html>");
    pop.ShowPage();
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    EXPECT_EQ(platform::web::NavigationsOf(pop.WebWindow().GetSafeHwnd()), (std::vector<std::wstring> { L"" }));
}

TEST_F(NewsPop, TheWebControlFillsTheClientAreaAcrossResizesAndClosingOnlyHides)
{
    CDlgNewsPop pop(&frame);
    ASSERT_TRUE(pop.Create());
    pop.ShowPage();
    hl::PumpUntilIdle();
    const HWND web = pop.WebWindow().GetSafeHwnd();
    for (const SIZE size : { SIZE { 500, 300 }, SIZE { 900, 700 }, SIZE { 120, 80 } }) {
        pop.MoveWindow(10, 10, size.cx, size.cy);
        hl::PumpUntilIdle();
        EXPECT_EQ(RectIn(web, pop.GetSafeHwnd()), ClientOf(pop.GetSafeHwnd())) << size.cx << "x" << size.cy;
    }
    pop.SendMessage(WM_CLOSE);
    hl::PumpUntilIdle();
    EXPECT_FALSE(pop.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(pop.GetSafeHwnd()));
    pop.ShowPage();
    EXPECT_TRUE(pop.IsWindowVisible()) << "the next article shows it again";
}

}  // namespace newspoptest
