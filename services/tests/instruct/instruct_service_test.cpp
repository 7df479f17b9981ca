/*
 * Checks how InstructService maps instruction names to providers and passes calls on to them. A
 * fake provider hands out records and logs the calls that reach it, a fake frame logs the ids of
 * deferred calls, and the kit's normal centre logs posts; the tests act through the service and
 * then read these logs. A provider is registered, then indexed at once with AutoUpdate or later by
 * ReloadInstructs, and after that its names can be executed. A call marked CallLater is held under
 * a counter value until RunDeferredCall is given that value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../shellkit/ShellTestKit.h"
#include "../shellkit/TempFolder.h"
#include "api/APIMgrSvc.h"
#include "instruct/InstructService.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"

// Its own namespace: the tests of the area are compiled together in batches.
namespace instruct_service_test {

using shellkit::ContainerScope;
using shellkit::InstallFolder;
using Veko::Interface::InstructParams;
using Veko::Interface::InstructProviderI;
using Veko::Interface::InstructRecords;
using Veko::Interface::UIFrameI;
using Veko::Platform::APIMgrSvc;
using Veko::Platform::InstructService;
using Veko::Utility::Handle;

namespace {

// One call that reached a provider.
struct Call {
    std::string kind;  // "Execute" or "ExecuteJson"
    std::wstring name;
    // Execute fills these two maps and ExecuteJson the two Json values below; the other pair stays
    // empty or null.
    InstructParams params;
    InstructParams extra;
    Json::Value jsonParams;
    Json::Value jsonExtra;
};

class Provider : public InstructProviderI {
public:
    explicit Provider(std::vector<std::wstring> names) { SetNames(std::move(names)); }

    // Makes a new list instead of changing the old one, so a holder of the earlier pointer does
    // not see the new names until it asks again. The name "Open" gives the record Instruct "Open",
    // Name "Open shown".
    void SetNames(std::vector<std::wstring> names)
    {
        records = std::make_shared<InstructRecords>();
        for (const auto& name : names) records->push_back({ { L"Instruct", name }, { L"Name", name + L" shown" } });
    }

    std::shared_ptr<InstructRecords> GetInstructs(const InstructParams&) override
    {
        ++asked;
        return records;
    }
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override
    {
        // Logged before the answer is written, so jsonExtra shows what came in, without "Answer".
        calls.push_back({ "ExecuteJson", name, {}, {}, params, extra });
        extra[L"Answer"] = L"written";
    }
    Json::Value Execute(const std::wstring& name, const InstructParams& params, const InstructParams& extra) override
    {
        calls.push_back({ "Execute", name, params, extra, {}, {} });
        Json::Value result;
        // Holds the name that was asked for, not which provider ran; tests with two providers
        // compare their call logs for that.
        result[L"By"] = name;
        return result;
    }

    std::shared_ptr<InstructRecords> records;
    std::vector<Call> calls;
    int asked { 0 };
};

// Stands in for the main frame. It is also a ServiceInterface so that the registry can take it,
// and it records ids without running anything: the test plays the message loop by calling
// RunDeferredCall itself.
class FakeFrame : public UIFrameI, public Veko::Kernel::ServiceInterface {
public:
    FakeFrame() : ServiceInterface(L"Veko.Platform.Service.UIFrame", 1) {}
    void RunMainFrame(const std::map<std::wstring, std::wstring>&) override {}
    void PostDeferredCall(std::uint32_t id) override { ids.push_back(id); }
    std::vector<std::uint32_t> ids;
};

const InstructParams AutoUpdate { { L"AutoUpdate", L"TRUE" } };

class Instructions : public testing::Test {
protected:
    Instructions()
    {
        // The service reaches the frame through this registry, so taking the frame out with
        // UnregisterAPI is enough to leave the service without one.
        m_kit.container->RegisterService(L"Veko.Platform.Service.APIMgr", m_registry);
        m_registry->RegisterAPI(m_frame);
    }
    ~Instructions() override
    {
        // The frame getter keeps what it found while the container runs.
        m_kit.container->running = false;
        // Asking while running is false makes the getter let go of this test's frame, so the next
        // test does not meet it.
        Veko::Kernel::GetNamedService<UIFrameI, L"UIFrame">();
    }

    // Call this after the translate file is written or the frame is unregistered, as the tests
    // below do, so that the service starts in the wanted surroundings.
    Handle<InstructService> MakeService() { return Handle<InstructService>(new InstructService); }
    std::size_t Reloads() const
    {
        std::size_t count = 0;
        // Counts just the posts of this id with a null payload; a send, or a post that carries
        // data, is not taken for a reload.
        for (const auto& message : m_kit.normal->log)
            if (message.operation == "Post" && message.msgId == 10000012 && message.payload.isNull()) ++count;
        return count;
    }

    // Members are built in this order and destroyed in reverse, so the folder is there before the
    // container and outlives it.
    InstallFolder m_install;
    ContainerScope m_kit;
    Handle<APIMgrSvc> m_registry { new APIMgrSvc };
    Handle<FakeFrame> m_frame { new FakeFrame };
};

TEST_F(Instructions, AutoUpdateIndexesAtOnceAndRegisteringAgainOnlyIndexesAgain)
{
    const auto service = MakeService();
    Handle<Provider> provider(new Provider({ L"Open" }));
    service->RegisterProvider(provider, AutoUpdate);
    EXPECT_TRUE(service->HasInstruct(L"Open"));
    EXPECT_EQ(service->GetInstructProvider(L"Open"), provider);
    // Indexing as part of a registration posts no reload message, unlike ReloadInstructs.
    EXPECT_EQ(Reloads(), 0u);

    provider->SetNames({ L"Open", L"Close" });
    service->RegisterProvider(provider, AutoUpdate);
    EXPECT_TRUE(service->HasInstruct(L"Close"));
    // The two registrations have asked the provider already, so the count starts again at 0. A
    // provider held twice would then be asked twice by one reload.
    provider->asked = 0;
    service->ReloadInstructs({});
    EXPECT_EQ(provider->asked, 1) << "the provider is listed once";
    EXPECT_EQ(service->GetInstructList()->size(), 2u);
}

TEST_F(Instructions, WithoutAutoUpdateTheIndexChangesOnlyOnReload)
{
    const auto service = MakeService();
    Handle<Provider> provider(new Provider({ L"Open" }));
    service->RegisterProvider(provider, {});
    EXPECT_FALSE(service->HasInstruct(L"Open"));
    service->ReloadInstructs({});
    EXPECT_TRUE(service->HasInstruct(L"Open"));
    EXPECT_EQ(Reloads(), 1u);

    service->UnregisterProvider(provider, {});
    // Removing the provider leaves the index as it was, so the name still resolves until the
    // reload below.
    EXPECT_TRUE(service->HasInstruct(L"Open"));
    service->ReloadInstructs({});
    EXPECT_FALSE(service->HasInstruct(L"Open"));
    EXPECT_EQ(Reloads(), 2u);

    service->RegisterProvider(provider, AutoUpdate);
    service->UnregisterProvider(provider, { { L"AutoUpdate", L"true" } });
    EXPECT_FALSE(service->HasInstruct(L"Open"));
    // Registering with AutoUpdate posts nothing, so the step from 2 to 3 comes from unregistering
    // with it. The lower-case "true" works like "TRUE".
    EXPECT_EQ(Reloads(), 3u);
}

TEST_F(Instructions, TheProviderIndexedLastWins)
{
    const auto service = MakeService();
    Handle<Provider> a(new Provider({ L"Exit", L"OnlyA" }));
    Handle<Provider> b(new Provider({ L"Exit" }));
    service->RegisterProvider(a, {});
    service->RegisterProvider(b, {});
    // Both providers offer "Exit" and b, registered second, takes the name over; "OnlyA" has no
    // rival and stays with a.
    service->ReloadInstructs({});

    const Json::Value result = service->Execute(L"Exit", {}, {});
    // Either provider would answer "Exit" here, so the two call logs below decide which one ran.
    EXPECT_EQ(result[L"By"].asString(), L"Exit");
    EXPECT_TRUE(a->calls.empty());
    ASSERT_EQ(b->calls.size(), 1u);
    EXPECT_EQ(service->GetInstructProvider(L"OnlyA"), a);
}

TEST_F(Instructions, RecordsWithoutANameAndProvidersWithoutRecords)
{
    const auto service = MakeService();
    Handle<Provider> nameless(new Provider({}));
    nameless->records->push_back({ { L"Name", L"no instruct" } });
    Handle<Provider> empty(new Provider({}));
    // A null list, not an empty one: registering such a provider must neither fail nor add an
    // entry.
    empty->records.reset();
    service->RegisterProvider(nameless, AutoUpdate);
    service->RegisterProvider(empty, AutoUpdate);

    EXPECT_TRUE(service->HasInstruct(L""));
    // The one entry comes from the record that has a Name but no Instruct field.
    EXPECT_EQ(service->GetInstructList()->size(), 1u);
}

TEST_F(Instructions, UnknownInstructionsDoNothing)
{
    const auto service = MakeService();
    EXPECT_TRUE(service->Execute(L"Nope", {}, {}).isNull());
    Json::Value extra;
    service->ExecuteJson(L"Nope", Json::Value(), extra);
    // No provider ran, so extra was not written to and is still null.
    EXPECT_TRUE(extra.isNull());
    EXPECT_FALSE(service->GetInstructProvider(L"Nope"));
    EXPECT_TRUE(service->GetInstructList()->empty());
}

TEST_F(Instructions, ExecutePassesMapsAndTheResultThrough)
{
    const auto service = MakeService();
    Handle<Provider> provider(new Provider({ L"Open" }));
    service->RegisterProvider(provider, AutoUpdate);
    const Json::Value result = service->Execute(L"Open", { { L"Stock", L"600000" } }, { { L"From", L"menu" } });
    EXPECT_EQ(result[L"By"].asString(), L"Open");
    ASSERT_EQ(provider->calls.size(), 1u);
    EXPECT_EQ(provider->calls[0].params, (InstructParams { { L"Stock", L"600000" } }));
    EXPECT_EQ(provider->calls[0].extra, (InstructParams { { L"From", L"menu" } }));

    Json::Value extra;
    extra[L"CallLater"] = L"true";  // a text, not the boolean: runs at once
    service->ExecuteJson(L"Open", Json::Value(5), extra);
    ASSERT_EQ(provider->calls.size(), 2u);
    EXPECT_EQ(provider->calls[1].kind, "ExecuteJson");
    EXPECT_EQ(extra[L"Answer"].asString(), L"written");
    EXPECT_TRUE(m_frame->ids.empty());
}

TEST_F(Instructions, DeferredCallsTakeOneCounterAndRunOnce)
{
    const auto service = MakeService();
    Handle<Provider> provider(new Provider({ L"Open" }));
    service->RegisterProvider(provider, AutoUpdate);

    // The result is null because nothing has run yet. Execute defers on the text "TRUE" in its
    // map, while ExecuteJson below needs the boolean.
    EXPECT_TRUE(service->Execute(L"Open", { { L"P", L"1" } }, { { L"CallLater", L"TRUE" }, { L"K", L"v" } }).isNull());
    Json::Value extra;
    extra[L"CallLater"] = true;
    extra[L"K"] = L"json";
    service->ExecuteJson(L"Open", Json::Value(L"params"), extra);
    EXPECT_TRUE(extra.isMember(L"CallLater")) << "the caller's value is left as it was";
    EXPECT_TRUE(provider->calls.empty());
    // Both kinds of call draw from the same counter: Execute took 0 and ExecuteJson took 1.
    EXPECT_EQ(m_frame->ids, std::vector<std::uint32_t>({ 0, 1 }));

    service->RunDeferredCall(0);
    ASSERT_EQ(provider->calls.size(), 1u);
    EXPECT_EQ(provider->calls[0].kind, "Execute");
    EXPECT_EQ(provider->calls[0].params, (InstructParams { { L"P", L"1" } }));
    // CallLater is taken out before the provider sees the map; K stays.
    EXPECT_EQ(provider->calls[0].extra, (InstructParams { { L"K", L"v" } }));

    service->RunDeferredCall(1);
    ASSERT_EQ(provider->calls.size(), 2u);
    EXPECT_EQ(provider->calls[1].kind, "ExecuteJson");
    EXPECT_EQ(provider->calls[1].jsonParams.asString(), L"params");
    // The stored copy has lost CallLater, although the caller's own value kept it.
    EXPECT_FALSE(provider->calls[1].jsonExtra.isMember(L"CallLater"));
    EXPECT_EQ(provider->calls[1].jsonExtra[L"K"].asString(), L"json");

    // Ids 0 and 1 are used up, 2 and 99 were never given out; all four are ignored and the count
    // stays at 2.
    for (const std::uint32_t id : { 0u, 1u, 2u, 99u }) service->RunDeferredCall(id);
    EXPECT_EQ(provider->calls.size(), 2u);
}

TEST_F(Instructions, WithoutAFrameTheCallWaitsForItsId)
{
    m_registry->UnregisterAPI(m_frame);
    const auto service = MakeService();
    Handle<Provider> provider(new Provider({ L"Open" }));
    service->RegisterProvider(provider, AutoUpdate);
    service->Execute(L"Open", {}, { { L"CallLater", L"true" } });
    EXPECT_TRUE(m_frame->ids.empty());
    EXPECT_TRUE(provider->calls.empty());
    // The call was still stored under 0, the first counter value, though no frame was told of it.
    service->RunDeferredCall(0);
    EXPECT_EQ(provider->calls.size(), 1u);
}

TEST_F(Instructions, NamesInTheTranslateFileGoToExecuteJson)
{
    // The entries 5 and null are not texts and are skipped without ending the list, so "Close"
    // behind them still counts. The file must be written before the service is made.
    m_install.WriteCfgFile("InstructToTranslate.json", R"({"InstructsToTranslate": ["Open", 5, null, "Close"]})");
    const auto service = MakeService();
    Handle<Provider> provider(new Provider({ L"Open", L"Close", L"Other" }));
    service->RegisterProvider(provider, AutoUpdate);

    // The call is turned into ExecuteJson, which returns nothing; what the provider writes to
    // extra is not handed back, so the result is null.
    EXPECT_TRUE(service->Execute(L"Open", { { L"Stock", L"600000" } }, {}).isNull());
    ASSERT_EQ(provider->calls.size(), 1u);
    EXPECT_EQ(provider->calls[0].kind, "ExecuteJson");
    EXPECT_EQ(provider->calls[0].jsonParams[L"Stock"].asString(), L"600000");
    // An empty map arrives as a null value, not as an empty object.
    EXPECT_TRUE(provider->calls[0].jsonExtra.isNull());

    service->Execute(L"Close", {}, { { L"From", L"menu" } });
    EXPECT_EQ(provider->calls[1].kind, "ExecuteJson");
    EXPECT_EQ(provider->calls[1].jsonExtra[L"From"].asString(), L"menu");
    service->Execute(L"Other", {}, {});
    EXPECT_EQ(provider->calls[2].kind, "Execute");

    // Deferred, the same name reaches Execute.
    service->Execute(L"Open", {}, { { L"CallLater", L"true" } });
    service->RunDeferredCall(0);
    // Index 3 follows the direct calls of Open, Close and Other.
    EXPECT_EQ(provider->calls[3].kind, "Execute");
}

TEST_F(Instructions, UnusableTranslateFilesGiveAnEmptySet)
{
    for (const std::string content : { "", "not json", R"({"InstructsToTranslate": "Open"})",
                                       R"(["Open"])", R"({"Other": ["Open"]})" }) {
        // A fresh folder in each round keeps the file of the round before out of the way.
        InstallFolder install;
        // With empty content no file is written at all. The other contents are not JSON, have a
        // text where the list belongs, have a list as the root, or lack the key.
        if (!content.empty()) install.WriteCfgFile("InstructToTranslate.json", content);
        const auto service = MakeService();
        Handle<Provider> provider(new Provider({ L"Open" }));
        service->RegisterProvider(provider, AutoUpdate);
        service->Execute(L"Open", {}, {});
        ASSERT_EQ(provider->calls.size(), 1u) << content;
        // Kind "Execute" shows that the name was not translated; the content is printed to tell
        // which round failed.
        EXPECT_EQ(provider->calls[0].kind, "Execute") << content;
    }
}

}  // namespace

}  // namespace instruct_service_test
