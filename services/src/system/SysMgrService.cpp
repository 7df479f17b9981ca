#include "system/SysMgrService.h"

#include "platform/paths.h"
#include "platform/version.h"
#include "sdk/kernel/JPath.h"
#include "system/ProductSettings.h"

namespace Veko::Platform {

namespace {

constexpr wchar_t ProductInfoRoot[] = L"jpath://KRLP/Veko/Product/Info/";

std::wstring ProductValue(const wchar_t* key, const std::wstring& defaultValue)
{
    return GetJPathString(ProductInfoRoot + std::wstring(key), defaultValue);
}

// The main program's version when the tree names none; it has no ".exe" here.
std::wstring MainProgramVersion()
{
    const std::wstring program = ProductValue(L"MainProcessName", L"Veko");
    return platform::FileVersionText(platform::GetProgramFolder() + L"/" + program);
}

}  // namespace

SysMgrService::SysMgrService() : ServiceInterface(L"Veko.Platform.Service.SysMgrSvc", 1) {}

Json::Value SysMgrService::GetSysInfo(const Json::Value&)
{
    const std::wstring appData = platform::GetAppDataFolder();
    if (appData.empty()) return Json::Value();
    Json::Value info(Json::objectValue);
    info[L"Type"] = L"SysInfo";
    info[L"UserDataPath"] = appData;
    info[L"OS_SysDir"] = platform::GetSystemFolder();
    info[L"OS_Version"] = platform::GetOsVersionNumbers();
    return info;
}

Json::Value SysMgrService::GetProductInfo(const Json::Value&)
{
    Json::Value info(Json::objectValue);
    info[L"Type"] = L"ProductInfo";
    info[L"Identity"] = ProductValue(L"Identity", L"VEKO");
    info[L"Name"] = ProductValue(L"Name", L"汀澜大师");
    info[L"FullName"] = ProductValue(L"FullName", L"汀澜大师");
    info[L"Contact"] = ProductValue(L"Contact", ProductContactDefault);
    info[L"QQ"] = ProductValue(L"QQ", L"");
    info[L"Brand"] = ProductValue(L"Brand", L"");
    info[L"RegistrationNumber"] = ProductValue(L"RegistrationNumber", L"");
    info[L"Email"] = ProductValue(L"Email", L"");
    info[L"CopyRight"] = ProductValue(L"CopyRight", ProductCopyRightDefault);
    std::wstring version = ProductValue(L"Version", L"");
    if (version.empty()) version = MainProgramVersion();
    info[L"Version"] = version;
    return info;
}

std::map<std::wstring, std::wstring> SysMgrService::MakeProperties()
{
    return { { L"Name", L"系统服务" }, { L"Description", L"提供系统管理服务。" } };
}

}  // namespace Veko::Platform
