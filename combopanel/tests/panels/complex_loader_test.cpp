// The complex panel loader: the layout of the file its persistent data names, the same-page rule
// on a copy, and settings and files that load nothing.
#include <sys/stat.h>

#include <fstream>

#include "PanelStage.h"
#include "sdk/data/JsonDataUnit.h"

namespace {

using namespace paneltest;
using namespace vktframe;

// Makes loaders whose settings come from a registered data unit, as they would from stored ones.
// Constructing a loader does not load anything: that happens with the NewParam command, which
// Loaded sends.
class LoaderTest : public PanelTest {
protected:
    // A loader whose persistent unit holds `settings`.
    CWComplexPanelLoader& MakeLoader(const Json::Value& settings)
    {
        // The list only grows during a test, so its size gives each unit an id of its own. The
        // unit is registered before the loader that names it is made.
        const std::wstring id = L"loader-" + std::to_wstring(loaders.size());
        stage.kit.container->RegisterService(id, Handle<Veko::Utility::JsonDataUnit>(new Veko::Utility::JsonDataUnit(settings)));
        loaders.emplace_back(new CWComplexPanelLoader({ { L"PersistentDataID", id } }));
        loaders.back()->Move(0, 0, 600, 600);
        return *loaders.back();
    }
    // NewParam answers false even if the layout loads, so success shows only in the container. The
    // reference stays valid when the list grows, because the list holds handles and not the
    // loaders.
    CWComplexPanelLoader& Loaded(const Json::Value& settings, const Veko::Interface::ContentWindowI::TextMap& params = {})
    {
        CWComplexPanelLoader& loader = MakeLoader(settings);
        EXPECT_FALSE(loader.DoCommand(L"NewParam", params));
        hl::PumpUntilIdle();
        return loader;
    }
    // Mode 0 is the one that reads LoadFromFile. The path is stored as given, even if it is empty.
    Json::Value FileSettings(const std::wstring& path, int mode = 0)
    {
        Json::Value settings(Json::objectValue);
        settings[L"LoadMode"] = mode;
        settings[L"LoadFromFile"] = path;
        return settings;
    }
    // Each in a file of its own: the file cache keeps what it read of a path.
    std::wstring LayoutFile(const std::string& text)
    {
        const std::string name = "page" + std::to_string(++m_files) + ".json";
        install.Write(name, text);
        return (install.Root() / name).wstring();
    }
    // Runs before the base destructor, so the loaders are gone while the services and the main
    // window of the fixture still exist.
    ~LoaderTest() override
    {
        for (auto& loader : loaders) loader->PreDestroy({});
        loaders.clear();
        hl::PumpUntilIdle();
    }

