// The news pop-up on the desktop backend, bare and under openbox: the written page shows in
// control 2009 through WebKitGTK (its text, its pixels on the X server), the web view keeps
// filling the client area when the pop-up is resized, and without the web library no pop-up
// is made and nothing is written. The information page, against `vksim info`, shows the
// selected title's article in its lower half.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ShellStage.h"
#include "frame/pages/DlgDesktop.h"
#include "news/DCNewsInfo.h"
#include "news/DlgNewsPop.h"
#include "news/WNewsInfo.h"
#include "platform/paths.h"
#include "sdk/data/JsonDataUnit.h"
#include "shell/ZRFuncApp.h"
#include "shell/ZRFuncCW.h"
#include "support/InfoSimulator.h"
#include "platform/afx/afxwin.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/web.h"
#include "desktop_fixture.h"
#include "x_server.h"
#include "x_session.h"

namespace newspopdesktoptest {

using namespace std::chrono_literals;
using zrfunc::CDlgNewsPop;
using frametest::Handle;

using desktoptest::PumpUntil;

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

RECT ClientOnScreen(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    MapWindowPoints(hwnd, HWND(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

constexpr std::uint32_t PageBlue = 0x204080;
constexpr wchar_t Article[] =
    L"<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
    L"<body style=\"margin:0;background:#204080;color:#ffffff\"><h1>铜价上涨</h1><p>沪铜主力合约收涨。</p></body></html>";

// Run with and without a window manager: "Bare" and "Openbox".
// The platform services of the component's tests (not the headless screen: this program
// runs on a desktop), with a frame window as the pop-up's parent.
class NewsPopDesktop : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CTest runs these under xvfb-run)";
        if (platform::IsVirtualClock()) platform::UseVirtualClock(false);
        // One display per program: once a manager runs there, it stays (a manager that starts
        // after the program's windows came up is not what a user has), and no test is bare.
        if (!GetParam() && desktoptest::ProgramsOpenbox()) GTEST_SKIP() << "this program's display has a window manager by now";
        if (GetParam()) {
            std::string failure;
            ASSERT_TRUE(desktoptest::StartProgramsOpenbox("newspopdesktop", failure)) << failure;
        }
        ASSERT_TRUE(platform::desktop::Start());
        ASSERT_TRUE(m_x.connected());
        users->dataFolder = folder.Path().wstring();
        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(), HMENU());
    }
    void TearDown() override
    {
        if (GetParam() && HasFailure()) std::fprintf(stderr, "openbox: %s\n", ReadAll(std::filesystem::path(desktoptest::ProgramsOpenboxHome()) / "openbox.txt").c_str());
        pop.reset();
        frame.DestroyWindow();
        platform::headless::PumpUntilIdle();
        platform::web::UseLibraryForTesting("");
    }

    HWND Web() const { return pop->WebWindow().GetSafeHwnd(); }
    // The web view's X window at the control's client rectangle, as the X server has it.
    bool WaitPlaced()
    {
        return PumpUntil([&] {
            const unsigned long xid = platform::web::NativeWindowOf(Web());
            return xid && m_x.Geometry(xid) == ClientOnScreen(Web());
        });
    }

    frametest::ShellStage stage;
    frametest::ScratchFolder folder { std::string("newspopdesktop_") + std::to_string(GetParam()) };
    Handle<frametest::FakeUserMgrSvc> users { stage.Add<frametest::FakeUserMgrSvc>() };
    desktoptest::XServer m_x;
    CWnd frame;
    std::unique_ptr<CDlgNewsPop> pop;
};

TEST_P(NewsPopDesktop, TheArticleShowsInTheWebControlAndFollowsAResize)
{
    pop = std::make_unique<CDlgNewsPop>(&frame);
    ASSERT_TRUE(pop->Create());
    pop->SetTitle(L"铜价上涨");
    pop->SetPage(Article);
    pop->ShowPage();
    ASSERT_TRUE(WaitPlaced()) << "no web view over control 2009";
    EXPECT_NE(platform::web::TextOf(Web()).find(L"铜价上涨"), std::wstring::npos);

    // The dialog's own background, where the control leaves a strip of the client area free.
    const platform::PixelBuffer surface = platform::headless::CaptureWindow(pop->GetSafeHwnd());
    RECT web;
    GetWindowRect(Web(), &web);
    RECT dialog;
    GetWindowRect(pop->GetSafeHwnd(), &dialog);
    const RECT client = ClientOnScreen(pop->GetSafeHwnd());
    ASSERT_LT(web.bottom, client.bottom);
    const std::uint32_t background = surface.at((client.left + client.right) / 2 - dialog.left, client.bottom - 2 - dialog.top) & 0xFFFFFF;
    // Below the text, where only the page's own background shows.
    const RECT inside { web.left + 20, web.bottom - 100, web.right - 20, web.bottom - 20 };
    EXPECT_TRUE(PumpUntil([&] {
        const auto pixels = m_x.Pixels(inside);
        return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [&](std::uint32_t p) {
            return p == PageBlue && p != background;
        });
    })) << "the page is not on the screen inside control 2009";

    pop->MoveWindow(40, 40, 500, 360);
    ASSERT_TRUE(WaitPlaced()) << "the view did not follow the resize";
    EXPECT_EQ(ClientOnScreen(Web()), ClientOnScreen(pop->GetSafeHwnd())) << "the control fills the client area";
    EXPECT_EQ(m_x.Geometry(platform::web::NativeWindowOf(Web())), ClientOnScreen(pop->GetSafeHwnd()));
}

