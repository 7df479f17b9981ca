// The toolbar configuration: control identifiers, the screens' offers and the user's choice
// (old and new user files, sub screens that start a choice of their own), the composite images
// and how long a toolbar may keep them, and files of the wrong shape.
#include <gtest/gtest.h>

#include "HeadlessEnvironment.h"
#include "frame/common/CMsg.h"
#include "frame/panels/ToolbarCfg.h"
#include "frame/theme/FrameTheme.h"
#include "platform/headless.h"
#include "support/PanelStage.h"

namespace {

using frametest::PanelStage;

// Reduces a list of records to its UIDs in list order, so one comparison checks both content and
// order. A null list gives an empty vector.
std::vector<int> Uids(const Json::Value& list)
{
    std::vector<int> uids;
    for (const auto& record : list) uids.push_back(record[L"UID"].asInt());
    return uids;
}

class ToolbarConfig : public testing::Test {
protected:
    ToolbarConfig()
    {
        // Both the configuration and the theme are kept between tests. They are dropped before a
        // test, so that its own files are read, and after it, so that nothing stays for the next
        // one.
        ToolbarCfg::Release();
        ResetFrameThemeForTesting();
    }
    ~ToolbarConfig() override
    {
        ToolbarCfg::Release();
        ResetFrameThemeForTesting();
    }

    // Must be called before the first Instance() of a test, since the files are read when the
    // instance is created.
    void System(const std::string& json) { panel.root.Write("Cfg/UICfg/Toolbar.json", json); }
    void User(const std::string& json) { panel.user.Write("UICfg/Toolbar.json", json); }

    PanelStage panel { "toolbar_cfg" };
};

// UID 7 has no Location and is offered on the main screen only, 8 on both kinds of screen and 9 on
// sub screens only. The CtrlID 999 is there to be replaced, and the user's default choice is 8 on
// the main screen and 9 on the sub screens.
constexpr const char* ThreeButtons = R"({
  "SysCommandBtn": [ {"UID": 7, "Desc": "A", "Call": "UndoCW"},
                     {"UID": 8, "Desc": "B", "Call": "RedoCW", "Location": 3, "CtrlID": 999},
                     {"UID": 9, "Desc": "C", "Call": "About", "Location": 2} ],
  "SysCycleList": [ {"Desc": "1分钟", "cycleType": "143", "num": 1}, {"Desc": "日线", "cycleType": "145", "num": 1} ],
  "FixButton": [ {"UID": 8} ],
  "UserSelectedToolbarFuncs": { "MainScreen": [ {"UID": 8} ], "SubScreen": [ {"UID": 9} ] }
})";

TEST_F(ToolbarConfig, CommandButtonsThenCycleRecordsAreNumberedFrom130AndAFixedButtonSharesItsButtonsNumber)
{
    System(ThreeButtons);
    auto& cfg = ToolbarCfg::Instance();
    // Numbers go up by position, first through the buttons and then on through the cycle records:
    // three buttons take 130 to 132, two cycles 133 and 134. The fixed button has UID 8, the
    // second button, and so gets 131.
    const Json::Value commands = cfg.GetSysCommandBtn();
    const Json::Value cycles = cfg.GetSysCycleList();
    EXPECT_EQ(commands[0][L"CtrlID"].asInt(), 130);
    EXPECT_EQ(commands[1][L"CtrlID"].asInt(), 131) << "a number in the file is replaced";
    EXPECT_EQ(commands[2][L"CtrlID"].asInt(), 132);
    EXPECT_EQ(cycles[0][L"CtrlID"].asInt(), 133);
    EXPECT_EQ(cycles[1][L"CtrlID"].asInt(), 134);
    EXPECT_EQ(cfg.GetFixButton()[0][L"CtrlID"].asInt(), 131);

    EXPECT_EQ(cfg.FindByCtrlID(131)[L"Desc"].asString(), L"B") << "command buttons are searched first";
    EXPECT_EQ(cfg.FindByCtrlID(134)[L"Desc"].asString(), L"日线");
    // The first number that was not given out, one past the last cycle record, finds nothing.
    EXPECT_TRUE(cfg.FindByCtrlID(135).isNull());
}

