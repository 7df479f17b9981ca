#include "virtual/localdata/StepFields.h"

#include <climits>
#include <cmath>
#include <cwchar>

#include "platform/crt.h"

namespace Veko::Account {

namespace {

const Json::Value* Find(const Json::Value& record, const wchar_t* field)
{
    if (!record.isObject()) return nullptr;
    return record.find(field, field + std::wcslen(field));
}

int Clamp(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

int StepInt(const Json::Value& record, const wchar_t* field)
{
    const Json::Value* member = Find(record, field);
    if (!member) return 0;
    // A copy of its own: a wide pointer into a UTF-8 text goes through the process's shared table
    // of widened texts, under its lock, and keeps the widened copy as long as the text.
    if (member->isString()) return _wtoi(member->asString().c_str());
    if (member->isIntegral()) {
        if (member->isInt64()) {
            const auto value = member->asInt64();
            return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
        }
        return INT_MAX;
    }
    if (member->isDouble()) return Clamp(member->asDouble());
    return 0;
}

double StepReal(const Json::Value& record, const wchar_t* field, bool* number)
{
    if (number) *number = true;
    const Json::Value* member = Find(record, field);
    if (!member) return 0.0;
    if (member->isString()) {
        const std::wstring copy = member->asString();
        const wchar_t* text = copy.c_str();
        const wchar_t* end = text;
        const double value = platform::WcsToDouble(text, &end);
        if (number) *number = end != text;
        return value;
    }
    if (member->isDouble() || member->isIntegral()) return member->asDouble();
    if (number) *number = false;
    return 0.0;
}

std::wstring StepText(const Json::Value& record, const wchar_t* field)
{
    const Json::Value* member = Find(record, field);
    return member && member->isString() ? member->asString() : std::wstring();
}

Json::Value MemberOf(const Json::Value& record, const wchar_t* field)
{
    const Json::Value* member = Find(record, field);
    return member ? *member : Json::Value();
}

const Json::Value& MemberIn(const Json::Value& record, const wchar_t* field)
{
    const Json::Value* member = Find(record, field);
    return member ? *member : Json::Value::null;
}

bool MemberEquals(const Json::Value& record, const wchar_t* field, const Json::Value& value)
{
    const Json::Value* member = Find(record, field);
    return member ? *member == value : value.isNull();
}

}  // namespace Veko::Account
