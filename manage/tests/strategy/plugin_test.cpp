// Strategy plug-in libraries: where their files are looked for, how often their exports run,
// and the libraries the platform refuses.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>

#include "StrategyTestKit.h"
#include "manage/strategy/DllStgyModule.h"
#include "manage/strategy/StrategyInst.h"

namespace strategytest {

namespace {

using Veko::Strategy::DllStgyModule;

// Loads real shared libraries through the manager and through DllStgyModule alone. The fixture
// puts files into the Components folder, describes them in a catalogue and keeps its own handle on
// CountingStgy, whose export reports how often its functions ran. Creating an instance loads the
// item's file and runs InitModule and GetStrategyFactory; ReleaseModule follows when a later load
// under the same name replaces that one, or when the manager shuts down. Calls() gives these three
// counts relative to the end of the fixture's set-up.
fs::path PluginFile(const std::string& name)
{
    return fs::path(STRATEGY_PLUGIN_DIR) / ("lib" + name + ".so");
}

TEST(StrategyPlugins, FindTheirFilesBesideTheProgramOrByFullPath)
{
    // A relative name goes under Components and gets .dll unless it already contains it, so
    // Abc.dll.old stays as it is. An absolute path is returned unchanged, even without an
    // extension.
    const std::vector<std::pair<std::wstring, std::wstring>> cases {
        { L"Abc", L"/p/bin/Components/Abc.dll" },
        { L"Abc.dll", L"/p/bin/Components/Abc.dll" },
        { L"Abc.dll.old", L"/p/bin/Components/Abc.dll.old" },
        { L"sub/Abc", L"/p/bin/Components/sub/Abc.dll" },
        { L"/x/Abc", L"/x/Abc" },
        { L"/x/libAbc.so", L"/x/libAbc.so" },
    };
    for (const auto& [file, path] : cases) EXPECT_EQ(DllStgyModule::PathFor(L"/p/bin", file), path) << file;
}

class StrategyPluginLoads : public testing::Test {
protected:
    // The catalogue has to be in place before InitStrategyManager, and the counts are read last so
    // that they serve as the baseline for Calls().
    StrategyPluginLoads()
    {
        const fs::path components = folder.Bin() / "Components";
        fs::create_directories(components);
        for (const char* name : { "CountingStgy", "NoReleaseStgy" })
            fs::create_symlink(PluginFile(name), components / ("lib" + std::string(name) + ".so"));
        WriteText(components / "libTextLib.so", "not a library");
        // A, B, Empty and Full reach one library by three spellings: bare, with .dll, and by a
        // full path that bypasses the symbolic link. The loader recognises a file it has already
        // mapped, so their loads share one copy and one set of counts. The other four each fail
        // for a different reason.
        folder.WriteCatalogue(Catalogue({ CatalogueGroup(
            L"插件", { CatalogueItem(L"A", 1, 0, 2, L"CountingStgy"), CatalogueItem(L"B", 2, 0, 2, L"CountingStgy.dll"),
                       CatalogueItem(L"Empty", 3, 0, 2, L"CountingStgy"), CatalogueItem(L"Full", 4, 0, 2, Wide(PluginFile("CountingStgy"))),
                       CatalogueItem(L"NoRelease", 5, 0, 2, L"NoReleaseStgy"), CatalogueItem(L"Text", 6, 0, 2, L"TextLib"),
                       CatalogueItem(L"Missing", 7, 0, 2, L"NoSuchLib"), CatalogueItem(L"Unnamed", 8, 0, 2, L"") }) }));
        // Held by the test, so the library's counts outlive the platform's loads.
        m_library = ::dlopen(PluginFile("CountingStgy").c_str(), RTLD_NOW);
        m_counts = reinterpret_cast<void (*)(int*)>(::dlsym(m_library, "CountingStgyCalls"));
        manager->InitStrategyManager();
        m_start = Counts();
    }
    // The manager shuts down first, while the test's handle still keeps the library's code mapped.
    ~StrategyPluginLoads() override
    {
        manager->ShutdownStrategyManager();
        if (m_library) ::dlclose(m_library);
    }

    // {InitModule, GetStrategyFactory, ReleaseModule} calls since the manager started.
    std::array<int, 3> Calls() const
    {
        const auto now = Counts();
        return { now[0] - m_start[0], now[1] - m_start[1], now[2] - m_start[2] };
    }

