// The option files read at every start: the shipped "UICfg/GlobalOptions.json", the user's copy
// of it and the installation's "PrivateCfg.json". The input is each of the three in turn (the
// other two a small fixed pair), in an installation of this run; the services start over
// them, answer typed reads of fixed keys and of the input's own first members, and the global
// one saves a change (the setters keep it in memory, saving the options writes it) and must
// read it back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "options/GlobalOptionSvc.h"
#include "options/PrivateOptionSvc.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"

namespace {

namespace fs = std::filesystem;
using Veko::Utility::Handle;

const std::string kShipped = R"({"LatestVersion": "1.10", "Replace": {"行情配置": {"a": 1}}, "行情配置": {"最近浏览记录保留天数": 5}})";
const std::string kUser = R"({"LatestVersion": "1.9", "Flag": true, "Count": 3, "Names": ["a", "b"]})";
const std::string kPrivate = R"({"PrivateCfg": {"Count": 4, "行情配置": {"a": 2}}})";

struct Installation {
    Installation()
    {
        const char* tmp = std::getenv("TMPDIR");
        root = fs::path(tmp && *tmp ? tmp : "/tmp") / ("option-files-" + std::to_string(getpid()));
        fs::create_directories(root / "bin");
        fs::create_directories(root / "Cfg" / "UICfg");
        fs::create_directories(root / "user" / "UICfg");
        platform::SetProgramFolderForTesting(platform::Utf8ToWide((root / "bin").string()));
    }
    ~Installation()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    static void Write(const fs::path& path, const char* bytes, std::size_t size)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes, static_cast<std::streamsize>(size));
    }
    fs::path root;
};

// The input's first members, as keys to read.
std::vector<std::wstring> KeysOf(const char* begin, std::size_t size)
{
    std::vector<std::wstring> keys { L"Flag", L"Count", L"Names", L"LatestVersion", L"行情配置", L"" };
    Json::Value value;
    try {
        if (!Json::Reader().parseUtf8(begin, begin + size, value)) return keys;
    } catch (const Json::RuntimeError&) {
        return keys;
    }
    if (!value.isObject()) return keys;
    int taken = 0;
    for (auto member = value.begin(); member != value.end() && taken < 4; ++member, ++taken)
        keys.push_back(member.name());
    return keys;
}

void ReadAll(Veko::Interface::GlobalOptionSvcI& options, const std::vector<std::wstring>& keys)
{
    for (const bool defaults : { false, true }) {
        const Json::Value useDefaults(defaults);
        for (const std::wstring& key : keys) {
            options.GetBoolOption(key, true, useDefaults);
            options.GetIntOption(key, 7, useDefaults);
            options.GetStringOption(key, L"x", useDefaults);
            options.GetStringListOption(key, { L"y" }, useDefaults);
        }
        options.GetOptions(useDefaults);
    }
    options.GetQuoteConfig();
    for (const std::wstring& key : keys) options.GetQuoteOption(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Installation installation;
    const fs::path shipped = installation.root / "Cfg" / "UICfg" / "GlobalOptions.json";
    const fs::path user = installation.root / "user" / "UICfg" / "GlobalOptions.json";
    const fs::path privateFile = installation.root / "Cfg" / "PrivateCfg.json";
    const char* input = reinterpret_cast<const char*>(data);
    const std::vector<std::wstring> keys = KeysOf(input, size);
    const std::wstring userFolder = platform::Utf8ToWide((installation.root / "user").string());

    for (int role = 0; role < 3; ++role) {
        Installation::Write(shipped, role == 0 ? input : kShipped.data(), role == 0 ? size : kShipped.size());
        Installation::Write(user, role == 1 ? input : kUser.data(), role == 1 ? size : kUser.size());
        Installation::Write(privateFile, role == 2 ? input : kPrivate.data(), role == 2 ? size : kPrivate.size());

        Handle<Veko::Platform::GlobalOptionSvc> options(new Veko::Platform::GlobalOptionSvc([&] { return userFolder; }));
        options->OnStart();
        ReadAll(*options, keys);
        if (options->SetIntOption(L"FuzzCount", 12, Json::Value())) {
            options->SetOptions(options->GetOptions(Json::Value(false)), Json::Value());
            Handle<Veko::Platform::GlobalOptionSvc> again(new Veko::Platform::GlobalOptionSvc([&] { return userFolder; }));
            again->OnStart();
            if (again->GetIntOption(L"FuzzCount", 0, Json::Value(false)) != 12) std::abort();
        }

        Handle<Veko::Platform::PrivateOptionSvc> own(new Veko::Platform::PrivateOptionSvc);
        own->OnStart();
        for (const std::wstring& key : keys) {
            own->GetIntOption(key, 1, Json::Value());
            own->GetBoolOption(key, false, Json::Value());
            own->GetStringOption(key, L"z", Json::Value());
            own->GetStringListOption(key, {}, Json::Value());
        }
        own->GetOptions(Json::Value());
    }
    return 0;
}
