// The contract list's records by their code ("63"), for the look-ups an order makes on its way:
// the list is long and a search of it reads every record.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "sdk/json/value.h"

namespace Veko::Account {

class ListedContractIndex {
public:
    // The record of `list` whose "63" is the text `code` and, unless `exchange` is empty, whose
    // "54" is the text `exchange`: the first such, or the last with `last`; null when the index
    // holds none. Made again when `generation` (moved by every replacement of the list) or the
    // list's size is not the one it was made for; each record it gives is read again, so an
    // index older than the list never answers a record of another code.
    const Json::Value* Find(const Json::Value& list, std::uint64_t generation, const std::wstring& exchange,
                            const std::wstring& code, bool last);

private:
    void Rebuild(const Json::Value& list, std::uint64_t generation);

    bool m_built { false };
    std::uint64_t m_generation { 0 };
    Json::ArrayIndex m_size { 0 };
    // Positions in the list by the hash of their code, in the list's order.
    std::unordered_map<std::uint64_t, std::vector<Json::ArrayIndex>> m_byCode;
};

}  // namespace Veko::Account