    StrategyFolder folder { "plugins" };
    std::shared_ptr<StrategyManager> manager = std::make_shared<StrategyManager>();

private:
    std::array<int, 3> Counts() const
    {
        std::array<int, 3> counts {};
        // Without the export the counts stay zero, so the comparisons in the tests fail instead of
        // this call crashing.
        if (m_counts) m_counts(counts.data());
        return counts;
    }

    void* m_library { nullptr };
    void (*m_counts)(int*) { nullptr };
    std::array<int, 3> m_start {};
};

TEST_F(StrategyPluginLoads, LoadTheLibraryAgainForEachInstanceAndLetTheReplacedLoadGo)
{
    std::vector<std::wstring> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(manager->CreateInstance(L"A", Json::Value()));
    for (const std::wstring& id : ids) ASSERT_FALSE(id.empty());
    // Each creation loads again, and the second and third each release the load before them: 3, 3,
    // 2. The third load stays until shut-down, which brings the last count to 3.
    EXPECT_EQ(Calls(), (std::array<int, 3> { 3, 3, 2 }));
    EXPECT_EQ(manager->FindInstance(ids[0])->Start(Json::Value()), 0) << "earlier instances keep their strategies";

    manager->ShutdownStrategyManager();
    EXPECT_EQ(Calls(), (std::array<int, 3> { 3, 3, 3 }));
}

TEST_F(StrategyPluginLoads, GiveEachNameOnOneFileItsOwnLoadAndFactory)
{
    ASSERT_FALSE(manager->CreateInstance(L"A", Json::Value()).empty());
    ASSERT_FALSE(manager->CreateInstance(L"B", Json::Value()).empty());
    ASSERT_FALSE(manager->CreateInstance(L"Full", Json::Value()).empty()) << "a full path loads as it stands";
    // No release, unlike three creations under one name: a load is kept per strategy name, not per
    // file.
    EXPECT_EQ(Calls(), (std::array<int, 3> { 3, 3, 0 }));
    EXPECT_TRUE(manager->CreateStrategyObject(L"A", Json::Value()));
    EXPECT_TRUE(manager->CreateStrategyObject(L"B", Json::Value()));

    // A name the library serves with an empty factory: an instance that cannot start.
    const std::wstring empty = manager->CreateInstance(L"Empty", Json::Value());
    ASSERT_FALSE(empty.empty());
    EXPECT_FALSE(manager->FindInstance(empty)->GetStrategy());
    EXPECT_EQ(manager->FindInstance(empty)->Start(Json::Value()), -1);
}

// RTLD_NOLOAD maps nothing new and gives null when the library is not loaded, so the last check
// shows that the refused load kept no handle.
TEST_F(StrategyPluginLoads, RefuseFilesThatAreNoCompletePlugIn)
{
    for (const wchar_t* name : { L"NoRelease", L"Text", L"Missing", L"Unnamed" }) {
        EXPECT_EQ(manager->CreateInstance(name, Json::Value()), L"") << name;
        EXPECT_FALSE(manager->CreateStrategyObject(name, Json::Value())) << name << ": nothing registered";
    }
    EXPECT_EQ(manager->InstanceCount(), 0u);
    // The library without "ReleaseModule" was let go again at once.
    EXPECT_EQ(::dlopen(PluginFile("NoReleaseStgy").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

// The log names why a library was refused; a later success forgets the earlier reason.
TEST_F(StrategyPluginLoads, SayWhyALibraryWasRefused)
{
    const fs::path components = folder.Bin() / "Components";
    const struct {
        fs::path file;
        std::wstring failure;
    } cases[] {
        { components / "libNoSuchLib.so", L"库文件不存在或无法载入" },
        { components / "libTextLib.so", L"库文件不存在或无法载入" },
        { components / "libNoReleaseStgy.so", L"库缺少 InitModule、ReleaseModule 或 GetStrategyFactory" },
        { fs::path(), L"没有库文件名" },
    };
    for (const auto& c : cases) {
        // One module object takes both loads of a case, so the empty reason at the end comes from
        // the success, not from a fresh object.
        DllStgyModule module(L"X");
        EXPECT_FALSE(module.Load(Wide(c.file)));
        EXPECT_EQ(module.Failure(), c.failure) << c.file;
        ASSERT_TRUE(module.Load(Wide(PluginFile("CountingStgy"))));
        EXPECT_EQ(module.Failure(), L"");
    }
}

}  // namespace

}  // namespace strategytest
