#include "sdk/util/JsonConvert.h"

#include "platform/crt.h"
#include "sdk/json/reader.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"
#include "sdk/util/TextSplit.h"

Json::Value ParseJsonText(const std::wstring& text)
{
    Json::Value root;
    try {
        Json::Reader reader;
        reader.parse(text, root, true);
    } catch (const Json::Exception&) {
        // Texts come from the network too: a nesting error is bad content, not a fault.
        return Json::Value();
    }
    return root;
}

std::wstring JsonToFastText(const Json::Value& value) { return value.toFastString(); }

std::wstring GetTrimmedMemberText(const Json::Value& value, const std::wstring& name, const std::wstring& characters)
{
    return TrimText(JsonGetWString(value, name, std::wstring()), characters);
}

Json::Value WStringMapToJson(const std::map<std::wstring, std::wstring>& map)
{
    Json::Value object;
    for (const auto& [key, text] : map) object[key] = text;
    return object;
}

void JsonArrayToStringSet(const Json::Value& value, std::set<std::wstring>& set)
{
    if (!value.isArray()) return;
    set.clear();
    for (const Json::Value& element : value) {
        if (element.isString()) set.insert(element.asString());
    }
}

const Json::Value* FindJsonByPath(const Json::Value& root, const std::wstring& path)
{
    std::vector<std::wstring> names;
    SplitText(path, L"/", names, true);
    size_t first = 0;
    if (!names.empty() && ToUpperAscii(names[0]) == L"JPATH:") first = 1;

    const Json::Value* node = &root;
    for (size_t i = first; i < names.size(); ++i) {
        if (!node->isObject()) return nullptr;
        node = node->find(names[i].data(), names[i].data() + names[i].size());
        if (!node) return nullptr;
    }
    return node;
}

Json::Value GetJsonByPath(const Json::Value& root, const std::wstring& path, const Json::Value& defaultValue)
{
    const Json::Value* node = FindJsonByPath(root, path);
    return node ? *node : defaultValue;
}

namespace {

void AddStringMembers(const Json::Value& value, std::map<std::wstring, std::wstring>& map)
{
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it->isString()) map[it.name()] = it->asString();
    }
}

}  // namespace

std::map<std::wstring, std::wstring> JsonToWStringMap(const Json::Value& value)
{
    std::map<std::wstring, std::wstring> map;
    if (value.isObject() || value.isArray()) AddStringMembers(value, map);
    return map;
}

void JsonToWStringMap(const Json::Value& value, std::map<std::wstring, std::wstring>& map)
{
    if (!value.isObject()) return;
    map.clear();
    AddStringMembers(value, map);
}

bool JsonArrayToWStringVector(const Json::Value& value, std::vector<std::wstring>& out)
{
    if (!value.isArray()) return false;
    out.clear();
    out.reserve(value.size());
    for (const Json::Value& element : value) {
        if (element.isString()) out.push_back(element.asString());
    }
    return true;
}

namespace {

// Numbers sort by their text as well, so that kind 1 and 2 read them back; arrays and objects
// have no text to sort by.
std::wstring SortText(const Json::Value& node)
{
    if (node.isArray() || node.isObject()) return {};
    return node.asString();
}

Json::Value SortKey(const Json::Value& element, const std::wstring& member, bool byMember, int kind)
{
    std::wstring text;
    if (!byMember) {
        text = SortText(element);
    } else if (element.isObject()) {
        const Json::Value* found = element.find(member.data(), member.data() + member.size());
        if (found) text = SortText(*found);
    }
    if (kind == 1) return Json::Value(_wtoi(text.c_str()));
    if (kind == 2) return Json::Value(_wtof(text.c_str()));
    return Json::Value(text);
}

}  // namespace

void SortJsonArrayByMember(Json::Value& array, const std::wstring& member, bool descending, int kind)
{
    if (!array.isArray()) return;
    const Json::ArrayIndex size = array.size();
    for (Json::ArrayIndex i = 0; i < size; ++i) {
        for (Json::ArrayIndex j = i + 1; j < size; ++j) {
            const Json::Value& first = array[i];
            if (first.isNull() || ((first.isArray() || first.isObject()) && first.empty())) continue;
            const bool byMember = first.isObject();
            const Json::Value a = SortKey(first, member, byMember, kind);
            const Json::Value b = SortKey(array[j], member, byMember, kind);
            if (descending ? a < b : b < a) array[i].swap(array[j]);
        }
    }
}
