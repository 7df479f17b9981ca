#include "sdk/util/JsonMerge.h"

#include <set>
#include <vector>

#include "sdk/util/MapText.h"
#include "sdk/util/TextSplit.h"

namespace {

const Json::Value* JsonMergeFindMember(const Json::Value& object, const std::wstring& name)
{
    if (!object.isObject()) return nullptr;
    return object.find(name.data(), name.data() + name.size());
}

// Member names may hold U+0000, so they are set through their full length.
Json::Value& MemberOf(Json::Value& object, const std::wstring& name)
{
    return object.resolveReference(name.data(), name.data() + name.size());
}

bool JsonMergeCanHoldMembers(const Json::Value& value) { return value.isObject() || value.isNull(); }

}  // namespace

// Members are walked by name; array elements all have the empty name, as the iterators give it.
Json::Value MergeJsonValues(const Json::Value& overlay, const Json::Value& base)
{
    if (!overlay.isObject() && !overlay.isArray()) return base;
    // A changed kind in a saved record: the overlay replaces what cannot hold its members.
    if (!JsonMergeCanHoldMembers(base)) return overlay;
    Json::Value result = base;
    for (auto it = overlay.begin(); it != overlay.end(); ++it) {
        const std::wstring name = it.name();
        const Json::Value* baseMember = JsonMergeFindMember(base, name);
        if (baseMember && it->isObject()) MemberOf(result, name) = MergeJsonValues(*it, *baseMember);
        else MemberOf(result, name) = *it;
    }
    return result;
}

Json::Value MergeJsonWithOptions(const Json::Value& base, const Json::Value& overlay,
                                 const std::map<std::wstring, std::wstring>& options)
{
    // A base that cannot hold members keeps what it is.
    if (overlay.isNull() || !JsonMergeCanHoldMembers(base)) return base;

    const bool overWrite = GetMapBool(options, L"OverWrite");
    std::set<std::wstring> replaceable;
    if (overWrite) {
        std::vector<std::wstring> names;
        SplitText(GetMapText(options, L"DataKeys"), L",", names);
        replaceable.insert(names.begin(), names.end());
    }

    Json::Value result = base;
    for (auto it = overlay.begin(); it != overlay.end(); ++it) {
        const std::wstring name = it.name();
        const Json::Value* baseMember = JsonMergeFindMember(base, name);
        if (!baseMember || baseMember->isNull()) {
            MemberOf(result, name) = *it;
        } else if (overWrite && replaceable.count(name)) {
            MemberOf(result, name) = *it;
        } else if (it->isObject()) {
            MemberOf(result, name) = MergeJsonWithOptions(*baseMember, *it, {});
        }
    }
    return result;
}

bool JsonMatches(const Json::Value& pattern, const Json::Value& value)
{
    for (auto it = pattern.begin(); it != pattern.end(); ++it) {
        // A value that is not an object has none of the pattern's members.
        const Json::Value* member = JsonMergeFindMember(value, it.name());
        if (!member) return false;
        if (it->isObject()) {
            if (!JsonMatches(*it, *member)) return false;
        } else if (it->isArray()) {
            if (member->size() < it->size()) continue;
            if (!member->isArray()) return false;
            for (Json::ArrayIndex i = 0; i < it->size(); ++i) {
                const Json::Value& element = (*it)[i];
                if (!element.isNull() && !JsonMatches(element, (*member)[i])) return false;
            }
        } else if (*member != *it) {
            return false;
        }
    }
    return true;
}
