/*
 * Starts a real container with a test component list and checks the services, messages and
 * exported functions of the library it loads. A watcher is hooked onto the kernel's centres early
 * in the start, so it also counts what is announced while components come up. Those messages
 * arrive on worker threads, so the tests wait on the watcher instead of reading it straight away.
 * The fixture sets up the container, the home folder and the watcher for each test and takes them
 * down again.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "kernel/Container.h"
#include "kernel/KernelEvents.h"
#include "neighbour/Neighbour.h"
#include "platform/paths.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/Component.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/MsgProxyMgrI.h"

using Veko::Interface::APIMgrI;
using Veko::Interface::ApiMsgRecord;
using Veko::Interface::MsgHandlerI;
using Veko::Interface::MsgProxyMgrI;
using Veko::Interface::ServiceInterfaceI;
using Veko::Utility::Handle;
using Veko::Utility::Shared;

namespace {

using namespace std::chrono_literals;

// Counts what arrives from the centres' worker threads and lets the test wait for it.
class Watcher : public MsgHandlerI {
public:
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&) override
    {
        std::lock_guard lock(m_lock);
        // The data is read as an ApiMsgRecord for this id alone, and the name is copied so that
        // the pointer need not outlive the call.
        if (msgId == 20001 && data) registered.insert(static_cast<const ApiMsgRecord*>(data)->name);
        ++count[msgId];
        m_changed.notify_all();
    }
    void OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&) override
    {
        std::lock_guard lock(m_lock);
        ++count[msgId];
        m_changed.notify_all();
    }
    // False when fewer than `atLeast` arrived within the bound.
    bool WaitFor(std::uint32_t msgId, int atLeast)
    {
        std::unique_lock lock(m_lock);
        // Counts are never reset, so messages that came before this call are included and it may
        // return at once.
        return m_changed.wait_for(lock, 20s, [&] { return count[msgId] >= atLeast; });
    }
    std::set<std::wstring> Registered()
    {
        std::lock_guard lock(m_lock);
        return registered;
    }
    // WaitFor reads this under the lock; direct access from a test skips the lock and suits just
    // the moments when no delivery is running.
    std::map<std::uint32_t, int> count;

private:
    std::set<std::wstring> registered;
    std::mutex m_lock;
    std::condition_variable m_changed;
};

Handle<Watcher> g_watcher;

// The start hook is a plain function without context, which is why the watcher is a global.
// Registering after Start had returned would miss the services announced during it.
void WatchFromTheStart()
{
    const auto centre = Veko::Kernel::GetKernelHPMsgCenter();
    centre->Register(20001, g_watcher);
    centre->Register(20002, g_watcher);
    const auto normal = Handle<Veko::Interface::MsgCenterI>::DynamicCast(
        Veko::Kernel::g_kernel.load()->GetService(NormalMsgCenterName));
    normal->Register(10000012, g_watcher);
}

class LoadedLibrary : public testing::Test {
protected:
    LoadedLibrary()
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_home = std::filesystem::temp_directory_path() / ("svcshell_home_" + std::to_string(::getpid()));
        setenv("XDG_DATA_HOME", (m_home / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_home / "config").c_str(), 1);
        platform::SetProgramFolderForTesting(vekotest::Widen(VEKO_TEST_PROGRAM_FOLDER));
        g_watcher = Handle<Watcher>(new Watcher);
        // The watcher must exist before the hook can run, and the hook must be set before Start.
        Veko::Kernel::Testing::SetKernelStartHook(WatchFromTheStart);
        Json::Value configuration;
        configuration[L"ComponentListFile"] = L"SvcShellTestList.xml";
        m_container = Handle<Veko::Kernel::Container>(new Veko::Kernel::Container(configuration));
        m_container->Start();
    }
    ~LoadedLibrary() override
    {
        // One test has already stopped the container by now, so Stop must bear a second call.
        m_container->Stop();
        m_container = {};
        Veko::Kernel::Testing::SetKernelStartHook(nullptr);
        g_watcher = {};
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        // The overload with an error code does not throw on a file system error, which matters
        // inside a destructor.
        std::filesystem::remove_all(m_home, ignored);
    }

    // Gives an empty handle both when the key is unknown and when the object lacks the interface,
    // so callers test the result first.
    template <class I>
    Handle<I> Service(const std::wstring& key)
    {
        return Handle<I>::DynamicCast(m_container->GetService(key));
    }

    std::filesystem::path m_home;
    Handle<Veko::Kernel::Container> m_container;
};

TEST_F(LoadedLibrary, StartRegistersTheServicesUnderBothNamesAndAnnouncesEach)
{
    const auto registry = Service<APIMgrI>(L"Veko.Platform.Service.APIMgr");
    ASSERT_TRUE(registry);
    EXPECT_EQ(registry, Service<APIMgrI>(L"Veko.Platform.Service.APIMgr.1"));

    const auto list = registry->GetAPIList();
    for (const wchar_t* name : { L"Veko.Platform.Service.APIMgr", L"Veko.Platform.Service.InstructSvc",
                                 L"Veko.Platform.Service.ContentWindowSvc", L"Veko.Platform.Service.MsgProxyMgr" })
        EXPECT_EQ(list.count(name), 1u) << name;
    std::set<std::wstring> names;
    for (const auto& entry : list) {
        names.insert(entry.first);
        // Exactly one version is expected, so the name with ".1" added must lead to the same
        // object as the name with version 1.
        EXPECT_EQ(entry.second, std::set<std::int32_t> { 1 }) << entry.first;
        EXPECT_EQ(registry->GetAPI(entry.first, 1), registry->GetAPI(entry.first + L".1")) << entry.first;
    }
    // Waits for as many announcements as there are services; comparing the sets then shows a
    // missing name as well as an extra one.
    ASSERT_TRUE(g_watcher->WaitFor(20001, static_cast<int>(list.size())));
    EXPECT_EQ(g_watcher->Registered(), names);

    for (const wchar_t* key : { L"APIMgr", L"LogSvc", L"DBSvc" }) {
        // For "APIMgr" the path ends in Components/APIMgr/Version. A missing entry gives the null
        // default, which fails the comparison.
        const Json::Value version = m_container->GetJPathValue(
            std::wstring(L"jpath://KRLT/Veko/System/Components/") + key + L"/Version", Json::Value());
        EXPECT_EQ(version, Json::Value(L"1.0.2.0")) << key;
    }
}

TEST_F(LoadedLibrary, TheInstructionIndexIsRebuiltOnceEveryComponentStarted)
{
    EXPECT_TRUE(g_watcher->WaitFor(10000012, 1));
}

TEST_F(LoadedLibrary, StopTakesEveryServiceDown)
{
    const auto registry = Service<APIMgrI>(L"Veko.Platform.Service.APIMgr");
    ASSERT_TRUE(registry);
    // Taken before Stop, because the list is empty afterwards. The registry handle held here keeps
    // the object usable once the container has dropped it.
    const std::size_t registered = registry->GetAPIList().size();
    m_container->Stop();
    EXPECT_FALSE(m_container->GetService(L"Veko.Platform.Service.APIMgr"));
    EXPECT_FALSE(m_container->GetService(L"Veko.Platform.Service.InstructSvc.1"));
    EXPECT_TRUE(registry->GetAPIList().empty());
    // One removal message is expected for each service that was listed before the stop.
    EXPECT_TRUE(g_watcher->WaitFor(20002, static_cast<int>(registered)));
}

// Objects made by another library, with its own copy of the SDK, cast inside ZRSvc.
TEST_F(LoadedLibrary, ChecksWorkOnObjectsOfOtherLibraries)
{
    // RTLD_LOCAL does not offer the library's symbols to others, so its SDK copy stays apart. It
    // is not closed here: the objects' code, destructors included, lives in it.
    void* neighbour = dlopen(NEIGHBOUR_LIB, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(neighbour, nullptr) << dlerror();
    const auto makeService = reinterpret_cast<MakeNeighbourServiceFn>(dlsym(neighbour, "MakeNeighbourService"));
    const auto makeFilter = reinterpret_cast<MakeNeighbourFilterFn>(dlsym(neighbour, "MakeNeighbourFilter"));
    ASSERT_TRUE(makeService && makeFilter);

    const auto registry = Service<APIMgrI>(L"Veko.Platform.Service.APIMgr");
    ASSERT_TRUE(registry);
    // The inner Handle takes the first reference to the raw object; the cast then has to recognise
    // a type built in another library.
    const auto service = Handle<ServiceInterfaceI>::DynamicCast(Handle<Shared>(makeService()));
    ASSERT_TRUE(service);
    registry->RegisterAPI(service);
    EXPECT_EQ(registry->GetAPI(L"Veko.Platform.Service.Neighbour", 1), service);
    registry->UnregisterAPI(service);

    // The proxy is given just this name below, so the filter must be registered in the container
    // first.
    m_container->RegisterService(L"Neighbour.Filter", Handle<Shared>(makeFilter()));
    const auto proxies = Service<MsgProxyMgrI>(L"Veko.Platform.Service.MsgProxyMgr");
    ASSERT_TRUE(proxies);
    const auto proxy = proxies->CreateMsgProxy(Json::Value());
    Handle<Watcher> client(new Watcher);
    proxy->SetClient(client);
    proxy->AddFilterByName(Json::Value(L"Neighbour.Filter"));
    // Subscribed only if the filter was recognised.
    const auto normal = Handle<Veko::Interface::MsgCenterI>::DynamicCast(m_container->GetService(NormalMsgCenterName));
    normal->Send(NeighbourMsgId, Json::Value(), nullptr);
    // Read without waiting, which relies on Send having called the handler before it returns.
    EXPECT_EQ(client->count[NeighbourMsgId], 1);
    proxy->UnregisterAll();
    m_container->UnregisterService(L"Neighbour.Filter");
}

TEST_F(LoadedLibrary, DestroyComponentIgnoresNull)
{
    // RTLD_NOLOAD gives a handle only if the library is already in memory, so a non-null result
    // proves that the container loaded it.
    void* library = dlopen(ZRSVC_LIB, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the container loaded it";
    const auto destroy = reinterpret_cast<DestroyComponentFn>(dlsym(library, "DestroyComponent"));
    ASSERT_NE(destroy, nullptr);
    EXPECT_NE(dlsym(library, "CreateComponent"), nullptr);
    // The check is simply that this call comes back.
    destroy(nullptr);
    // Gives back the reference taken by dlopen above; the container's own one keeps the library
    // loaded.
    dlclose(library);
}

}  // namespace
