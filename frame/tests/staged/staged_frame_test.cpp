// The frame's routines where they meet the platform services: the staged ZRSvc, started by the
// kernel's container in an installation of this test's own (the staged libraries seen through
// links, a copy of the staged Cfg/ with the test's private options), and the staged frame
// library loaded by path as the host loads its components.
#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>
#include <map>
#include <vector>

#include "FrameFakes.h"
#include "StagedInstallation.h"
#include "charts/menu/MenuWnd.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/app/FrameLog.h"
#include "frame/app/FrameRoutines.h"
#include "frame/app/InstallSettings.h"
#include "frame/pages/LayoutCfgStore.h"
#include "frame/pages/PageFiles.h"
#include "frame/search/KeyboardSearch.h"
#include "frame/web/SignedWebLink.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/module.h"
#include "platform/process.h"
#include "sdk/codec/base64.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LoggerMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SysMgrServiceI.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/json/json_helpers.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/CodePage.h"

namespace {

namespace fs = std::filesystem;
using frametest::Handle;
using Veko::Interface::InstructParams;

// Offers the two instructions the frame's routines run, and records their calls.
class RecordingProvider : public Veko::Interface::InstructProviderI {
public:
    // Name and first parameter set of each Execute, in call order; the second set is not kept.
    std::vector<std::pair<std::wstring, InstructParams>> calls;

    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructs(const InstructParams&) override
    {
        // The names must be those the frame's routines execute, since the service finds the
        // provider through them.
        return std::make_shared<Veko::Interface::InstructRecords>(Veko::Interface::InstructRecords {
            { { L"Instruct", L"FlushMSGBox" } }, { { L"Instruct", L"ChangeBlock" } } });
    }
    // Records nothing, so a routine that took this form instead of Execute would show up as a
    // missing call.
    void ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) override {}
    Json::Value Execute(const std::wstring& name, const InstructParams& params, const InstructParams&) override
    {
        calls.emplace_back(name, params);
        return {};
    }
};

// The tests share one installation, with its folders and services, so whatever a test registers or
// switches on has to be taken back before it ends.
class StagedFrame : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_installation = new frametest::StagedInstallation("frame_staged");
        // Points at the installation's own member, not at a copy, so it is valid only until the
        // delete in TearDownTestSuite, which resets both pointers.
        s_root = &s_installation->Root();
    }
    static void TearDownTestSuite()
    {
        delete s_installation;
        s_installation = nullptr;
        s_root = nullptr;
    }

    static frametest::StagedInstallation* s_installation;
    static const fs::path* s_root;
};

frametest::StagedInstallation* StagedFrame::s_installation = nullptr;
const fs::path* StagedFrame::s_root = nullptr;

TEST_F(StagedFrame, OpensTheSystemLogThroughTheStagedLibrary)
{
    OpenFrameLogger();
    Veko::Interface::LoggerMgrI* manager = GetFrameLoggerMgr();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetLevel(FrameLoggerId), 255) << "made with the frame's settings";
    WriteFrameLog(FrameLogInfo, L"测试|日志|");
    // Closed before the folder is searched, so the check below looks at a finished log.
    manager->CloseLogger(FrameLoggerId);
    // Later tests of this program start without the manager this test opened.
    SetFrameLoggerMgr(nullptr);
    bool written = false;
    for (const auto& entry : fs::directory_iterator(*s_root / "bin")) {
        // rfind with position 0 is a starts-with test: for the title "abc", "abc_1.log" counts and
        // "x_abc.log" does not. is_regular_file follows links, so the libraries linked into the
        // folder are told apart by their names alone.
        if (entry.is_regular_file() && entry.path().filename().string().rfind(platform::WideToUtf8(GetModuleFileTitle()), 0) == 0)
            written = true;
    }
    EXPECT_TRUE(written) << "the log lies in the program folder under the program's name";
}

TEST_F(StagedFrame, TheShippedFrameIniHoldsTheDisplayNameAndASalt)
{
    EXPECT_EQ(GetProductDisplayName(), L"汀澜大师");
    const std::wstring salt = GetWebLinkAccessSalt();
    ASSERT_EQ(salt.size(), 16u);
    // Lower-case hexadecimal only: '7' and 'a' pass, 'A' fails on iswupper and 'g' on iswxdigit.
    for (const wchar_t c : salt) EXPECT_TRUE(std::iswxdigit(c) && !std::iswupper(c)) << platform::WideToUtf8(salt);

    CZRFrameApp app;
    ASSERT_TRUE(app.InitInstance());
    // The same text as GetProductDisplayName gave above, so the display name stands in when no
    // user name is set.
    EXPECT_EQ(app.m_userSettings.Name, L"汀澜大师") << "no user setting names the user";
}

