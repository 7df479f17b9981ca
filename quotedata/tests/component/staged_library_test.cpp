/*
 * Loads the ZRData component into a container, follows it through load, use and stop, and then
 * checks the exports of the staged shared library. A watcher on the message centre gathers
 * announcements from the delivery threads, while the test thread blocks on it until enough have
 * come. The fixture sets up the folders before a container is built, and the watcher has to be
 * registered before the component is loaded, or the first announcements would be missed.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../../../sdk/tests/component/ComponentExports.h"
#include "kernel/Container.h"
#include "platform/paths.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/Component.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/kernel/HPMsgCenterI.h"
#include "sdk/kernel/MsgHandlerI.h"

namespace {

using namespace std::chrono_literals;
using Veko::Utility::Handle;
using Names = std::vector<std::wstring>;

const Names DataServices = { L"Veko.Platform.Service.BaseQuoteDataSvc", L"Veko.Platform.Service.QuoteSubscribeSvc",
                             L"Veko.Platform.Service.AdvanceDataSvc", L"Veko.Platform.Service.OptionsDataSvc" };

bool IsDataService(const std::wstring& name)
{
    return std::find(DataServices.begin(), DataServices.end(), name) != DataServices.end();
}

// The registry's announcements of the data services, as a watcher on the centre sees them.
class Announcements : public Veko::Interface::MsgHandlerI {
public:
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&) override
    {
        // The pointer is read as an ApiMsgRecord whatever the id, so register this handler only
        // for messages that carry one.
        const auto* record = static_cast<const Veko::Interface::ApiMsgRecord*>(data);
        if (!record || !IsDataService(record->name)) return;
        std::lock_guard lock(m_lock);
        m_seen[msgId].push_back(record->name);
        m_changed.notify_all();
    }
    void OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) override {}

    // The names announced under the id once `count` have come; what came when time runs out.
    Names Wait(std::uint32_t msgId, std::size_t count)
    {
        std::unique_lock lock(m_lock);
        // The predicate is tested before the first sleep, so names that came before the call count
        // too. A timeout is not reported: the list is just shorter, and the caller's comparison
        // fails instead of the test hanging.
        m_changed.wait_for(lock, 10s, [&] { return m_seen[msgId].size() >= count; });
        return m_seen[msgId];
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    // Guarded by m_lock. Repeated names are kept, so a service announced twice shows up as a
    // difference.
    std::map<std::uint32_t, Names> m_seen;
};

Names Sorted(Names names)
{
    std::sort(names.begin(), names.end());
    return names;
}

class StagedZRData : public ::testing::Test {
protected:
    StagedZRData()
    {
        // The process id keeps test programs that run side by side out of each other's folders.
        m_home = std::filesystem::temp_directory_path() / ("zrdata_home_" + std::to_string(::getpid()));
        ::setenv("XDG_DATA_HOME", (m_home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_home / "config").c_str(), 1);
        platform::SetProgramFolderForTesting(vekotest::Widen(VEKO_TEST_PROGRAM_FOLDER));
    }
    ~StagedZRData() override
    {
        // The container is empty in the exports test and already stopped when the first test ran
        // to its end, so Stop can be called twice.
        if (container) container->Stop();
        container = {};
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        // The error_code overload reports a failure instead of throwing, which in a destructor
        // would end the program.
        std::filesystem::remove_all(m_home, ignored);
    }

    template <class I>
    Handle<I> Service(const std::wstring& key)
    {
        return Handle<I>::DynamicCast(container->GetService(key));
    }

    Handle<Veko::Kernel::Container> container;

private:
    std::filesystem::path m_home;
};

TEST_F(StagedZRData, AnnouncesItsServicesAndTakesThemDownAgain)
{
    Json::Value configuration(Json::objectValue);
    configuration[L"ComponentListFile"] = L"DataMgrTestPlatformList.xml";
    container = Handle<Veko::Kernel::Container>(new Veko::Kernel::Container(configuration));
    container->Start();
    const Handle<Announcements> watcher(new Announcements);
    const auto centre = Service<Veko::Interface::HPMsgCenterI>(HPMsgCenterName);
    ASSERT_TRUE(centre);
    centre->Register(Veko::Interface::MsgApiRegistered, watcher);
    centre->Register(Veko::Interface::MsgApiUnregistered, watcher);

    ASSERT_TRUE(container->LoadComponent(L"ZRData"));
    EXPECT_EQ(container->GetJPathValue(L"jpath://KRLT/Veko/System/Components/DataMgr/Version", Json::Value()),
              Json::Value(L"1.1.8.0"));
    // The centre delivers its posts on several threads, so the announcements may cross; the
    // registration order itself is checked against the journal of the component's own tests.
    const Names registered = watcher->Wait(Veko::Interface::MsgApiRegistered, DataServices.size());
    EXPECT_EQ(Sorted(registered), Sorted(DataServices));

    // The library's service answers through the interface this program knows.
    const auto base = Service<Veko::Interface::BaseQuoteDataSvcI>(L"Veko.Platform.Service.BaseQuoteDataSvc.1");
    // The lookup adds .1 to a name that is announced without it.
    ASSERT_TRUE(base);
    EXPECT_EQ(base->GetMarketCount(), 0);
    const auto instructions = Service<Veko::Interface::InstructSvcI>(L"Veko.Platform.Service.InstructSvc");
    ASSERT_TRUE(instructions);
    // Even a reload with an empty argument has to leave TestMarketReinit known.
    instructions->ReloadInstructs({});
    EXPECT_TRUE(instructions->HasInstruct(L"TestMarketReinit"));

    container->Stop();
    const Names unregistered = watcher->Wait(Veko::Interface::MsgApiUnregistered, registered.size());
    EXPECT_EQ(Sorted(unregistered), Sorted(registered));
    // The container is stopped but still held, so the lookup itself must come back empty.
    EXPECT_FALSE(Service<Veko::Interface::BaseQuoteDataSvcI>(L"Veko.Platform.Service.BaseQuoteDataSvc"));
}

TEST_F(StagedZRData, ExportsCreateAndDestroyTheComponent)
{
    // A std::string must not be built from a null pointer, so an unset variable is replaced by
    // empty text.
    const std::string path = std::string(std::getenv("VEKO_STAGE_DIR") ? std::getenv("VEKO_STAGE_DIR") : "") +
                             "/bin/Components/ZRData/libZRData.so";
    componenttest::ExpectComponentExports(path);
}

}  // namespace
