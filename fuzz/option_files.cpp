// The option files read at every start: the shipped "UICfg/GlobalOptions.json", the user's copy
// of it and the installation's "PrivateCfg.json". The input is each of the three in turn (the
// other two a small fixed pair), in an installation of this run; the services start over
// them, answer typed reads of fixed keys and of the input's own first members, and the global
// one saves a change (the setters keep it in memory, saving the options writes it) and must
// read it back.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "options/GlobalOptionSvc.h"
#include "options/PrivateOptionSvc.h"
#include "saved_state.h"
#include "scratch_folder.h"
#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"

namespace {

using Veko::Utility::Handle;

const std::string_view kShipped = R"({"LatestVersion": "1.10", "Replace": {"行情配置": {"a": 1}}, "行情配置": {"最近浏览记录保留天数": 5}})";
const std::string_view kUser = R"({"LatestVersion": "1.9", "Flag": true, "Count": 3, "Names": ["a", "b"]})";
const std::string_view kPrivate = R"({"PrivateCfg": {"Count": 4, "行情配置": {"a": 2}}})";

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
    static const fuzzsupport::ScratchInstallation installation("option-files");
    const std::filesystem::path shipped = installation / "Cfg" / "UICfg" / "GlobalOptions.json";
    const std::filesystem::path user = installation / "user" / "UICfg" / "GlobalOptions.json";
    const std::filesystem::path privateFile = installation / "Cfg" / "PrivateCfg.json";
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::wstring> keys = KeysOf(input.data(), size);
    const std::wstring userFolder = fuzzsupport::WidePath(installation / "user");

    for (int role = 0; role < 3; ++role) {
        fuzzsupport::WriteFile(shipped, role == 0 ? input : kShipped);
        fuzzsupport::WriteFile(user, role == 1 ? input : kUser);
        fuzzsupport::WriteFile(privateFile, role == 2 ? input : kPrivate);

        Handle<Veko::Platform::GlobalOptionSvc> options(new Veko::Platform::GlobalOptionSvc([&] { return userFolder; }));
        options->OnStart();
        ReadAll(*options, keys);
        if (!fuzzsupport::HasNameWithZero(options->GetOptions(Json::Value(false))) &&
            options->SetIntOption(L"FuzzCount", 12, Json::Value())) {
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
