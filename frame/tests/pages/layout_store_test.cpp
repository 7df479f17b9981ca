// The frame's layout and page files: where they lie, how the store reads them, and the page list.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "FrameFakes.h"
#include "frame/main/LayoutTree.h"
#include "frame/pages/LayoutCfgStore.h"
#include "frame/pages/PageFiles.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/reader.h"

namespace {

namespace fs = std::filesystem;
using frametest::Handle;

// Stands in for the user service. Both data path calls answer `path`, whatever they are asked, and
// an empty `path` plays the part of having no user folder.
class FakeUserMgrSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::UserMgrSvcI {
public:
    FakeUserMgrSvc() : ServiceInterface(L"Veko.Platform.Service.UserMgrSvc", 1) {}

    std::wstring path;

    std::wstring GetSysUserPath() override { return {}; }
    std::wstring GetUserDataPathFor(const Json::Value&, const Json::Value&) override { return path; }
    std::wstring GetUserDataPath() override { return path; }
    std::wstring GetTradeUserPath(const Json::Value&) override { return {}; }
    bool IsUserSet(const Json::Value&) override { return false; }
    Json::Value GetUserInfo(const Json::Value&) override { return {}; }
    void SetUserDataPath(const std::wstring&) override {}
};

// The second source of a folder: saving the frame layout turns to UserDataPath when the user
// service gives no path. Tests add this service themselves, so by default there is none.
class SysInfoSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::SysMgrServiceI {
public:
    SysInfoSvc() : ServiceInterface(L"Veko.Platform.Service.SysMgrSvc", 1) {}

    std::wstring userDataPath;

    Json::Value GetSysInfo(const Json::Value&) override
    {
        Json::Value info(Json::objectValue);
        info[L"UserDataPath"] = userDataPath;
        return info;
    }
    Json::Value GetProductInfo(const Json::Value&) override { return {}; }
};

Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    // A text that does not parse fails the test but does not stop it.
    EXPECT_TRUE(Json::Reader().parse(text, value));
    return value;
}

// The user's files lie in user/UICfg and the installation's in Cfg/UICfg under one root, so a test
// decides by what it writes which of the two the store can find.
class LayoutFiles : public testing::Test {
protected:
    // Runs after the members below are made, so both the root and the service exist.
    LayoutFiles() { users->path = (root.Root() / "user").wstring(); }

    void WriteUser(const std::string& name, const std::string& text) const { root.Write("user/UICfg/" + name, text); }
    void WriteInstall(const std::string& name, const std::string& text) const { root.Write("Cfg/UICfg/" + name, text); }
    fs::path UserFile(const std::string& name) const { return root.Root() / "user" / "UICfg" / name; }
    static Json::Value ReadBack(const fs::path& path) { return Veko::Utility::ReadJsonFile(path.wstring(), {}); }
    // Over 255 characters in all, each step short enough for the file system.
    fs::path LongPath(const std::string& letter) const
    {
        // Two folder names of 150 characters make 300 before the root is counted. Just the first
        // character of `letter` is used, and different letters keep the folders of two tests
        // apart.
        return root.Root() / std::string(150, letter[0]) / std::string(150, letter[0]);
    }

    // A folder per test: the file cache keeps a file it has read open after it is deleted.
    frametest::InstallRoot root { std::string("frame_layout_") + testing::UnitTest::GetInstance()->current_test_info()->name() };
    // Has to be declared before `users`, which is initialised from it.
    frametest::ServiceStage stage;
    Handle<FakeUserMgrSvc> users { stage.Add<FakeUserMgrSvc>() };
};

// Top is 1 here and another number in the users' files, so a test can read from that one value
// whose layout won.
constexpr const char* InstallLayout =
    R"({"_comment": "", "LayoutCfg": {"InitWinSize": {"Top": 1}, "Layout": {"WinInfo": {"moduleName": "ZRDesktop"}}}})";

// The user's LayoutCfg is sound but lacks Layout. The tree alone is filled in from the
// installation; the window size and the member outside LayoutCfg stay the user's.
TEST_F(LayoutFiles, AUserLayoutWithoutATreeTakesTheInstallationsAndKeepsItsOwnMembers)
{
    WriteInstall("layoutcfg.json", InstallLayout);
    WriteUser("layoutcfg.json", R"({"LayoutCfg": {"InitWinSize": {"Top": 5, "Left": 6}}, "Other": 1})");
    const LayoutCfgStore store;
    const Json::Value cfg = store.GetLayoutCfg();
    EXPECT_EQ(cfg[L"InitWinSize"][L"Top"].asInt(), 5);
    EXPECT_EQ(cfg[L"InitWinSize"][L"Left"].asInt(), 6);
    EXPECT_EQ(cfg[L"Layout"][L"WinInfo"][L"moduleName"].asString(), L"ZRDesktop");
    EXPECT_EQ(store.frameLayout[L"Other"].asInt(), 1);
}

