// The staged strategy platform with the shipped catalogue and scripts, in the assembled terminal:
// the manager's service is there once the components have started, the built-in 运行记录 runs
// (once, also after a second start), an instance the user loaded comes back stopped at the next
// start with its data key under a new identifier, and the host ends in time while a script is
// busy in its OnMsg.
#include "AssembledHost.h"

namespace assembledhost {

namespace {

// A strategy whose OnMsg never returns by itself; it leaves "looping" beside itself on entry.
constexpr const char* LoopScript = R"(import os
import StrategyManage

class Loop(StrategyManage.StrategyBase):
    def OnMsg(self, msg):
        open(os.path.join(os.path.dirname(__file__), 'looping'), 'w').close()
        while True:
            pass

class Factory(StrategyManage.StrategyFactoryI):
    def CreateObj(self, param):
        return Loop()

def init():
    StrategyManage.RegisterStrategy('循环策略', Factory())
    return True
)";

class AssembledStrategies : public AssembledTerminal {
protected:
    // The shipped tree, with the looping strategy.
    void MakeTreeWithLoop()
    {
        MakeTree(false);
        AddTestScript("LoopStrategy.py", LoopScript,
                      R"([ { "Name": "循环策略", "Index": 90, "Type": 0, "FileType": 1, "FileName": "LoopStrategy" } ])");
    }

