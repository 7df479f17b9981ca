/*
 * Checks the two answers of the system service: system information, drawn from the environment and
 * the platform, and product information, drawn from the container's tree with defaults behind it.
 * Environment variables are set through scopes that restore them, and the product tests install a
 * fake container whose tree starts empty. The product version has a further source, the main
 * program's file, tested with a copy of the running test program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "ServiceFakes.h"
#include "platform/paths.h"
#include "platform/version.h"
#include "system/ProductSettings.h"
#include "system/SysMgrService.h"

using servicetest::EnvScope;
using servicetest::Platform;
using servicetest::ScratchFolder;
using servicetest::WriteFile;
using Veko::Platform::SysMgrService;
using Veko::Utility::Handle;

namespace {

// Ends with a slash, so a member's name can be appended directly.
const std::wstring InfoRoot = L"jpath://KRLP/Veko/Product/Info/";

class SysInfo : public testing::Test {
protected:
    Handle<SysMgrService> m_service { new SysMgrService };
};

}  // namespace

TEST_F(SysInfo, DataFolderComesFromXdgDataHome)
{
    // The slash at the end must be gone from the answer below.
    EnvScope xdg("XDG_DATA_HOME", "/t/Data/");
    const Json::Value info = m_service->GetSysInfo(Json::Value());
    ASSERT_TRUE(info.isObject());
    EXPECT_EQ(info[L"Type"].asString(), L"SysInfo");
    EXPECT_EQ(info[L"UserDataPath"].asString(), L"/t/Data");
    // The type, the data folder, the system folder and the version; an added member fails here.
    EXPECT_EQ(info.size(), 4u);

    // The system folder is where the layer's own library lives.
    const std::wstring sysDir = info[L"OS_SysDir"].asString();
    EXPECT_TRUE(std::filesystem::exists(platform::WideToUtf8(sysDir) + "/libplatform.so")) << platform::WideToUtf8(sysDir);
    EXPECT_TRUE(std::regex_match(platform::WideToUtf8(info[L"OS_Version"].asString()),
                                 std::regex(R"(\d{1,5}\.\d{1,5}\.\d{1,5}\.\d{1,5})")));
}

TEST_F(SysInfo, DataFolderFallsBackToHomeOrNothing)
{
    // An empty or relative data folder counts as unset, and HOME then supplies the base. Without a
    // usable HOME the whole answer is null, not just the path.
    struct Case {
        std::optional<std::string> xdg, home;
        std::wstring expected;  // empty: null answer
    } const cases[] = {
        { std::nullopt, "/home/u", L"/home/u/.local/share" },
        { "relative/data", "/home/u", L"/home/u/.local/share" },
        { std::nullopt, std::nullopt, L"" },
        { "", "", L"" },
        { "relative/data", std::nullopt, L"" },
    };
    for (const Case& c : cases) {
        // Both scopes end with each round, so no case sees the variables of the one before.
        EnvScope xdg("XDG_DATA_HOME", c.xdg);
        EnvScope home("HOME", c.home);
        const Json::Value info = m_service->GetSysInfo(Json::Value());
        if (c.expected.empty()) {
            EXPECT_TRUE(info.isNull()) << info.toFastString().size();
        } else {
            EXPECT_EQ(info.get(L"UserDataPath", Json::Value()).asString(), c.expected);
        }
    }
}

TEST_F(SysInfo, ProductInfoDefaultsWithoutTreeValues)
{
    // The variable may share the namespace's name: before "::" only namespaces and types are
    // looked up, so platform::WideToUtf8 still resolves.
    Platform platform;
    const Json::Value info = m_service->GetProductInfo(Json::Value());
    EXPECT_EQ(info[L"Type"].asString(), L"ProductInfo");
    EXPECT_EQ(info[L"Identity"].asString(), L"VEKO");
    EXPECT_EQ(info[L"Name"].asString(), L"汀澜大师");
    EXPECT_EQ(info[L"FullName"].asString(), L"汀澜大师");
    EXPECT_EQ(info[L"Contact"].asString(), Veko::Platform::ProductContactDefault);
    EXPECT_EQ(info[L"CopyRight"].asString(), Veko::Platform::ProductCopyRightDefault);
    for (const wchar_t* key : { L"QQ", L"Brand", L"RegistrationNumber", L"Email" }) {
        EXPECT_EQ(info[key].asString(), L"") << platform::WideToUtf8(key);
    }
    // The ten members read above and Version. The count matters for the empty ones, since it shows
    // that they are present.
    EXPECT_EQ(info.size(), 11u);
}

TEST_F(SysInfo, ProductInfoTakesTreeValues)
{
    Platform platform;
    platform.container->SetJPathValue(InfoRoot + L"Identity", Json::Value(L"ABC"));
    platform.container->SetJPathValue(InfoRoot + L"QQ", Json::Value(L"12345"));
    // A version in the tree takes precedence over the one in the program's file.
    platform.container->SetJPathValue(InfoRoot + L"Version", Json::Value(L"9.9"));
    platform.container->SetJPathValue(InfoRoot + L"Name", Json::Value(7));  // not a text: the default
    const Json::Value info = m_service->GetProductInfo(Json::Value());
    EXPECT_EQ(info[L"Identity"].asString(), L"ABC");
    EXPECT_EQ(info[L"QQ"].asString(), L"12345");
    EXPECT_EQ(info[L"Version"].asString(), L"9.9");
    EXPECT_EQ(info[L"Name"].asString(), L"汀澜大师");
}

// Without a tree version the main program's record answers, each part unsigned.
TEST_F(SysInfo, ProductVersionFromTheMainProgramFile)
{
    Platform platform;
    ScratchFolder folder;
    // copy_file does not create missing folders, so this has to come first.
    std::filesystem::create_directories(folder / "bin");
    // The link leads to the running test program, whose version record the service then reads. The
    // copy is named Veko because that is the name looked for when the tree gives none.
    std::filesystem::copy_file("/proc/self/exe", folder / "bin/Veko");
    WriteFile(folder / "bin/Plain", "not a program");
    // No file "prog" is made: the path only tells the service which folder to search.
    platform::SetProgramPathForTesting(ScratchFolder::Wide(folder / "bin/prog"));

    // Parts above 32767 reveal a signed reading: as signed 16-bit numbers 40000 would be -25536
    // and 65535 would be -1.
    EXPECT_EQ(m_service->GetProductInfo(Json::Value())[L"Version"].asString(), L"2.40000.0.65535");
    // An existing file without a version record gives an empty version, just as a missing file
    // does below.
    platform.container->SetJPathValue(InfoRoot + L"MainProcessName", Json::Value(L"Plain"));
    EXPECT_EQ(m_service->GetProductInfo(Json::Value())[L"Version"].asString(), L"");
    platform.container->SetJPathValue(InfoRoot + L"MainProcessName", Json::Value(L"Missing"));
    EXPECT_EQ(m_service->GetProductInfo(Json::Value())[L"Version"].asString(), L"");
    // Reached even after a failed check, as EXPECT does not leave the test, and run before the
    // folder is removed.
    platform::SetProgramPathForTesting(L"");
}

TEST_F(SysInfo, NameAndProperties)
{
    // The name says SysMgrSvc, unlike the class, so it cannot be derived from the class name.
    EXPECT_EQ(m_service->GetFullName(), L"Veko.Platform.Service.SysMgrSvc.1");
    const auto properties = m_service->GetProperties();
    EXPECT_EQ(properties.at(L"Name"), L"系统服务");
    EXPECT_EQ(properties.at(L"Description"), L"提供系统管理服务。");
}
