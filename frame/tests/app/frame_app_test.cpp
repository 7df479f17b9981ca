// The application object: what its start-up reads, its tool-menu options and its end.
#include <gtest/gtest.h>

#include "FrameFakes.h"
#include "HeadlessEnvironment.h"
#include "frame/app/CZRFrameApp.h"
#include "platform/headless.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/window/ContentWindow.h"

namespace {

using frametest::FakeGlobalOptionSvc;
using frametest::Handle;

TEST(FrameApp, StartUpReadsTheRelativeWindowConfigurationAndTheUserSettings)
{
    frametest::InstallRoot root("frame_app");
    root.Write("Cfg/UICfg/RelativeWinCfg.json", "{\"ContentWindowMenu\":[{\"MenuName\":\"锁定\"}]}");
    root.Write("Cfg/UserSetting.ini", "[UserInfo]\nName=李四\n");
    CZRFrameApp app;
    EXPECT_EQ(GetFrameApp(), &app);
    EXPECT_EQ(app.m_dwRestartManagerSupportFlags, 1u);
    EXPECT_TRUE(app.m_relativeWinCfg.isNull());
    EXPECT_TRUE(app.InitInstance());
    EXPECT_EQ(app.m_relativeWinCfg[L"ContentWindowMenu"][0][L"MenuName"], Json::Value(L"锁定"));
    EXPECT_EQ(app.m_userSettings.Name, L"李四");
    EXPECT_EQ(app.m_nCurrentNaviPageID, 0);
    EXPECT_FALSE(app.m_bFullScreen);
    EXPECT_TRUE(app.m_systemPageList.isNull());

    root.Write("Cfg/UICfg/RelativeWinCfg.json", "{\"Other\":1}");
    EXPECT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.m_relativeWinCfg.isMember(L"ContentWindowMenu")) << "read while not loaded only";
}

TEST(FrameApp, AMissingOrBrokenConfigurationStaysNull)
{
    frametest::InstallRoot root("frame_app_missing");
    CZRFrameApp app;
    EXPECT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.m_relativeWinCfg.isNull());
    root.Write("Cfg/UICfg/RelativeWinCfg.json", "{not json");
    CZRFrameApp second;
    EXPECT_EQ(GetFrameApp(), &app) << "the first object stays the library's";
    EXPECT_TRUE(second.InitInstance());
    EXPECT_TRUE(second.m_relativeWinCfg.isNull());
}

