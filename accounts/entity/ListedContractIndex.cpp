#include "entity/ListedContractIndex.h"

#include "sdk/component/EntityAccountI.h"
#include "sdk/json/value_hash.h"

namespace Veko::Account {

const Json::Value* ListedContractIndex::Find(const Json::Value& list, std::uint64_t generation,
                                             const std::wstring& exchange, const std::wstring& code, bool last)
{
    if (code.empty() || !list.isArray()) return nullptr;
    if (!m_built || m_generation != generation || m_size != list.size()) Rebuild(list, generation);
    const Json::Value codeText(code);
    const auto found = m_byCode.find(Json::hashOf(codeText));
    if (found == m_byCode.end()) return nullptr;
    const Json::Value exchangeText = exchange.empty() ? Json::Value() : Json::Value(exchange);
    const Json::Value* picked = nullptr;
    for (const Json::ArrayIndex position : found->second) {
        const Json::Value& record = list[position];
        if (!Interface::EntityAccountI::ListsContract(record, codeText, exchangeText)) continue;
        picked = &record;
        if (!last) break;
    }
    return picked;
}

void ListedContractIndex::Rebuild(const Json::Value& list, std::uint64_t generation)
{
    m_byCode.clear();
    m_built = true;
    m_generation = generation;
    m_size = list.size();
    for (Json::ArrayIndex position = 0; position < m_size; ++position) {
        const Json::Value& record = list[position];
        if (!record.isObject()) continue;
        const Json::Value* code = record.find(L"63", L"63" + 2);
        if (code && code->isString()) m_byCode[Json::hashOf(*code)].push_back(position);
    }
}

}  // namespace Veko::Account
