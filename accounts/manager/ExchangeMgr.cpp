#include "manager/ExchangeMgr.h"

#include "common/AsciiUpper.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UniversalServiceI.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonConvert.h"

namespace Veko::Account {

namespace {

std::mutex g_instanceLock;
ExchangeMgr* g_instance = nullptr;

bool StopRequested()
{
    const auto universal = Kernel::GetNamedService<Interface::UniversalServiceI, L"UniversalService">();
    return universal && universal->GetFlag();
}

// Walks the object's members in the JSON library's order, each array member under its
// upper-cased name, until the universal flag is set.
template <class Visit>
void WalkArrayMembers(const Json::Value& object, Visit visit)
{
    for (auto member = object.begin(); member != object.end(); ++member) {
        if (StopRequested()) return;
        if (!member->isArray()) continue;
        visit(AsciiUpper(member.name()), *member);
    }
}

}  // namespace

ExchangeMgr& ExchangeMgr::Instance()
{
    std::lock_guard guard(g_instanceLock);
    if (!g_instance) g_instance = new ExchangeMgr();
    return *g_instance;
}

void ExchangeMgr::DeleteInstance()
{
    std::lock_guard guard(g_instanceLock);
    delete g_instance;
    g_instance = nullptr;
}

void ExchangeMgr::Load()
{
    const Json::Value exchanges = GetJPathValue(ExchangeMapPath);
    if (exchanges.isObject()) {
        std::lock_guard guard(m_lock);
        m_exchanges.clear();
        WalkArrayMembers(exchanges, [&](const std::wstring& code, const Json::Value& markets) {
            std::vector<int>& list = m_exchanges[code];
            for (const Json::Value& market : markets) list.push_back(market.isInt() ? market.asInt() : 0);
        });
    }
    const Json::Value loginTypes = GetJPathValue(LoginTypeMapPath);
    if (loginTypes.isObject()) {
        std::lock_guard guard(m_lock);
        m_loginTypes.clear();
        WalkArrayMembers(loginTypes, [&](const std::wstring& code, const Json::Value& types) {
            std::set<std::wstring>& set = m_loginTypes[code];
            for (const Json::Value& type : types) set.insert(JsonValueText(type));
        });
    }
}

std::vector<int> ExchangeMgr::GetMarkets(const std::wstring& code)
{
    const std::wstring key = AsciiUpper(code);
    std::lock_guard guard(m_lock);
    const auto found = m_exchanges.find(key);
    return found == m_exchanges.end() ? std::vector<int>() : found->second;
}

std::set<std::wstring> ExchangeMgr::GetExchangesOfMarket(int market)
{
    std::set<std::wstring> codes;
    std::lock_guard guard(m_lock);
    for (const auto& [code, markets] : m_exchanges)
        for (const int m : markets)
            if (m == market) {
                codes.insert(code);
                break;
            }
    return codes;
}

std::set<std::wstring> ExchangeMgr::GetExchangeList(int market)
{
    const std::set<std::wstring> codes = GetExchangesOfMarket(market);
    std::set<std::wstring> types;
    std::lock_guard guard(m_lock);
    for (const std::wstring& code : codes)
        if (const auto found = m_loginTypes.find(code); found != m_loginTypes.end())
            types.insert(found->second.begin(), found->second.end());
    return types;
}

bool ExchangeMgr::IsSplitPositionExchange(const std::wstring& code)
{
    static const std::set<std::wstring> group { L"SHFE", L"INE", L"BOCE", L"WXBXG", L"HXCE", L"QDGCXH" };
    return group.contains(code);
}

}  // namespace Veko::Account
