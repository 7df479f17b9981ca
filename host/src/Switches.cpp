#include "Switches.h"

#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextSplit.h"

namespace Veko {

std::wstring ParamConflictException::GetName() const { return L"Veko::ParamConflictException"; }
Utility::Exception* ParamConflictException::Clone() const { return new ParamConflictException(*this); }
void ParamConflictException::Throw() const { throw *this; }

}  // namespace Veko

namespace Veko::Host {

void SwitchTable::Fill(const std::vector<std::wstring>& arguments)
{
    std::lock_guard lock(m_lock);
    m_table = Json::Value(Json::objectValue);
    for (const std::wstring& argument : arguments) {
        std::vector<std::wstring> parts;
        if (SplitText(argument, L"=", parts) && parts.size() >= 2) {
            m_table[parts[0]] = parts[1];
        } else {
            m_table[argument] = true;
        }
    }
}

bool SwitchTable::IsOn(const std::wstring& name) const
{
    std::lock_guard lock(m_lock);
    return JsonGetBool(m_table, name, false);
}

std::wstring SwitchTable::Text(const std::wstring& name, const std::wstring& defaultValue) const
{
    std::lock_guard lock(m_lock);
    return JsonGetWString(m_table, name, defaultValue);
}

bool SwitchTable::Has(const std::wstring& name) const
{
    std::lock_guard lock(m_lock);
    return m_table.isMember(name);
}

bool SwitchTable::WantsTestPanel(bool debuggerPresent) const
{
    std::lock_guard lock(m_lock);
    const bool wanted = Has(L"--TestPanel");
    const bool vetoed = Has(L"--NoTestPanel");
    if (wanted && vetoed) throw ParamConflictException(VEKO_WFILE, __LINE__);
    if (wanted) return true;
    if (vetoed) return false;
    return debuggerPresent;
}

}  // namespace Veko::Host
