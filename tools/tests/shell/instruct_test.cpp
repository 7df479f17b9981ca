// The instruction provider: its list, its construction (the user-guide window, the alarm switch,
// the guide file) and the user-guide window's two messages.
#include "ToolsStage.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "sdk/files/JsonFile.h"
#include "sdk/json/reader.h"
#include "platform/codec.h"
#include "sdk/util/JsonConvert.h"
#include "tools/shell/UserGuideWindow.h"
#include "tools/shell/ZRToolsInstruct.h"

namespace {

using toolstest::Handle;

// Builds instruction providers against a guide file in the test's own root and checks what they
// list, run, show and write back. A provider reads the guide file and makes its hidden user-guide
// window while it is constructed, so files and services that matter have to be in place before
// Make is called. After that the tests drive it by sending the guide window its link and options
// messages, or by calling its execute methods directly. Results are read from the file's bytes,
// the provider's in-memory configuration and the recording services of the stage.
constexpr const char* GuideFile = "Cfg/UICfg/UserGuide.json";
// Covers the shapes a link can meet: a normal tip, a tip with the same name as the settings link,
// an entry that is a number, and an unknown entry that has to survive a rewrite.
constexpr const char* ShippedGuide = R"({
  "MARGIN_CX": 7,
  "MARGIN_CY": 5,
  "ShowFunctionIntroduce": true,
  "Format": "%s %s",
  "Link": { "MAX_SHOW": 2, "html": "联动" },
  "PopupSettingDlg": { "MAX_SHOW": 1, "html": "同名的提示" },
  "Number": 12,
  "Unknown": { "kept": [1, 2] }
})";

