#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../shellkit/ShellTestKit.h"
#include "api/APIMgrSvc.h"
#include "sdk/core/Exception.h"

using shellkit::ContainerScope;
using Veko::Interface::ApiMsgRecord;
using Veko::Interface::ServiceInterfaceI;
using Veko::Platform::APIMgrSvc;
using Veko::Utility::Handle;
using Veko::Utility::Shared;

namespace {

class Named : public Veko::Kernel::ServiceInterface {
public:
    Named(const std::wstring& name, std::int32_t version) : ServiceInterface(name, version) {}
};

class Registry : public testing::Test {
protected:
    Handle<ServiceInterfaceI> Make(const std::wstring& name, std::int32_t version)
    {
        return Handle<ServiceInterfaceI>(new Named(name, version));
    }
    // "id name version" of every announcement so far.
    std::vector<std::wstring> Announcements() const
    {
        std::vector<std::wstring> texts;
        for (const auto& message : m_kit.highPerformance->log) {
            if (message.operation != "Post") continue;
            const auto* record = static_cast<const ApiMsgRecord*>(message.data);
            texts.push_back(std::to_wstring(message.msgId) + L" " + record->name + L" " + std::to_wstring(record->version));
        }
        return texts;
    }

    ContainerScope m_kit;
    Handle<APIMgrSvc> m_registry { new APIMgrSvc };
};

TEST_F(Registry, RegisterEntersNameAndFullNameAndAnnounces)
{
    const auto service = Make(L"X", 1);
    m_registry->RegisterAPI(service);

    EXPECT_EQ(m_kit.container->GetService(L"X").get(), static_cast<Shared*>(service.get()));
    EXPECT_EQ(m_kit.container->GetService(L"X.1").get(), static_cast<Shared*>(service.get()));
    EXPECT_EQ(m_registry->GetAPI(L"X", 1), service);
    EXPECT_EQ(m_registry->GetAPI(L"X.1"), service);
    EXPECT_TRUE(m_registry->HasAPI(L"X"));
    EXPECT_EQ(Announcements(), std::vector<std::wstring>({ L"20001 X 1" }));
    const auto& post = m_kit.highPerformance->log.back();
    EXPECT_EQ(post.recycler.get(), static_cast<Veko::Interface::MsgRecycleI*>(m_registry.get()));
    EXPECT_EQ(post.who, nullptr);
}

TEST_F(Registry, SecondVersionTakesThePlainNameAndKeepsItAfterTheFirstLeaves)
{
    const auto first = Make(L"X", 1);
    const auto second = Make(L"X", 2);
    m_registry->RegisterAPI(first);
    m_registry->RegisterAPI(second);

    EXPECT_EQ(m_registry->GetAPIInfo(L"X"), (std::set<std::int32_t> { 1, 2 }));
    EXPECT_EQ(m_kit.container->GetService(L"X").get(), static_cast<Shared*>(second.get()));
    EXPECT_FALSE(m_registry->GetAPI(L"X", 3));
    EXPECT_FALSE(m_registry->IsAPIAvailable(L"X", 3));

    m_registry->UnregisterAPI(first);
    EXPECT_EQ(m_registry->GetAPIInfo(L"X"), (std::set<std::int32_t> { 2 }));
    EXPECT_EQ(m_kit.container->GetService(L"X").get(), static_cast<Shared*>(second.get()));
    EXPECT_FALSE(m_registry->IsAPIAvailable(L"X.1"));
    EXPECT_TRUE(m_registry->IsAPIAvailable(L"X", 2));
    EXPECT_EQ(Announcements(), std::vector<std::wstring>({ L"20001 X 1", L"20001 X 2", L"20002 X 1" }));
}

TEST_F(Registry, UnregisteringTheLastVersionDropsTheName)
{
    const auto service = Make(L"X", 1);
    m_registry->RegisterAPI(service);
    m_registry->RegisterAPI(Make(L"Y", 4));
    m_registry->UnregisterAPI(service);

    const auto list = m_registry->GetAPIList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.begin()->first, L"Y");
    EXPECT_EQ(list.begin()->second, (std::set<std::int32_t> { 4 }));
    EXPECT_FALSE(m_registry->HasAPI(L"X"));
    EXPECT_TRUE(m_registry->GetAPIInfo(L"X").empty());
    EXPECT_EQ(m_kit.container->Keys(), std::vector<std::wstring>({ L"Veko.MsgCenter.HighPerformance",
                                                                    L"Veko.MsgCenter.Normal", L"Y", L"Y.4" }));
}

