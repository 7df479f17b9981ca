// Building an object from a text map, and completing an object from a template. Pure: the
// inputs are not changed, and a kind that changed in a saved file never raises here.
#pragma once

#include <map>
#include <string>

#include "sdk/json/value.h"

// One string member per entry, in the map's order; an empty map gives null.
Json::Value JsonFromWStringMap(const std::map<std::wstring, std::wstring>& map);
// A copy of the source with the template's missing members added, objects completed level by
// level. Where the template has an object and the source a member that is neither an object
// nor null, the source's member stays.
Json::Value MergeMissingMembers(const Json::Value& templateValue, const Json::Value& source);
