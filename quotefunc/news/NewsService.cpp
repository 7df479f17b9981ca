/*
 * Turns settings into addresses, requests into JSON bodies and answers into list rows or an
 * article page. FillNewsList keeps two parallel stores, the list box rows and the `rows` map,
 * under the same index; EnqueueNewsDetail later relies on that match to get from the selected row
 * back to its item. The id lives in both: as a number in the item data for the opened-news set,
 * and as the service's own JSON value in the map for the detail request. Apart from the settings
 * in the application object, state belongs to the caller or to the opened-news set.
 */
#include "news/NewsService.h"

#include "news/CURLTask.h"
#include "news/NewsInfoListBox.h"
#include "news/OpenedNews.h"
#include "platform/codec.h"
#include "platform/crt.h"
#include "platform/paths.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/json/reader.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "shell/TextFile.h"
#include "shell/ZRFuncApp.h"

namespace zrfunc {
namespace {

constexpr wchar_t NewsLogoPlaceholder[] = L"./logo.png";
constexpr wchar_t NewsLogoBelowSkin[] = L"..\\Default\\Logo\\NewsLogo.png";
// The time of day at the end of "createTime".
constexpr std::size_t NewsTimeOfDayLength = 8;

void NewsReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    if (from.empty()) return;
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // replaced again: "a" to "aa" turns "aba" into "aabaa" and ends.
    for (std::size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::wstring NewsText(const Json::Value& item, const wchar_t* name) { return JsonGetWString(item, name, L""); }

}  // namespace

void LoadNewsServiceSettings(CZRFuncApp& app)
{
    const Json::Value settings = ParseJsonText(ReadTextFile(platform::JoinPath(GetCfgFolder(), L"NewsService.json")));
    app.newsAddress = JsonGetWString(settings, L"Address", L"");
    app.newsToken = JsonGetWString(settings, L"Token", L"");
}

NewsAddresses MakeNewsAddresses(const std::wstring& base, const std::wstring& token)
{
    return { base + L"?func=getInfoDetail&token=" + token, base + L"?func=getInfoType&token=" + token,
             base + L"?func=getInfoList&token=" + token };
}

NewsAddresses CurrentNewsAddresses()
{
    const CZRFuncApp* app = GetZRFuncApp();
    return app ? MakeNewsAddresses(app->newsAddress, app->newsToken) : MakeNewsAddresses({}, {});
}

Json::Value NewsListParam(const std::wstring& brokerId, const std::wstring& infoTypeId)
{
    Json::Value param(Json::objectValue);
    param[L"brokerId"] = brokerId;
    param[L"infoTypeId"] = infoTypeId;
    param[L"startDate"] = L"";
    param[L"endDate"] = L"";
    param[L"infoTitle"] = L"";
    // One request asks for the first page only, so a list gets its rows from a page size of 100,
    // with no date or title filter.
    param[L"currentPage"] = 1;
    param[L"pageSize"] = 100;
    return param;
}

Json::Value NewsDetailParam(const std::wstring& brokerId, const Json::Value& infoId)
{
    Json::Value param(Json::objectValue);
    param[L"brokerId"] = brokerId;
    // The id stays a JSON value, so it goes back to the service in the type it arrived in.
    param[L"infoId"] = infoId;
    return param;
}

Json::Value NewsAnswerJson(const CURLRequest& record)
{
    // Strict: what a cut answer parsed before its end is no answer.
    Json::Value root;
    // A failed parse can show itself as a false result or as an exception; both become null, which
    // FillNewsList turns away without touching the list.
    try {
        Json::Reader reader;
        if (!reader.parse(platform::Utf8ToWide(record.answer), root, false)) return Json::Value();
    } catch (const Json::Exception&) {
        return Json::Value();
    }
    return root;
}

std::wstring ReadNewsTemplate() { return ReadTextFile(platform::JoinPath(GetCfgFolder(), L"template.html")); }

std::wstring NewsLogoPath()
{
    // Without the theme service or a skin path this stays empty, and the logo is then looked for
    // relative to the program folder alone.
    std::wstring skin;
    if (const auto themes = Veko::Kernel::GetNamedService<Veko::Interface::ThemeSvcI, L"ThemeSvc">())
        if (const auto path = themes->GetCurrentSkinPath()) skin = *path;
    return platform::JoinPath(GetModuleDirectory(), skin + NewsLogoBelowSkin);
}

std::wstring MakeNewsDetailPage(const std::wstring& templateText, const Json::Value& answer, const std::wstring& logoPath)
{
    const Json::Value obj = JsonGetValue(answer, L"obj", Json::Value());
    std::wstring page = templateText;
    // The replacements run one after another on the same text, so the order counts: text inserted
    // by an earlier step is searched by the later ones.
    NewsReplaceAll(page, L"%content%", NewsText(obj, L"content"));
    NewsReplaceAll(page, L"%title%", NewsText(obj, L"infoTitle"));
    NewsReplaceAll(page, L"%disclaimer%", NewsText(obj, L"disclaimer"));
    NewsReplaceAll(page, L"%time%", NewsText(obj, L"createTime"));
    NewsReplaceAll(page, NewsLogoPlaceholder, logoPath);
    return page;
}

std::wstring NewsUserPagePath(const wchar_t* fileName)
{
    const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
    if (!users) return {};
    // Trailing separators are cut so that exactly one stands before the name: "/data/user/" gives
    // "/data/user/" plus `fileName`. A folder of a single character is left as it is.
    std::wstring folder = users->GetUserDataPathFor(users->GetUserInfo(Json::Value()), Json::Value());
    while (folder.size() > 1 && (folder.back() == L'/' || folder.back() == L'\\')) folder.pop_back();
    return folder.empty() ? std::wstring() : folder + L"/" + fileName;
}

bool FillNewsList(CNewsInfoListBox& list, std::map<int, Json::Value>& rows, const Json::Value& answer,
                  const std::wstring& infoTypeId)
{
    // This check comes before anything is cleared, so a failed request leaves the old titles on
    // screen.
    if (!(answer.isObject() || answer.isArray()) || answer.empty()) return false;
    const Json::Value items = JsonGetValue(JsonGetValue(answer, L"obj", Json::Value()), L"list", Json::Value());
    const bool timeFirst = infoTypeId == NewsFlashType;
    rows.clear();
    // Without a list window the map is still filled and the result is still true.
    const bool window = list.GetSafeHwnd() != HWND();
    if (window) {
        list.SendMessage(WM_SETREDRAW, FALSE, 0);
        list.ResetContent();
    }
    if (items.isArray()) {
        for (const Json::Value& item : items) {
            std::wstring title = NewsText(item, L"infoTitle");
            const std::wstring id = NewsText(item, L"infoId");
            const std::wstring time = NewsText(item, L"createTime");
            // "2024-05-01 09:30:00" has 19 characters, so the cut starts at 11 and the title
            // becomes "09:30:00 " plus the title. A time of 8 characters or fewer is used whole.
            if (timeFirst)
                title = (time.size() > NewsTimeOfDayLength ? time.substr(time.size() - NewsTimeOfDayLength) : time) + L" " + title;
            // The map's size before the insert is the next index: 0, 1, 2 and so on. This matches
            // the list box only while it appends rows in order, so a sorting list style would
            // break the link between title and item.
            const int row = static_cast<int>(rows.size());
            if (window) list.SetItemData(list.AddString(title.c_str()), static_cast<DWORD_PTR>(_wtoi64(id.c_str())));
            rows[row] = item;
        }
    }
    if (window) {
        // Selecting by code sends no LBN_SELCHANGE, so no article is requested. On an empty list
        // the call fails and nothing is selected.
        list.SetCurSel(0);
        // Drawing has to be on again before Invalidate, or the refilled rows would not be
        // repainted.
        list.SendMessage(WM_SETREDRAW, TRUE, 0);
        list.Invalidate(TRUE);
    }
    return true;
}

bool FillNewsList(CNewsInfoListBox& list, std::map<int, Json::Value>& rows, const CURLRequest& record)
{
    const Json::Value& param = JsonGetValue(record.description, L"Param", Json::Value());
    // The category comes from the request, not from the tab selected now, so an answer that
    // arrives after a tab change is still formatted for its own category.
    return FillNewsList(list, rows, NewsAnswerJson(record), JsonGetWString(param, L"infoTypeId", L""));
}

std::wstring NewsRequestKind(const CURLRequest& record) { return JsonGetWString(record.description, L"ReqType", L""); }

bool EnqueueNewsDetail(CURLTask& task, CNewsInfoListBox& list, const std::map<int, Json::Value>& rows,
                       const std::wstring& brokerId, const std::wstring& detailUrl)
{
    if (!list.GetSafeHwnd()) return false;
    const int selected = list.GetCurSel();
    // GetCurSel gives -1 when nothing is selected.
    if (selected < 0) return false;
    const auto row = rows.find(selected);
    if (row == rows.end()) return false;
    // Marked only after the checks above, and before any answer is known: the id counts as opened
    // even if the request later fails.
    MarkNewsOpened(static_cast<std::int64_t>(list.GetItemData(selected)));
    task.Enqueue(Json::Value(), NewsDetailParam(brokerId, JsonGetValue(row->second, L"infoId", Json::Value())), detailUrl,
                 NewsDetailRequest);
    return true;
}

}  // namespace zrfunc