TEST_F(ToolbarConfig, LocationDecidesWhichScreensOfferAButton)
{
    // Location works as two bits, 1 for the main screen and 2 for sub screens. A missing one
    // counts as main only, 3 is both, and 0 and 4 have neither bit, so UIDs 5 and 6 appear
    // nowhere.
    System(R"({"SysCommandBtn": [ {"UID": 1}, {"UID": 2, "Location": 1}, {"UID": 3, "Location": 2},
                                  {"UID": 4, "Location": 3}, {"UID": 5, "Location": 0}, {"UID": 6, "Location": 4},
                                  {"UID": 7, "Location": "3"} ]})");
    auto& cfg = ToolbarCfg::Instance();
    EXPECT_EQ(Uids(cfg.GetScreenButtons(0)), (std::vector<int> { 1, 2, 4, 7 })) << "a text Location counts as missing";
    EXPECT_EQ(Uids(cfg.GetScreenButtons(1)), (std::vector<int> { 3, 4 }));
    EXPECT_EQ(Uids(cfg.GetScreenButtons(5)), (std::vector<int> { 3, 4 }));
}

TEST_F(ToolbarConfig, AToggleOnASubScreenStartsItsOwnChoiceFromTheSharedOneAndIsSaved)
{
    System(ThreeButtons);
    auto& cfg = ToolbarCfg::Instance();
    // Screen 2 has no choice of its own yet, so the answer comes from the shared SubScreen list,
    // which holds 9.
    EXPECT_TRUE(cfg.IsUserTool(2, 9));
    EXPECT_FALSE(cfg.IsUserTool(2, 8));
    EXPECT_FALSE(cfg.IsUserTool(0, 9)) << "not offered on the main screen";

    // The first toggle copies the shared list to an entry named "2" and then adds 8 to it. The
    // shared list stays as it was, which screen 3 shows.
    cfg.ToggleUserTool(2, 8);
    EXPECT_TRUE(cfg.IsUserTool(2, 8));
    EXPECT_TRUE(cfg.IsUserTool(2, 9));
    EXPECT_FALSE(cfg.IsUserTool(3, 8)) << "other sub screens keep the shared choice";
    EXPECT_EQ(Uids(cfg.GetUserTools(2)), (std::vector<int> { 8, 9 })) << "in command-button order";
    EXPECT_EQ(Uids(cfg.GetUserTools(3)), (std::vector<int> { 9 }));

    const Json::Value saved = panel.ReadUserFile(L"Toolbar.json")[L"UserSelectedToolbarFuncs"];
    // The file keeps the order of choosing, 9 and then 8, while GetUserTools returns the order of
    // the command buttons, 8 and then 9.
    EXPECT_EQ(Uids(saved[L"2"]), (std::vector<int> { 9, 8 }));
    EXPECT_EQ(Uids(saved[L"SubScreen"]), (std::vector<int> { 9 }));
    EXPECT_EQ(Uids(saved[L"MainScreen"]), (std::vector<int> { 8 }));

    // 8 was the main screen's only tool; toggling it off leaves an empty choice, which
    // GetUserTools reports as null.
    cfg.ToggleUserTool(0, 8);
    EXPECT_FALSE(cfg.IsUserTool(0, 8));
    EXPECT_TRUE(cfg.GetUserTools(0).isNull());
    // An unknown UID must not be added: the saved list is still empty afterwards.
    cfg.ToggleUserTool(0, 42);  // names no button
    EXPECT_TRUE(panel.ReadUserFile(L"Toolbar.json")[L"UserSelectedToolbarFuncs"][L"MainScreen"].empty());
}

TEST_F(ToolbarConfig, AnOlderUserFileFeedsTheMainScreenAndIsSavedInTheNewFormOnly)
{
    System(ThreeButtons);
    // The older form has one flat list and no division by screen, so it can feed the main screen
    // only.
    User(R"({"USelectCommand": [ {"UID": 7}, {"UID": 8} ]})");
    auto& cfg = ToolbarCfg::Instance();
    EXPECT_EQ(Uids(cfg.GetUserTools(0)), (std::vector<int> { 7, 8 }));
    EXPECT_EQ(Uids(cfg.GetUserTools(1)), (std::vector<int> { 9 })) << "sub screens keep the system default";

    // The first change saves the whole choice in the new form. The old member must go from the
    // file, or the choice would stand there twice.
    cfg.ToggleUserTool(0, 7);
    const Json::Value saved = panel.ReadUserFile(L"Toolbar.json");
    EXPECT_FALSE(saved.isMember(L"USelectCommand"));
    EXPECT_EQ(Uids(saved[L"UserSelectedToolbarFuncs"][L"MainScreen"]), (std::vector<int> { 8 }));
}

