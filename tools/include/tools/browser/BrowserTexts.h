// The pure parts of the browser client: the page script that hands the cloud account's business
// information to a page, the download progress text and the names of the image save dialog.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace zrtools {

// The organisation code whose pages get the business information.
inline constexpr wchar_t BizInfoOrgCode[] = L"199001";

// "let tmp = {...}; localStorage.setItem("bizInfo", JSON.stringify(tmp));" with every member
// of `info` as a string literal; empty for a null value or another code. A value that is no
// object gives "{}"; a member holding an object or an array is its compact JSON text.
std::wstring BuildBizInfoScript(const Json::Value& info, const std::wstring& orgCode);

// The organisation code at jpath://KRLT/Veko/Global/VKOrgCode in decimal, empty unless it is
// an integer above 0.
std::wstring CurrentOrgCode();

// The progress line of a download from its speed in bytes a second and its sizes in bytes.
std::wstring DownloadProgressText(long long speedBytes, long long receivedBytes, long long totalBytes);

// The save dialog of "图片另存为" for the image at `source`.
struct ImageSaveNames {
    std::wstring fileName;
    std::wstring defaultExtension;  // "*.png", or empty
    std::wstring filter;            // in the "a|b||" form, or empty
};
ImageSaveNames ImageSaveNamesOf(const std::wstring& source);

// "scheme://host[:port]" of an address, lower case; empty when it has none.
std::wstring OriginOf(const std::wstring& url);

}  // namespace zrtools
