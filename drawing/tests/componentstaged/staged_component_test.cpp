// The staged LineKit library loaded by the kernel's container beside the staged platform
// services, as the host loads it: its service found across the libraries by name and interface,
// its command words (with the control library's message box), its exports, and the withdrawal
// when the container unloads it.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <memory>

#include "HeadlessEnvironment.h"
#include "StagedInstallation.h"
#include "platform/windlg.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/Component.h"
#include "sdk/component/LineKitSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/DataKey.h"

namespace {

using Veko::Utility::Handle;

constexpr const wchar_t* ServiceName = L"Veko.Platform.Service.LineKitSvr";

// One installation per program: the getters keep what they found while a container runs.
class Installation : public testing::Environment {
public:
    void SetUp() override
    {
        installation = std::make_unique<frametest::StagedInstallation>("linekit_staged", std::vector<std::string> { "LineKit", "ZRManage" });
    }
    void TearDown() override { installation.reset(); }

    static inline std::unique_ptr<frametest::StagedInstallation> installation;
};

const testing::Environment* const environment = testing::AddGlobalTestEnvironment(new Installation);

}  // namespace

frametest::StagedInstallation& StagedLineKitInstallation() { return *Installation::installation; }

namespace {

TEST(StagedLineKit, ServesTheChartsAcrossTheLibrariesUntilItIsUnloaded)
{
    auto& container = Installation::installation->Container();
    const auto registry = GetAPIMgr();
    ASSERT_TRUE(registry);
    ASSERT_TRUE(container.LoadComponent(L"LineKit"));

    const auto service = Handle<Veko::Interface::LineKitSvcI>::DynamicCast(registry->GetAPI(ServiceName, 1));
    ASSERT_TRUE(service);
    EXPECT_TRUE((Veko::Kernel::GetNamedService<Veko::Interface::LineKitSvcI, L"LineKitSvr">()));
    EXPECT_EQ(service->GetFullName(), std::wstring(ServiceName) + L".1");
    EXPECT_EQ(service->GetProperties().at(L"Text"), L"画图工具");

    Veko::DataKey data;
    data.Stock = Veko::STKPTR(3, L"000000");
    data.DataType = L"KLine_AnyMin";
    data.Param = L"7";
    std::wstring key;
    EXPECT_EQ(service->GetChartKey(key, data, L"KLine"), L"3,000000,KLine_AnyMin 7,KLine");

    EXPECT_TRUE(service->SetOperator(L"隐藏"));
    EXPECT_FALSE(service->SetOperator(L"全部显示"));
    // Nothing selected: the control library's box, answered by the script.
    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_FALSE(service->SetOperator(L"设置"));
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"提示");
    EXPECT_EQ(boxes[0].text, L"请您先选中画线实体再点击设置！");

    // The library's exports: a null component is no component.
    const std::string library =
        (Installation::installation->Root() / "bin" / "Components" / "LineKit" / "libLineKit.so").string();
    void* const handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(handle) << library;
    EXPECT_TRUE(::dlsym(handle, "CreateComponent"));
    const auto destroy = reinterpret_cast<DestroyComponentFn>(::dlsym(handle, "DestroyComponent"));
    ASSERT_TRUE(destroy);
    destroy(nullptr);
    ::dlclose(handle);

    ASSERT_TRUE(container.UnloadComponent(L"LineKit"));
    EXPECT_FALSE(registry->GetAPI(ServiceName, 1));
    EXPECT_FALSE(service->SetOperator(L"PickEntity"));
}

}  // namespace
