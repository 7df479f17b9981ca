#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shellkit/ShellTestKit.h"
#include "../shellkit/TempFolder.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/window/ContentWindow.h"
#include "ThisComponent.h"
#include "sdk/component/APIMgrI.h"

using shellkit::ContainerScope;
using Veko::Interface::InstructParams;
using Veko::Interface::InstructRecords;
using Veko::Interface::ApiMsgRecord;
using Veko::Interface::ServiceInterfaceI;
using Veko::Platform::ServiceRowId;
using Veko::Platform::ServiceTable;
using Veko::Platform::ThisComponent;
using Veko::Utility::Handle;

namespace {

constexpr const wchar_t* Prefix = L"Veko.Platform.Service.";

// What the services and hooks of the test table did, in order.
std::vector<std::wstring> g_journal;

std::wstring ShortName(const std::wstring& name) { return name.substr(std::wstring(Prefix).size()); }

class Probe : public Veko::Kernel::ServiceInterface {
public:
    explicit Probe(std::wstring name) : ServiceInterface(std::move(name), 1) {}
    void OnStart() override { g_journal.push_back(L"OnStart " + ShortName(GetName())); }
    void OnStop() override { g_journal.push_back(L"OnStop " + ShortName(GetName())); }
};

// One factory per row, each making a probe with the row's name.
template <std::size_t Row>
Handle<ServiceInterfaceI> MakeProbe()
{
    return Handle<ServiceInterfaceI>(new Probe(Veko::Platform::PlatformServiceTable().rows[Row].name));
}

template <const wchar_t* Text>
void Note()
{
    g_journal.push_back(Text);
}
constexpr wchar_t StartSchedule[] = L"store startScheduleManager";
constexpr wchar_t StopSchedule[] = L"store stopScheduleManager";
constexpr wchar_t PrepareIni[] = L"store prepareClientIniFiles";
constexpr wchar_t CreateServer[] = L"store createServerStores";
constexpr wchar_t DestroyServer[] = L"store destroyServerStores";
constexpr wchar_t DestroyIni[] = L"store destroyClientIniFiles";

// The registry's own row of the real table, probes without hooks for every other row.
ServiceTable ProbeTable()
{
    ServiceTable table = Veko::Platform::PlatformServiceTable();
    [&]<std::size_t... Rows>(std::index_sequence<Rows...>) {
        ((Rows == 0 ? void() : void(table.rows[Rows] = { table.rows[Rows].name, &MakeProbe<Rows> })), ...);
    }(std::make_index_sequence<Veko::Platform::ServiceRowCount>());
    table.stores = { &Note<StartSchedule>, &Note<StopSchedule>, &Note<PrepareIni>,
                     &Note<CreateServer>, &Note<DestroyServer>, &Note<DestroyIni> };
    return table;
}

class ComponentTest : public testing::Test {
protected:
    ComponentTest() { g_journal.clear(); }

    Handle<ThisComponent> MakeComponent(const ServiceTable& table)
    {
        return Handle<ThisComponent>(new ThisComponent(Handle<Veko::Interface::ContainerI>(m_kit.container.get()), table));
    }
    // Short names of the services announced with msgId, in order (read before delivery).
    std::vector<std::wstring> Announced(std::uint32_t msgId) const
    {
        std::vector<std::wstring> names;
        for (const auto& message : m_kit.highPerformance->log)
            if (message.operation == "Post" && message.msgId == msgId)
                names.push_back(ShortName(static_cast<const ApiMsgRecord*>(message.data)->name));
        return names;
    }
    std::vector<std::wstring> JournalOf(const std::wstring& prefix) const
    {
        std::vector<std::wstring> entries;
        for (const auto& entry : g_journal)
            if (entry.rfind(prefix, 0) == 0) entries.push_back(entry.substr(prefix.size()));
        return entries;
    }

