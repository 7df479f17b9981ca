// The component's start and stop against the platform's services as fakes: the two services in
// the API registry, the two providers with their options, each step skipped without its
// service, the hidden-contract file written at every stop, and the option cache read once.
#include <gtest/gtest.h>

#include <filesystem>

#include "HeadlessEnvironment.h"
#include "boards/ColumnI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ReportContractSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "shell/HiddenContractStore.h"
#include "shell/QuoteOptions.h"
#include "shell/ThisComponent.h"
#include "shell/ZRFuncCW.h"
#include "shell/ZRFuncInstruct.h"
#include "support/ColumnStage.h"
#include "support/QuoteOptionTrees.h"
#include "support/RecordingServices.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace this_component_test {

using frametest::Handle;
using Veko::Interface::InstructParams;

// The instruction service, recording its providers and the options of each call.
class ProviderInstructSvc : public frametest::RecordingInstructSvc {
public:
    std::vector<Handle<Veko::Interface::InstructProviderI>> providers;
    std::vector<InstructParams> registerOptions, unregisterOptions;
    void RegisterProvider(Handle<Veko::Interface::InstructProviderI> provider, const InstructParams& given) override
    {
        providers.push_back(provider);
        registerOptions.push_back(given);
    }
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI> provider, const InstructParams& given) override
    {
        std::erase_if(providers, [&](const auto& known) { return known == provider; });
        unregisterOptions.push_back(given);
    }
};

class ThisComponentTest : public testing::Test {
protected:
    ThisComponentTest()
    {
        zrfunc::ResetQuoteOptionsForTesting();
        zrfunc::DestroyHiddenContractStore();
    }
    ~ThisComponentTest() override
    {
        if (component) component->Stop();
        component = {};
        // The services the starts registered go with the stage's registry.
        for (const wchar_t* name : { L"Veko.Platform.Service.ReportContractSvc", L"Veko.Platform.Service.ColumnSvc" })
            columns.stage.kit.container->UnregisterService(name);
        zrfunc::DestroyHiddenContractStore();
        zrfunc::ResetQuoteOptionsForTesting();
    }

    Handle<zrfunc::ThisComponent> Make()
    {
        return Handle<zrfunc::ThisComponent>(new zrfunc::ThisComponent(Handle<Veko::Interface::ContainerI>(columns.stage.kit.container)));
    }
    bool HiddenFileExists() const { return std::filesystem::exists(columns.userFolder.Path() / "HidReportContracts.json"); }

    zrfunctest::ColumnStage columns;
    Handle<zrfunctest::QuoteOptionTrees> options { columns.stage.Add<zrfunctest::QuoteOptionTrees>() };
    Handle<frametest::RecordingContentWindowSvc> windows { columns.stage.Add<frametest::RecordingContentWindowSvc>() };
    Handle<ProviderInstructSvc> instructs { columns.stage.Add<ProviderInstructSvc>() };
    Handle<zrfunc::ThisComponent> component;
};

