#include "contentwin/WindowSpecification.h"

namespace Veko::Platform {

WindowSpecification SplitWindowSpecification(const std::wstring& specification)
{
    const auto mark = specification.find(L'?');
    if (mark == std::wstring::npos) return { specification, false, {} };
    return { specification.substr(0, mark), true, specification.substr(mark + 1) };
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