    shellkit::InstallFolder m_install;
    ContainerScope m_kit;
};

const std::vector<std::wstring> TableOrder { L"APIMgr", L"SysMgrSvc", L"UserMgrSvc", L"Log", L"Database",
                                             L"GlobalOptionSvc", L"PrivateOptionSvc", L"InstructSvc", L"TimeSvc",
                                             L"ServerManageSvc", L"ContentWindowSvc", L"ThemeSvc", L"MsgProxyMgr",
                                             L"UniversalService", L"SoundService", L"ActiveStkService" };

const std::vector<std::wstring> StopOrder { L"UniversalService", L"MsgProxyMgr", L"ThemeSvc", L"ContentWindowSvc",
                                            L"ServerManageSvc", L"TimeSvc", L"InstructSvc", L"PrivateOptionSvc",
                                            L"GlobalOptionSvc", L"Database", L"Log", L"UserMgrSvc", L"SysMgrSvc",
                                            L"SoundService", L"ActiveStkService", L"APIMgr" };

TEST_F(ComponentTest, StartRegistersEveryRowInTableOrderAndStopTakesThemDownInItsOwnOrder)
{
    const ServiceTable table = ProbeTable();
    const auto component = MakeComponent(table);
    ASSERT_TRUE(component->Start());

    EXPECT_EQ(Announced(20001), TableOrder);
    std::vector<std::wstring> started(TableOrder.begin() + 1, TableOrder.end());
    EXPECT_EQ(JournalOf(L"OnStart "), started);
    // The stores come where Start's steps put them.
    const std::vector<std::wstring> startJournal(g_journal);
    const auto at = [&](const std::wstring& entry) {
        return std::find(startJournal.begin(), startJournal.end(), entry) - startJournal.begin();
    };
    EXPECT_LT(at(L"OnStart InstructSvc"), at(StartSchedule));
    EXPECT_LT(at(StartSchedule), at(L"OnStart TimeSvc"));
    EXPECT_LT(at(L"OnStart TimeSvc"), at(PrepareIni));
    EXPECT_LT(at(PrepareIni), at(CreateServer));
    EXPECT_LT(at(CreateServer), at(L"OnStart ServerManageSvc"));
    for (const auto& name : TableOrder) {
        const auto plain = m_kit.container->GetService(Prefix + name);
        ASSERT_TRUE(plain) << name;
        EXPECT_EQ(plain, m_kit.container->GetService(Prefix + name + L".1")) << name;
    }
    EXPECT_EQ(m_kit.highPerformance->Registrations(10002), 1u);

    g_journal.clear();
    ASSERT_TRUE(component->Stop());
    EXPECT_EQ(Announced(20002), StopOrder);
    std::vector<std::wstring> stopped(StopOrder.begin(), StopOrder.end() - 1);
    EXPECT_EQ(JournalOf(L"OnStop "), stopped);
    const std::vector<std::wstring> expectedTail { L"OnStop ServerManageSvc", DestroyServer, DestroyIni,
                                                   L"OnStop TimeSvc", StopSchedule, L"OnStop InstructSvc" };
    const auto server = std::find(g_journal.begin(), g_journal.end(), L"OnStop ServerManageSvc");
    ASSERT_LE(server + 6, g_journal.end());
    EXPECT_EQ(std::vector<std::wstring>(server, server + 6), expectedTail);
    EXPECT_EQ(m_kit.container->Keys(), std::vector<std::wstring>({ L"Veko.MsgCenter.HighPerformance", L"Veko.MsgCenter.Normal" }));
    EXPECT_EQ(m_kit.highPerformance->Registrations(10002), 0u);
}

TEST_F(ComponentTest, VersionKeysHoldTheLibrarysVersionText)
{
    const auto component = MakeComponent(Veko::Platform::PlatformServiceTable());
    ASSERT_TRUE(component->Start());
    // This test program carries no version, so the text is empty under all three keys.
    for (const wchar_t* key : { L"APIMgr", L"LogSvc", L"DBSvc" }) {
        const auto found = m_kit.container->tree.find(std::wstring(L"jpath://KRLT/Veko/System/Components/") + key + L"/Version");
        ASSERT_NE(found, m_kit.container->tree.end()) << key;
        EXPECT_TRUE(found->second.isString());
        EXPECT_EQ(found->second.asString(), L"");
    }
    component->Stop();
}

// The rows of the library's own table whose services are built, in table and in Stop's order.
std::vector<std::wstring> BuiltRows(const std::vector<std::wstring>& order)
{
    std::vector<std::wstring> built;
    for (const auto& name : order)
        for (const auto& row : Veko::Platform::PlatformServiceTable().rows)
            if (row.create && ShortName(row.name) == name) built.push_back(name);
    return built;
}

TEST_F(ComponentTest, RegistryIsTheFirstServiceAndLeadsToItselfUnderBothNames)
{
    const auto component = MakeComponent(Veko::Platform::PlatformServiceTable());
    ASSERT_TRUE(component->Start());
    EXPECT_EQ(Announced(20001), BuiltRows(TableOrder));
    ASSERT_FALSE(Announced(20001).empty());
    EXPECT_EQ(Announced(20001).front(), L"APIMgr");
    const auto registry = Handle<Veko::Interface::APIMgrI>::DynamicCast(
        m_kit.container->GetService(L"Veko.Platform.Service.APIMgr"));
    ASSERT_TRUE(registry);
    EXPECT_EQ(registry->GetAPI(L"Veko.Platform.Service.APIMgr.1"), registry->GetAPI(L"Veko.Platform.Service.APIMgr", 1));
    EXPECT_TRUE(component->Stop());
    EXPECT_EQ(Announced(20002), BuiltRows(StopOrder));
}

Handle<ServiceInterfaceI> MakeNothing() { return {}; }

TEST_F(ComponentTest, WithoutARegistryStartFailsAndLeavesNothingBehind)
{
    ServiceTable table = ProbeTable();
    table.rows[0].create = &MakeNothing;
    const auto component = MakeComponent(table);
    EXPECT_FALSE(component->Start());
    EXPECT_TRUE(g_journal.empty());
    EXPECT_TRUE(m_kit.container->tree.empty());
    EXPECT_EQ(m_kit.container->Keys().size(), 2u);
    EXPECT_TRUE(m_kit.highPerformance->log.empty());
    // Nothing to take down, and no registry to find.
    EXPECT_FALSE(component->Stop());
}

TEST_F(ComponentTest, RowsThatCannotBeCreatedAreSkipped)
{
    ServiceTable table = ProbeTable();
    table.rows[static_cast<std::size_t>(ServiceRowId::Log)].create = &MakeNothing;
    table.rows[static_cast<std::size_t>(ServiceRowId::Theme)].create = nullptr;
    const auto component = MakeComponent(table);
    ASSERT_TRUE(component->Start());
    auto expected = TableOrder;
    std::erase(expected, L"Log");
    std::erase(expected, L"ThemeSvc");
    EXPECT_EQ(Announced(20001), expected);
    EXPECT_TRUE(component->Stop());
}

void LoadTheme(ServiceInterfaceI& service) { g_journal.push_back(L"load " + ShortName(service.GetName())); }

void ClearActive(ServiceInterfaceI& service)
{
    // Still registered while the hook runs.
    const auto container = GetContainer();
    g_journal.push_back(L"before " + ShortName(service.GetName()) +
                        (container->GetService(service.GetFullName()) ? L" registered" : L" gone"));
}

TEST_F(ComponentTest, RowHooksReplaceOnStartAndRunBeforeUnregistering)
{
    ServiceTable table = ProbeTable();
    table.rows[static_cast<std::size_t>(ServiceRowId::Theme)].start = &LoadTheme;
    table.rows[static_cast<std::size_t>(ServiceRowId::ContentWindow)].beforeUnregister = &ClearActive;
    const auto component = MakeComponent(table);
    ASSERT_TRUE(component->Start());
    EXPECT_EQ(JournalOf(L"load "), std::vector<std::wstring>({ L"ThemeSvc" }));
    EXPECT_EQ(std::count(g_journal.begin(), g_journal.end(), L"OnStart ThemeSvc"), 0);

    g_journal.clear();
    ASSERT_TRUE(component->Stop());
    const auto before = std::find(g_journal.begin(), g_journal.end(), L"before ContentWindowSvc registered");
    ASSERT_NE(before, g_journal.end());
    ASSERT_NE(before + 1, g_journal.end());
    EXPECT_EQ(*(before + 1), L"OnStop ContentWindowSvc");
}

TEST_F(ComponentTest, StopWithoutTheRegistryKeepsTheServices)
{
    const ServiceTable table = ProbeTable();
    const auto component = MakeComponent(table);
    ASSERT_TRUE(component->Start());
    m_kit.container->UnregisterService(L"Veko.Platform.Service.APIMgr");
    g_journal.clear();
    EXPECT_FALSE(component->Stop());
    EXPECT_TRUE(g_journal.empty());
    EXPECT_TRUE(m_kit.container->GetService(L"Veko.Platform.Service.TimeSvc.1"));
    // Its message registration went all the same.
    EXPECT_EQ(m_kit.highPerformance->Registrations(10002), 0u);
}

class OneInstruction : public Veko::Interface::InstructProviderI {
public:
    std::shared_ptr<InstructRecords> GetInstructs(const InstructParams&) override
    {
        return std::make_shared<InstructRecords>(InstructRecords { { { L"Instruct", L"Exit" } } });
    }
    void ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) override {}
    Json::Value Execute(const std::wstring&, const InstructParams&, const InstructParams&) override { return {}; }
};

