/*
 * Derives the store folder from the user manager's user data path, and reads or writes one JSON
 * value per file, leaving it to the caller's predicate to say what counts as a store.
 */
#include "store/StoreFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/Folders.h"

namespace zrcloud {

std::wstring StoreFolder()
{
    const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
    if (!users) return {};
    const std::wstring data = users->GetUserDataPathFor(users->GetUserInfo());
    if (data.empty()) return {};
    return platform::JoinPath(data, L"ZRCloud");
}

Json::Value ReadStore(const std::wstring& path, const std::function<bool(const Json::Value&)>& fits)
{
    std::error_code error;
    const std::filesystem::path file(platform::WideToUtf8(path));
    // With an error_code, exists and rename do not throw on file system errors; a path that cannot
    // be queried counts as missing.
    if (!std::filesystem::exists(file, error)) return {};
    Json::Value value = Veko::Utility::ReadJsonFile(path, {});
    if (fits(value)) return value;
    std::filesystem::path bad = file;
    // CloudMsgs.json becomes CloudMsgs.json.bad, replacing one from an earlier run.
    bad += ".bad";
    std::filesystem::rename(file, bad, error);
    return {};
}

bool WriteStore(const std::wstring& folder, const std::wstring& name, const Json::Value& value)
{
    // StoreFolder's empty result ends here as false.
    if (folder.empty() || !CreateDirectoryPath(folder)) return false;
    return Veko::Utility::WriteJsonFile(platform::JoinPath(folder, name), value, {});
}

}  // namespace zrcloud