TEST_P(NewsPopDesktop, WithoutTheWebLibraryNoPopUpIsMadeAndNothingIsWritten)
{
    platform::web::UseLibraryForTesting("/nonexistent/libplatform_web.so");
    pop = std::make_unique<CDlgNewsPop>(&frame);
    EXPECT_FALSE(pop->Create());
    EXPECT_FALSE(pop->GetSafeHwnd());
    pop->SetPage(Article);
    pop->ShowPage();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "NewsDetailPop.html"));
}

TEST_P(NewsPopDesktop, TheInformationPageShowsTheSelectedArticleInItsLowerHalf)
{
    frametest::ScratchFolder simulatorFolder("newsinfodesktop_" + std::to_string(GetParam()));
    zrfunctest::InfoSimulator simulator(simulatorFolder.Path());
    ASSERT_TRUE(simulator.Ready());
    platform::SetProgramFolderForTesting(QUOTEFUNC_STAGE_BIN);
    zrfunc::CZRFuncApp app;
    app.newsAddress = simulator.Address();
    app.newsToken = simulator.Token();
    Json::Value category(Json::objectValue);
    category[L"infoTypeName"] = L"要闻";
    category[L"infoTypeId"] = L"001";
    category[L"brokerId"] = L"0";
    stage.kit.container->RegisterService(L"NewsInfoData", Handle<Veko::Utility::Shared>(new Veko::Utility::JsonDataUnit(category)));

    // The page window hands the answers to the content window.
    CDlgDesktop page;
    ASSERT_TRUE(page.CreateAsChild(&frame));
    page.MoveWindow(0, 0, 300, 200);
    page.ShowWindow(SW_SHOW);
    Handle<zrfunc::ZRFuncCW> provider(new zrfunc::ZRFuncCW);
    Veko::Interface::ContentWindowParams params { { L"PageHwnd", std::to_wstring(static_cast<std::uint32_t>(page.GetSafeHwnd())) },
                                                  { L"PersistentDataID", L"NewsInfoData" } };
    const auto window = provider->CreateContentWindow(L"NewsInfo", params);
    ASSERT_TRUE(window);
    zrfunc::CDCNewsInfo& info = *dynamic_cast<zrfunc::CWNewsInfo*>(window.get())->Display();
    window->SetParent(page.GetSafeHwnd());
    window->Move(0, 0, 300, 200);
    window->Show(true);
    window->DoCommand(L"NewParam", {});
    ASSERT_TRUE(PumpUntil([&] { return info.listBox.GetCount() == 20; })) << info.listBox.GetCount();
    ASSERT_TRUE(info.web.GetSafeHwnd());
    const std::wstring title = info.rows[2][L"infoTitle"].asString();
    info.listBox.SetCurSel(2);
    info.RequestDetail();
    EXPECT_TRUE(PumpUntil([&] { return platform::web::TextOf(info.web.GetSafeHwnd(), 200).find(title) != std::wstring::npos; }))
        << platform::WideToUtf8(platform::web::TextOf(info.web.GetSafeHwnd(), 200));
    RECT web;
    ::GetWindowRect(info.web.GetSafeHwnd(), &web);
    const RECT client = ClientOnScreen(frame.GetSafeHwnd());
    EXPECT_EQ(web.top - client.top, 101) << "the lower half";
    window->PreDestroy({});
    page.DestroyWindow();
    platform::SetProgramFolderForTesting(L"");
}

INSTANTIATE_TEST_SUITE_P(Desktop, NewsPopDesktop, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Openbox" : "Bare"; });

}  // namespace newspopdesktoptest
