// The login's files in the configuration folder: "Server.ini" (the remembered account with its
// protected password, the chosen organisation, the reconnection settings), "OrgList.json",
// "ProxyCfg.json" and "UserSetting.ini" (which market list to put in place). The input is each in turn, in an installation of this run (the key of the
// protected texts in a configuration home of this run too); the login reads them, then
// remembers an account, whose password (the input as text) must read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "business/EditionMarketFile.h"
#include "dialog/AccountMemory.h"
#include "platform/codec.h"
#include "sdk/codec/ProtectedText.h"
#include "scratch_folder.h"
#include "service/LoginSettings.h"

namespace {

// The installation, and the configuration home whose key protects the remembered passwords.
struct Installation : fuzzsupport::ScratchInstallation {
    Installation() : ScratchInstallation("login-files")
    {
        std::filesystem::create_directories(*this / "config");
        ::setenv("XDG_CONFIG_HOME", (*this / "config").c_str(), 1);
    }
};

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Veko::Login;
    static const Installation installation;
    const std::filesystem::path cfg = installation / "Cfg";
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    fuzzsupport::WriteFile(cfg / "OrgList.json", input);
    const auto organisations = ReadOrgList();
    for (const Organisation& organisation : organisations)
        if (organisation.code < 0) std::abort();
    const int chosen = ChooseOrganisation(organisations, organisations.empty() ? L"" : organisations.back().codeText);
    if (chosen < -1 || chosen >= static_cast<int>(organisations.size())) std::abort();
    std::filesystem::remove(cfg / "OrgList.json");

    fuzzsupport::WriteFile(cfg / "ProxyCfg.json", input);
    ReadProxyCfg();
    std::filesystem::remove(cfg / "ProxyCfg.json");

    fuzzsupport::WriteFile(cfg / "Server.ini", input);
    ReadRememberedAccount();
    SavedOrgCode();
    ReconnectCounter();
    ChangeServerInterval();
    IsServerLocked();

    // "UserSetting.ini" names the market list to put in place: only a file of the folder.
    fuzzsupport::WriteFile(installation / "outside.xml", "outside");
    fuzzsupport::WriteFile(cfg / "UserMarket_a.xml", "edition");
    fuzzsupport::WriteFile(cfg / "UserMarket.xml", "current");
    fuzzsupport::WriteFile(cfg / "UserSetting.ini", input);
    ApplyEditionMarketFile({});
    const std::string market = ReadText(cfg / "UserMarket.xml");
    if (market != "current" && market != "edition" && market != input) std::abort();
    std::filesystem::remove(cfg / "UserSetting.ini");

    // The password as a user could type it: one line of text.
    std::wstring password = platform::Utf8ToWide(input.substr(0, 64));
    for (wchar_t& c : password)
        if (c < 32) c = L'.';
    WriteRememberedAccount(true, L"fuzz", password, false);
    const RememberedAccount remembered = ReadRememberedAccount();
    if (remembered.account != L"fuzz" || remembered.password != password) std::abort();
    if (!password.empty() && Veko::Utility::UnprotectText(Veko::Utility::ProtectText(password)) != password) std::abort();
    Veko::Utility::UnprotectText(platform::Utf8ToWide(input));
    return 0;
}
