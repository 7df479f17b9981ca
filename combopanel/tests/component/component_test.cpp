// The component's start registers its window and instruction providers with the platform's own
// services, and its stop takes them back; a missing service skips only its own step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFakes.h"
#include "HeadlessEnvironment.h"
#include "combopanel/component/CWProvider.h"
#include "combopanel/component/ThisComponent.h"
#include "contentwin/ContentWindowSvc.h"
#include "instruct/InstructService.h"
#include "platform/codec.h"

namespace {

using Veko::Utility::Handle;

// The instruction service without a provider's calls reaching it, counting them.
class CountingInstructSvc : public frametest::RecordingInstructSvc {
public:
    int registrations { 0 };
    int unregistrations { 0 };
    void RegisterProvider(Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override
    {
        ++registrations;
    }
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override
    {
        ++unregistrations;
    }
};

class ComponentTest : public testing::Test {
protected:
    Handle<vktframe::ThisComponent> Make() { return Handle<vktframe::ThisComponent>(new vktframe::ThisComponent(stage.container)); }

    // Gives one value per listed row, in the service's order. A row that lacks the key adds
    // "(none)" and so still counts, while a missing list gives an empty vector, the same result as
    // a list without rows.
    std::vector<std::wstring> Listed(const std::wstring& key)
    {
        std::vector<std::wstring> values;
        if (const auto types = windows->GetWindowTypes())
            for (const auto& row : *types) values.push_back(row.count(key) ? row.at(key) : L"(none)");
        return values;
    }

    frametest::ServiceStage stage;
    // Must stay below the stage: members are initialised in declaration order, and this
    // initialiser already calls into it.
    Handle<Veko::Platform::ContentWindowSvc> windows { stage.Add<Veko::Platform::ContentWindowSvc>() };
};

TEST_F(ComponentTest, StartRegistersBothProvidersAndStopTakesThemBack)
{
    // The service has to be on the stage before the start, because the start is when the component
    // registers with it.
    const auto instructions = stage.Add<Veko::Platform::InstructService>();
    const auto component = Make();
    ASSERT_TRUE(component->Start());

    using Names = std::vector<std::wstring>;
    // Comparing whole vectors pins the order of the rows as well as their number and content.
    EXPECT_EQ(Listed(L"Type"), (Names { L"CWComplexPanelLoader", L"CWVKTFrame", L"CWComboPanel", L"CWMiniMoneyBar" }));
    EXPECT_EQ(Listed(L"Name"), (Names { L"复杂组合窗口加载器", L"组合下单面板", L"组合面板", L"迷你资金栏" }));
    EXPECT_EQ(Listed(L"MenuName"), Listed(L"Name"));
    // The loader, first in the list, is the one type that is not public.
    EXPECT_EQ(Listed(L"Public"), (Names { L"false", L"true", L"true", L"true" }));

    // The one instruction is found by name and runs nothing.
    instructions->ReloadInstructs({});
    ASSERT_TRUE(instructions->HasInstruct(L"HideShowCWContainer"));
    EXPECT_TRUE(instructions->Execute(L"HideShowCWContainer", {}, {}).isNull());
    bool listed = false;
    const auto records = instructions->GetInstructList();
    for (const auto& record : *records) {
        // The count check comes first because at() throws on a record without that key.
        if (record.count(L"Instruct") && record.at(L"Instruct") == L"HideShowCWContainer") {
            listed = true;
            EXPECT_EQ(record.at(L"Name"), L"隐藏显示窗口容器");
            EXPECT_EQ(record.at(L"Description"), L"隐藏显示窗口容器");
            EXPECT_EQ(record.at(L"Searchable"), L"true");
        }
    }
    // Without this flag the loop would pass silently when no record matched, since its checks run
    // just for a matching one.
    EXPECT_TRUE(listed);

    ASSERT_TRUE(component->Stop());
    EXPECT_TRUE(Listed(L"Type").empty());
    // The list is reloaded before each lookup, here so that the answer reflects the providers left
    // after the stop.
    instructions->ReloadInstructs({});
    EXPECT_FALSE(instructions->HasInstruct(L"HideShowCWContainer"));

    // A second start makes fresh providers.
    ASSERT_TRUE(component->Start());
    // Four rows again, not eight: the stop removed the first start's rows, and the restart adds
    // one set.
    EXPECT_EQ(Listed(L"Type").size(), 4u);
    component->Stop();
}

TEST_F(ComponentTest, WithoutTheInstructionServiceOnlyTheWindowProviderComesAndGoes)
{
    const auto component = Make();
    ASSERT_TRUE(component->Start());
    // The start still succeeds and lists all four window types with no instruction service on the
    // stage.
    EXPECT_EQ(Listed(L"Type").size(), 4u);

    // Present by the stop, the service is not asked to take back what it never got.
    const auto instructions = stage.Add<CountingInstructSvc>();
    ASSERT_TRUE(component->Stop());
    EXPECT_EQ(instructions->unregistrations, 0);
    EXPECT_TRUE(Listed(L"Type").empty());
}

TEST_F(ComponentTest, StopWithoutStartDoesNothing)
{
    const auto instructions = stage.Add<CountingInstructSvc>();
    const auto component = Make();
    EXPECT_TRUE(component->Stop());
    EXPECT_EQ(instructions->unregistrations, 0);
    EXPECT_TRUE(component->Initialize());
    EXPECT_TRUE(component->Uninitialize());
}

TEST_F(ComponentTest, TypesCompareExactly)
{
    vktframe::CWProvider provider;
    Veko::Interface::ContentWindowParams params;
    // The variants differ from a listed type by case or by one trailing space; the last two are an
    // empty type and one this provider does not list. Each must yield no window.
    for (const wchar_t* type : { L"cwcombopanel", L"CWCOMBOPANEL", L"CWComboPanel ", L"", L"VekoReport" }) {
        SCOPED_TRACE(platform::WideToUtf8(type));
        EXPECT_FALSE(provider.CreateContentWindow(type, params));
    }
}

}  // namespace
