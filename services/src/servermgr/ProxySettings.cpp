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

std::wstring ProtectPassword(const std::wstring& password)
{
    if (password.empty()) return {};
    std::string blob;
    if (!platform::ProtectData(platform::WideToUtf8(password), blob)) return {};
    return platform::Utf8ToWide(Utility::Base64EncodeString(blob));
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

void WriteProxySettings(ClientIniFiles& ini, const Json::Value& settings)
{
    ini.SetInt(Section, L"UseProxy", JsonGetInt(settings, L"ProxyType", 0));
    ini.SetString(Section, L"Address", JsonGetWString(settings, L"Address", L""));
    const int certUser = JsonGetInt(settings, L"CertUser", 0);
    ini.SetInt(Section, L"CertUser", certUser);
    if (certUser != 0) {
        ini.SetString(Section, L"Username", JsonGetWString(settings, L"Username", L""));
        ini.SetString(Section, L"Password", ProtectPassword(JsonGetWString(settings, L"Password", L"")));
    } else {
        ini.SetString(Section, L"Username", L"");
        ini.SetString(Section, L"Password", L"");
    }
    ini.SetInt(Section, L"Port", JsonGetInt(settings, L"Port", 0));
}

}  // namespace Veko::Platform