TEST_F(StagedFrame, TheShippedThemeDressesTheFramesMenus)
{
    // Without the menu entries of the default theme every colour is black: black text on black.
    // The menu's pictures lie in the installation's skin folder.
    std::error_code ignored;
    // The overload with an error code does not throw when the link is already there. The link has
    // to exist before the menu theme is loaded and the menu drawn.
    fs::create_directory_symlink(fs::path(VEKO_STAGE_BIN_DIR) / "Skins", *s_root / "bin" / "Skins", ignored);
    LoadMenuTheme(true);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxDefaultWndClass(), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 600, 400, 300,
                               HWND(), HMENU()));
    ::SetFocus(owner.GetSafeHwnd());
    // Lets the owner's creation and focus messages run out before the menu opens over it.
    platform::headless::PumpUntilIdle();
    CMenuWnd menu;
    menu.AppendItem(0, L"画线分析", 1, 10, false, 0, 24, 0, 0, 0, nullptr, nullptr);
    // The call returns with the menu still open, which is why it can be captured afterwards; the
    // pump in between gives it time to paint.
    menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    platform::headless::PumpUntilIdle();
    const platform::PixelBuffer shot = platform::headless::CaptureWindow(menu.GetSafeHwnd());
    ASSERT_FALSE(shot.empty());
    // Samples four pixels in from the right edge at half height, away from the border and the
    // item's text; a 200 by 26 picture is read at (196, 13). The mask drops the top byte, so only
    // the colour is compared. An all-black menu fails here, though it would pass the border check.
    EXPECT_EQ(shot.at(shot.width - 4, shot.height / 2) & 0xFFFFFFu, 0xFFFFFFu) << "the menu's background";
    EXPECT_NE(shot.at(0, 0) & 0xFFFFFFu, 0xFFFFFFu) << "its border";
    CMenuWnd::CloseActiveMenu();
    owner.DestroyWindow();
    // Runs the messages left by closing both windows, so none reaches the next test.
    platform::headless::PumpUntilIdle();
}

TEST_F(StagedFrame, SignsLinksWithTheSystemServicesProductInformation)
{
    const auto system = Veko::Kernel::GetNamedService<Veko::Interface::SysMgrServiceI, L"SysMgrSvc">();
    ASSERT_TRUE(system);
    const Json::Value product = system->GetProductInfo();
    // Recording is on before the link is opened, and the list is taken before it is switched off
    // again.
    platform::RecordDocumentOpens(true);
    OpenSignedWebLink(L"http://h/p?");
    const std::vector<std::wstring> opened = platform::TakeRecordedOpens();
    platform::RecordDocumentOpens(false);
    ASSERT_EQ(opened.size(), 1u);
    const std::wstring& link = opened[0];
    EXPECT_EQ(link.rfind(L"http://h/p?t=", 0), 0u);
    const auto at = link.find(L"&ver_str=");
    ASSERT_NE(at, std::wstring::npos);
    // "&ver_str=" is nine characters long, so the value starts at at + 9 and runs to the end of
    // the link. Decoded, it must be identity, a space and version in the ANSI code page: "X" and
    // "1.2" would give "X 1.2".
    const std::string identity = WideToAnsi((product[L"Identity"].asString() + L" " + product[L"Version"].asString()).c_str());
    EXPECT_EQ(Veko::Utility::Base64DecodeString(WideToAnsi(link.substr(at + 9).c_str())), identity);
}

