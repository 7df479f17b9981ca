/*
 * Finds, reads and writes the JSON files that describe pages, and hands out ids for new user
 * pages. Path functions return an empty string when the current user's data folder is not known,
 * and the readers and writers check for that before touching the disk. The list of user pages is
 * loaded once into a shared value that callers get by reference.
 */
#include "frame/pages/PageFiles.h"

#include <climits>

#include "platform/paths.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonGetters.h"

namespace {

// Ids up to 1000 are looked up in the install folder, ids from 1001 in the user's folder.
constexpr int LastSystemPageId = 1000;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// One integer as the C library's "%d" reads it: blanks, a sign, digits; false when there are no
// digits. Values beyond the int range stay at its ends.
bool ReadInt(const std::wstring& text, size_t& at, LONG& value)
{
    while (at < text.size() && IsBlank(text[at])) ++at;
    const bool negative = at < text.size() && text[at] == L'-';
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) ++at;
    if (at >= text.size() || !IsDigit(text[at])) return false;
    long long magnitude = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        // Capping after each digit keeps the product from overflowing however long the number is.
        // The cap is one above INT_MAX so that -2147483648 can still be read; the positive side is
        // cut back below.
        magnitude = std::min(magnitude * 10 + (text[at] - L'0'), static_cast<long long>(INT_MAX) + 1);
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    value = static_cast<LONG>(std::max<long long>(std::min<long long>(signedValue, INT_MAX), INT_MIN));
    return true;
}

}  // namespace

std::wstring GetCurrentUserDataFolder()
{
    const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
    return users ? users->GetUserDataPathFor(users->GetUserInfo()) : std::wstring();
}

std::wstring GetUserUICfgFolder()
{
    const std::wstring folder = GetCurrentUserDataFolder();
    return folder.empty() ? std::wstring() : platform::JoinPath(folder, L"UICfg");
}

std::wstring GetInstallUICfgFolder() { return platform::JoinPath(GetCfgFolder(), L"UICfg"); }

std::wstring PageFileName(int pageId) { return L"sub_" + std::to_wstring(pageId) + L".json"; }

// Id 1000 gives sub_1000.json in the install folder, and id 1001 gives sub_1001.json in the user's
// folder, or an empty path without a user folder.
std::wstring PageFilePath(int pageId)
{
    const std::wstring folder = pageId > LastSystemPageId ? GetUserUICfgFolder() : GetInstallUICfgFolder();
    return folder.empty() ? std::wstring() : platform::JoinPath(folder, PageFileName(pageId));
}

bool WritePageFile(const std::wstring& path, const Json::Value& layoutCfg)
{
    if (path.empty()) return false;
    Json::Value file(Json::objectValue);
    file[L"_comment"] = L"";
    file[L"LayoutCfg"] = layoutCfg;
    return Veko::Utility::WriteJsonFile(path, file, {});
}

// Without a user folder, pages keeps the value it came with.
void LoadMySubPages(Json::Value& pages)
{
    const std::wstring folder = GetUserUICfgFolder();
    if (folder.empty()) return;
    pages = Veko::Utility::ReadJsonFile(platform::JoinPath(folder, L"MySubPages.json"), {});
}

bool SaveMySubPages(const Json::Value& pages)
{
    const std::wstring folder = GetUserUICfgFolder();
    if (folder.empty() || !CreateDirectoryPath(folder)) return false;
    // What the write did: the page manager replaces the shared list only after a real save.
    return Veko::Utility::WriteJsonFile(platform::JoinPath(folder, L"MySubPages.json"), pages, {});
}

Json::Value& GetSharedPageList()
{
    // The value is never deleted, so references to it stay valid until the process ends. While it
    // is still null, each call tries the file again.
    static Json::Value* const pages = new Json::Value;
    if (pages->isNull()) LoadMySubPages(*pages);
    return *pages;
}

std::optional<int> NextUserPageId(const Json::Value& pages)
{
    // Counted in double first: a key at or beyond the last int has no id after it.
    if (JsonGetDouble(pages, L"LastCreatedPageID", 0) >= static_cast<double>(INT_MAX)) return std::nullopt;
    // The result is at least 1001: a missing key or a stored 7 gives 1001, a stored 1005 gives
    // 1006.
    return std::max(JsonGetInt(pages, L"LastCreatedPageID", LastSystemPageId), LastSystemPageId) + 1;
}

// Reading stops at the first part that does not fit and the rest stay zero, so "10,20,x" gives 10,
// 20, 0, 0. Blanks may follow a comma but not come before it, and text after the fourth number is
// ignored.
RECT ParseRectText(const std::wstring& text)
{
    LONG values[4] {};
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != L',') break;
            ++at;
        }
        if (!ReadInt(text, at, values[i])) break;
    }
    return RECT { values[0], values[1], values[2], values[3] };
}
