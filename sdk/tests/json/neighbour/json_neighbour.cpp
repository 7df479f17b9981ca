/*
 * Lets the host's tests read, make and drop a JSON value inside this library, through plain C
 * names that can be looked up at run time.
 */
#include "JsonNeighbour.h"

JSON_NEIGHBOUR_EXPORT const wchar_t* JsonNeighbourWideText(const Json::Value* value) { return value->asCString(); }

JSON_NEIGHBOUR_EXPORT void JsonNeighbourComment(const Json::Value* value, std::wstring* comment)
{
    *comment = value->getComment(Json::commentAfter);
}

JSON_NEIGHBOUR_EXPORT void JsonNeighbourMakeText(const wchar_t* text, Json::Value* out) { *out = Json::Value(text); }

JSON_NEIGHBOUR_EXPORT void JsonNeighbourDrop(Json::Value* value) { *value = Json::Value(); }
