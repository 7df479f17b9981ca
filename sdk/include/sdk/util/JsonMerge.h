// Member-by-member merges and matches of JSON values. Pure: the inputs are not changed. A kind
// that changed in a saved file or record never raises here.
#pragma once

#include <map>
#include <string>

#include "sdk/json/value.h"

// The base with the overlay's members laid over it, objects merged level by level. Where an
// overlay object meets a base member that is neither an object nor null, the overlay replaces it.
Json::Value MergeJsonValues(const Json::Value& overlay, const Json::Value& base);
// The base with only its missing or null members taken from the overlay, objects merged level
// by level. Options: "OverWrite" ("true" in any case) lets the first-level members named in
// "DataKeys" (comma-separated) replace the base's. Where an overlay object meets a base member
// that is neither an object nor null, the base's member stays.
Json::Value MergeJsonWithOptions(const Json::Value& base, const Json::Value& overlay,
                                 const std::map<std::wstring, std::wstring>& options);
// True when the value holds every member of the pattern with an equal value (objects and
// arrays compared member by member); false when the value is not an object but the pattern
// has members.
bool JsonMatches(const Json::Value& pattern, const Json::Value& value);
