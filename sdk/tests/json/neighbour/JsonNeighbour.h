// The exports of the neighbouring library of the JSON tests: each works on values with the
// library's own copy of the JSON code.
#pragma once

#include "sdk/json/value.h"

#define JSON_NEIGHBOUR_EXPORT extern "C" __attribute__((visibility("default")))

// The text of `value` as the wide characters it hands out (its wide copy, made once).
using JsonNeighbourWideTextFn = const wchar_t* (*)(const Json::Value* value);
// The comment after `value`.
using JsonNeighbourCommentFn = void (*)(const Json::Value* value, std::wstring* comment);
// A text value made here, moved into `out`.
using JsonNeighbourMakeTextFn = void (*)(const wchar_t* text, Json::Value* out);
// Drops `value` here.
using JsonNeighbourDropFn = void (*)(Json::Value* value);
