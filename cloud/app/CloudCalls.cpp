#include "app/CloudCalls.h"

#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "service/MemberText.h"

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

Json::Value BoundAccountsQuery(const Json::Value& key)
{
    Json::Value query(Json::objectValue);
    query[L"account"] = MemberText(key, L"249");
    query[L"accountType"] = MemberText(key, L"53");
    query[L"loginType"] = MemberText(key, L"67");
    query[L"seatNum"] = MemberText(key, L"879");
    return query;
}

}  // namespace zrcloud