    std::vector<Handle<CWComplexPanelLoader>> loaders;

private:
    int m_files { 0 };
};

// A layout that names a window to wait for. Unless the same-page rule lifts this, the container
// keeps it pending and builds no tree.
const std::string Waiting =
    R"({"LayoutCfg": {"Layout": {"WinInfo": {"WaitForOtherCW": "ReportChart", "contentWins": [{"moduleName": "VekoKLine"}]}}}})";

TEST_F(LoaderTest, TheFilesLayoutLoadsIntoTheContainer)
{
    const std::wstring path = LayoutFile(R"({"Other": 1, "LayoutCfg": {"Layout": )" + Text(Parse(L"{\"WinInfo\": {\"mode\": 2}, "
        L"\"WinChild1\": {\"WinInfo\": {\"percent\": 0.5, \"contentWins\": [{\"moduleName\": \"VekoKLine\"}]}}, "
        L"\"WinChild2\": {\"WinInfo\": {\"contentWins\": [{\"moduleName\": \"VekoTrend\"}]}}}")) + "}}");
    CWComplexPanelLoader& loader = Loaded(FileSettings(path));
    ASSERT_TRUE(loader.Container());
    EXPECT_EQ(loader.Container()->Frames().size(), 2u);
    EXPECT_EQ(loader.GetLinkGroup(), 2);
    EXPECT_EQ(loader.GetHandle(), loader.Container()->GetSafeHwnd());
    // Do goes to the container, whose frames are offered the view change.
    EXPECT_TRUE(loader.Do(Parse(L"{\"Function\": \"ChangeActiveView\"}")).isNull());
    bool offered = false;
    // The recording kit logs each call a window gets, so the forwarded Do is found by its
    // operation and Function.
    for (const WindowCall& call : kit.GetCalls())
        if (call.operation == L"Do" && call.json[L"Function"] == L"ChangeActiveView") offered = true;
    EXPECT_TRUE(offered);
}

TEST_F(LoaderTest, SettingsThatNameNoFileLoadNothing)
{
    const std::wstring path = LayoutFile(R"({"LayoutCfg": {"Layout": {"WinInfo": {"contentWins": [{"moduleName": "VekoKLine"}]}}}})");
    // The path is a good one here, so the mode alone keeps the layout from loading.
    EXPECT_FALSE(Loaded(FileSettings(path, 1)).Container()->Tree().root) << "LoadMode 1";
    EXPECT_FALSE(Loaded(FileSettings(L"")).Container()->Tree().root) << "no file";
    EXPECT_FALSE(Loaded(Parse(L"[1]")).Container()->Tree().root) << "no settings";
    // Without a persistent unit at all.
    loaders.emplace_back(new CWComplexPanelLoader({}));
    // Without an id there is no unit to read. The container exists all the same and stays empty.
    EXPECT_FALSE(loaders.back()->DoCommand(L"NewParam", {}));
    EXPECT_FALSE(loaders.back()->Container()->Tree().root);
}

// Both loaders use the same path, and the file cache keeps what it read. If the first one removed
// WaitForOtherCW from the cached value instead of a copy, the second would find no wait and load
// at once.
TEST_F(LoaderTest, TheSamePageRuleChangesOnlyTheCopySent)
{
    const std::wstring path = LayoutFile(Waiting);
    std::ifstream before(std::filesystem::path(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());

    CWComplexPanelLoader& same = Loaded(FileSettings(path), { { L"LoadSamePage", L"true" } });
    EXPECT_TRUE(same.Container()->Tree().root) << "loaded at once";
    EXPECT_TRUE(same.Container()->PendingLayout().isNull());
    // Only the lower-case "true" counts, so this loader keeps the wait and its layout stays
    // pending.
    CWComplexPanelLoader& other = Loaded(FileSettings(path), { { L"LoadSamePage", L"TRUE" } });
    EXPECT_FALSE(other.Container()->Tree().root);
    EXPECT_EQ(other.Container()->PendingLayout()[L"WinInfo"][L"WaitForOtherCW"].asString(), L"ReportChart");

    std::ifstream after(std::filesystem::path(path), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes)
        << "the file is never written";
}

// LayoutCfg has to be an object, but the Layout inside it may be absent and then counts as an
// empty layout: one frame without a window. A file without LayoutCfg loads nothing.
TEST_F(LoaderTest, ALayoutCfgWithoutLayoutGivesOneEmptyPane)
{
    CWComplexPanelLoader& loader = Loaded(FileSettings(LayoutFile(R"({"LayoutCfg": {"Note": 1}})")));
    ASSERT_TRUE(loader.Container()->Tree().root);
    ASSERT_EQ(loader.Container()->Frames().size(), 1u);
    EXPECT_FALSE(loader.Container()->Frames().front()->ContentWindow());
}

TEST_F(LoaderTest, BuildMenuAnswersACopyOfTheRows)
{
    // The loader gets null settings and no NewParam, since menu and messages do not depend on a
    // layout.
    CWComplexPanelLoader& loader = MakeLoader(Json::Value());
    const Veko::Interface::ContentWindowI::MenuRows rows { { { L"a", L"1" } }, { { L"b", L"2" } }, { { L"c", L"3" } } };
    const auto answered = loader.BuildMenu(HMENU(), 0, 0, 0, rows);
    ASSERT_TRUE(answered);
    EXPECT_EQ(*answered, rows);
    EXPECT_EQ(loader.OnMsg(WM_USER, 0, 0), 1);
}

TEST_F(LoaderTest, FilesThatAreNoLayoutLoadNothingAndAreLogged)
{
    const std::filesystem::path fifo = install.Root() / "pipe.json";
    // Opening a pipe for reading blocks until someone writes to it, and nobody does here. A loader
    // that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Besides missing and broken files, the list has paths that exist but are no regular files: a
    // directory, the pipe, and /dev/zero, which never reaches an end. The last two are valid JSON
    // of the wrong shape.
    const std::vector<std::wstring> paths {
        (install.Root() / "missing.json").wstring(), LayoutFile("{\"LayoutCfg\": "),  install.Root().wstring(),
        fifo.wstring(), L"/dev/zero", LayoutFile(R"({"LayoutCfg": "text"})"), LayoutFile(R"({"Layout": {}})"),
    };
    for (const std::wstring& path : paths) {
        SCOPED_TRACE(platform::WideToUtf8(path));
        log->systemLines.clear();
        CWComplexPanelLoader& loader = Loaded(FileSettings(path));
        EXPECT_FALSE(loader.Container()->Tree().root);
        // Exactly one line for each attempt: a failure is neither silent nor reported twice.
        EXPECT_EQ(log->systemLines.size(), 1u);
    }
}

}  // namespace
