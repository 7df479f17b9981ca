// The category file "..\cfg\UICfg\SearchSvc.ini": which kinds of items the search box lists, in
// which order, and from which markets and accounts.
//
// The file is UTF-16LE without a byte-order mark (a mark stays part of the first line, which is
// then never recognised), read in parts of at most 1023 units, each part a line; a part never
// splits a surrogate pair, and an odd last byte is dropped. A line is a label, "-" and fields
// separated by ","; the line break stays part of the last field. The label's first characters
// give the line type (最近选中, 热点排名, 指标, 合约, 交易合约, 板块, 页面, 快捷键); any other
// line is ignored, as is one whose label has 63 characters or more. A field of 127 characters
// or more ends its line.
//
// Threads: pure functions over texts and one file; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manage/search/SearchItem.h"

namespace zrmanage {

inline constexpr std::size_t CategoryReadUnits = 1023;
inline constexpr std::size_t CategoryLabelRoom = 63;
inline constexpr std::size_t CategoryFieldRoom = 127;

// The category file of the installation.
std::wstring CategoryFilePath();

// The recognised lines of the file, in file order; none when it is missing.
SearchCategories LoadCategoryFile(const std::wstring& path);
// The same over the file's bytes.
SearchCategories ReadCategoryBytes(std::string_view bytes);
// The lines of UTF-16LE bytes as the file is read: parts of at most 1023 units, widened.
std::vector<std::wstring> SplitCategoryLines(std::string_view bytes);
// One line; nothing when it is not recognised.
std::optional<SearchCategory> ReadCategoryLine(const std::wstring& line);

// Copies the characters before the first separator into `out` and answers the rest after it
// (the last token: all of it, and an empty rest). Nothing, with `out` empty, for an empty
// text or a token of `limit` characters or more.
std::optional<std::wstring_view> SplitNextToken(std::wstring_view text, std::wstring& out, std::size_t limit,
                                                wchar_t separator);
// The n-th field (from 1) separated by ",", at most 63 characters; empty when there are fewer.
void GetCsvField(std::wstring_view text, std::wstring& out, std::size_t n);
// 0 for an empty text; else the number of "," (one in first place not counted) plus one, less
// one when the text ends with ",".
std::size_t CountCsvFields(std::wstring_view text);
// A decimal integer: leading blanks skipped, an optional sign, the digits; what follows is
// ignored, no digits read as 0, and a number beyond 32 bits is clamped.
std::int32_t ReadCategoryNumber(const std::wstring& text);

}  // namespace zrmanage