TEST_F(ThisComponentTest, StartPublishesBothServicesAndProvidersAndStopWithdrawsOnlyTheProviders)
{
    component = Make();
    ASSERT_TRUE(component->Start());
    ASSERT_EQ(windows->providers.size(), 1u);
    EXPECT_EQ(windows->providers[0].get(), component->ContentWindowProvider());
    ASSERT_EQ(instructs->providers.size(), 1u);
    EXPECT_EQ(instructs->providers[0].get(), component->InstructProvider());
    EXPECT_EQ(instructs->registerOptions[0], (InstructParams { { L"AutoUpdate", L"true" } }));
    const auto contracts = Veko::Kernel::GetNamedService<Veko::Interface::ReportContractSvcI, L"ReportContractSvc">();
    EXPECT_TRUE(contracts);
    const auto columnService = Veko::Kernel::GetNamedService<Veko::Interface::ColumnSvcI, L"ColumnSvc">();
    ASSERT_TRUE(columnService);
    EXPECT_NE(columnService.get(), static_cast<Veko::Interface::ColumnSvcI*>(columns.columns.get())) << "the start's own";
    EXPECT_FALSE(HiddenFileExists());

    ASSERT_TRUE(component->Stop());
    EXPECT_TRUE(windows->providers.empty());
    EXPECT_TRUE(instructs->providers.empty());
    ASSERT_EQ(instructs->unregisterOptions.size(), 1u);
    EXPECT_TRUE(instructs->unregisterOptions[0].empty());
    EXPECT_FALSE(component->ContentWindowProvider());
    EXPECT_FALSE(component->InstructProvider());
    // No window used the store: it is made, loaded and written back all the same.
    EXPECT_TRUE(HiddenFileExists());
    EXPECT_TRUE((Veko::Kernel::GetNamedService<Veko::Interface::ReportContractSvcI, L"ReportContractSvc">()));
    EXPECT_TRUE((Veko::Kernel::GetNamedService<Veko::Interface::ColumnSvcI, L"ColumnSvc">()));
}

// Each missing service skips only the steps that need it. Every service is found through the
// API registry: without it neither provider has a service to go to, and the start still succeeds.
TEST_F(ThisComponentTest, AMissingServiceSkipsOnlyItsOwnStep)
{
    struct Case {
        const char* what;
        bool registry, windows, instructs;
    };
    const Case cases[] = {
        { "no API registry", false, false, false },
        { "no instruction service", true, true, false },
        { "no content-window service", true, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& container = *columns.stage.kit.container;
        for (const wchar_t* name : { L"Veko.Platform.Service.ReportContractSvc", L"Veko.Platform.Service.ColumnSvc" })
            container.UnregisterService(name);
        if (!c.registry) container.UnregisterService(L"Veko.Platform.Service.APIMgr");
        else if (!c.windows) columns.stage.Remove(windows);
        else if (!c.instructs) columns.stage.Remove(instructs);

        component = Make();
        EXPECT_TRUE(component->Start());
        EXPECT_EQ(bool(component->ContentWindowProvider()), c.windows);
        EXPECT_EQ(windows->providers.size(), c.windows ? 1u : 0u);
        EXPECT_EQ(bool(component->InstructProvider()), c.instructs);
        EXPECT_EQ(instructs->providers.size(), c.instructs ? 1u : 0u);
        EXPECT_EQ(bool(Veko::Kernel::GetNamedService<Veko::Interface::ReportContractSvcI, L"ReportContractSvc">()),
                  c.registry);
        EXPECT_EQ(bool(Veko::Kernel::GetNamedService<Veko::Interface::ColumnSvcI, L"ColumnSvc">()), c.registry);
        EXPECT_TRUE(component->Stop());
        EXPECT_FALSE(component->ContentWindowProvider());
        EXPECT_FALSE(component->InstructProvider());
        component = {};

        if (!c.registry) container.RegisterService(L"Veko.Platform.Service.APIMgr", columns.stage.registry);
        else if (!c.windows) columns.stage.registry->RegisterAPI(windows);
        else if (!c.instructs) columns.stage.registry->RegisterAPI(instructs);
    }
}

TEST_F(ThisComponentTest, ASecondStartLeavesTheOptionCacheAsItWas)
{
    options->Quote()[L"内容窗口.报价.显示网格线"] = true;
    component = Make();
    ASSERT_TRUE(component->Start());
    EXPECT_TRUE(zrfunc::ShowGridLines);
    ASSERT_TRUE(component->Stop());
    options->Quote()[L"内容窗口.报价.显示网格线"] = false;
    ASSERT_TRUE(component->Start());
    EXPECT_TRUE(zrfunc::ShowGridLines) << "read once per process";
    // The second start replaces the providers: one of each stays registered.
    EXPECT_EQ(windows->providers.size(), 1u);
    EXPECT_EQ(instructs->providers.size(), 1u);
}

}  // namespace this_component_test
