#include "HostData.h"

#include <array>
#include <fstream>
#include <iterator>

#include "platform/format.h"
#include "platform/paths.h"
#include "platform/version.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/reader.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::Host {

namespace {

constexpr wchar_t ReloginAddress[] = L"jpath://KRLP/Veko/System/Parameters/Relogin";
constexpr wchar_t ProductInfoRoot[] = L"jpath://KRLP/Veko/Product/Info/";
constexpr std::int32_t SoftwareID = 2090007;

void SetValue(Interface::ContainerI* container, const std::wstring& address, Json::Value value)
{
    if (container) container->SetJPathValue(address, std::move(value));
}

Json::Value ReadValue(Interface::ContainerI* container, const std::wstring& address)
{
    return container ? container->GetJPathValue(address, Json::Value()) : Json::Value();
}

void CopyNoticeAddress(Interface::ContainerI* container)
{
    const Json::Value ip = ReadValue(container, L"jpath://KRLP/Veko/System/Quote/NoticeServerIP");
    const Json::Value port = ReadValue(container, L"jpath://KRLP/Veko/System/Quote/NoticePort");
    SetValue(container, L"jpath://KRLT/Veko/System/Quote/NoticeServerIP", ip.isString() ? ip : Json::Value(L""));
    SetValue(container, L"jpath://KRLT/Veko/System/Quote/NoticePort", port.isInt() ? port : Json::Value(0));
}

struct AboutMember {
    const wchar_t* name;
    const wchar_t* defaultValue;
};

// In the order they are written.
constexpr std::array<AboutMember, 10> AboutMembers { {
    { L"Identity", L"Veko" },
    { L"Name", L"" },
    { L"FullName", L"" },
    { L"Contact", ProductContactDefault },
    { L"CopyRight", ProductCopyRightDefault },
    { L"Email", L"" },
    { L"QQ", L"" },
    { L"MainProcessName", L"Veko" },
    { L"Brand", L"" },
    { L"RegistrationNumber", L"" },
} };

}  // namespace

Json::Value ReadBusinessFile(const std::wstring& path)
{
    std::ifstream file(platform::ToFileSystemPath(path), std::ios::binary);
    if (!file) return Json::Value();
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    Json::Value root;
    Json::Reader reader;
    try {
        if (!reader.parseUtf8(text, root)) return Json::Value();
    } catch (const std::exception&) {
        return Json::Value();
    }
    return root;
}

void LoadBusinessData(Interface::ContainerI* container)
{
    const std::wstring path = platform::JoinPath(platform::GetCfgFolder(), L"\\Business.json");
    SetValue(container, L"jpath://KRLP", ReadBusinessFile(path));
    if (!ReadValue(container, ReloginAddress).isNull()) SetValue(container, ReloginAddress, false);
    CopyNoticeAddress(container);
}

void PublishDisplayScale(Interface::ContainerI* container)
{
    HDC screen = GetDC(HWND());
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(HWND(), screen);
    SetValue(container, L"jpath://KRLP/Veko/System/Parameters/DPIX", dpiX / 96.0);
    SetValue(container, L"jpath://KRLP/Veko/System/Parameters/DPIY", dpiY / 96.0);
}

void PublishProductInfo(Interface::ContainerI* container, const std::wstring& programPath, std::int64_t startTime)
{
    const std::wstring root = ProductInfoRoot;
    SetValue(container, root + L"StartTime", Json::Value(static_cast<Json::Int64>(startTime)));
    SetValue(container, root + L"MainProcessName", GetModuleFileTitle());
    SetValue(container, root + L"SoftwareID", SoftwareID);

    platform::FileVersionParts parts {};
    const bool hasVersion = platform::ReadFileVersion(programPath, parts);
    const std::int32_t number = hasVersion ? parts[0] * 10000000 + parts[1] * 10000 + parts[2] : 0;
    SetValue(container, root + L"SoftwareVersion", number);

    Json::Value about;
    const std::wstring aboutPath = platform::JoinPath(platform::GetCfgFolder(), L"\\Help\\about.json");
    Utility::LoadJsonFile(about, aboutPath, {});

    const std::wstring versionText =
        hasVersion ? platform::FormatW(L"%d.%d.%d.%d", parts[0], parts[1], parts[2], parts[3]) : std::wstring();
    SetValue(container, root + L"Version", versionText);
    for (const AboutMember& member : AboutMembers) {
        SetValue(container, root + member.name, JsonGetWString(about, member.name, member.defaultValue));
    }
}

bool ReadJPathBool(Interface::ContainerI* container, const std::wstring& address, bool defaultValue)
{
    const Json::Value value = ReadValue(container, address);
    return value.isBool() ? value.asBool() : defaultValue;
}

std::wstring ReadJPathText(Interface::ContainerI* container, const std::wstring& address, const std::wstring& defaultValue)
{
    const Json::Value value = ReadValue(container, address);
    return value.isString() ? value.asString() : defaultValue;
}

}  // namespace Veko::Host