TEST_F(LayoutFiles, AUserLayoutWithoutLayoutCfgOrUnreadableIsReplacedByTheInstallations)
{
    struct Case {
        const char* name;
        const char* user;  // null: no file
    };
    // In these cases nothing of the user's file is used, not even sound members: the Top of 9
    // beside a missing LayoutCfg must give way to the installation's 1.
    const Case cases[] = {
        // First: the file cache would keep a file read before open after its removal.
        { "no file", nullptr },
        { "no LayoutCfg", R"({"Layout": {}, "InitWinSize": {"Top": 9}})" },
        { "LayoutCfg of another type", R"({"LayoutCfg": [1, 2]})" },
        { "an empty file", "" },
        { "no JSON", "{\"LayoutCfg\": " },
        { "an array", "[{\"LayoutCfg\": {}}]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // The error code overload is used because in the first round there is no file to remove.
        fs::remove(UserFile("layoutcfg.json"), ignored);
        if (c.user) WriteUser("layoutcfg.json", c.user);
        WriteInstall("layoutcfg.json", InstallLayout);
        const LayoutCfgStore store;
        EXPECT_EQ(store.GetLayoutCfg()[L"InitWinSize"][L"Top"].asInt(), 1);
        EXPECT_EQ(store.frameLayout[L"_comment"].asString(), L"");
    }
}

TEST_F(LayoutFiles, WithoutAnyLayoutFileThereIsNoLayoutCfg)
{
    const LayoutCfgStore store;
    EXPECT_TRUE(store.GetLayoutCfg().isNull());
    // The two results differ: GetLayoutCfg is null, while the whole layout is an object that can
    // take new members.
    EXPECT_TRUE(store.frameLayout.isObject()) << "ready for the frame's layout at exit";
    // An array parses well but is no layout, so it counts like a missing file.
    WriteInstall("layoutcfg.json", "[1]");
    EXPECT_TRUE(LayoutCfgStore().GetLayoutCfg().isNull());
}

TEST_F(LayoutFiles, WithoutAUserFolderOnlyTheInstallationIsRead)
{
    WriteInstall("layoutcfg.json", InstallLayout);
    WriteUser("layoutcfg.json", R"({"LayoutCfg": {"InitWinSize": {"Top": 5}}})");
    // The user's file stays on disk with Top 5. Reading 1 below shows that it is not found once
    // the service gives no path.
    users->path.clear();
    EXPECT_EQ(GetUserUICfgFolder(), L"");
    EXPECT_EQ(LayoutCfgStore().GetLayoutCfg()[L"InitWinSize"][L"Top"].asInt(), 1);
    stage.Remove(users);
    EXPECT_EQ(LayoutCfgStore().GetLayoutCfg()[L"InitWinSize"][L"Top"].asInt(), 1) << "no user service";
}

TEST_F(LayoutFiles, WithoutATemplateANewPageIsOneEmptyCellMarkedAsTheUsers)
{
    LayoutCfgStore store;
    store.AddPageFromTemplate(1001);
    const Json::Value page = store.GetPageCfg(1001);
    ASSERT_TRUE(page.isObject());
    const Json::Value& layout = page[L"LayoutCfg"][L"Layout"];
    // The mark is System set to false. UserData is added as null, so a reader finds both members.
    EXPECT_EQ(layout[L"WinInfo"][L"data"], Parse(LR"({"System": false, "UserData": null})"));
    // The built-in page is run through the frame's own parser, which shows that it can be opened
    // and not just that it is stored.
    const auto tree = ParseLayoutNode(layout, LayoutFormat::Page, HWND(), nullptr);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->IsLeaf());
    EXPECT_EQ(tree->mode, 1);
    EXPECT_FLOAT_EQ(tree->percent, 1.0f);
    EXPECT_TRUE(tree->contentWins.isNull());
    // The cache is keyed by the file name and not by the id.
    EXPECT_EQ(store.pageCache.count(L"sub_1001.json"), 1u);
}

