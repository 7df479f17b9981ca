/*
 * Reads and writes JSON without trusting its shape. Readers walk a path with At and convert only a
 * value of the fitting type, else they return the caller's fallback; Write makes the path it needs
 * instead.
 */
#include "smartorder/JsonRead.h"

#include "sdk/json/writer.h"

namespace Veko::AutoOrder {

namespace {

const Json::Value& NullValue()
{
    // Static, because At hands out a reference that must outlive the call.
    static const Json::Value null;
    return null;
}

}  // namespace

const Json::Value& At(const Json::Value& value, std::initializer_list<const wchar_t*> path)
{
    const Json::Value* at = &value;
    for (const wchar_t* name : path) {
        if (!at->isObject()) return NullValue();
        at = &(*at)[name];
    }
    return *at;
}

std::wstring ReadText(const Json::Value& value, const std::wstring& fallback)
{
    return value.isString() ? value.asString() : fallback;
}

bool ReadBool(const Json::Value& value, bool fallback) { return value.isBool() ? value.asBool() : fallback; }

std::int32_t ReadInt(const Json::Value& value, std::int32_t fallback)
{
    // isInt takes a real without a fraction within the 32-bit range, and nothing else.
    return value.isInt() ? value.asInt() : fallback;
}

// Takes integers and reals; a bool or a number held as text gives the fallback.
double ReadNumber(const Json::Value& value, double fallback)
{
    const Json::ValueType type = value.type();
    return type == Json::intValue || type == Json::uintValue || type == Json::realValue ? value.asDouble() : fallback;
}

std::wstring FieldText(const Json::Value& row, const wchar_t* field, const wchar_t* fallback)
{
    const Json::Value& value = At(row, { field });
    if (value.isString()) return value.asString();
    if (value.isIntegral() || value.isDouble()) return value.asString();
    return fallback;
}

Json::Value& Write(Json::Value& value, std::initializer_list<const wchar_t*> path)
{
    Json::Value* at = &value;
    for (const wchar_t* name : path) {
        // Anything on the path that isn't an object is replaced and its old content lost: writing
        // A, B into {"A":5} turns 5 into {} and returns the new null member B.
        if (!at->isObject()) *at = Json::Value(Json::objectValue);
        at = &(*at)[name];
    }
    return *at;
}

std::wstring CompactText(const Json::Value& value)
{
    // FastWriter ends its text with a line feed, hence the trimming.
    std::wstring text = Json::FastWriter().write(value);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

}  // namespace Veko::AutoOrder
