#include "entity/kinds/CombinationPositions.h"

#include "entity/billing/CommonFunc.h"

namespace Veko::Account {

void CombinationPositionIndex::Rebuild(const Json::Value& positions, std::uint64_t generation)
{
    m_codesByExchange.clear();
    m_built = true;
    m_generation = generation;
    m_size = positions.isArray() ? positions.size() : 0;
    if (!positions.isArray()) return;
    const CommonFunc& common = EnsureCommonFunc();
    std::wstring exchange, code;
    for (const Json::Value& position : positions) {
        if (!common.MakeContractKeyTexts(position, exchange, code)) continue;
        if (code.find(L'&') == std::wstring::npos) continue;
        m_codesByExchange[exchange].push_back(code);
    }
}

bool CombinationPositionIndex::HoldsLeg(const std::wstring& exchange, const std::wstring& code) const
{
    const auto found = m_codesByExchange.find(exchange);
    if (found == m_codesByExchange.end()) return false;
    for (const std::wstring& combination : found->second)
        if (2 * code.size() < combination.size() && combination.find(code) != std::wstring::npos) return true;
    return false;
}

}  // namespace Veko::Account
