#include "quotecom/request_bodies.h"

#include "platform/codec.h"

namespace Veko::QuoteCom {

namespace {

const Json::Value& Member(const Json::Value& object, const wchar_t* key)
{
    return object.isObject() ? object[key] : Json::Value::null;
}

std::optional<int> BodyIntMember(const Json::Value& object, const wchar_t* key)
{
    const Json::Value& v = Member(object, key);
    if (v.isInt())
        return v.asInt();
    return std::nullopt;
}

// Builders never fail: a value that is no 32-bit integer reads as 0.
int IntOr0(const Json::Value& v)
{
    return v.isInt() ? v.asInt() : 0;
}

}  // namespace

std::string BuildDynDataBodyFromJson(const Json::Value& description)
{
    const Json::Value& list = Member(description, L"MarketIDAndGroupID");
    if (list.isNull())
        return {};
    std::wstring body = L"1=10|2=" + std::to_wstring(list.size());
    auto addElement = [&](const Json::Value& element) {
        if (!element.isArray() && !element.isObject())
            return;
        // An array element has no named members: its market and group read as 0.
        body += L"|3=" + std::to_wstring(IntOr0(Member(element, L"MarketID")));
        const int group = IntOr0(Member(element, L"GroupID"));
        if (group >= 0)
            body += L"|5=" + std::to_wstring(group);
    };
    if (list.isArray() || list.isObject())
        for (const Json::Value& element : list)
            addElement(element);

    const Json::Value& fields = Member(description, L"Fields");
    if (!fields.isNull()) {
        body += L"|6=" + std::to_wstring(fields.size());
        if (fields.isArray() || fields.isObject())
            for (const Json::Value& field : fields)
                body += L"|7=" + std::to_wstring(IntOr0(field));
    }
    return platform::WideToAnsi(body);
}

HistoryBody BuildHistoryBody(const HistoryRequest& key, const Json::Value& parameters)
{
    HistoryParams p;
    p.offset = BodyIntMember(parameters, L"Offset");
    p.startPos = BodyIntMember(parameters, L"StartPos");
    p.count = BodyIntMember(parameters, L"Count");
    p.direct = BodyIntMember(parameters, L"Direct");
    p.beginDate = BodyIntMember(parameters, L"BeginDate");
    p.endDate = BodyIntMember(parameters, L"EndDate");
    p.beginTime = BodyIntMember(parameters, L"BeginTime");
    p.endTime = BodyIntMember(parameters, L"EndTime");
    return BuildHistoryBody(key, p);
}

}  // namespace Veko::QuoteCom