TEST_F(StagedFrame, TipsAndPicksRunThroughTheInstructionService)
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(instructions);
    Handle<RecordingProvider> provider(new RecordingProvider);
    // No ReloadInstructs follows, so AutoUpdate has to make the provider's two names known at
    // once.
    instructions->RegisterProvider(provider, { { L"AutoUpdate", L"true" } });
    Handle<frametest::FakeUIFrame> frame(new frametest::FakeUIFrame);
    // Just a number to recognise, not a real window. The tip below is given a null owner, so the
    // "77" expected in its parameters shows that the frame's main window took its place.
    frame->mainWnd = HWND(77u);
    GetAPIMgr()->RegisterAPI(frame);

    ShowFlushMsgBox(HWND(), L"已复制");
    OnSearchResult(nullptr, { { L"Search_Type", L"32" }, { L"BlockID", L"B7" } });

    // Both fakes are taken out before the first assertion on the calls: a failing ASSERT leaves
    // the test at once and would strand them in services the other tests use.
    GetAPIMgr()->UnregisterAPI(frame);
    instructions->UnregisterProvider(provider, { { L"AutoUpdate", L"true" } });
    ASSERT_EQ(provider->calls.size(), 2u);
    EXPECT_EQ(provider->calls[0].first, L"FlushMSGBox");
    // Numbers travel as decimal text: 16777215 is 0xFFFFFF, and the window handle is written the
    // same way.
    EXPECT_EQ(provider->calls[0].second, (InstructParams { { L"颜色", L"16777215" },
                                                           { L"内容", L"已复制" },
                                                           { L"标题", L"提示" },
                                                           { L"窗口句柄", L"77" } }));
    EXPECT_EQ(provider->calls[1].first, L"ChangeBlock");
    // at() throws when the key is missing, which fails the test as well.
    EXPECT_EQ(provider->calls[1].second.at(L"BlockID"), L"B7");
}

TEST_F(StagedFrame, TakesTheToolMenuOptionsOfTheGlobalOptions)
{
    CZRFrameApp app;
    app.LoadToolMenuOptions();
    std::wstring url;
    EXPECT_TRUE(app.GetToolMenuURL(L"资讯", url));
    EXPECT_EQ(url, L"https://h/news?");
    Json::Value menus(Json::arrayValue);
    // append returns the stored element, so CtrlID lands in menus[0]. The entry has no name of its
    // own; the one checked below comes from the loaded options, matched by 41.
    menus.append(Json::Value(Json::objectValue))[L"CtrlID"] = 41;
    EXPECT_TRUE(app.ApplyToolMenuOverrides(menus));
    EXPECT_EQ(menus[0][L"Name"], Json::Value(L"期货资讯"));
}

TEST_F(StagedFrame, TheFrameLibraryLoadsByPathAsTheHostLoadsIt)
{
    // The folder holds a link called libZRFrame.so, so the load succeeds only if the platform's
    // LoadLibraryW maps the Windows name to it.
    const std::wstring path = (*s_root / "bin" / "Components" / "ZRFrame" / "ZRFrame.dll").wstring();
    const HMODULE library = ::LoadLibraryW(path.c_str());
    ASSERT_TRUE(library) << "its application object started";
    EXPECT_TRUE(::GetProcAddress(library, "CreateComponent"));
    EXPECT_TRUE(::GetProcAddress(library, "DestroyComponent"));
    EXPECT_TRUE(::FreeLibrary(library));
}

TEST_F(StagedFrame, LayoutAndPageFilesLieInTheUICfgFolderOfTheUsersDataFolder)
{
    const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
    ASSERT_TRUE(users);
    const fs::path folder = fs::path(users->GetUserDataPath()) / "UICfg";
    // With an empty data path, folder would be the relative "UICfg"; the test stops here before
    // anything is written.
    ASSERT_FALSE(users->GetUserDataPath().empty());
    EXPECT_EQ(fs::path(GetUserUICfgFolder()), folder);

    Json::Value pages(Json::objectValue);
    pages[L"LastCreatedPageID"] = 1001;
    ASSERT_TRUE(SaveMySubPages(pages));
    EXPECT_TRUE(fs::is_regular_file(folder / "MySubPages.json"));
    Json::Value read;
    LoadMySubPages(read);
    // The number comes from what was read back, not from the object saved: the last created page
    // 1001 gives 1002.
    EXPECT_EQ(NextUserPageId(read), 1002);

    Json::Value layout(Json::objectValue);
    layout[L"LayoutCfg"][L"InitWinSize"][L"Top"] = 12;
    ASSERT_TRUE(SaveLayoutCfg(layout));
    // Saving takes the document with LayoutCfg as a member, while GetLayoutCfg returns what lies
    // inside it, so InitWinSize is found one level higher here. The store is made after the save
    // and so cannot hold an older layout.
    EXPECT_EQ(LayoutCfgStore().GetLayoutCfg()[L"InitWinSize"][L"Top"].asInt(), 12);
    // An empty object is enough to make the file, whose name carries the page id: 1002 becomes
    // sub_1002.json.
    ASSERT_TRUE(WritePageFile(PageFilePath(1002), Json::Value(Json::objectValue)));
    EXPECT_TRUE(fs::is_regular_file(folder / "sub_1002.json"));
}

}  // namespace
