// The managers against the platform services' own global option service, started on the
// installation's shipped options and a user folder of the test's own: what they store reaches
// the user's option file and survives a restart of the service.
#include "ManagerFixture.h"
#include "frame/screens/DlgFrameChildMerge.h"
#include "frame/screens/DlgMngFrames.h"
#include "frame/screens/DlgMngPages.h"
#include "options/GlobalOptionSvc.h"

namespace {

using namespace frametest;
using Veko::Platform::GlobalOptionSvc;

class ManagersWithPlatformOptions : public ManagerTest {
protected:
    ManagersWithPlatformOptions()
    {
        // Taken out first, so that the service registered by Start is the option service the
        // managers find.
        stage.Remove(options);
        WriteFile(InstallUICfg() / "GlobalOptions.json", R"({"行情配置": {"系统.退出确认": true}})");
        // The unrelated section is there to show that a save keeps what it does not own. The
        // screen section has one screen and no LastCreatedPageID, so numbering starts from its
        // lowest value.
        WriteFile(UserUICfg() / "GlobalOptions.json",
                  R"({"其他": {"保留": 1}, "子窗口": {"子窗口列表": [{"Name": "分时", "Spell": "FS", "System": false, "PageID": "2002"}]}})");
        Start();
    }

    // Serves as first start and as restart. On the first call the handle is null and there is
    // nothing to unregister; later the old service is replaced by a new object, so whatever that
    // one returns must have come from the files.
    void Start()
    {
        if (service) stage.Remove(service);
        // A local copy for the lambda to own; a later change of users->dataFolder does not reach a
        // service already started.
        const std::wstring folder = users->dataFolder;
        service = Handle<GlobalOptionSvc>(new GlobalOptionSvc([folder] { return folder; }));
        service->OnStart();
        stage.registry->RegisterAPI(service);
    }
    // Reads the file anew on each call and goes around the service, so it shows what is on disk at
    // that moment.
    Json::Value UserFile() const
    {
        return ParseJson(platform::Utf8ToWide(ReadBytes(UserUICfg() / "GlobalOptions.json")));
    }

    Handle<GlobalOptionSvc> service;
};

TEST_F(ManagersWithPlatformOptions, AMergedAndAnImportedScreenAreStoredInTheUsersOptions)
{
    using Manager = Stepped<CDlgMngFrames>;
    const auto chosen = install.Root() / "Chosen" / "盘后.zrf";
    WriteFile(chosen, "{}");
    Manager manager;
    manager.steps.push_back([&](Manager& m) {
        EXPECT_EQ(Column(m.List(), 1), (std::vector<std::wstring> { L"分时" }));
        // Set up before the button is pressed, because the press returns only after the nested
        // modal dialog has closed.
        NestedDialogAnswer merge(L"合并屏幕选择及设置", [](HWND dialog) {
            LVITEMW item {};
            item.stateMask = LVIS_STATEIMAGEMASK;
            // A list view keeps the check box in state bits 12 to 15, where image 2 means ticked.
            item.state = 2u << 12;
            ::SendMessageW(::GetDlgItem(dialog, CDlgFrameChildMerge::IdScreens), LVM_SETITEMSTATE, 0,
                           reinterpret_cast<LPARAM>(&item));
            // The Yes must be waiting before the posted merge command is handled and its question
            // comes up.
            platform::ScriptDialogAnswers({ { IDYES } });
            ::PostMessageW(dialog, WM_COMMAND, CDlgFrameChildMerge::IdMerge, 0);
        });
        PressButton(m, CDlgMngFrames::IdMerge);
        Answer({ { IDOK, Wide(chosen) } });
        PressButton(m, CDlgMngFrames::IdImport);
        PressButton(m, IDOK);
    });
    EXPECT_EQ(manager.DoModal(), IDOK);

    Start();
    Json::Value stored = service->GetOptions(Json::Value())[L"子窗口"];
    EXPECT_EQ(stored, UserFile()[L"子窗口"]);
    // The merge took 2001 and the import 2002, so the counter rests at 2002.
    EXPECT_EQ(stored[L"LastCreatedPageID"], Json::Value(2002));
    const Json::Value& list = stored[L"子窗口列表"];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1u][L"Name"], Json::Value(L"我的合并屏幕"));
    EXPECT_EQ(list[1u][L"PageID"], Json::Value(L"2001"));
    // The ticked screen has no tabs of its own, so it becomes a single tab under its own name and
    // page id.
    EXPECT_EQ(list[1u][L"Ext"][L"TabData"], ParseJson(LR"([{"分时": "2002"}])"));
    EXPECT_EQ(list[2u], ParseJson(LR"({"PageID": "2002", "Name": "盘后", "System": false, "Spell": "PH"})"));
    EXPECT_EQ(UserFile()[L"其他"], ParseJson(LR"({"保留": 1})")) << "the rest of the options stays";
}

TEST_F(ManagersWithPlatformOptions, TheInitialPageIsStoredAtOnceAndClearedAgain)
{
    using Manager = Stepped<CDlgMngPages>;
    WriteFile(UserUICfg() / "MySubPages.json",
              R"({"PageCfg": [{"ID": 1, "Name": "首页", "SystemPage": true, "Show": true},
                              {"ID": 1001, "Name": "日线", "SystemPage": false, "Show": true}]})");
    Manager manager;
    manager.steps.push_back([&](Manager& m) {
        Select(m.List(), 1);
        PressButton(m, CDlgMngPages::IdSetInitial);
        // Checked while the dialog is still open: the button itself stores the page, and leaving
        // with IDCANCEL afterwards does not take it back.
        EXPECT_EQ(UserFile()[L"初始页设置"], ParseJson(LR"({"启用": true, "初始页": {"Name": "日线", "PageID": "1001"}})"));
        m.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(manager.DoModal(), IDCANCEL);
    Start();
    EXPECT_EQ(service->GetOptions(Json::Value())[L"初始页设置"][L"初始页"][L"PageID"], Json::Value(L"1001"));

    Manager again;
    again.steps.push_back([&](Manager& m) {
        EXPECT_EQ(m.List().GetItemText(1, CDlgMngPages::ColumnNote).GetString(), std::wstring(L"初始页面"));
        PressButton(m, CDlgMngPages::IdClearInitial);
        m.EndDialog(IDCANCEL);
    });
    again.DoModal();
    // Holds both for a removed key and for a stored null, as jsoncpp reads a missing member as
    // null.
    EXPECT_TRUE(UserFile()[L"初始页设置"].isNull());
}

}  // namespace
