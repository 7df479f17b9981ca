// Writing into a JSON tree along a member path (names separated by "/", empty names dropped,
// a first name "JPATH:" in any ASCII case skipped; no names is the root itself). Reading goes
// through FindJsonByPath and GetJsonByPath, which never create anything.
//
// Write options, a JSON object of boolean members; a member that is absent or not a boolean
// takes its default:
//   "CreateWhenNotExist" (true): missing members along the path are created.
//   "RestructWhenNotDict" (true): a node on the path that is neither an object nor null is
//   replaced by an object.
// A refused write returns false and leaves the value with the caller.
#pragma once

#include <string>

#include "sdk/json/value.h"

bool SetJPathValueCopy(Json::Value& root, const std::wstring& path, const Json::Value& value, const Json::Value& options);
bool SetJPathValueMove(Json::Value& root, const std::wstring& path, Json::Value&& value, const Json::Value& options);