TEST_F(ToolbarConfig, TheToolbarSeesTheSystemRecordsInButtonOrderWhateverTheUserFileHolds)
{
    System(ThreeButtons);
    // The user's record for UID 8 carries a different command and description. Only its UID may
    // count; the rest has to come from the system's record, or the user's file could change what a
    // button does.
    User(R"({"UserSelectedToolbarFuncs": {"MainScreen": [ {"UID": 8, "Call": "Exit", "Desc": "forged"},
                                                           {"UID": 404}, {"UID": 7}, {"UID": 8} ]}})");
    auto& cfg = ToolbarCfg::Instance();
    const Json::Value tools = cfg.GetUserTools(0);
    ASSERT_EQ(Uids(tools), (std::vector<int> { 7, 8 })) << "an unknown UID is not shown, a repeated one once";
    EXPECT_EQ(tools[1][L"Call"].asString(), L"RedoCW");
    EXPECT_EQ(tools[1][L"Desc"].asString(), L"B");
    EXPECT_EQ(tools[1][L"CtrlID"].asInt(), 131);

    // Only 7 is taken out. The list is saved as it was read otherwise, with the unknown 404 and
    // the repeated 8, although the toolbar shows neither of these.
    cfg.ToggleUserTool(0, 7);
    const Json::Value saved = panel.ReadUserFile(L"Toolbar.json")[L"UserSelectedToolbarFuncs"][L"MainScreen"];
    EXPECT_EQ(Uids(saved), (std::vector<int> { 8, 404, 8 })) << "the unknown UID stays in the file";
}

TEST_F(ToolbarConfig, WithoutAUserFolderTheDefaultHoldsAndNothingIsWritten)
{
    System(ThreeButtons);
    panel.users->dataFolder.clear();
    auto& cfg = ToolbarCfg::Instance();
    EXPECT_EQ(Uids(cfg.GetUserTools(0)), (std::vector<int> { 8 }));
    cfg.ToggleUserTool(0, 7);
    // With no folder to write to, saving still reports success; the changed choice lives on in
    // memory only.
    EXPECT_TRUE(cfg.SaveUserSelection());
    EXPECT_EQ(Uids(cfg.GetUserTools(0)), (std::vector<int> { 7, 8 })) << "the change stays in memory";
    EXPECT_FALSE(std::filesystem::exists(panel.user.Path() / "UICfg"));
}

TEST(ToolbarConfigFiles, FilesOfTheWrongShapeGiveEmptyListsOrTheSystemDefault)
{
    struct Case {
        const char* name;
        std::string system, user;
        // The UIDs expected on the main screen. The first one's control number is compared only
        // when this list is not empty, so rows without tools give 0 there.
        std::vector<int> main;
        int commands;
        int firstCtrlId;
    };
    // A user file that cannot be parsed leaves the system's default, tool 8 with number 131. A
    // file that parses but holds the choice as an array gives no tools instead. UIDs written as
    // text or as a fraction match nothing, so only the third button answers to 7, with number 132;
    // of two buttons with UID 7 the first one wins, with 130.
    const std::vector<Case> cases {
        { "lists of the wrong type", R"({"SysCommandBtn": "x", "SysCycleList": 3, "FixButton": {"a": 1}})", "", {}, 0, 0 },
        { "the user file is no JSON", ThreeButtons, "{\"UserSelectedToolbarFuncs\": [", { 8 }, 3, 131 },
        { "the choice is an array", ThreeButtons, R"({"UserSelectedToolbarFuncs": [1, 2]})", {}, 3, 0 },
        { "UIDs of the wrong type never match", R"({"SysCommandBtn": [ {"UID": "7"}, {"UID": 7.5}, {"UID": 7} ],
                      "UserSelectedToolbarFuncs": {"MainScreen": [ {"UID": "7"}, {"UID": 7} ]}})", "", { 7 }, 3, 132 },
        { "duplicate UIDs: the first button wins", R"({"SysCommandBtn": [ {"UID": 7, "Desc": "first"}, {"UID": 7} ],
                      "UserSelectedToolbarFuncs": {"MainScreen": [ {"UID": 7} ]}})", "", { 7 }, 2, 130 },
        { "no system file", "", R"({"UserSelectedToolbarFuncs": {"MainScreen": [ {"UID": 7} ]}})", {}, 0, 0 },
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This test has no fixture, so it drops the instance itself, before the new folders are
        // made and Instance() reads them.
        ToolbarCfg::Release();
        // Folders of each case's own: the file cache keeps what it once read at a path.
        PanelStage panel("toolbar_cfg_case" + std::to_string(++number));
        if (!c.system.empty()) panel.root.Write("Cfg/UICfg/Toolbar.json", c.system);
        if (!c.user.empty()) panel.user.Write("UICfg/Toolbar.json", c.user);
        auto& cfg = ToolbarCfg::Instance();
        const Json::Value tools = cfg.GetUserTools(0);
        EXPECT_EQ(Uids(tools), c.main);
        if (!tools.empty()) {
            EXPECT_EQ(tools[0][L"CtrlID"].asInt(), c.firstCtrlId);
        }
        EXPECT_EQ(static_cast<int>(cfg.GetSysCommandBtn().size()), c.commands);
        // Run against each shape, since a toggle also writes into lists that may be missing or of
        // the wrong type.
        cfg.ToggleUserTool(0, 7);  // never raises, whatever the shape
    }
    // Drops the last case's instance, whose folders went with the end of the loop.
    ToolbarCfg::Release();
}


