#include "common/TradePlanID.h"

#include <array>
#include <mutex>
#include <utility>

#include "platform/codec.h"
#include "sdk/codec/md5.h"
#include "sdk/util/ModuleInfo.h"

namespace Veko::Account {

namespace {

std::wstring StringMember(const Json::Value& id, const wchar_t* name)
{
    const Json::Value* member = id.find(name, name + std::char_traits<wchar_t>::length(name));
    return member && member->isString() ? member->asString() : std::wstring();
}

// The sums made last: a plan id is checked again on its way soon after it was made, and the
// digest is a good part of an order's road.
class RecentSums {
public:
    bool Find(const std::wstring& identity, std::wstring& sum)
    {
        std::lock_guard guard(m_lock);
        for (const auto& [kept, keptSum] : m_sums) {
            if (kept != identity || keptSum.empty()) continue;
            sum = keptSum;
            return true;
        }
        return false;
    }
    void Keep(const std::wstring& identity, const std::wstring& sum)
    {
        std::lock_guard guard(m_lock);
        m_sums[m_next] = { identity, sum };
        m_next = (m_next + 1) % m_sums.size();
    }

private:
    std::mutex m_lock;
    std::array<std::pair<std::wstring, std::wstring>, 8> m_sums;
    std::size_t m_next { 0 };
};

RecentSums& Recent()
{
    static RecentSums* const sums = new RecentSums();  // never destroyed: used from any thread until exit
    return *sums;
}

std::wstring ComputeCheckSum(const std::wstring& identity)
{
    const std::wstring text = std::wstring(TradePlanSealHead) + Json::Value(identity).toFastString() +
                              TradePlanSealTail + Json::Value().toFastString();
    const std::string bytes = platform::WideToUtf16LE(text);
    const std::string hex = Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return std::wstring(hex.begin(), hex.end());
}

}  // namespace

std::wstring TradePlanCheckSum(const std::wstring& identity)
{
    std::wstring sum;
    if (Recent().Find(identity, sum)) return sum;
    sum = ComputeCheckSum(identity);
    Recent().Keep(identity, sum);
    return sum;
}

Json::Value NewTradePlanID()
{
    Json::Value id(Json::objectValue);
    id[L"Type"] = L"PlanID";
    const std::wstring identity = CreateGuidString();
    id[L"Identity"] = identity;
    id[L"CheckSum"] = TradePlanCheckSum(identity);
    return id;
}

bool IsValidTradePlanID(const Json::Value& id)
{
    if (!id.isObject()) return false;
    const Json::Value* type = id.find(L"Type", L"Type" + 4);
    if (!type || !type->isString() || type->asString() != L"PlanID") return false;
    return StringMember(id, L"CheckSum") == TradePlanCheckSum(StringMember(id, L"Identity"));
}

}  // namespace Veko::Account
