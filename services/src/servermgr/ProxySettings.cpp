#include "servermgr/ProxySettings.h"

#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/protect.h"
#include "sdk/codec/base64.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::Platform {

namespace {

constexpr wchar_t Section[] = L"ProxyServer";

// False when protection failed; an empty password needs none.
bool ProtectPassword(const std::wstring& password, std::wstring& stored)
{
    stored.clear();
    if (password.empty()) return true;
    std::string blob;
    if (!platform::ProtectData(platform::WideToUtf8(password), blob)) return false;
    stored = platform::Utf8ToWide(Utility::Base64EncodeString(blob));
    return true;
}

std::wstring UnprotectPassword(const std::wstring& stored)
{
    if (stored.empty()) return {};
    const std::vector<char> blob = Utility::Base64DecodeBytes(platform::WideToUtf8(stored));
    std::string plain;
    if (blob.empty() || !platform::UnprotectData(std::string_view(blob.data(), blob.size()), plain)) return stored;
    return platform::Utf8ToWide(plain);
}

}  // namespace

Json::Value ReadProxySettings(const ClientIniFiles& ini)
{
    Json::Value settings(Json::objectValue);
    const int proxyType = ini.GetInt(ClientIniFile::Server, Section, L"UseProxy", 0);
    settings[L"ProxyType"] = proxyType;
    if (proxyType == 0) return settings;
    settings[L"Address"] = ini.GetString(ClientIniFile::Server, Section, L"Address", L"");
    settings[L"Port"] = ini.GetInt(ClientIniFile::Server, Section, L"Port", 0);
    const int certUser = ini.GetInt(ClientIniFile::Server, Section, L"CertUser", 0);
    settings[L"CertUser"] = certUser;
    if (certUser == 0) return settings;
    settings[L"Password"] = UnprotectPassword(ini.GetString(ClientIniFile::Server, Section, L"Password", L""));
    settings[L"Username"] = ini.GetString(ClientIniFile::Server, Section, L"Username", L"");
    return settings;
}

bool WriteProxySettings(ClientIniFiles& ini, const Json::Value& settings)
{
    bool protectedAll = true;
    ini.SetInt(Section, L"UseProxy", JsonGetInt(settings, L"ProxyType", 0));
    ini.SetString(Section, L"Address", JsonGetWString(settings, L"Address", L""));
    const int certUser = JsonGetInt(settings, L"CertUser", 0);
    ini.SetInt(Section, L"CertUser", certUser);
    if (certUser != 0) {
        ini.SetString(Section, L"Username", JsonGetWString(settings, L"Username", L""));
        std::wstring stored;
        if (ProtectPassword(JsonGetWString(settings, L"Password", L""), stored))
            ini.SetString(Section, L"Password", stored);
        else
            protectedAll = false;
    } else {
        ini.SetString(Section, L"Username", L"");
        ini.SetString(Section, L"Password", L"");
    }
    ini.SetInt(Section, L"Port", JsonGetInt(settings, L"Port", 0));
    return protectedAll;
}

}  // namespace Veko::Platform