class InstructStage : public toolstest::ToolsStage {
protected:
    // Opened in binary so that line ends are not converted and two readings can be compared byte
    // for byte. A file that cannot be opened gives an empty string.
    std::string FileBytes() const
    {
        std::ifstream file(root.Root() / GuideFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    Json::Value FileJson() const
    {
        std::string bytes = FileBytes();
        // The byte order mark is cut off first, so the comparison does not depend on whether the
        // file was written with one.
        if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
        Json::Value value;
        Json::Reader().parseUtf8(bytes, value);
        return value;
    }
    bool FileExists() const { return std::filesystem::exists(root.Root() / GuideFile); }
    static Handle<zrtools::ZRToolsInstruct> Make() { return Handle<zrtools::ZRToolsInstruct>(new zrtools::ZRToolsInstruct()); }
    // Sends message 1280 as a tip does, with the text (or null).
    static void SendLink(const Handle<zrtools::ZRToolsInstruct>& provider, const wchar_t* text)
    {
        ::SendMessageW(provider->GuideWindow().GetSafeHwnd(), zrtools::GuideLinkMsg,
                       reinterpret_cast<WPARAM>(text), 0);
    }
};

TEST_F(InstructStage, ListsTheTwentyEightInstructionsAnewEachTime)
{
    const auto provider = Make();
    // Two calls must give equal but separate lists. The first is then changed, and a third call
    // still has to show the untouched name, which proves that callers cannot alter the provider's
    // own data.
    const auto first = provider->GetInstructs({});
    const auto second = provider->GetInstructs({});
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 28u);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(*first, *second);
    (*first)[0][L"Name"] = L"changed";
    EXPECT_EQ((*provider->GetInstructs({}))[0].at(L"Name"), L"预警开关");

    std::set<std::wstring> names;
    for (const auto& record : *second) {
        EXPECT_EQ(record.size(), 4u);
        names.insert(record.at(L"Instruct"));
    }
    // The set drops duplicates, so 28 names out of 28 records means that each instruction name is
    // unique.
    EXPECT_EQ(names.size(), 28u);
    const auto find = [&](const wchar_t* name) {
        for (const auto& record : *second)
            if (record.at(L"Instruct") == name) return record;
        // An unknown name gives an empty record, on which at() throws, so a missing instruction
        // fails the test.
        return Veko::Interface::InstructRecord();
    };
    EXPECT_EQ(find(L"ScreenCapture").at(L"Name"), L"截屏");
    EXPECT_EQ(find(L"ScreenCapture").at(L"Description"), L"截屏");
    EXPECT_EQ(find(L"ChangeCurCWtoNews").at(L"Searchable"), L"true");
    EXPECT_EQ(find(L"ChangeCurCWtoWeb").at(L"Searchable"), L"false");
    EXPECT_EQ(second->front().at(L"Instruct"), L"AlertSwitch");
    EXPECT_EQ(second->back().at(L"Instruct"), L"DragAndModifyAlarmOrder");

    // Filled beforehand and shared by all the calls below, so a single write by any instruction
    // would show in the check after the loop.
    Json::Value result(L"as the caller set it");
    for (const auto& record : *second) {
        const std::wstring& name = record.at(L"Instruct");
        provider->ExecuteJson(name, Json::Value(), result);
        const Json::Value answer = provider->Execute(name, {}, {});
        // The overlay picker answers what its default 确定 gave unattended: nothing picked.
        if (name == L"AddOvlpStk") {
            EXPECT_TRUE(answer[L"SelStks"].isArray());
            EXPECT_EQ(answer[L"SelStks"].size(), 0u);
            continue;
        }
        // So does the block picker: an empty list, nothing chosen.
        if (name == L"AddBlock") {
            EXPECT_EQ(answer, ParseJsonText(LR"({"BlockID": "", "BlockName": ""})"));
            continue;
        }
        EXPECT_TRUE(answer.isNull()) << std::string(name.begin(), name.end());
    }
    EXPECT_EQ(result.asString(), L"as the caller set it");
}

TEST_F(InstructStage, ConstructionMakesTheGuideWindowAndTurnsAnExistingAlarmManagerOn)
{
    // Has to come before Make, since the margins and the introduction flag checked below are taken
    // from the file at construction.
    root.Write(GuideFile, ShippedGuide);
    {
        const auto provider = Make();
        const HWND guide = provider->GuideWindow().GetSafeHwnd();
        ASSERT_TRUE(::IsWindow(guide));
        wchar_t text[64] {};
        ::GetClassNameW(guide, text, 64);
        EXPECT_STREQ(text, zrtools::UserGuideClassName);
        ::GetWindowTextW(guide, text, 64);
        EXPECT_STREQ(text, zrtools::UserGuideTitle);
        EXPECT_FALSE(::IsWindowVisible(guide));
        EXPECT_EQ(provider->MarginX(), 7);
        EXPECT_EQ(provider->MarginY(), 5);
        EXPECT_TRUE(provider->IntroductionPending());
        // Added after the first provider, which therefore found no manager to switch. The second
        // provider finds it and must switch it on exactly once.
        const auto alarms = Add<toolstest::FakeAlarmMgr>();
        EXPECT_TRUE(alarms->switches.empty()) << "made before the manager";
        const auto withManager = Make();
        EXPECT_EQ(alarms->switches, std::vector<bool> { true });
        EXPECT_TRUE(::IsWindow(withManager->GuideWindow().GetSafeHwnd()));
    }
}

TEST_F(InstructStage, TheGuideWindowGoesWithItsProvider)
{
    HWND guide;
    {
        const auto provider = Make();
        // The bare window handle is kept past the inner block, where the provider's only reference
        // ends, so that the window's end can be checked afterwards.
        guide = provider->GuideWindow().GetSafeHwnd();
    }
    EXPECT_FALSE(::IsWindow(guide));
}

TEST_F(InstructStage, ALinkToTheSettingsOpensThemAndLeavesTheFileAsItWas)
{
    root.Write(GuideFile, ShippedGuide);
    const std::string before = FileBytes();
    auto provider = Make();
    // The guide file also has a tip of this name with MAX_SHOW 1. The settings link must win over
    // it: the instruction runs with its two tab parameters and the tip is not set to 0.
    SendLink(provider, L"PopupSettingDlg");
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"PopupSettingDlg");
    EXPECT_EQ(instructions->executed[0].params,
              (Veko::Interface::InstructParams { { L"MainTab", L"1" }, { L"SubTab", L"0" } }));
    EXPECT_EQ(FileBytes(), before) << "even with a tip of that name";