// Builds on the configuration fixture, whose constructor has already dropped the old instance and
// theme when the files and skins are written here.
class ToolbarImages : public ToolbarConfig {
protected:
    ToolbarImages()
    {
        // The UIDs sit on both sides of the drawing tools' range: 500 and 999 are inside, 499 and
        // 1000 just outside. UID 1 repeats the image "a", UID 2 names one the theme lacks and UID
        // 3 has none.
        System(R"({"SysCommandBtn": [ {"UID": 499, "image": "a"}, {"UID": 500, "image": "b"}, {"UID": 999, "image": "c"},
                                     {"UID": 1000, "image": "d"}, {"UID": 1, "image": "a"}, {"UID": 2, "image": "gone"},
                                     {"UID": 3} ]})");
        panel.AddSkin(L"工具栏", L"背景", 4, 2, 0xFF102030);
        for (const wchar_t* name : { L"a", L"b", L"c", L"d", L"切换" }) {
            // The two groups differ in width and colour, so a composite tells where its icon came
            // from: three cells of 5 make 15 pixels, three of 6 make 18.
            panel.AddSkin(L"工具栏", name, 5, 4, 0xFF00FF00);
            panel.AddSkin(L"画线", name, 6, 4, 0xFFFF0000);
        }
        panel.SetColour(L"工具栏背景色", L"0x000000");
        // Loaded last, once the skins and the colour are in place.
        LoadFrameTheme();
    }

    static Gdiplus::ARGB Pixel(const ToolbarCfg::Image& image, int x, int y)
    {
        Gdiplus::Color c;
        image->GetPixel(x, y, &c);
        return c.GetValue();
    }
};

TEST_F(ToolbarImages, DrawingToolsTakeTheirIconsFromTheDrawingGroupAndEachNameIsBuiltOnce)
{
    auto& cfg = ToolbarCfg::Instance();
    cfg.LoadImages();
    // The first button of a name decides its icon: 499 takes "a" from "工具栏", so UID 1 shares it.
    ASSERT_TRUE(cfg.GetImage(L"a"));
    EXPECT_EQ(cfg.GetImage(L"a")->GetWidth(), 15u);
    EXPECT_EQ(cfg.GetImage(L"b")->GetWidth(), 18u) << "UID 500 draws from 画线";
    EXPECT_EQ(cfg.GetImage(L"c")->GetWidth(), 18u) << "UID 999 draws from 画线";
    EXPECT_EQ(cfg.GetImage(L"d")->GetWidth(), 15u) << "UID 1000 draws from 工具栏";
    EXPECT_EQ(cfg.GetImage(L"a")->GetHeight(), 4u);
    EXPECT_TRUE(cfg.GetImage(L"切换"));
    EXPECT_FALSE(cfg.GetImage(L"展开")) << "the theme lacks it";
    EXPECT_FALSE(cfg.GetImage(L"gone"));
    EXPECT_FALSE(cfg.GetImage(L""));

    // Every cell shows the icon over the stretched background.
    const auto image = cfg.GetImage(L"b");
    // The first and last columns of the three 6-pixel cells, which shows that the icon fills each
    // cell with no gap or shift between them.
    for (const int x : { 0, 5, 6, 11, 12, 17 }) EXPECT_EQ(Pixel(image, x, 2), 0xFFFF0000u) << x;
}

