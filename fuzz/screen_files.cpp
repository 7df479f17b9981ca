// The screen manager's and the page manager's files, the input each in turn, in folders of this
// run: a chosen screen or page file copied out as JSON (a second copy of the copy gives the
// same bytes) and as its bytes (the same bytes); the user's "UICfg/GlobalOptions.json" through
// the option service, its screen list read, stored back and appended to; and the user's
// "UICfg/MySubPages.json", read, the next page id taken and saved to the same list.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "frame/pages/PageFiles.h"
#include "frame/screens/ScreenFiles.h"
#include "frame/screens/ScreenList.h"
#include "frame/screens/ScreenListStore.h"
#include "saved_state.h"
#include "scratch_folder.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/json_helpers.h"
#include "sdk/util/JsonGetters.h"
#include "user_folder.h"
#include "user_options.h"

namespace {

using fuzzsupport::WidePath;

std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void CopyChosenFile(const fuzzsupport::ScratchFolder& folder, std::string_view input)
{
    fuzzsupport::WriteFile(folder / "chosen.zrf", input);
    if (!CopyJsonValue(WidePath(folder / "chosen.zrf"), WidePath(folder / "out.zrf"))) std::abort();
    if (!CopyJsonValue(WidePath(folder / "out.zrf"), WidePath(folder / "again.zrf"))) std::abort();
    const Json::Value chosen = Veko::Utility::ReadJsonFile(WidePath(folder / "chosen.zrf"), {});
    // The first copy normalises what the writer cannot keep, and from then on a copy is the
    // same; but names cut at a U+0000 may meet as one, and the next read keeps one of them.
    if (!fuzzsupport::HasNameWithZero(chosen) && Bytes(folder / "again.zrf") != Bytes(folder / "out.zrf")) std::abort();

    if (!CopyFileThroughTemporary(WidePath(folder / "chosen.zrf"), WidePath(folder / "out.zrp"))) std::abort();
    if (Bytes(folder / "out.zrp") != input) std::abort();
}

void UseScreenList(Veko::Platform::GlobalOptionSvc& options)
{
    options.OnStart();
    const Json::Value list = LoadScreenList();
    if (!list.isNull() && !list.isArray()) std::abort();
    for (const Json::Value& record : list) ReadScreenRecord(record);
    const std::optional<int> next = NextScreenPageIdOfOptions();
    if (next && *next <= LastReservedScreenId) std::abort();

    if (!StoreScreenList(list, next)) std::abort();
    const Json::Value stored = LoadScreenList();
    if (stored != (list.isArray() ? list : Json::Value(Json::arrayValue))) std::abort();
    if (next) {
        const std::optional<int> after = NextScreenPageIdOfOptions();
        if (*next < INT_MAX && after != *next + 1) std::abort();
    }
    Json::Value record(Json::objectValue);
    record[L"PageID"] = L"2001";
    record[L"Name"] = L"屏幕";
    const Json::Value appended = AppendScreenRecord(record, next);
    if (!appended.isArray() || appended.size() != stored.size() + 1 || appended[appended.size() - 1] != record) std::abort();
}

void UsePageList()
{
    Json::Value pages;
    LoadMySubPages(pages);
    const std::optional<int> next = NextUserPageId(pages);
    if (next && *next <= 1000) std::abort();
    if (!pages.isObject() || fuzzsupport::HasNameWithZero(pages)) return;
    if (next) pages[L"LastCreatedPageID"] = *next;
    if (!SaveMySubPages(pages)) std::abort();
    Json::Value again;
    LoadMySubPages(again);
    if (NextUserPageId(again) != NextUserPageId(pages)) std::abort();
    if (JsonGetMember(again, L"PageCfg").size() != JsonGetMember(pages, L"PageCfg").size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzsupport::UserFolder user;
    static const fuzzsupport::ScratchInstallation installation("screen-files");
    const auto& options = fuzzsupport::UserOptions(user);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::error_code ignored;
    std::filesystem::remove_all(user.Root() / "UICfg", ignored);

    CopyChosenFile(installation, input);

    fuzzsupport::WriteFile(user.Root() / "UICfg" / "GlobalOptions.json", input);
    UseScreenList(*options);
    std::filesystem::remove_all(user.Root() / "UICfg", ignored);

    fuzzsupport::WriteFile(user.Root() / "UICfg" / "MySubPages.json", input);
    UsePageList();
    return 0;
}
