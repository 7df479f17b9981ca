#include "sdk/data/JPathWrite.h"

#include <utility>
#include <vector>

#include "sdk/util/TextFormat.h"
#include "sdk/util/TextSplit.h"

namespace {

bool OptionOf(const Json::Value& options, const wchar_t* name, bool fallback)
{
    if (!options.isObject()) return fallback;
    const Json::Value& member = options[name];
    return member.isBool() ? member.asBool() : fallback;
}

std::vector<std::wstring> MemberNames(const std::wstring& path)
{
    std::vector<std::wstring> names;
    SplitText(path, L"/", names, true);
    if (!names.empty() && ToUpperAscii(names.front()) == L"JPATH:") names.erase(names.begin());
    return names;
}

// The node the value goes to, or null when the options refuse the walk.
Json::Value* WalkForWrite(Json::Value& root, const std::wstring& path, const Json::Value& options)
{
    const bool create = OptionOf(options, L"CreateWhenNotExist", true);
    const bool restructure = OptionOf(options, L"RestructWhenNotDict", true);
    Json::Value* node = &root;
    for (const std::wstring& name : MemberNames(path)) {
        const wchar_t* begin = name.data();
        const wchar_t* end = begin + name.size();
        if (!create) {
            // Found by the read walk, reached for writing by the write one.
            if (!node->isObject() || node->find(begin, end) == nullptr) return nullptr;
            node = &node->resolveReference(begin, end);
            continue;
        }
        if (!node->isObject() && !node->isNull()) {
            if (!restructure) return nullptr;
            *node = Json::Value();
        }
        if (node->isNull()) *node = Json::Value(Json::objectValue);
        node = &node->resolveReference(begin, end);
    }
    return node;
}

}  // namespace

bool SetJPathValueCopy(Json::Value& root, const std::wstring& path, const Json::Value& value, const Json::Value& options)
{
    Json::Value* node = WalkForWrite(root, path, options);
    if (!node) return false;
    *node = value;
    return true;
}

bool SetJPathValueMove(Json::Value& root, const std::wstring& path, Json::Value&& value, const Json::Value& options)
{
    Json::Value* node = WalkForWrite(root, path, options);
    if (!node) return false;
    *node = std::move(value);
    value = Json::Value();
    return true;
}
