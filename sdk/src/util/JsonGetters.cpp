#include "sdk/util/JsonGetters.h"

namespace {

const Json::Value* FindMember(const Json::Value& value, const std::wstring& name)
{
    if (!value.isObject()) return nullptr;
    return value.find(name.data(), name.data() + name.size());
}

}  // namespace

int JsonGetInt(const Json::Value& value, const std::wstring& name, int defaultValue)
{
    const Json::Value* member = FindMember(value, name);
    return member && member->isInt() ? member->asInt() : defaultValue;
}

bool JsonGetBool(const Json::Value& value, const std::wstring& name, bool defaultValue)
{
    const Json::Value* member = FindMember(value, name);
    return member && member->isBool() ? member->asBool() : defaultValue;
}

double JsonGetDouble(const Json::Value& value, const std::wstring& name, double defaultValue)
{
    const Json::Value* member = FindMember(value, name);
    return member && (member->isDouble() || member->isIntegral()) ? member->asDouble() : defaultValue;
}

std::wstring JsonGetWString(const Json::Value& value, const std::wstring& name, const std::wstring& defaultValue)
{
    const Json::Value* member = FindMember(value, name);
    return member && member->isString() ? member->asString() : defaultValue;
}

Json::Value JsonGetValue(const Json::Value& value, const std::wstring& name, const Json::Value& defaultValue)
{
    const Json::Value* member = FindMember(value, name);
    return member ? *member : defaultValue;
}

namespace {

bool SameInteger(const Json::Value& a, const Json::Value& b)
{
    if (a.isInt64() && b.isInt64()) return a.asInt64() == b.asInt64();
    return a.isUInt64() && b.isUInt64() && a.asUInt64() == b.asUInt64();
}

}  // namespace

bool JsonArrayContains(const Json::Value& array, const Json::Value& value)
{
    if (!array.isArray()) return false;
    for (const Json::Value& element : array) {
        const bool found = value.isIntegral() && element.isIntegral() ? SameInteger(element, value) : element == value;
        if (found) return true;
    }
    return false;
}