    // The shipped tree with the smart-order library put in place by `damage`: the terminal starts
    // and ends as ever, no crash; the script strategies run, neither SmartOrder nor Reorder runs,
    // and the log names the library.
    void StartsWithoutThePlugIn(const std::function<void(const fs::path&)>& damage)
    {
        MakeTree(false);
        const fs::path library = Root() / "bin" / "Components" / "libAutoOrderStgy.so";
        fs::remove(library);
        damage(library);
        ASSERT_NO_FATAL_FAILURE(StartHost());
        Facts facts;
        ASSERT_TRUE(Eventually([&] { return Is(facts = Ask("strategies"), "service", "1") && RunsOne(facts, "运行记录"); }, 120s))
            << Describe(facts) << m_host->Output();
        for (const char* name : { "SmartOrder", "Reorder" })
            for (const int at : Of(facts, name)) EXPECT_FALSE(Is(facts, "running" + std::to_string(at), "1")) << name << " " << Describe(facts);
        EXPECT_FALSE(Is(Ask("strategyload 示例后台策略 rb2705"), "id", "")) << "the scripts still load";
        ASSERT_NO_FATAL_FAILURE(QuitHost());
        EXPECT_TRUE(fs::is_empty(Root() / "Dump")) << "no crash report";
        for (const wchar_t* name : { L"SmartOrder", L"Reorder" })
            EXPECT_TRUE(Logged(std::wstring(L"策略库载入失败，") + name + L"不能运行：" +
                               platform::Utf8ToWide((Root() / "bin" / "Components").string()) + L"/AutoOrderStgy.dll"))
                << "the log names " << platform::WideToUtf8(name) << "'s library";
    }
};

TEST_F(AssembledStrategies, TheBuiltInRunsOnceAndALoadedInstanceComesBackStoppedWithItsKey)
{
    MakeTree(false);
    ASSERT_NO_FATAL_FAILURE(StartHost());
    Facts facts;
    ASSERT_TRUE(Eventually([&] {
        facts = Ask("strategies");
        const auto records = Of(facts, "运行记录");
        return Is(facts, "service", "1") && records.size() == 1 && Is(facts, "running" + std::to_string(records[0]), "1");
    }, 120s)) << Describe(facts) << m_host->Output();
    const Facts loaded = Ask("strategyload 示例后台策略 rb2705");
    const std::string first = loaded.count("id") ? loaded.at("id") : std::string();
    ASSERT_FALSE(first.empty()) << Describe(loaded);
    facts = Ask("strategies");
    ASSERT_EQ(Of(facts, "示例后台策略").size(), 1u) << Describe(facts);
    ASSERT_NO_FATAL_FAILURE(QuitHost());

    // The second start: one 运行记录, running; the loaded one back, stopped, with its key, under a
    // new identifier (its old record goes). The probe reads a fresh command file.
    fs::remove(m_base / "commands.txt");
    fs::remove(m_base / "results.txt");
    fs::remove(m_base / "frame.started");
    ASSERT_NO_FATAL_FAILURE(StartHost());
    ASSERT_TRUE(Eventually([&] {
        facts = Ask("strategies");
        const auto records = Of(facts, "运行记录");
        return Is(facts, "service", "1") && records.size() == 1 && Is(facts, "running" + std::to_string(records[0]), "1") &&
               Of(facts, "示例后台策略").size() == 1;
    }, 120s)) << Describe(facts) << m_host->Output();
    const int back = Of(facts, "示例后台策略")[0];
    const std::string at = std::to_string(back);
    EXPECT_TRUE(Is(facts, "shown" + at, "1")) << Describe(facts);
    EXPECT_TRUE(Is(facts, "running" + at, "0")) << Describe(facts);
    EXPECT_TRUE(Is(facts, "keys" + at, "1")) << Describe(facts);
    EXPECT_TRUE(Is(facts, "code" + at, "rb2705")) << Describe(facts);
    EXPECT_NE(facts["id" + at], first) << "a new identifier";
    ASSERT_NO_FATAL_FAILURE(QuitHost());
    EXPECT_TRUE(fs::is_empty(Root() / "Dump")) << "no crash report";
    EXPECT_FALSE(fs::exists(Stage / "bin" / "Strategy" / "__pycache__")) << "nothing written beside the shipped scripts";
}

TEST_F(AssembledStrategies, TheHostEndsInTimeWhileAScriptLoopsInItsOnMsg)
{
    ASSERT_NO_FATAL_FAILURE(MakeTreeWithLoop());
    ASSERT_NO_FATAL_FAILURE(StartHost());
    Facts loaded;
    ASSERT_TRUE(Eventually([&] {
        loaded = Ask("strategyload 循环策略 rb2705");
        return loaded.count("id") && !loaded.at("id").empty();
    }, 120s)) << Describe(loaded) << m_host->Output();
    const std::string id = loaded.at("id");
    EXPECT_TRUE(Is(Ask("strategystart " + id), "running", "1"));
    EXPECT_TRUE(Is(Ask("strategymsg " + id), "delegate", "1"));
    ASSERT_TRUE(Eventually([&] { return fs::exists(Root() / "bin" / "script" / "looping"); }, 30s)) << m_host->Output();
    const auto asked = std::chrono::steady_clock::now();
    Ask("quit", 30s);
    const auto code = m_host->Wait(60s);
    ASSERT_TRUE(code.has_value()) << m_host->Output();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 10s) << "the end waited for the script";
    EXPECT_EQ(*code, 1) << m_host->Output();
    EXPECT_TRUE(fs::is_empty(Root() / "Dump")) << "no crash report";
}

TEST_F(AssembledStrategies, AnEndWithNothingRunningIsAsBefore)
{
    ASSERT_NO_FATAL_FAILURE(MakeTreeWithLoop());
    ASSERT_NO_FATAL_FAILURE(StartHost());
    ASSERT_TRUE(Eventually([&] { return Is(Ask("strategies"), "service", "1"); }, 120s)) << m_host->Output();
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(QuitHost());
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 10s);
    EXPECT_TRUE(fs::is_empty(Root() / "Dump"));
}

TEST_F(AssembledStrategies, TheIntactPlugInRunsSmartOrderAndReorderWithNothingLogged)
{
    MakeTree(false);
    ASSERT_NO_FATAL_FAILURE(StartHost());
    Facts facts;
    ASSERT_TRUE(Eventually([&] {
        facts = Ask("strategies");
        return RunsOne(facts, "SmartOrder") && RunsOne(facts, "Reorder") && RunsOne(facts, "运行记录");
    }, 120s)) << Describe(facts) << m_host->Output();
    ASSERT_NO_FATAL_FAILURE(QuitHost());
    EXPECT_FALSE(Logged(L"策略库载入失败"));
}

