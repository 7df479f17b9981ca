#include "sdk/util/JsonComplete.h"

#include "sdk/util/JsonConvert.h"

namespace {

bool CanHoldMembers(const Json::Value& value) { return value.isObject() || value.isNull(); }

}  // namespace

Json::Value JsonFromWStringMap(const std::map<std::wstring, std::wstring>& map)
{
    return WStringMapToJson(map);
}

Json::Value MergeMissingMembers(const Json::Value& templateValue, const Json::Value& source)
{
    if (!templateValue.isObject() || !CanHoldMembers(source)) return source;
    Json::Value result = source;
    for (auto it = templateValue.begin(); it != templateValue.end(); ++it) {
        const std::wstring name = it.name();
        const wchar_t* begin = name.data();
        const wchar_t* end = begin + name.size();
        const Json::Value* member = source.isObject() ? source.find(begin, end) : nullptr;
        if (!member) result.resolveReference(begin, end) = *it;
        else if (it->isObject()) result.resolveReference(begin, end) = MergeMissingMembers(*it, *member);
    }
    return result;
}
