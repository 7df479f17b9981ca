// The manager's drawing scripts: each module of the folder imported once and kept while its init
// answers a non-zero integer, the registry of drawing types that scripts fill, reloads that keep
// the factories made at load time, and scripts that fail in every way a script can.
#include "ScriptFixture.h"

#include "drawing/engine/DrawOperators.h"

namespace scripthosttest {

using namespace scripttest;

// A script that counts its module runs and init calls in sys, registering `type` from init.
std::string CountingScript(const std::string& tag, const std::string& type, const std::string& answer)
{
    // The counters and the factory are kept in sys because it outlives a reload, which runs the
    // module's body again. `answer` is pasted as Python source, so None and 'yes' arrive as a real
    // None and a string. `tag` becomes part of attribute names and must be valid there. Each Impl
    // remembers the id of the factory that made it.
    return "import sys, LineKit\n"
           "sys.runs_" + tag + " = getattr(sys, 'runs_" + tag + "', 0) + 1\n"
           "class Impl(LineKit.EntImplBase):\n"
           "    def __init__(self, maker):\n"
           "        LineKit.EntImplBase.__init__(self, 2)\n"
           "        self.maker = maker\n"
           "    def Draw(self, ct, canvas, mode):\n"
           "        pass\n"
           "class Factory(LineKit.EntityImplFactoryI):\n"
           "    def CreateObj(self):\n"
           "        return Impl(id(self))\n"
           "def init():\n"
           "    sys.inits_" + tag + " = getattr(sys, 'inits_" + tag + "', 0) + 1\n"
           "    sys.factory_" + tag + " = Factory()\n"
           "    LineKit.RegisterEntityImpl('" + type + "', sys.factory_" + tag + ")\n"
           "    return " + answer + "\n";
}

class ScriptHost : public ScriptTest {};

TEST_F(ScriptHost, AModuleOfTwoFilesIsImportedOnceAndInitRunsOnce)
{
    WriteScript("twofiles.py", CountingScript("twofiles", "双文件", "1"));
    // By default the compiled file would go to __pycache__; cfile puts it beside the source, so
    // the folder holds two files with one module name.
    ASSERT_TRUE(Run("import py_compile; py_compile.compile(r'" + (folder / "twofiles.py").string() + "', cfile=r'" +
                    (folder / "twofiles.pyc").string() + "')"));

    ASSERT_TRUE(ImportFolder());

    // One module, one run of its body and one init, although two files in the folder could each
    // have led to an import.
    EXPECT_EQ(manager->ScriptModuleCount(), 1u);
    EXPECT_EQ(Eval("__import__('sys').runs_twofiles"), "1");
    EXPECT_EQ(Eval("__import__('sys').inits_twofiles"), "1");
    EXPECT_TRUE(Make(L"双文件"));
}

// What init answers decides whether the module is kept and whether a report is written; the
// types it registered before answering stay usable either way.
TEST_F(ScriptHost, InitAnswersDecideWhatIsKeptAndReported)
{
    // True counts as an integer in Python and keeps the module. 0 is an integer too, so the module
    // is dropped without a report, while None and a string are dropped with one.
    struct Case {
        std::string answer;
        bool kept;
        bool reported;
    } const cases[] = { { "1", true, false },     { "True", true, false }, { "0", false, false },
                        { "None", false, true }, { "'yes'", false, true } };
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager->ImportScriptModule("no_such_script"));
    const std::string missing = testing::internal::GetCapturedStderr();
    EXPECT_NE(missing.find("No module named 'no_such_script'"), std::string::npos) << missing;

    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The tag is built before n is raised on the next line, so both names carry the same
        // number. Each case needs its own, since Python caches modules by name and a reused type
        // name could be answered by an earlier case's factory.
        const std::string tag = "answer" + std::to_string(n);
        const std::wstring type = L"答" + std::to_wstring(n++);
        WriteScript(tag + ".py", CountingScript(tag, platform::WideToUtf8(type), c.answer));
        testing::internal::CaptureStderr();
        const auto imported = manager->ImportScriptModule(tag);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(static_cast<bool>(imported), c.kept);
        EXPECT_EQ(!report.empty(), c.reported) << report;
        if (c.reported) {
            EXPECT_NE(report.find("an integer is required"), std::string::npos) << report;
        }
        // Holds for the dropped modules too, because their init registered the type before it
        // answered.
        EXPECT_TRUE(Make(type));
    }
}