TEST_F(ToolbarImages, TheBackgroundFillsTheCompositeWhereTheIconIsTransparent)
{
    // Replaces the green icon with a wholly transparent one of the same size before the images are
    // built, so only the background can give the pixels their colour.
    panel.AddSkin(L"工具栏", L"a", 5, 4, 0x00000000);
    auto& cfg = ToolbarCfg::Instance();
    cfg.LoadImages();
    const auto image = cfg.GetImage(L"a");
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixel(image, 0, 0), 0xFF102030u);
    // The last pixel of the 15 by 4 composite. The background skin is just 4 by 2, so it has to be
    // stretched to reach here.
    EXPECT_EQ(Pixel(image, 14, 3), 0xFF102030u);
}

TEST_F(ToolbarImages, AToolbarKeepsItsImagesUntilItFetchesAgainWhateverAnotherToolbarDeletes)
{
    auto& cfg = ToolbarCfg::Instance();
    cfg.LoadImages();
    // Both handles share one picture with the configuration, and each keeps it alive on its own.
    ToolbarCfg::Image mainToolbar = cfg.GetImage(L"a");
    ToolbarCfg::Image screenToolbar = cfg.GetImage(L"a");
    ASSERT_TRUE(mainToolbar);

    // Theme change: the notifier retires and rebuilds; the main toolbar switches and deletes the
    // retired set while the screen's toolbar has not had its refresh yet.
    panel.AddSkin(L"工具栏", L"a", 5, 4, 0xFF0000FF);
    // Retiring moves the current set aside, so a name finds nothing until LoadImages has built the
    // new set.
    cfg.RetireImages();
    EXPECT_FALSE(cfg.GetImage(L"a"));
    cfg.LoadImages();
    // The main toolbar fetches its new picture before the retired set is deleted. The deletion
    // drops only the configuration's references, and the screen toolbar's handle still holds the
    // old picture.
    mainToolbar = cfg.GetImage(L"a");
    cfg.DeleteRetiredImages();
    EXPECT_TRUE(cfg.RetiredImagesForTesting().empty());
    EXPECT_EQ(Pixel(screenToolbar, 1, 1), 0xFF00FF00u) << "the old picture still paints";
    EXPECT_EQ(Pixel(mainToolbar, 1, 1), 0xFF0000FFu);

    // A second change before the screen's toolbar switched frees nothing it holds.
    cfg.RetireImages();
    // Retiring twice without a rebuild in between must not disturb a picture that is still held
    // outside.
    cfg.RetireImages();
    EXPECT_EQ(Pixel(screenToolbar, 1, 1), 0xFF00FF00u);
    // The handle is the last owner of the first picture, so the picture is freed as soon as that
    // toolbar fetches again.
    EXPECT_EQ(screenToolbar.use_count(), 1);
}

TEST_F(ToolbarImages, AThemeChangeThroughTheNotifierRebuildsTheImagesBeforeTheToolbarsHear)
{
    auto& cfg = ToolbarCfg::Instance();
    cfg.LoadImages();
    // Keeping this handle also keeps the old picture's address in use, so the later comparison of
    // the two pointers cannot be fooled by a reused address.
    const ToolbarCfg::Image before = cfg.GetImage(L"a");
    panel.AddSkin(L"工具栏", L"a", 5, 4, 0xFF0000FF);

    CMsg::GetInstance();  // registered at this test's centre
    // Post only queues the notice; Deliver and the pump after it carry it through, and the test
    // itself calls neither RetireImages nor LoadImages.
    panel.stage.kit.normal->Post(MsgThemeChanged, Json::Value(2), nullptr);
    panel.stage.kit.normal->Deliver();
    platform::headless::PumpUntilIdle();

    const ToolbarCfg::Image after = cfg.GetImage(L"a");
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(Pixel(after, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(cfg.RetiredImagesForTesting().count(L"a"), 1u) << "kept until a toolbar has switched";
}

}  // namespace
