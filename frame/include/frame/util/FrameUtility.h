// Base64 text, MD5 digests as text, a folder test and the text members of a JSON value, as the
// frame's links, web instructions, notice window and content-window menus use them.
#pragma once

#include <map>
#include <string>

#include "sdk/json/value.h"

// RFC 4648 with "=" padding and no line breaks: writes the text and a terminating zero (the
// buffer holds the result plus one byte) and returns its length, 4 * ceil(length / 3); with
// `out` null only the length. No input (null or length 0 or less) gives 0.
int Base64Encode(char* out, const unsigned char* data, int length);
// The MD5 digest as 32 upper-case hexadecimal digits; no input is the digest of nothing.
std::string Md5HexString(const unsigned char* data, int length);
std::wstring Md5HexWString(const unsigned char* data, int length);
// True when the path names an existing folder.
bool DirectoryExists(const std::wstring& path);
// The string members of an object, or the string elements of an array under the empty name
// (the last one wins); empty for any other value.
std::map<std::wstring, std::wstring> JsonObjectToStringMap(const Json::Value& value);