TEST_F(ComponentTest, ComponentsStartedRebuildsTheInstructionIndex)
{
    const auto component = MakeComponent(Veko::Platform::PlatformServiceTable());
    ASSERT_TRUE(component->Start());
    const auto instructions = Handle<Veko::Interface::InstructSvcI>::DynamicCast(
        m_kit.container->GetService(L"Veko.Platform.Service.InstructSvc.1"));
    ASSERT_TRUE(instructions);
    instructions->RegisterProvider(Handle<Veko::Interface::InstructProviderI>(new OneInstruction), {});
    EXPECT_FALSE(instructions->HasInstruct(L"Exit"));

    m_kit.highPerformance->Send(10001, nullptr, {}, nullptr);
    EXPECT_FALSE(instructions->HasInstruct(L"Exit"));
    m_kit.highPerformance->Send(10002, nullptr, {}, nullptr);
    EXPECT_TRUE(instructions->HasInstruct(L"Exit"));
    EXPECT_EQ(m_kit.normal->Ids("Post"), std::vector<std::uint32_t>({ 10000012 }));
    component->Stop();
}

TEST_F(ComponentTest, StopLeavesNoWindowActive)
{
    const auto component = MakeComponent(Veko::Platform::PlatformServiceTable());
    ASSERT_TRUE(component->Start());
    const auto windows = Handle<Veko::Interface::ContentWindowSvcI>::DynamicCast(
        m_kit.container->GetService(L"Veko.Platform.Service.ContentWindowSvc.1"));
    ASSERT_TRUE(windows);
    const Handle<Veko::Interface::ContentWindowI> window(new Veko::Kernel::ContentWindow);
    windows->SetActiveWindow(window, {});
    m_kit.normal->log.clear();

    ASSERT_TRUE(component->Stop());
    const auto sent = m_kit.normal->Ids("Send");
    EXPECT_EQ(sent, std::vector<std::uint32_t>({ 10000007, 10000009, 10000010, 10000008 }));
    EXPECT_FALSE(windows->GetActiveWindow());
}

}  // namespace
