// The F10 pages' files: where an instrument's cache lives, when a cached file is fresh, the
// request paths of the information server and the two XML documents it sends.
//   Data/<MarketID>/Base/<code>/F10_tit.ids  <Indexes><Index><Title ID="n">title</Title></Index>...
//   Data/<MarketID>/Base/<code>/F10_<n>.ids  <News><Content>text</Content></News>
// Codes come from the quote server's name tables: one that could leave Data/ gets no folder,
// and each query value is percent-encoded, so no code reshapes the request line.
//
// Threads: any; nothing here keeps state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zrfunc {

struct F10ServerSettings;

inline constexpr std::size_t F10TitleCount = 16;
inline constexpr std::size_t F10TitleChars = 103;
inline constexpr int F10IndexTimeoutMs = 3000;
inline constexpr int F10PageTimeoutMs = 1500;

struct F10Title {
    std::wstring title;
    int id { 0 };
    bool operator==(const F10Title&) const = default;
};

// GetRootFolder()/Data/<MarketID>/Base/<code>: every instrument keeps its own pages, since the
// server answers per code (a folder shared by codes of the same first four characters showed
// one contract's pages under another's name). Empty when the code is empty, holds "..", a
// separator or a control character, or the market is negative.
std::wstring F10CacheFolder(std::int32_t marketId, const std::wstring& code);
// "F10_tit.ids" for no ID, else "F10_<ID>.ids".
std::wstring F10FileName(std::optional<int> id);

// Exists and was last written on today's local date.
bool IsF10FileFresh(const std::wstring& path);

// "MsgClient//MsgWebClient.aspx?user=..&license=..&type=..&subtype=0&market=..&code=..[&no=..]",
// every value percent-encoded (the code in the ANSI code page first).
std::string F10RequestPath(const F10ServerSettings& settings, const char* type, std::uint16_t market,
                           const std::wstring& code, std::optional<int> no);
// Bytes other than letters, digits and "-._~" as "%XX".
std::string F10PercentEncode(const std::string& bytes);

// The first 16 "Index" elements' titles, each cut at 103 characters; none for a file that
// cannot be read, does not parse or declares a document type.
std::optional<std::vector<F10Title>> ReadF10TitleIndex(const std::wstring& path);
// The text of "News/Content" (empty without one); none as above.
std::optional<std::wstring> ReadF10Page(const std::wstring& path);

}  // namespace zrfunc