// The smart-order library missing, cut short (a broken copy), or some other library in its place.
TEST_F(AssembledStrategies, AMissingPlugInLibraryKeepsItsStrategiesFromRunningAndIsLogged)
{
    StartsWithoutThePlugIn([](const fs::path&) {});
}

TEST_F(AssembledStrategies, ATruncatedPlugInLibraryKeepsItsStrategiesFromRunningAndIsLogged)
{
    StartsWithoutThePlugIn([](const fs::path& library) {
        WriteFile(library, ReadFile(Stage / "bin" / "Components" / "libAutoOrderStgy.so").substr(0, 4096));
    });
}

TEST_F(AssembledStrategies, ALibraryWithoutThePlugInsExportsKeepsItsStrategiesFromRunningAndIsLogged)
{
    StartsWithoutThePlugIn([](const fs::path& library) {
        fs::create_symlink(Stage / "bin" / "Components" / "libZRSvc.so", library);
    });
}

// The test panel started with the staged components and the plug-in: its container started by
// hand, stopped, and asked to start again (which leaves a stopped container stopped), then the
// panel closed. The interpreter is set up and finalised twice around the strategy platform; the
// host ends as ever, with nothing left running, no crash and no library refused.
TEST_F(AssembledStrategies, TheTestPanelsContainerRestartEndsCleanlyWithThePlugIn)
{
    MakeTree(false);
    WriteFile(m_base / "panel.json", R"({"Panel": [{"Click": 1000}, {"Click": 1001}, {"Click": 1000}, {"Click": 2}]})");
    std::vector<std::string> environment = Environment(true);
    environment.push_back("LD_PRELOAD=" + std::string(HOST_TEST_DRIVER));
    environment.push_back("VEKO_HOST_SCRIPT=" + (m_base / "panel.json").string());
    environment.push_back("VEKO_HOST_RECORD=" + (m_base / "record.txt").string());
    environment.push_back("VEKO_HOST_PARENT=" + std::to_string(::getpid()));
    m_host = std::make_unique<Child>(
        std::vector<std::string> { (Root() / "bin" / "Veko").string(), "--List=AssembledList.xml", "--TestPanel" }, environment,
        m_base / "host.txt");
    ASSERT_TRUE(m_host->Running());
    ASSERT_NO_FATAL_FAILURE(EndHost());
    const std::string record = ReadFile(m_base / "record.txt");
    std::string clicks;
    std::istringstream lines(record);
    for (std::string line; std::getline(lines, line);)
        if (const auto at = line.find(" Click "); at != std::string::npos) clicks += line.substr(at + 7) + " ";
    EXPECT_EQ(clicks, "1000 1001 1000 2 ") << record;
    EXPECT_NE(record.find("Dialog 测试面板"), std::string::npos) << record;
    EXPECT_TRUE(fs::is_empty(Root() / "Dump")) << "no crash report " << m_host->Output();
    EXPECT_FALSE(Logged(L"策略库载入失败")) << m_host->Output();
}

// What the shipped catalogue cannot count on: a catalogue that is no JSON, a missing script
// folder, a built-in script that does not compile, and a stored instance whose strategy left the
// catalogue. The terminal starts and ends as ever each time.
TEST_F(AssembledStrategies, AGarbageCatalogueGivesAnEmptyPlatform)
{
    MakeTree(false);
    const fs::path catalogue = Root() / "Cfg" / "Strategy" / "stgyCfg.json";
    fs::remove(catalogue);
    WriteFile(catalogue, "{\"StgyGroupList\": [ oops");
    ASSERT_NO_FATAL_FAILURE(StartHost());
    Facts facts;
    ASSERT_TRUE(Eventually([&] { return Is(facts = Ask("strategies"), "service", "1"); }, 120s)) << m_host->Output();
    EXPECT_TRUE(Is(facts, "count", "0")) << Describe(facts);
    EXPECT_TRUE(Is(Ask("strategyload 示例后台策略 rb2705"), "id", "")) << "nothing to load";
    ASSERT_NO_FATAL_FAILURE(QuitHost());
}

