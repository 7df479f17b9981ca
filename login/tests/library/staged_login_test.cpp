// The staged login library as the host loads it: through its descriptor in the component
// folder, next to the platform services, its service reached through the interface from
// outside the library.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../../../sdk/tests/component/ComponentExports.h"
#include "../support/StagedInstallation.h"
#include "kernel/Container.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/component/Component.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LoggerMgrI.h"
#include "sdk/component/LoginI.h"

namespace {

namespace fs = std::filesystem;
using Veko::Utility::Handle;

const fs::path Stage = STAGED_ROOT;

class StagedZRLogin : public ::testing::Test {
protected:
    StagedZRLogin()
    {
        m_installation.Link("libZRSvc.so");
        m_installation.Link("ZRLogin");
        m_installation.WriteList({});
    }
    ~StagedZRLogin() override
    {
        if (container) container->Stop();
        container = {};
    }

    template <class I>
    Handle<I> Service(const std::wstring& key)
    {
        return Handle<I>::DynamicCast(container->GetService(key));
    }

    logintest::StagedInstallation m_installation { "zrlogin" };
    Handle<Veko::Kernel::Container> container;
};

TEST_F(StagedZRLogin, RegistersItsServiceAndInstructionsAndTakesThemDownAgain)
{
    Json::Value configuration(Json::objectValue);
    configuration[L"ComponentListFile"] = L"List.xml";
    container = Handle<Veko::Kernel::Container>(new Veko::Kernel::Container(configuration));
    container->Start();
    ASSERT_TRUE(container->LoadComponent(L"ZRLogin"));

    const auto login = Service<Veko::Interface::LoginI>(L"Veko.Platform.Service.LoginUI.1");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->GetName(), L"Veko.Platform.Service.LoginUI");
    EXPECT_EQ(login->GetProperties().at(L"Text"), L"登录界面");
    const auto instructions = Service<Veko::Interface::InstructSvcI>(L"Veko.Platform.Service.InstructSvc");
    ASSERT_TRUE(instructions);
    instructions->ReloadInstructs({});
    for (const wchar_t* name : { L"QuoteLoginUI", L"QuoteLogin", L"QuoteLogout", L"ShowQuoteModifyPwdDlg" })
        EXPECT_TRUE(instructions->HasInstruct(name)) << platform::WideToUtf8(name);
    // The logout without a session runs through the interface; no session manager is there.
    login->QuoteLogout(Json::Value());

    // The server-manager library beside the program is bound, and so is the system log.
    EXPECT_NE(::dlopen("libSvcRosterInterface.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
    void* zrsvc = ::dlopen((m_installation.Root() / "bin" / "Components" / "libZRSvc.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(zrsvc, nullptr);
    const auto manager = reinterpret_cast<GetLoggerMgrFn>(::dlsym(zrsvc, "GetLoggerMgr"))();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetLevel(1000), 255);

    ASSERT_TRUE(container->UnloadComponent(L"ZRLogin"));
    EXPECT_FALSE(Service<Veko::Interface::LoginI>(L"Veko.Platform.Service.LoginUI"));
    instructions->ReloadInstructs({});
    EXPECT_FALSE(instructions->HasInstruct(L"QuoteLoginUI"));
}

TEST_F(StagedZRLogin, ExportsCreateAndDestroyTheComponent)
{
    const std::string path = (Stage / "bin" / "Components" / "ZRLogin" / "libZRLogin.so").string();
    componenttest::ExpectComponentExports(path);
}

}  // namespace
