// Readers of the STEP fields of order and trade records (numbered members with text values).
// Integers: leading blanks, sign and digits, clamped to int, 0 without digits; reals: the C
// locale's reading, whatever the process locale. A member that is a JSON number counts as its
// value; any other kind reads as absent.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace Veko::Account {

int StepInt(const Json::Value& record, const wchar_t* field);
// `number` (when given) says whether the member held a number at all; absent reads as 0.0.
double StepReal(const Json::Value& record, const wchar_t* field, bool* number = nullptr);
std::wstring StepText(const Json::Value& record, const wchar_t* field);
// A member of a record, null when the record is no object or lacks it.
Json::Value MemberOf(const Json::Value& record, const wchar_t* field);
// The same read in place: valid while the record stands unchanged.
const Json::Value& MemberIn(const Json::Value& record, const wchar_t* field);
// MemberOf(record, field) == value, without the copy: for scans over every stored record.
bool MemberEquals(const Json::Value& record, const wchar_t* field, const Json::Value& value);

}  // namespace Veko::Account
