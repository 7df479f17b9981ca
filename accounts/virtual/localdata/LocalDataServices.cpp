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

void WriteVAccountLineMade(unsigned char level, std::function<std::wstring()> text)
{
    const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
    if (!log) return;
    log->WriteLogMade(1000, level, 1000, VAccountLogCategory,
                      [text = std::move(text)](std::wstring& line, std::wstring&) { line = text(); });
}

}  // namespace Veko::Account