TEST_F(Registry, UnregisteringAStrangerStillAnnouncesAndChangesNothing)
{
    m_registry->RegisterAPI(Make(L"X", 1));
    m_registry->UnregisterAPI(Make(L"X", 1));

    EXPECT_EQ(m_registry->GetAPIInfo(L"X"), (std::set<std::int32_t> {}));
    // The stranger's full name leaves the table; the plain name leads to another object and stays.
    EXPECT_TRUE(m_kit.container->GetService(L"X"));
    EXPECT_EQ(Announcements(), std::vector<std::wstring>({ L"20001 X 1", L"20002 X 1" }));

    m_registry->UnregisterAPI(Make(L"Z", 7));
    EXPECT_EQ(Announcements().back(), L"20002 Z 7");
}

TEST_F(Registry, GetAPIGivesNothingForUnknownKeysAndForObjectsThatAreNotServices)
{
    m_kit.container->RegisterService(L"Plain", Handle<Shared>(new Shared));
    EXPECT_FALSE(m_registry->GetAPI(L"Plain"));
    EXPECT_FALSE(m_registry->IsAPIAvailable(L"Plain"));
    EXPECT_FALSE(m_registry->GetAPI(L"Unknown", 1));
    // The message centres are in the table, but they are no services.
    EXPECT_FALSE(m_registry->GetAPI(L"Veko.MsgCenter.Normal"));
}

TEST_F(Registry, AnnouncementRecordsAreFreedAfterDeliveryAndOtherIdsAreLeftAlone)
{
    m_registry->RegisterAPI(Make(L"X", 1));
    m_kit.highPerformance->Deliver();  // the recycler frees the record; the sanitizer build checks it

    ApiMsgRecord foreign { L"kept", 3 };
    m_registry->Recycle(30001, &foreign);
    m_registry->Recycle(20001, nullptr);
    EXPECT_EQ(foreign.name, L"kept");
}

TEST_F(Registry, PropertiesNameTheRegistry)
{
    const auto properties = m_registry->GetProperties();
    EXPECT_EQ(properties.at(L"Name"), L"API管理服务");
    EXPECT_FALSE(properties.at(L"Description").empty());
    EXPECT_EQ(m_registry->GetFullName(), L"Veko.Platform.Service.APIMgr.1");
}

TEST(RegistryWithoutContainer, RegistersNothingAndLookupsRaise)
{
    Handle<APIMgrSvc> registry(new APIMgrSvc);
    const Handle<ServiceInterfaceI> service(new Named(L"X", 1));
    registry->RegisterAPI(service);
    registry->UnregisterAPI(service);
    EXPECT_FALSE(registry->HasAPI(L"X"));
    EXPECT_THROW(registry->GetAPI(L"X", 1), Veko::Utility::NullHandleException);
    EXPECT_THROW(registry->IsAPIAvailable(L"X.1"), Veko::Utility::NullHandleException);
}

TEST_F(Registry, RegisteringAnEmptyHandleRaises)
{
    EXPECT_THROW(m_registry->RegisterAPI({}), Veko::Utility::NullHandleException);
    EXPECT_TRUE(m_registry->GetAPIList().empty());
}

}  // namespace

TEST_F(Registry, EveryVersionIsFoundUnderTheFullNameItsServiceGives)
{
    for (const std::int32_t version : { 0, 1, 9, 10, 2024, -1, -40, INT32_MAX, INT32_MIN }) {
        SCOPED_TRACE(version);
        const auto service = Make(L"Veko.Test.Versions", version);
        m_registry->RegisterAPI(service);
        EXPECT_EQ(m_registry->GetAPI(L"Veko.Test.Versions", version), service);
        EXPECT_TRUE(m_registry->IsAPIAvailable(L"Veko.Test.Versions", version));
        EXPECT_EQ(m_registry->GetAPI(service->GetFullName()), service);
    }
    EXPECT_FALSE(m_registry->GetAPI(L"Veko.Test.Versions", 11));
    EXPECT_FALSE(m_registry->GetAPI(L"Veko.Test.Version", 1));
}
