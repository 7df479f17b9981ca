#include "tools/shell/GuideText.h"

#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"

namespace zrtools {

namespace {

// Scalars as their text; arrays and objects have none.
std::wstring TextOf(const Json::Value& value)
{
    if (value.isArray() || value.isObject()) return {};
    return value.asString();
}

Json::Value Member(const Json::Value& object, const wchar_t* key) { return JsonGetValue(object, key, Json::Value()); }

}  // namespace

std::wstring SubstituteGuideTexts(const std::wstring& format, const std::vector<std::wstring>& texts)
{
    std::wstring out;
    std::size_t next = 0;
    for (std::size_t at = 0; at < format.size(); ++at) {
        const wchar_t c = format[at];
        if (c != L'%') {
            out += c;
        } else if (at + 1 >= format.size()) {
            return {};
        } else if (format[at + 1] == L'%') {
            out += L'%';
            ++at;
        } else if (format[at + 1] == L's' && next < texts.size()) {
            out += texts[next++];
            ++at;
        } else {
            return {};
        }
        if (out.size() > GuideTextLimit) return {};
    }
    return out;
}

std::wstring FormatGuideText(const Json::Value& guide, const Json::Value& entry, const std::wstring& argument)
{
    std::wstring text;
    const Json::Value templateName = Member(entry, L"template");
    const Json::Value params = Member(entry, L"param");
    if (!templateName.isNull() && params.isArray()) {
        const std::wstring name = TextOf(templateName);
        const std::wstring format = name.empty() ? std::wstring() : TextOf(Member(guide, name.c_str()));
        std::vector<std::wstring> texts;
        const Json::ArrayIndex count = params.size();
        if (count == 1) texts.push_back(argument);
        if (count >= 1 && count <= 4) {
            for (Json::ArrayIndex i = 0; i < count; ++i) texts.push_back(TextOf(params[i]));
            text = SubstituteGuideTexts(format, texts);
        }
    }
    if (text.empty()) text = TextOf(Member(entry, L"html"));
    return text;
}

std::optional<COLORREF> GuideTipColor(const Json::Value& entry)
{
    const std::wstring text = TextOf(Member(entry, L"BKColor"));
    if (text.empty()) return std::nullopt;
    return ParseColorText(text);
}

int GuideMaxShow(const Json::Value& entry)
{
    return JsonGetInt(entry, L"MAX_SHOW", 1);
}

bool GuideShowCounts::Admit(const std::wstring& name, int maxShow, bool windowVisible)
{
    if (maxShow == 0) return false;
    auto found = m_counts.find(name);
    if (found == m_counts.end()) {
        m_counts.emplace(name, 1);
    } else if (found->second >= maxShow) {
        return false;
    } else if (!windowVisible) {
        ++found->second;
    }
    return !windowVisible;
}

int GuideShowCounts::Count(const std::wstring& name) const
{
    auto found = m_counts.find(name);
    return found == m_counts.end() ? 0 : found->second;
}

}  // namespace zrtools