TEST_F(LayoutFiles, ANewPageTakesTheInstallationsTemplateWhenItCanHoldThePage)
{
    // LinkageState 3 and mode 2 tell this template from the built-in page, which has mode 1.
    WriteInstall("PageTemplate.json", R"({"LayoutCfg": {"Layout": {"WinInfo": {"mode": 2},
        "WinChild1": {"WinInfo": {}}, "WinChild2": {"WinInfo": {}}}, "LinkageState": 3}})");
    LayoutCfgStore store;
    store.AddPageFromTemplate(1002);
    const Json::Value page = store.GetPageCfg(1002);
    EXPECT_EQ(page[L"LayoutCfg"][L"LinkageState"].asInt(), 3);
    EXPECT_EQ(page[L"LayoutCfg"][L"Layout"][L"WinInfo"][L"mode"].asInt(), 2);
    EXPECT_FALSE(page[L"LayoutCfg"][L"Layout"][L"WinInfo"][L"data"][L"System"].asBool());

    // Put into the cache directly. Had the template been taken after all, the state would read 3
    // and not 9.
    store.pageCache[L"sub_1003.json"] = Parse(LR"({"LayoutCfg": {"LinkageState": 9}})");
    store.AddPageFromTemplate(1003);
    EXPECT_EQ(store.GetPageCfg(1003)[L"LayoutCfg"][L"LinkageState"].asInt(), 9) << "a cached page stays";

    // Each text breaks at a deeper level: the document, LayoutCfg, then WinInfo.
    for (const char* bad : { "[1]", R"({"LayoutCfg": "x"})", R"({"LayoutCfg": {"Layout": {"WinInfo": 5}}})" }) {
        SCOPED_TRACE(bad);
        WriteInstall("PageTemplate.json", bad);
        // Every round uses the id 1004, and a cached page stays, so without a new store the second
        // round would check the first one's page.
        LayoutCfgStore fresh;
        fresh.AddPageFromTemplate(1004);
        EXPECT_EQ(fresh.GetPageCfg(1004)[L"LayoutCfg"][L"Layout"][L"WinInfo"][L"mode"].asInt(), 1)
            << "a template that cannot hold the page gives way to the built-in one";
    }
}

// The marking goes down through the child nodes and takes contentWins as an array or as an object.
// It sets System to false and keeps UserData or adds it as null. Null or absent data becomes an
// object, while an entry that is no object and data of another type stay as they are.
TEST_F(LayoutFiles, AddedPagesMarkEveryContentWindowAsTheUsers)
{
    LayoutCfgStore store;
    store.AddPage(1005, Parse(LR"({"LayoutCfg": {"Layout": {
        "WinInfo": {"contentWins": [{"moduleName": "VekoKLine", "data": {"System": true, "UserData": {"k": 1}}},
                                    {"moduleName": "VekoTrend", "data": null}, 7]},
        "WinChild1": {"WinInfo": {"contentWins": {"a": {"data": {"System": true}}}}},
        "WinChild2": {"WinInfo": {"contentWins": [{"data": "kept"}]}}}}})"));
    const Json::Value layout = store.GetPageCfg(1005)[L"LayoutCfg"][L"Layout"];
    const Json::Value& wins = layout[L"WinInfo"][L"contentWins"];
    EXPECT_EQ(wins[0u][L"data"], Parse(LR"({"System": false, "UserData": {"k": 1}})"));
    EXPECT_EQ(wins[1u][L"data"], Parse(LR"({"System": false, "UserData": null})"));
    EXPECT_EQ(wins[2u].asInt(), 7);
    EXPECT_EQ(layout[L"WinChild1"][L"WinInfo"][L"contentWins"][L"a"][L"data"],
              Parse(LR"({"System": false, "UserData": null})"));
    EXPECT_EQ(layout[L"WinChild2"][L"WinInfo"][L"contentWins"][0u][L"data"].asString(), L"kept");

    store.AddPage(1005, Parse(LR"({"LayoutCfg": {"LinkageState": 1}})"));
    EXPECT_FALSE(store.GetPageCfg(1005)[L"LayoutCfg"].isMember(L"LinkageState")) << "the first entry stays";
    // Takes the content of LayoutCfg without the wrapper: {"LinkageState": 2} is found under
    // LayoutCfg afterwards. It changes pages already known, so the unknown id 1006 below stays
    // null.
    store.UpdatePageCfg(1005, Parse(LR"({"LinkageState": 2})"));
    EXPECT_EQ(store.GetPageCfg(1005)[L"LayoutCfg"][L"LinkageState"].asInt(), 2);
    store.UpdatePageCfg(1006, Parse(LR"({"LinkageState": 2})"));
    EXPECT_TRUE(store.GetPageCfg(1006).isNull());
    store.AddPage(1007, Parse(LR"({"Layout": {}})"));
    EXPECT_TRUE(store.GetPageCfg(1007).isNull()) << "an entry without LayoutCfg is no page";
}