    // Without the instruction service the link has nothing to run, and it still must not fall back
    // to switching off the tip of the same name.
    Remove(instructions);
    SendLink(provider, L"PopupSettingDlg");
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(InstructStage, ALinkNamingATipSwitchesItOffInTheFileAndInMemory)
{
    root.Write(GuideFile, ShippedGuide);
    // The expected document is the original with one value changed. Comparing the whole of it
    // shows that the rewrite keeps the margins, the number and the unknown entry.
    Json::Value expected = FileJson();
    ASSERT_TRUE(expected.isObject());
    auto provider = Make();
    SendLink(provider, L"Link");
    expected[L"Link"][L"MAX_SHOW"] = 0;
    EXPECT_EQ(FileJson(), expected);
    // The copy in memory has to change together with the file, or this provider would go on with
    // the old limit of 2.
    EXPECT_EQ(provider->GuideConfig()[L"Link"][L"MAX_SHOW"].asInt(), 0);
    EXPECT_TRUE(instructions->executed.empty());
}

TEST_F(InstructStage, TipTextsComeFromTheFileReadAtConstruction)
{
    root.Write(GuideFile, ShippedGuide);
    auto provider = Make();
    // Overwritten after construction, so the provider must still use "%s %s" and give "Y X". A
    // fresh read would give "changed Y".
    root.Write(GuideFile, R"({"Format": "changed %s"})");
    Json::Value entry(Json::objectValue);
    entry[L"template"] = L"Format";
    entry[L"param"].append(L"X");
    entry[L"html"] = L"fallback";
    EXPECT_EQ(provider->FormatGuideText(entry, L"Y"), L"Y X");
    entry[L"template"] = L"Absent";
    EXPECT_EQ(provider->FormatGuideText(entry, L"Y"), L"fallback");
}

TEST_F(InstructStage, ALinkThatNamesNoTipWritesNothing)
{
    root.Write(GuideFile, ShippedGuide);
    const std::string before = FileBytes();
    auto provider = Make();
    const std::wstring longName(5000, L'提');
    // These cover a name the file lacks, an entry that is no object, an empty text, a very long
    // name and a null pointer. None of them may cause a write, not even one with equal content in
    // another layout.
    for (const wchar_t* text : { L"Absent", L"Number", L"", longName.c_str(), static_cast<const wchar_t*>(nullptr) }) {
        SendLink(provider, text);
        EXPECT_EQ(FileBytes(), before);
    }
}

TEST_F(InstructStage, ABadGuideFileGivesNoTipsAndIsNeverWritten)
{
    // The JSON is well formed and has a proper Link tip, so only its size, 5 * 1024 * 1024
    // characters of html, can be the reason to refuse it.
    const std::string big = "{\"Link\": {\"MAX_SHOW\": 1, \"html\": \"" + std::string(5 * 1024 * 1024, 'x') + "\"}}";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        { "array", R"([{"Link": {"MAX_SHOW": 1}}])" },
        { "not json", "{\"Link\": " },
        { "5 MB", big },
        { "tip is a number", R"({"Link": 3})" },
    };
    for (const auto& c : cases) {
        root.Write(GuideFile, c.text);
        const std::string before = FileBytes();
        auto provider = Make();
        // In the array and the big file a Link tip is present in the text, so a provider that
        // accepted them would write here.
        SendLink(provider, L"Link");
        EXPECT_EQ(FileBytes(), before) << c.what;
        EXPECT_FALSE(provider->IntroductionPending()) << c.what;
        // None of these files gives a margin, and -1 is the value for one that is not set.
        EXPECT_EQ(provider->MarginX(), -1) << c.what;
    }

    // Switching a tip off must not create the file either.
    std::filesystem::remove(root.Root() / GuideFile);
    auto provider = Make();
    SendLink(provider, L"Link");
    EXPECT_FALSE(FileExists()) << "a missing file stays missing";
    EXPECT_TRUE(provider->GuideConfig().isNull());
}

TEST_F(InstructStage, OptionChangesReachTheSwitchThroughTheGuideWindow)
{
    // The service has to be there before Make, because the switch takes its first value when the
    // guide window is made.
    const auto options = Add<frametest::RecordingOptionSvc>();
    options->tree[L"用户引导启用"] = false;
    auto provider = Make();
    EXPECT_FALSE(zrtools::IsUserGuideOn()) << "read when the window is made";
    // Changing the option alone does nothing for the switch. It is read again when the window gets
    // the message.
    options->tree[L"用户引导启用"] = true;
    ::SendMessageW(provider->GuideWindow().GetSafeHwnd(), zrtools::GuideOptionsChangedMsg, 0, 0);
    EXPECT_TRUE(zrtools::IsUserGuideOn());
    options->tree[L"用户引导启用"] = false;
    ::SendMessageW(provider->GuideWindow().GetSafeHwnd(), zrtools::GuideOptionsChangedMsg, 0, 0);
    EXPECT_FALSE(zrtools::IsUserGuideOn());

    // With the service gone there is nothing to read, so the switch keeps its last value, false,
    // and does not return to the default.
    Remove(options);
    ::SendMessageW(provider->GuideWindow().GetSafeHwnd(), zrtools::GuideOptionsChangedMsg, 0, 0);
    EXPECT_FALSE(zrtools::IsUserGuideOn()) << "without the option service the switch stays";
    // This service has an empty tree, so the option is absent and the switch goes on. The test
    // thereby also ends with the guide switched on.
    const auto restore = Add<frametest::RecordingOptionSvc>();
    ::SendMessageW(provider->GuideWindow().GetSafeHwnd(), zrtools::GuideOptionsChangedMsg, 0, 0);
    EXPECT_TRUE(zrtools::IsUserGuideOn()) << "absent means on";
}

