#include "sdk/kernel/JPath.h"

#include <utility>

#include "sdk/kernel/ContainerAccess.h"

Json::Value GetJPathValue(const std::wstring& address) { return GetJPathValue(address, Json::Value()); }

Json::Value GetJPathValue(const std::wstring& address, const Json::Value& defaultValue)
{
    const auto container = GetContainer();
    if (!container) return defaultValue;
    return container->GetJPathValue(address, defaultValue);
}

int GetJPathInt(const std::wstring& address, int defaultValue)
{
    const Json::Value value = GetJPathValue(address);
    return !value.isNull() && value.isInt() ? value.asInt() : defaultValue;
}

bool GetJPathBool(const std::wstring& address, bool defaultValue)
{
    const Json::Value value = GetJPathValue(address);
    return value.isBool() ? value.asBool() : defaultValue;
}

std::wstring GetJPathString(const std::wstring& address, const std::wstring& defaultValue)
{
    const Json::Value value = GetJPathValue(address);
    return value.isString() ? value.asString() : defaultValue;
}

namespace {

void SetJPath(const std::wstring& address, Json::Value&& value)
{
    if (const auto container = GetContainer()) container->SetJPathValue(address, std::move(value));
}

}  // namespace

void SetJPathInt(const std::wstring& address, int value) { SetJPath(address, Json::Value(value)); }

void SetJPathBool(const std::wstring& address, bool value) { SetJPath(address, Json::Value(value)); }

void SetJPathString(const std::wstring& address, const std::wstring& text) { SetJPath(address, Json::Value(text)); }
