// Strategy scripts loaded by the manager: import, reload and init; what init may answer; a
// script strategy end to end on the pool; errors raised in its hooks.
#include "PythonStrategyKit.h"

#include "manage/python/StrategyScriptHost.h"

namespace strategytest {

namespace {

// The counters live in builtins, outside the module, so they outlast a reload and a test can set
// them before the script is first imported. echo_top counts runs of the module's code, echo_init
// counts calls of init.
constexpr const char* EchoScript = R"(import builtins, threading, StrategyManage

builtins.echo_top = getattr(builtins, 'echo_top', 0) + 1

class Echo(StrategyManage.StrategyBase):
    def OnMsg(self, msg):
        builtins.echo_on_main = threading.current_thread() is threading.main_thread()
        builtins.echo_data = msg.data
        self.WriteRunningInfo({'Title': 'echo', 'Data': {'type': msg.type}})
        return 0

class Factory(StrategyManage.StrategyFactoryI):
    def CreateObj(self, param):
        return Echo()

def init():
    builtins.echo_init = getattr(builtins, 'echo_init', 0) + 1
    StrategyManage.RegisterStrategy('ScriptEcho', Factory())
    return True
)";

TEST(StrategyScripts, AScriptStrategyRunsOnThePoolAndWritesItsRunningInformation)
{
    ScriptInstallation installation("echo");
    // The interpreter is shared by the whole program, so the counters are zeroed before the script
    // is loaded.
    RunPython("import builtins\nbuiltins.echo_top = builtins.echo_init = 0\n");
    installation.WriteScript("ScriptEcho", EchoScript);
    installation.WriteCatalogue({ ScriptItem(L"ScriptEcho", 1) });
    NoticeLog notices;
    const auto manager = installation.Start();

    const std::wstring id = manager->CreateInstance(L"ScriptEcho", Json::Value());
    ASSERT_FALSE(id.empty());
    // The first load runs the module's code twice, once for the import and once for the reload,
    // but init once, after both.
    EXPECT_EQ(PythonText("__import__('builtins').echo_top"), "2") << "imported, then reloaded";
    EXPECT_EQ(PythonText("__import__('builtins').echo_init"), "1");
    manager->StartInstance(id, Json::Value());
    ASSERT_EQ(manager->FindInstance(id)->GetState(), Veko::Strategy::StrategyInst::Running);

    EXPECT_EQ(manager->DispatchStrategyMessage(MessageFor(id)), 0);
    // The whole list is compared, so a missing notice or a changed order fails.
    EXPECT_EQ(notices.For(id, 3), (std::vector<std::uint32_t> { 10000314, 58007168, 58007169 }));
    EXPECT_EQ(PythonText("__import__('builtins').echo_on_main"), "False") << "handled on a pool thread";
    EXPECT_EQ(PythonText("__import__('builtins').echo_data"), "{'Stock': {'VKCode': 'rb2705'}}");
    // The message's type travels through msg.type into the script's running information and back
    // to C++.
    EXPECT_EQ(manager->FindInstance(id)->GetRunningInfo()[L"Data"][L"type"].asInt(), 10000851);

    // A second load runs the module's code and init once more; the table keeps one entry.
    ASSERT_FALSE(manager->CreateInstance(L"ScriptEcho", Json::Value()).empty());
    // The module is now in sys.modules, so the import runs nothing and the reload alone adds one:
    // 2 + 1 = 3 runs of the code, and 1 + 1 = 2 calls of init.
    EXPECT_EQ(PythonText("__import__('builtins').echo_top"), "3");
    EXPECT_EQ(PythonText("__import__('builtins').echo_init"), "2");
    EXPECT_EQ(manager->ScriptHost()->ModuleCount(), 1u);
}

TEST(StrategyScripts, InitMustAnswerANonZeroInteger)
{
    // Whether a module loads and whether an error is written are separate expectations: InitZero
    // and NoInit are refused without a word, the other refusals write text.
    struct Case {
        const char* module;
        const char* code;
        bool loads;
        bool errorText;
    };
    // True passes because bool is a kind of int in Python. 0 is a valid integer that means
    // refusal, while None and 'x' are no integers and count as errors. The import in InitRaises
    // sits inside the function, so it fails when init is called and not when the module is loaded.
    const std::vector<Case> cases {
        { "InitTrue", "def init():\n    return True\n", true, false },
        { "InitOne", "def init():\n    return 1\n", true, false },
        { "InitZero", "def init():\n    return 0\n", false, false },
        { "InitNone", "def init():\n    return None\n", false, true },
        { "InitText", "def init():\n    return 'x'\n", false, true },
        { "InitRaises", "def init():\n    import NoSuchModuleAnywhere\n    return 1\n", false, true },
        { "NoInit", "x = 1\n", false, false },
    };
    ScriptInstallation installation("init_answers");
    std::vector<Json::Value> items;
    int index = 1;
    for (const Case& c : cases) {
        installation.WriteScript(c.module, c.code);
        items.push_back(ScriptItem(platform::Utf8ToWide(c.module), index++));
    }
    installation.WriteCatalogue(items);
    const auto manager = installation.Start();
    platform::ClearDialogAnswers();
    for (const Case& c : cases) {
        // Capturing once per case ties the text to a single module. Each capture must end before
        // the next begins, because googletest allows one stderr capture at a time.
        testing::internal::CaptureStderr();
        const bool loaded = manager->LoadStrategyModule(platform::Utf8ToWide(c.module));
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded, c.loads) << c.module;
        EXPECT_EQ(!written.empty(), c.errorText) << c.module << ": " << written;
    }
    // InitTrue and InitOne are the two that count; a refused module leaves no entry.
    EXPECT_EQ(manager->ScriptHost()->ModuleCount(), 2u);
    // A failing init opens no message box, unlike a script that does not compile.
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

TEST(StrategyScripts, AScriptThatDoesNotCompileShowsOneBox)
{
    ScriptInstallation installation("syntax");
    // The syntax error stops the import itself, so init is not reached.
    installation.WriteScript("Broken", "def init(:\n    return 1\n");
    installation.WriteCatalogue({ ScriptItem(L"Broken", 1) });
    const auto manager = installation.Start();
    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDOK } });
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager->CreateInstance(L"Broken", Json::Value()), L"");
    const std::string written = testing::internal::GetCapturedStderr();
    const auto boxes = platform::ShownMessageBoxes();
    // This has to be an ASSERT, since the lines below index boxes[0].
    ASSERT_EQ(boxes.size(), 1u);
    const std::wstring prefix = L"载入策略脚本失败: \r\n \r\n";
    ASSERT_TRUE(boxes[0].text.starts_with(prefix)) << platform::WideToUtf8(boxes[0].text);
    EXPECT_EQ(platform::WideToUtf8(boxes[0].text.substr(prefix.size())), written) << "the text written, in the box";
    EXPECT_NE(written.find("Broken.py"), std::string::npos) << written;
    // The mask picks the icon out of the type, which also carries the button flags.
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(manager->ScriptHost()->ModuleCount(), 0u);
}

