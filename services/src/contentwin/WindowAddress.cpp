#include "contentwin/WindowAddress.h"

namespace Veko::Platform {

WindowAddress SplitWindowAddress(const std::wstring& address)
{
    const auto mark = address.find(L'?');
    if (mark == std::wstring::npos) return { address, false, {} };
    return { address.substr(0, mark), true, address.substr(mark + 1) };
}

void MergeWindowQuery(const std::wstring& query, std::map<std::wstring, std::wstring>& params)
{
    std::size_t begin = 0;
    while (begin <= query.size()) {
        const auto end = std::min(query.find(L'&', begin), query.size());
        const std::wstring pair = query.substr(begin, end - begin);
        begin = end + 1;
        if (pair.empty()) continue;
        const auto equals = pair.find(L'=');
        if (equals == std::wstring::npos)
            params[pair] = pair;
        else
            params[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
}

}  // namespace Veko::Platform
