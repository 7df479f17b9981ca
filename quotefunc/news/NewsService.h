// What both news pages share of the news service: its three addresses, the bodies of the list
// and detail requests, the decoding of answers, the article page made from the configuration
// folder's "template.html", and the filling of a news list from a list answer.
//
// Service (UTF-8 JSON over POST, the token after "&token=" in every address):
//   getInfoList   {"brokerId","infoTypeId","startDate","endDate","infoTitle","currentPage","pageSize"}
//                 -> {"obj":{"list":[{"infoTitle","infoId","createTime"}]}}
//   getInfoDetail {"brokerId","infoId"} -> {"obj":{"content","infoTitle","disclaimer","createTime"}}
//
// Threads: the user-interface thread (the list fill and the opened set); the pure functions
// from any thread.
#pragma once

#include <map>
#include <string>

#include "sdk/json/value.h"

namespace zrfunc {

class CNewsInfoListBox;
class CURLTask;
struct CURLRequest;
class CZRFuncApp;

inline constexpr wchar_t NewsListRequest[] = L"新闻列表";
inline constexpr wchar_t NewsInfoListRequest[] = L"新闻列表数据";
inline constexpr wchar_t NewsDetailRequest[] = L"新闻详细";
// The category whose rows begin with their time of day.
inline constexpr wchar_t NewsFlashType[] = L"024";

struct NewsAddresses {
    std::wstring detail;
    std::wstring typeList;
    std::wstring list;
};

// The address and token from the configuration folder's "NewsService.json" {"Address",
// "Token"}; both empty without the file or the members. The token is never logged or shown.
void LoadNewsServiceSettings(CZRFuncApp& app);

// Plain concatenation: nothing is added between the base and the function, and an empty
// token stays an empty value.
NewsAddresses MakeNewsAddresses(const std::wstring& base, const std::wstring& token);
// From the component's settings; every address incomplete without them.
NewsAddresses CurrentNewsAddresses();

Json::Value NewsListParam(const std::wstring& brokerId, const std::wstring& infoTypeId);
Json::Value NewsDetailParam(const std::wstring& brokerId, const Json::Value& infoId);

// The answer's bytes decoded from UTF-8 and parsed; null when they are no JSON, also when
// they are cut short after a good beginning.
Json::Value NewsAnswerJson(const CURLRequest& record);

// The template text; empty when the file is missing.
std::wstring ReadNewsTemplate();
// Where the article page's logo is: the program folder, the current skin's folder, then
// "../Default/Logo/NewsLogo.png", with the ".." resolved.
std::wstring NewsLogoPath();
// The template with every placeholder replaced from the detail answer's "obj" (empty texts
// without it) and every "./logo.png" by `logoPath`.
std::wstring MakeNewsDetailPage(const std::wstring& templateText, const Json::Value& answer,
                                const std::wstring& logoPath);
// `fileName` in the current user's data folder; empty without a folder.
std::wstring NewsUserPagePath(const wchar_t* fileName);

// A list answer into `list` and `rows` (row index -> the row's item): false, changing nothing,
// for an answer that is no object or array with members; else both are refilled without
// redrawing from "obj" "list" (emptied without it), "024" titles after the time's last 8
// characters and a blank, and row 0 selected. The row's item data is its "infoId" as a
// decimal number, 0 when it is none.
bool FillNewsList(CNewsInfoListBox& list, std::map<int, Json::Value>& rows, const Json::Value& answer,
                  const std::wstring& infoTypeId);

// A list answer record: its answer for its request's "infoTypeId", as above.
bool FillNewsList(CNewsInfoListBox& list, std::map<int, Json::Value>& rows, const CURLRequest& record);
// The "ReqType" the record's request was sent with.
std::wstring NewsRequestKind(const CURLRequest& record);

// The detail request of the list's selected row, whose id joins the opened news; false,
// sending nothing, without a list window, a selection or the row's item.
bool EnqueueNewsDetail(CURLTask& task, CNewsInfoListBox& list, const std::map<int, Json::Value>& rows,
                       const std::wstring& brokerId, const std::wstring& detailUrl);

}  // namespace zrfunc
