#include "virtual/localdata/LocalDataServices.h"

#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"

#include <utility>

namespace Veko::Account {

bool HasEntityAccountMgr()
{
    return static_cast<bool>(Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">());
}

Utility::Handle<Interface::EntityAccountI> FindEntityAccountOf(const Json::Value& entityAccountId)
{
    const auto manager = Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    if (!manager) return {};
    return manager->GetEntityAccount(entityAccountId);
}

void WriteVAccountLine(unsigned char level, const std::wstring& text)
{
    const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
    if (!log) return;
    log->WriteLog(1000, level, 1000, VAccountLogCategory, text, std::wstring());
}

void WriteVAccountLineParts(unsigned char level, Interface::LogLineParts&& parts)
{
    const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
    if (!log) return;
    // Made once: the module is copied only into a line a logger takes.
    static const std::wstring* const module = new std::wstring(VAccountLogCategory);
    log->WriteLogParts(1000, level, 1000, *module, std::move(parts));
}

}  // namespace Veko::Account
