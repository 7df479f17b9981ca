#include "sdk/component/LoggerBinding.h"

#include "platform/module.h"
#include "platform/paths.h"
#include "sdk/component/LoggerMgrI.h"
#include "sdk/kernel/ContainerAccess.h"

namespace Veko::Logging {

Interface::LoggerMgrI* LoadLoggerMgr()
{
    const std::wstring path = platform::JoinPath(platform::GetProgramFolder(), L"\\Components\\ZRSvc.dll");
    const HMODULE library = ::LoadLibraryW(path.c_str());
    if (!library) return nullptr;
    const auto get = reinterpret_cast<GetLoggerMgrFn>(::GetProcAddress(library, "GetLoggerMgr"));
    return get ? get() : nullptr;
}

Json::Value LocalLogConfiguration(int id, const std::wstring& folder)
{
    Json::Value configuration(Json::objectValue);
    configuration[L"Id"] = id;
    configuration[L"Path"] = folder;
    configuration[L"Name"] = GetModuleFileTitle();
    configuration[L"Sync"] = false;
    configuration[L"Verify"] = false;
    configuration[L"Encrypt"] = true;
    configuration[L"Binary"] = true;
    configuration[L"Local"] = true;
    configuration[L"Level"] = 255;
    configuration[L"MaxaSize"] = 100;
    configuration[L"TotalSize"] = 10000;
    configuration[L"Merge"] = true;
    return configuration;
}

}  // namespace Veko::Logging
