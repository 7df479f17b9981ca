#include "options/OptionValues.h"

namespace Veko::Platform {

Json::Value* InsertingMember(Json::Value& tree, const std::wstring& key)
{
    if (!tree.isNull() && !tree.isObject()) return nullptr;
    return &tree[key];
}

const Json::Value& ExistingMember(const Json::Value& tree, const std::wstring& key)
{
    if (!tree.isObject()) return Json::Value::null;
    const Json::Value* member = tree.find(key.data(), key.data() + key.size());
    return member ? *member : Json::Value::null;
}

bool OptionBool(const Json::Value& member, bool defaultValue)
{
    return member.isBool() ? member.asBool() : defaultValue;
}

int OptionInt(const Json::Value& member, int defaultValue)
{
    return member.isInt() ? member.asInt() : defaultValue;
}

std::wstring OptionString(const Json::Value& member, const std::wstring& defaultValue)
{
    return member.isString() ? member.asString() : defaultValue;
}

std::vector<std::wstring> OptionStringList(const Json::Value& member, const std::vector<std::wstring>& defaultValue)
{
    if (!member.isArray()) return defaultValue;
    std::vector<std::wstring> texts;
    for (const Json::Value& element : member) {
        if (element.isString()) texts.push_back(element.asString());
    }
    return texts.empty() ? defaultValue : texts;
}

Json::Value StringListValue(const std::vector<std::wstring>& texts)
{
    Json::Value list(Json::arrayValue);
    for (const std::wstring& text : texts) list.append(text);
    return list;
}

}  // namespace Veko::Platform