TEST_F(ScriptHost, OfTwoScriptsRegisteringOneNameTheLaterImportOwnsIt)
{
    // Each script adds its tag to sys.owner_order when its body runs, so the test learns the real
    // import order and assumes none. If second_owner is read first, the list ends with first_owner
    // and that is the tag expected below.
    for (const char* tag : { "first_owner", "second_owner" }) {
        WriteScript(std::string(tag) + ".py",
                    "import sys, LineKit\n"
                    "sys.owner_order = getattr(sys, 'owner_order', []) + ['" + std::string(tag) + "']\n"
                    "class Impl(LineKit.EntImplBase):\n"
                    "    def __init__(self):\n"
                    "        LineKit.EntImplBase.__init__(self, 1)\n"
                    "        self.tag = '" + tag + "'\n"
                    "    def Draw(self, ct, canvas, mode):\n"
                    "        pass\n"
                    "class Factory(LineKit.EntityImplFactoryI):\n"
                    "    def CreateObj(self):\n"
                    "        return Impl()\n"
                    "def init():\n"
                    "    LineKit.RegisterEntityImpl('同名', Factory())\n"
                    "    return 1\n");
    }
    ASSERT_TRUE(ImportFolder());
    // Losing the type name to the other script does not drop a module; both stay counted.
    EXPECT_EQ(manager->ScriptModuleCount(), 2u);

    const auto impl = Make(L"同名");
    ASSERT_TRUE(impl);
    // Declared before `made`, so the Python object is released while the GIL is still held.
    Veko::Python::GilGuard gil;
    const bp::object made(impl);
    EXPECT_EQ(bp::extract<std::string>(made.attr("tag"))(), Eval("__import__('sys').owner_order[-1]"));
}

TEST_F(ScriptHost, ANameNeverRegisteredGivesNothingAndStartsNoDrawing)
{
    EXPECT_FALSE(Make(L"没有的类型"));
    // An unknown type name is still accepted, but the operator that results is the picking one, so
    // the next click cannot start a drawing without an implementation.
    EXPECT_TRUE(manager->SetOperator(L"没有的类型"));
    ASSERT_TRUE(manager->GetOperator());
    EXPECT_EQ(manager->GetOperator()->GetName(), PickEntityName);
}

TEST_F(ScriptHost, AfterAReloadNewDrawingsStillUseTheFactoryMadeAtLoadTime)
{
    WriteScript("reloaded.py", CountingScript("reloaded", "重载", "1"));
    ASSERT_TRUE(ImportFolder());
    const auto before = manager->GetEntityImplFactory(L"重载");
    // The id is taken before the reload. It stays unique because sys keeps the factory alive, so
    // no later object can get the same id.
    const std::string loaded = Eval("id(__import__('sys').factory_reloaded)");

    manager->ReloadScripts();

    // The body has run twice but init only once, so nothing registered a new factory. The drawing
    // made afterwards names the first factory as its maker.
    EXPECT_EQ(Eval("__import__('sys').runs_reloaded"), "2");
    EXPECT_EQ(Eval("__import__('sys').inits_reloaded"), "1");
    EXPECT_EQ(manager->GetEntityImplFactory(L"重载"), before);
    const auto impl = Make(L"重载");
    ASSERT_TRUE(impl);
    Veko::Python::GilGuard gil;
    EXPECT_EQ(Text(bp::object(impl).attr("maker")), loaded);
}

TEST_F(ScriptHost, WithoutACurrentViewBothCanvasSizesAreZero)
{
    manager->SetCurrentChartView({});
    EXPECT_EQ(manager->GetCanvasWidth(), 0u);
    EXPECT_EQ(manager->GetCanvasHeight(), 0u);
    // Scripts get the same zeros as native callers and no exception, so a script that divides by
    // the canvas size has to expect 0.
    EXPECT_EQ(Eval("__import__('LineKit').GetCanvasWidth()"), "0");
    EXPECT_EQ(Eval("__import__('LineKit').GetCanvasHeigh()"), "0");
}

