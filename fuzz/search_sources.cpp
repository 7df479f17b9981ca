// The search box's sources of sub windows, pages and indicators, the input each in turn: the
// user's "UICfg/GlobalOptions.json" (its "子窗口" list, through the option service), the user's
// "UICfg/MySubPages.json" (its "PageCfg" list), both in a user folder of this run beside an
// installation that ships no options, and the
// formula engine's indicator records (80 bytes each: listed, group, flags, the name, code and
// title fields filled from the input, maybe to their ends). Every entry of a list gives one
// item with the next code; no indicator text is longer than its field.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "manage/search/SearchSources.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/files/JsonFile.h"
#include "scratch_folder.h"
#include "sdk/json/json_helpers.h"
#include "user_folder.h"
#include "user_options.h"

namespace {

constexpr std::size_t kRecordBytes = 3 + sizeof(tag_INDEXINFO::name) + sizeof(tag_INDEXINFO::code) + sizeof(tag_INDEXINFO::desc);

class RecordCatalogue final : public zrmanage::IndicatorCatalogue {
public:
    explicit RecordCatalogue(std::string_view input)
    {
        for (std::size_t at = 0; at + kRecordBytes <= input.size() && m_records.size() < 64; at += kRecordBytes) {
            const char* bytes = input.data() + at;
            tag_INDEXINFO info {};
            info.id = static_cast<std::uint16_t>(m_records.size() + 1);
            info.listed = static_cast<std::uint8_t>(bytes[0]) & 1;
            info.group = static_cast<std::uint8_t>(bytes[1]) % 3;
            info.flags = static_cast<std::uint8_t>(bytes[2]);
            std::size_t from = 3;
            for (auto field : { std::pair(info.name, sizeof info.name), std::pair(info.code, sizeof info.code),
                                std::pair(info.desc, sizeof info.desc) }) {
                std::memcpy(field.first, bytes + from, field.second);
                from += field.second;
            }
            m_records.push_back(info);
        }
    }
    int GetGroupNum(short) override { return 2; }
    int GetGroupID(short, int position) override { return position; }
    int GetIndexCount() override { return static_cast<int>(m_records.size()); }
    const tag_INDEXINFO* GetIndexInfo(int number) override
    {
        return number >= 1 && number <= GetIndexCount() ? &m_records[std::size_t(number - 1)] : nullptr;
    }

private:
    std::vector<tag_INDEXINFO> m_records;
};

std::size_t EntryCount(const Json::Value& list) { return list.isArray() || list.isObject() ? list.size() : 0; }

// The items of one kind, numbered from `first` without a gap.
void CheckNumbered(const zrmanage::SearchItems& items, const std::wstring& target, std::size_t count, int first)
{
    std::size_t seen = 0;
    for (const auto& item : items) {
        if (item.Target != target) continue;
        if (item.Code != L"." + std::to_wstring(first + int(seen)) || !item.Params) std::abort();
        ++seen;
    }
    if (seen != count) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzsupport::UserFolder user;
    // No shipped options: the sub windows are the user file's alone.
    static const fuzzsupport::ScratchInstallation installation("search-sources");
    const auto& options = fuzzsupport::UserOptions(user);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::wstring file = platform::Utf8ToWide((user.Root() / "input.json").string());
    fuzzsupport::UserFolder::Write(file, data, size);
    const Json::Value document = Veko::Utility::ReadJsonFile(file, {});

    for (const char* name : { "GlobalOptions.json", "MySubPages.json" }) {
        // The other file empty, not removed: the file cache reads a removed file it holds open.
        for (const char* file : { "GlobalOptions.json", "MySubPages.json" })
            fuzzsupport::UserFolder::Write(platform::Utf8ToWide((user.Root() / "UICfg" / file).string()), data,
                                           std::string_view(file) == name ? size : 0);
        options->OnStart();
        const zrmanage::SearchItems items = zrmanage::BuildPageItems();
        const bool windows = name[0] == 'G';
        const Json::Value& list = windows ? JsonGetMember(JsonGetMember(document, L"子窗口"), L"子窗口列表")
                                          : JsonGetMember(document, L"PageCfg");
        CheckNumbered(items, L"ShowChildFrame", windows ? EntryCount(list) : 0, 51);
        CheckNumbered(items, L"ShowMyPages", windows ? 0 : EntryCount(list), 31);
    }

    RecordCatalogue catalogue(input);
    const zrmanage::SearchItems indicators = zrmanage::BuildIndicatorItems(catalogue, L"");
    if (indicators.size() > std::size_t(catalogue.GetIndexCount())) std::abort();
    for (const auto& item : indicators) {
        if (item.Code.empty() || item.Code.size() >= sizeof(tag_INDEXINFO::code) + 1) std::abort();
        if (item.Key.size() > sizeof(tag_INDEXINFO::name) || item.Name.size() > sizeof(tag_INDEXINFO::desc)) std::abort();
    }
    return 0;
}
