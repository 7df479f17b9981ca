/*
 * Brings delivered notices into list form and stores each in a JSON file named after its id, in
 * the Notice folder under the user's data. NoticeFilePath checks the id's length and form before
 * the id becomes part of a path. It answers a refusal with an empty path, which makes StoreNotice
 * return false before it creates a folder or writes.
 */
#include "frame/main/FrameNotices.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonGetters.h"

namespace {

// "id" as text: a string, or a whole number written out; empty for anything else.
std::wstring IdText(const Json::Value& notice)
{
    const Json::Value id = JsonGetValue(notice, L"id", Json::Value());
    if (id.isString() || id.isIntegral()) return id.asString();
    return {};
}

}  // namespace

Json::Value NoticeList(const Json::Value& delivered)
{
    if (delivered.isArray()) return delivered;
    Json::Value list(Json::arrayValue);
    // A single notice becomes a list of one, so callers have just one shape to loop over.
    list.append(delivered);
    return list;
}

std::wstring NoticeFilePath(const std::wstring& folder, const Json::Value& notice)
{
    const std::wstring id = IdText(notice);
    if (folder.empty() || id.size() > MostNoticeIdChars || !platform::IsSafeFileName(id)) return {};
    // The number 42 and the text "42" lead to the same file, 42.json.
    return platform::JoinPath(folder, id + L".json");
}

bool StoreNotice(const std::wstring& userDataFolder, const Json::Value& notice)
{
    if (userDataFolder.empty()) return false;
    const std::wstring folder = platform::JoinPath(userDataFolder, L"Notice");
    const std::wstring path = NoticeFilePath(folder, notice);
    if (path.empty()) return false;
    std::error_code error;
    if (!std::filesystem::is_directory(platform::ToFileSystemPath(folder), error) && !CreateDirectoryPath(folder))
        return false;
    return Veko::Utility::WriteJsonFile(path, notice, {});
}