TEST_F(LayoutFiles, TheFrameLayoutIsSavedIntoTheUsersFolderOrTheSystemsUserDataPath)
{
    // The "x" must not reach the file: the save writes an empty _comment in its place.
    Json::Value content = Parse(LR"({"_comment": "x", "LayoutCfg": {"InitWinSize": {"Top": 3}}})");
    ASSERT_TRUE(SaveLayoutCfg(content));
    Json::Value written = ReadBack(UserFile("layoutcfg.json"));
    EXPECT_EQ(written[L"_comment"].asString(), L"");
    EXPECT_EQ(written[L"LayoutCfg"][L"InitWinSize"][L"Top"].asInt(), 3);
    EXPECT_EQ(LayoutCfgStore().GetLayoutCfg()[L"InitWinSize"][L"Top"].asInt(), 3) << "read back";

    // Without a user path the save needs the system service, which is added only after this first
    // refusal.
    users->path.clear();
    EXPECT_FALSE(SaveLayoutCfg(content)) << "no folder from either service";
    const Handle<SysInfoSvc> system = stage.Add<SysInfoSvc>();
    system->userDataPath = (root.Root() / "sys" / "deep").wstring();
    ASSERT_TRUE(SaveLayoutCfg(content));
    // Neither "sys" nor the folders below it existed, so the save makes the whole path.
    EXPECT_TRUE(fs::exists(root.Root() / "sys" / "deep" / "UICfg" / "layoutcfg.json"));

    system->userDataPath = LongPath("s").wstring();
    EXPECT_FALSE(SaveLayoutCfg(content)) << "a folder path over 255 characters";
    // The outer folder would have been short enough to make. Its absence shows that the length is
    // checked before anything is created.
    EXPECT_FALSE(fs::exists(root.Root() / std::string(150, 's')));
}

TEST_F(LayoutFiles, ThePageListSaveAnswersWhatTheWriteDid)
{
    const Json::Value pages = Parse(LR"({"PageCfg": [{"ID": 1001, "Name": "自选"}], "LastCreatedPageID": 1001})");
    ASSERT_TRUE(SaveMySubPages(pages)) << "the folder is made";
    // Starts null and is filled through the reference, so an equal value must have come from the
    // file.
    Json::Value read;
    LoadMySubPages(read);
    EXPECT_EQ(read, pages);

    fs::remove(UserFile("MySubPages.json"));
    // A folder with something in it takes the file's name, so the write has to fail. The file must
    // go first, since no folder can be made over it.
    fs::create_directories(UserFile("MySubPages.json") / "in-the-way");
    EXPECT_FALSE(SaveMySubPages(pages)) << "a write that fails is no save";

    users->path = LongPath("u").wstring();
    EXPECT_FALSE(SaveMySubPages(pages));
    EXPECT_FALSE(fs::exists(root.Root() / std::string(150, 'u')));
    users->path.clear();
    EXPECT_FALSE(SaveMySubPages(pages));
    // Starts as 5 to tell "left alone" from "set to null". Without a user folder the value is not
    // touched, whereas a missing or broken file sets it to null.
    Json::Value kept(5);
    LoadMySubPages(kept);
    EXPECT_EQ(kept.asInt(), 5) << "nothing is read without a user folder";
}

TEST_F(LayoutFiles, AMissingOrBrokenPageListReadsAsNull)
{
    // The cast gives the list one element type, which a bare nullptr beside string literals would
    // not. The round without a file comes first, as the file cache may keep a text it has read.
    for (const char* text : { static_cast<const char*>(nullptr), "", "{\"PageCfg\": [" }) {
        SCOPED_TRACE(text ? text : "no file");
        std::error_code ignored;
        fs::remove(UserFile("MySubPages.json"), ignored);
        if (text) WriteUser("MySubPages.json", text);
        Json::Value read(5);
        LoadMySubPages(read);
        EXPECT_TRUE(read.isNull());
    }
}

