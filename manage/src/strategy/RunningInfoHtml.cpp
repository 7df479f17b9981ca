#include "manage/strategy/RunningInfoHtml.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "sdk/util/JsonGetters.h"

namespace Veko::Strategy {

namespace {

std::wstring NumberText(const Json::Value& value)
{
    const double number = value.asDouble();
    const bool whole = value.isInt() ||
        (value.isDouble() && std::trunc(number) == number && number >= std::numeric_limits<std::int32_t>::min() &&
         number <= std::numeric_limits<std::int32_t>::max());
    if (whole) return std::to_wstring(static_cast<std::int64_t>(number));
    std::wostringstream text;
    text.precision(3);
    text << number;
    return text.str();
}

void AppendHtml(std::wstring& html, const Json::Value& value, int depth)
{
    if (depth >= RunningInfoDepthLimit) return;
    switch (value.type()) {
    case Json::objectValue:
        html += L"<table border=0>";
        for (const std::wstring& name : value.getMemberNames()) {
            html += L"<tr>";
            html += name;
            html += L"<td>：</td>";
            AppendHtml(html, value[name], depth + 1);
            html += L"</tr>";
        }
        html += L"</table>";
        return;
    case Json::arrayValue:
        html += L"<table border=0>";
        for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
            html += L"<tr><td>" + std::to_wstring(i) + L"</td><td>：</td>";
            AppendHtml(html, value[i], depth + 1);
            html += L"</tr>";
        }
        html += L"</table>";
        return;
    case Json::booleanValue:
        html += value.asBool() ? L"true" : L"false";
        return;
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        html += NumberText(value);
        return;
    case Json::stringValue:
        html += value.asString();
        return;
    default:
        return;
    }
}

}  // namespace

std::wstring RunningInfoToHtml(const Json::Value& info)
{
    const std::wstring title = JsonGetWString(info, L"Title", L"");
    if (title.empty()) return {};
    return L"<h2>" + title + L"</h2><br><hr color=green>" + JsonToHtml(JsonGetValue(info, L"Data", Json::Value()));
}

std::wstring JsonToHtml(const Json::Value& value)
{
    std::wstring html;
    AppendHtml(html, value, 0);
    return html;
}

}  // namespace Veko::Strategy
