// The login's files in the configuration folder: "Server.ini" (the remembered account with its
// protected password, the chosen organisation, the reconnection settings), "OrgList.json" and
// "ProxyCfg.json". The input is each in turn, in an installation of this run (the key of the
// protected texts in a configuration home of this run too); the login reads them, then
// remembers an account, whose password (the input as text) must read back unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "dialog/AccountMemory.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "protect/ProtectedText.h"
#include "service/LoginSettings.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Installation {
    Installation()
    {
        const char* tmp = std::getenv("TMPDIR");
        root = fs::path(tmp && *tmp ? tmp : "/tmp") / ("login-files-" + std::to_string(getpid()));
        fs::create_directories(root / "bin");
        fs::create_directories(root / "Cfg");
        fs::create_directories(root / "config");
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        platform::SetProgramFolderForTesting(platform::Utf8ToWide((root / "bin").string()));
    }
    ~Installation()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Veko::Login;
    static const Installation installation;
    const fs::path cfg = installation.root / "Cfg";
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    Write(cfg / "OrgList.json", input);
    const auto organisations = ReadOrgList();
    for (const Organisation& organisation : organisations)
        if (organisation.code < 0) std::abort();
    const int chosen = ChooseOrganisation(organisations, organisations.empty() ? L"" : organisations.back().codeText);
    if (chosen < -1 || chosen >= static_cast<int>(organisations.size())) std::abort();
    std::filesystem::remove(cfg / "OrgList.json");

    Write(cfg / "ProxyCfg.json", input);
    ReadProxyCfg();
    std::filesystem::remove(cfg / "ProxyCfg.json");

    Write(cfg / "Server.ini", input);
    ReadRememberedAccount();
    SavedOrgCode();
    ReconnectCounter();
    ChangeServerInterval();
    IsServerLocked();

    // The password as a user could type it: one line of text.
    std::wstring password = platform::Utf8ToWide(input.substr(0, 64));
    for (wchar_t& c : password)
        if (c < 32) c = L'.';
    WriteRememberedAccount(true, L"fuzz", password, false);
    const RememberedAccount remembered = ReadRememberedAccount();
    if (remembered.account != L"fuzz" || remembered.password != password) std::abort();
    if (!password.empty() && UnprotectText(ProtectText(password)) != password) std::abort();
    UnprotectText(platform::Utf8ToWide(input));
    return 0;
}