TEST_F(LayoutFiles, TheSharedPageListIsLoadedByTheFirstUseThatFindsItNull)
{
    // The list is shared by the whole process, so it is emptied here and again at the end;
    // otherwise a list loaded in one test would be found by the next.
    GetSharedPageList() = Json::Value();
    WriteUser("MySubPages.json", R"({"LastCreatedPageID": 1004})");
    EXPECT_EQ(GetSharedPageList()[L"LastCreatedPageID"].asInt(), 1004);
    // Written through the returned reference. The file still says 1004, so a second load would
    // bring that number back.
    GetSharedPageList()[L"LastCreatedPageID"] = 1005;
    EXPECT_EQ(GetSharedPageList()[L"LastCreatedPageID"].asInt(), 1005) << "kept, not read again";
    GetSharedPageList() = Json::Value();
}

TEST_F(LayoutFiles, PageFilesLieByTheirId)
{
    EXPECT_EQ(PageFileName(1001), L"sub_1001.json");
    EXPECT_EQ(fs::path(PageFilePath(1001)), UserFile("sub_1001.json"));
    // Id 1000 still belongs to the installation, and 1001 is the first that lies with the user.
    EXPECT_EQ(fs::path(PageFilePath(1000)), root.Root() / "Cfg" / "UICfg" / "sub_1000.json");
    fs::create_directories(UserFile(""));
    ASSERT_TRUE(WritePageFile(PageFilePath(1001), Parse(LR"({"LinkageState": 4})")));
    // The content is passed bare and is wrapped on writing: it goes under LayoutCfg, beside an
    // empty _comment.
    EXPECT_EQ(ReadBack(UserFile("sub_1001.json")), Parse(LR"({"_comment": "", "LayoutCfg": {"LinkageState": 4}})"));
    users->path.clear();
    EXPECT_EQ(PageFilePath(1001), L"") << "no user folder, no user page file";
    // The empty path is what PageFilePath gives without a user folder, so the two can be chained
    // without a check in between.
    EXPECT_FALSE(WritePageFile(L"", Json::Value()));
}

TEST(NextUserPageId, FollowsTheLastIdAndNeverGivesASystemPageId)
{
    struct Case {
        const wchar_t* list;
        std::optional<int> expected;
    };
    // The next id is the last one plus one, but at least 1001: 1500 gives 1501, while 5 and 1000
    // give 1001. A text or a list that is no object counts as no last id. 2147483646 still has a
    // successor that fits an int; 2147483647 and 1e12 have none, so there is no id and not a
    // wrapped one.
    const Case cases[] = {
        { L"{}", 1001 },
        { LR"({"LastCreatedPageID": 5})", 1001 },
        { LR"({"LastCreatedPageID": 1000})", 1001 },
        { LR"({"LastCreatedPageID": 1500})", 1501 },
        { LR"({"LastCreatedPageID": "1500"})", 1001 },
        { LR"({"LastCreatedPageID": 2147483646})", INT_MAX },
        { LR"({"LastCreatedPageID": 2147483647})", std::nullopt },
        { LR"({"LastCreatedPageID": 1e12})", std::nullopt },
        { L"[1]", 1001 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.list)));
        EXPECT_EQ(NextUserPageId(Parse(c.list)), c.expected);
    }
    EXPECT_EQ(NextUserPageId(Json::Value()), 1001);
}

TEST(ParseRectText, ReadsFourCommaSeparatedIntegersAndLeavesTheRestZero)
{
    struct Case {
        const wchar_t* text;
        RECT expected;
    };
    // Reading stops at the first place that does not fit, and the numbers from there on stay 0.
    // "10 ,20,30,40" gives just the 10, because blanks are accepted before a number but not before
    // a comma. A sign is allowed, a fifth number is ignored, and a number too large for an int is
    // cut to the nearest limit while reading goes on.
    const Case cases[] = {
        { L"0, 600, 400, 1200", { 0, 600, 400, 1200 } },
        { L"1,2,3,4", { 1, 2, 3, 4 } },
        { L" -5,\t+6, 7,8,9", { -5, 6, 7, 8 } },
        { L"10,20", { 10, 20, 0, 0 } },
        { L"10 ,20,30,40", { 10, 0, 0, 0 } },
        { L"1,x,3,4", { 1, 0, 0, 0 } },
        { L"", { 0, 0, 0, 0 } },
        { L"99999999999,-99999999999,3,4", { INT_MAX, INT_MIN, 3, 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const RECT r = ParseRectText(c.text);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

}  // namespace
