#include "sdk/util/MapText.h"

#include "platform/crt.h"

const std::wstring& GetMapText(const std::map<std::wstring, std::wstring>& map, const std::wstring& key)
{
    static const std::wstring empty;
    const auto it = map.find(key);
    return it == map.end() ? empty : it->second;
}

int GetMapInt(const std::map<std::wstring, std::wstring>& map, const std::wstring& key) { return _wtoi(GetMapText(map, key).c_str()); }

bool GetMapBool(const std::map<std::wstring, std::wstring>& map, const std::wstring& key)
{
    const std::wstring& text = GetMapText(map, key);
    return text.size() == 4 && _wcsicmp(text.c_str(), L"true") == 0;
}

double GetMapDouble(const std::map<std::wstring, std::wstring>& map, const std::wstring& key) { return _wtof(GetMapText(map, key).c_str()); }

Json::Value MapToJson(const std::map<std::wstring, std::wstring>& map)
{
    Json::Value object(Json::objectValue);
    for (const auto& [key, text] : map) object[key] = text;
    return object;
}