// Scripts that fail: each is reported and nothing of it is kept; the rest of the folder loads.
TEST_F(ScriptHost, FailingScriptsAreReportedAndTheRestOfTheFolderLoads)
{
    // The scripts fail at different stages: while compiling, while importing, inside init, and
    // when init is looked up. Each expected text is specific to its script, so one report for the
    // whole folder is enough to tell them apart.
    struct Case {
        const char* module;
        const char* code;
        const char* report;
    } const cases[] = {
        { "bad_syntax", "def init(:\n    return 1\n", "invalid syntax (bad_syntax.py, line 1)" },
        { "bad_import", "import no_such_module_anywhere\ndef init():\n    return 1\n", "no_such_module_anywhere" },
        { "bad_register", "import LineKit\ndef init():\n    LineKit.RegisterEntityImpl('五', 5)\n    return 1\n",
          "RegisterEntityImpl takes an EntityImplFactoryI, not int" },
        { "bad_noinit", "x = 1\n", "module 'bad_noinit' has no attribute 'init'" },
    };
    for (const Case& c : cases) WriteScript(std::string(c.module) + ".py", c.code);
    WriteScript("good_one.py", CountingScript("good_one", "好的", "1"));

    testing::internal::CaptureStderr();
    ASSERT_TRUE(ImportFolder());
    const std::string report = testing::internal::GetCapturedStderr();

    // Only good_one is counted. The type that bad_register tried to add does not exist either,
    // since the registration itself was refused.
    EXPECT_EQ(manager->ScriptModuleCount(), 1u);
    EXPECT_TRUE(Make(L"好的"));
    EXPECT_FALSE(Make(L"五"));
    for (const Case& c : cases) EXPECT_NE(report.find(c.report), std::string::npos) << c.module << "\n" << report;
}

TEST_F(ScriptHost, AFactoryWhoseCreateObjGivesNoImplementationMakesNothing)
{
    WriteScript("bad_factory.py",
                "import LineKit\n"
                "class Three(LineKit.EntityImplFactoryI):\n"
                "    def CreateObj(self):\n"
                "        return 3\n"
                "class Silent(LineKit.EntityImplFactoryI):\n"
                "    pass\n"
                "def init():\n"
                "    LineKit.RegisterEntityImpl('三', Three())\n"
                "    LineKit.RegisterEntityImpl('无', Silent())\n"
                "    return 1\n");
    // The import succeeds because a factory is not tried out when it is registered; what is wrong
    // with it shows only when an implementation is asked for.
    ASSERT_TRUE(ImportFolder());

    testing::internal::CaptureStderr();
    // Three's CreateObj runs and returns a number, while Silent inherits no CreateObj at all. The
    // reports differ, but the caller gets an empty pointer in both cases and must check for it.
    EXPECT_FALSE(Make(L"三"));
    EXPECT_FALSE(Make(L"无"));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("CreateObj returned no EntityImplI"), std::string::npos) << report;
    EXPECT_NE(report.find("the factory has no CreateObj"), std::string::npos) << report;
    // A drawing of such a type has no implementation, and draws nothing.
    EntGeneral drawing(L"三");
    EXPECT_FALSE(drawing.GetImpl());
}

TEST_F(ScriptHost, AMissingScriptFolderLeavesTheBuiltInTypeOnly)
{
    // The program folder named here does not exist, so the script folder below it, script/LineKit,
    // cannot be opened.
    platform::SetProgramFolderForTesting((folder / "no-such-program").wstring());
    testing::internal::CaptureStderr();
    const bool loaded = manager->LoadScripts();
    const std::string report = testing::internal::GetCapturedStderr();
    platform::SetProgramFolderForTesting(L"");

    // LoadScripts answers false and names the full path in its report, but the manager stays
    // usable: the built-in type needs no script and can still be made.
    EXPECT_FALSE(loaded);
    EXPECT_NE(report.find("无法访问的目录:" + (folder / "no-such-program" / "script" / "LineKit").string()),
              std::string::npos)
        << report;
    EXPECT_EQ(manager->ScriptModuleCount(), 0u);
    EXPECT_TRUE(Make(L"角度线"));
}

}  // namespace scripthosttest