TEST(StrategyScripts, AnErrorInOnStartIsReportedWithItsTracebackAndRefusesTheStart)
{
    ScriptInstallation installation("deep_error");
    installation.WriteScript("DeepError", R"(import StrategyManage

class Deep(StrategyManage.StrategyBase):
    def OnStart(self, param):
        return self.a()
    def a(self):
        return self.b()
    def b(self):
        raise ValueError('deep failure')
    def OnMsg(self, msg):
        return 0

class Factory(StrategyManage.StrategyFactoryI):
    def CreateObj(self, param):
        return Deep()

def init():
    StrategyManage.RegisterStrategy('DeepError', Factory())
    return 1
)");
    installation.WriteCatalogue({ ScriptItem(L"DeepError", 1) });
    const auto manager = installation.Start();
    const auto instance = manager->FindInstance(manager->CreateInstance(L"DeepError", Json::Value()));
    ASSERT_TRUE(instance);
    testing::internal::CaptureStderr();
    // The exception does not reach the caller: Start answers -1 and the state stays Created, as
    // checked at the end.
    EXPECT_EQ(instance->Start(Json::Value()), -1);
    const std::string written = testing::internal::GetCapturedStderr();
    const std::string file = (installation.folder.Bin() / "Strategy" / "DeepError.py").string();
    EXPECT_EQ(written, "deep failure\nOnStart: " + file + "(line 5)\na: " + file + "(line 7)\nb: " + file + "(line 9)\n");
    EXPECT_EQ(instance->GetState(), Veko::Strategy::StrategyInst::Created);
}

TEST(StrategyScripts, TheScriptFoldersGoOnTheSearchPathAlsoFromAFolderWithAQuote)
{
    ScriptInstallation installation("it's quoted");
    installation.WriteCatalogue({});
    // The folder must be gone before Start, which then reports it as one it cannot access.
    fs::remove(installation.folder.Bin() / "script");
    testing::internal::CaptureStderr();
    installation.Start();
    const std::string written = testing::internal::GetCapturedStderr();
    // Comparing the whole text also shows that the quote in the folder's name causes no second
    // message.
    EXPECT_EQ(written, "无法访问的目录:" + (installation.folder.Bin() / "script").string() + "\n");
    const std::string strategyFolder = (installation.folder.Bin() / "Strategy").string();
    // The path holds an apostrophe, so the Python literal is put in triple double quotes, which it
    // cannot end.
    EXPECT_EQ(PythonText(("\"\"\"" + strategyFolder + "\"\"\" in __import__('sys').path").c_str()), "True");
}

TEST(StrategyScripts, ASecondManagerReusesTheModule)
{
    ScriptInstallation installation("second_manager");
    installation.WriteCatalogue({});
    installation.Start();
    // sys.modules keeps the module alive between the two managers, so an equal id afterwards means
    // the same object and not a new one at a reused address.
    const std::string first = PythonText("id(__import__('sys').modules['StrategyManage'])");
    // Releasing the first manager makes the next Start set up a second one in the same
    // interpreter.
    Veko::Strategy::ReleaseStrategyManager();
    testing::internal::CaptureStderr();
    installation.Start();
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written.find("already registered"), std::string::npos) << written;
    EXPECT_EQ(PythonText("id(__import__('sys').modules['StrategyManage'])"), first);
}

}  // namespace

}  // namespace strategytest