TEST_F(InstructStage, TheShippedGuideFileNamesEveryTipTheTerminalAsksFor)
{
    // Reads the staged guide file itself, not one written into the test's root.
    const Json::Value guide = Veko::Utility::ReadJsonFile(std::wstring(STAGED_GUIDE_FILE), {});
    ASSERT_TRUE(guide.isObject());
    EXPECT_FALSE(guide[L"ShowFunctionIntroduce"].asBool());
    for (const wchar_t* tip : { L"KLineHelp", L"DrawOrder", L"ESC", L"Hide_Navi", L"Param_set", L"ReportWindowHelp",
                                L"Report_Tab", L"Report_Trade", L"Tool_Replace", L"Link", L"Wnd_Scroll", L"Hot_Trade",
                                L"ToolTips", L"Arbitrage" }) {
        ASSERT_TRUE(guide[tip].isObject()) << tip;
        EXPECT_GE(guide[tip][L"MAX_SHOW"].asInt(), 1) << tip;
        const Json::Value& format = guide[tip][L"template"];
        // Each tip needs a text it can show: its own html, or a template that names a string at
        // the top level of the same file.
        EXPECT_TRUE(guide[tip][L"html"].isString() || (format.isString() && guide[format.asString()].isString())) << tip;
    }
}

}  // namespace

namespace {

// The counters live outside the fixture because the makers below capture nothing. They outlast a
// test and are therefore set to zero before each use.
int g_managerRuns = 0;
int g_virtualListRuns = 0;

// The boards' and the calendar-spread report's menus reach the two managers through the JSON
// road; nothing else goes that way.
TEST_F(InstructStage, OnlyTheTwoManagersRunThroughTheJsonRoadWithTextParameters)
{
    // Starts from the makers already set and replaces three, so the other slots stay as they were.
    zrtools::ToolsMakers makers = zrtools::GetToolsMakers();
    makers.blockManager = [] { ++g_managerRuns; };
    makers.virtualStockList = [] { ++g_virtualListRuns; };
    // Returns a real block, so if AddBlock ran through ExecuteJson its answer could show up in the
    // result, which must stay "kept".
    makers.addBlock = [] { return std::optional<zrtools::NewBlock>(zrtools::NewBlock { L"B", L"板块" }); };
    zrtools::SetToolsMakers(makers);
    g_managerRuns = g_virtualListRuns = 0;
    const auto provider = Make();
    const struct {
        const wchar_t* name;
        const wchar_t* params;
        int managerRuns;
        int virtualListRuns;
    } cases[] = {
        { L"SelfBlockMgr", L"null", 1, 0 },
        { L"SelfBlockMgr", LR"({"From": "Boards"})", 1, 0 },
        { L"VStockMgrUISet", L"null", 0, 1 },
        { L"VStockMgrUISet", L"{}", 0, 1 },
        { L"SelfBlockMgr", LR"({"From": 1})", 0, 0 },
        { L"SelfBlockMgr", LR"(["SelfBlockMgr"])", 0, 0 },
        { L"SelfBlockMgr", LR"("text")", 0, 0 },
        { L"VStockMgrUISet", LR"({"A": {"B": "c"}})", 0, 0 },
        { L"AddBlock", L"null", 0, 0 },
        { L"selfblockmgr", L"null", 0, 0 },
    };
    // A manager runs when the parameters are null or an object whose values are all text, as in
    // {"From": "Boards"}. A number, a nested object, an array or a bare text stops it, and the
    // name must match in case, so "selfblockmgr" runs nothing.
    for (const auto& c : cases) {
        g_managerRuns = g_virtualListRuns = 0;
        Json::Value result(L"kept");
        provider->ExecuteJson(c.name, ParseJsonText(c.params), result);
        EXPECT_EQ(g_managerRuns, c.managerRuns) << platform::WideToUtf8(c.name) << " " << platform::WideToUtf8(c.params);
        EXPECT_EQ(g_virtualListRuns, c.virtualListRuns) << platform::WideToUtf8(c.name) << " " << platform::WideToUtf8(c.params);
        EXPECT_EQ(result.asString(), L"kept");
    }
}

}  // namespace