TEST_F(AssembledStrategies, AMissingScriptFolderIsSaidOnceAndTheStartGoesOn)
{
    MakeTree(false);
    fs::remove(Root() / "bin" / "Strategy");
    ASSERT_NO_FATAL_FAILURE(StartHost());
    Facts facts;
    ASSERT_TRUE(Eventually([&] { return Is(facts = Ask("strategies"), "service", "1"); }, 120s)) << m_host->Output();
    EXPECT_TRUE(Of(facts, "运行记录").empty()) << "its script is missing: " << Describe(facts);
    ASSERT_NO_FATAL_FAILURE(QuitHost());
    const std::string output = m_host->Output();
    const std::string line = "无法访问的目录:" + (Root() / "bin" / "Strategy").string();
    const auto first = output.find(line);
    EXPECT_NE(first, std::string::npos) << output;
    EXPECT_EQ(output.find(line, first + 1), std::string::npos) << "said once";
}

TEST_F(AssembledStrategies, ABuiltInScriptThatDoesNotCompileShowsItsBoxAndTheStartGoesOn)
{
    MakeTree(false);
    const fs::path strategies = Root() / "bin" / "Strategy";
    fs::remove(strategies);
    fs::create_directories(strategies);
    for (const auto& entry : fs::directory_iterator(Stage / "bin" / "Strategy"))
        if (entry.path().extension() == ".py") fs::copy_file(entry.path(), strategies / entry.path().filename());
    fs::remove(strategies / "RunRecord.py");
    WriteFile(strategies / "RunRecord.py", "def init(:\n    return 1\n");
    ASSERT_NO_FATAL_FAILURE(StartHost());
    Facts facts;
    ASSERT_TRUE(Eventually([&] { return Is(facts = Ask("strategies"), "service", "1"); }, 120s)) << m_host->Output();
    EXPECT_TRUE(Of(facts, "运行记录").empty()) << Describe(facts);
    EXPECT_FALSE(Is(Ask("strategyload 示例后台策略 rb2705"), "id", "")) << "the other scripts load";
    ASSERT_NO_FATAL_FAILURE(QuitHost());
    const std::string output = m_host->Output();
    const auto box = output.find("载入策略脚本失败");
    EXPECT_NE(box, std::string::npos) << output;
    EXPECT_EQ(output.find("载入策略脚本失败", box + 1), std::string::npos) << "one box";
    EXPECT_NE(output.find("RunRecord.py"), std::string::npos) << output;
}

TEST_F(AssembledStrategies, AStoredInstanceOfARemovedStrategyIsKeptAndNotShown)
{
    MakeTree(false);
    ASSERT_NO_FATAL_FAILURE(StartHost());
    ASSERT_TRUE(Eventually([&] { return Is(Ask("strategies"), "service", "1"); }, 120s)) << m_host->Output();
    const Facts loaded = Ask("strategyload 示例后台策略 rb2705");
    ASSERT_FALSE(loaded.count("id") == 0 || loaded.at("id").empty()) << Describe(loaded);
    ASSERT_NO_FATAL_FAILURE(QuitHost());

    // The catalogue without 示例后台策略.
    ASSERT_NO_FATAL_FAILURE(ChangeCatalogue("\"示例后台策略\"", "\"已移除的策略\""));
    fs::remove(m_base / "commands.txt");
    fs::remove(m_base / "results.txt");
    fs::remove(m_base / "frame.started");
    ASSERT_NO_FATAL_FAILURE(StartHost());
    Facts facts;
    ASSERT_TRUE(Eventually([&] { return Is(facts = Ask("strategies"), "service", "1") && Of(facts, "运行记录").size() == 1; }, 120s))
        << m_host->Output();
    const auto kept = Of(facts, "示例后台策略");
    ASSERT_EQ(kept.size(), 1u) << "kept in the store: " << Describe(facts);
    EXPECT_TRUE(Is(facts, "shown" + std::to_string(kept[0]), "0")) << Describe(facts);
    ASSERT_NO_FATAL_FAILURE(QuitHost());
}

}  // namespace

}  // namespace assembledhost
