#include "app/CloudCalls.h"

#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"

namespace zrcloud {

Veko::Utility::Handle<Veko::Interface::CloudServiceI> Cloud()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::CloudServiceI, L"CloudService">();
}

void LogSystem(const std::wstring& text, const std::wstring& detail, const wchar_t* module)
{
    if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">())
        log->WriteToSystemLog(1, text, detail, module);
}

void RunInstruction(const wchar_t* name, bool later)
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    Json::Value extra(Json::objectValue);
    if (later) extra[L"CallLater"] = true;
    instructions->ExecuteJson(name, Json::Value(Json::objectValue), extra);
}

}  // namespace zrcloud