TEST(FrameApp, ExitDestroysTheNoticeWindow)
{
    CZRFrameApp app;
    auto* notice = new CWnd;
    ASSERT_TRUE(notice->CreateEx(0, AfxDefaultWndClass(), L"公告", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    const HWND handle = notice->GetSafeHwnd();
    app.m_pNoticeWnd = notice;
    app.ExitInstance();
    EXPECT_EQ(app.m_pNoticeWnd, nullptr);
    EXPECT_FALSE(::IsWindow(handle));
    app.ExitInstance();  // nothing left to end
}

TEST(FrameApp, ReleasesTheMainDesktopWhenItGoes)
{
    Handle<Veko::Kernel::ContentWindow> desktop(new Veko::Kernel::ContentWindow);
    {
        CZRFrameApp app;
        app.m_mainDesktop = desktop;
        EXPECT_EQ(desktop->GetRef(), 2);
    }
    EXPECT_EQ(desktop->GetRef(), 1);
}

class ToolMenu : public testing::Test {
protected:
    void Options(const wchar_t* tree)
    {
        options->tree = ParseJsonText(tree);
        app.LoadToolMenuOptions();
    }

    frametest::ServiceStage stage;
    Handle<FakeGlobalOptionSvc> options { stage.Add<FakeGlobalOptionSvc>() };
    CZRFrameApp app;
};

TEST_F(ToolMenu, UrlsAreNonEmptyTextsOfTheTable)
{
    Options(L"{\"ToolMenu\":{\"URL\":{\"资讯\":\"http://h/news\",\"Num\":5,\"Empty\":\"\"}}}");
    std::wstring url = L"kept";
    EXPECT_TRUE(app.GetToolMenuURL(L"资讯", url));
    EXPECT_EQ(url, L"http://h/news");
    url = L"kept";
    for (const wchar_t* name : { L"Num", L"Empty", L"Missing" }) {
        EXPECT_FALSE(app.GetToolMenuURL(name, url)) << name;
        EXPECT_EQ(url, L"kept") << name;
    }
}

TEST_F(ToolMenu, TheLastOptionItemOfTheSameIdReplacesAMenuItem)
{
    Options(L"{\"ToolMenu\":{\"Menus\":[{\"CtrlID\":7,\"Name\":\"first\"},{\"CtrlID\":7.0,\"Name\":\"second\"},"
            L"{\"CtrlID\":1e12,\"Name\":\"huge\"},{\"CtrlID\":\"3\",\"Name\":\"text\"},{\"Name\":\"none\"},"
            L"{\"CtrlID\":7.5,\"Name\":\"fraction\"},5]}}");
    Json::Value menus = ParseJsonText(L"[{\"CtrlID\":7,\"Name\":\"seven\"},{\"CtrlID\":3,\"Name\":\"three\"},"
                                      L"{\"Name\":\"zero\"}]");
    EXPECT_TRUE(app.ApplyToolMenuOverrides(menus));
    EXPECT_EQ(menus[0], ParseJsonText(L"{\"CtrlID\":7.0,\"Name\":\"second\"}"));
    EXPECT_EQ(menus[1][L"Name"], Json::Value(L"three")) << "a text id counts as 0, not 3";
    // Id 0: the huge, text, none and fraction items and the bare number; the number comes last.
    EXPECT_EQ(menus[2], Json::Value(5));

    Json::Value byName = ParseJsonText(L"{\"a\":{\"CtrlID\":7},\"b\":{\"CtrlID\":8}}");
    EXPECT_TRUE(app.ApplyToolMenuOverrides(byName));
    EXPECT_EQ(byName[L"a"][L"Name"], Json::Value(L"second"));
    EXPECT_EQ(byName[L"b"], ParseJsonText(L"{\"CtrlID\":8}"));

    Json::Value unmatched = ParseJsonText(L"[{\"CtrlID\":9}]");
    EXPECT_FALSE(app.ApplyToolMenuOverrides(unmatched));
    Json::Value scalar(4);
    EXPECT_FALSE(app.ApplyToolMenuOverrides(scalar));
}

TEST_F(ToolMenu, MembersOfTheWrongTypeOrMissingReplaceNothing)
{
    Json::Value menus = ParseJsonText(L"[{\"CtrlID\":7}]");
    const Json::Value original = menus;
    for (const wchar_t* tree : { L"{\"ToolMenu\":\"text\"}", L"{\"ToolMenu\":{\"Menus\":12,\"URL\":[1]}}", L"[]",
                                 L"{}" }) {
        Options(tree);
        std::wstring url;
        EXPECT_FALSE(app.GetToolMenuURL(L"0", url)) << tree;
        EXPECT_FALSE(app.ApplyToolMenuOverrides(menus)) << tree;
        EXPECT_EQ(menus, original) << tree;
    }
    options->noTree = true;
    app.LoadToolMenuOptions();
    EXPECT_TRUE(app.m_toolMenuItems.isNull());
}

TEST_F(ToolMenu, WithoutTheOptionServiceTheMembersStayAsTheyAre)
{
    Options(L"{\"ToolMenu\":{\"URL\":{\"a\":\"http://a\"},\"Menus\":[{\"CtrlID\":1}]}}");
    stage.Remove(options);
    app.LoadToolMenuOptions();
    std::wstring url;
    EXPECT_TRUE(app.GetToolMenuURL(L"a", url));

    CZRFrameApp fresh;
    fresh.LoadToolMenuOptions();
    Json::Value menus = ParseJsonText(L"[{}]");
    EXPECT_FALSE(fresh.GetToolMenuURL(L"a", url));
    EXPECT_FALSE(fresh.ApplyToolMenuOverrides(menus));
}

}  // namespace
