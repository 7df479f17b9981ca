#include "frame/util/TextRoutines.h"

namespace {

void CopyObjectMembers(const Json::Value& source, Json::Value& target)
{
    if (!source.isObject()) return;
    for (auto member = source.begin(); member != source.end(); ++member) target[member.name()] = *member;
}

}  // namespace

std::wstring ReplaceAllText(const std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    if (from.empty()) return text;
    std::wstring result = text;
    for (auto at = result.find(from); at != std::wstring::npos; at = result.find(from, at + to.size()))
        result.replace(at, from.size(), to);
    return result;
}

std::wstring RemoveSpaces(const std::wstring& text) { return ReplaceAllText(text, L" ", L""); }

void CopyJsonMembers(const Json::Value& source, Json::Value& target)
{
    if (!target.isNull() && !target.isObject()) return;
    if (!source.isArray()) {
        CopyObjectMembers(source, target);
        return;
    }
    for (auto element = source.begin(); element != source.end(); ++element) CopyObjectMembers(*element, target);
}
