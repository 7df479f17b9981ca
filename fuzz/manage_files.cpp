// The manager's files: the shortcut file ("UICfg/Shortcut.json", the input decoded as JSON),
// its key and search lists read, written as the file writes them and read again, which must
// give the same lists; and the search box's category file ("SearchSvc.ini", the input as its
// UTF-16LE bytes).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "manage/search/SearchCategoryFile.h"
#include "manage/shortcut/ShortcutFile.h"
#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"

namespace {

bool SameItems(const Veko::Interface::ShortcutList& a, const Veko::Interface::ShortcutList& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Text != b[i].Text || a[i].NameShow != b[i].NameShow || a[i].Instruct != b[i].Instruct ||
            a[i].InstructParam != b[i].InstructParam || a[i].InstructParamEx != b[i].InstructParamEx)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zrmanage::ReadCategoryBytes(bytes);
    for (const std::wstring& line : zrmanage::SplitCategoryLines(bytes)) {
        if (line.size() > zrmanage::CategoryReadUnits) std::abort();
        std::wstring field;
        zrmanage::GetCsvField(line, field, 2);
        if (field.size() > 63) std::abort();
        zrmanage::CountCsvFields(line);
    }

    Json::Value document;
    try {
        if (!Json::Reader().parseUtf8(bytes.data(), bytes.data() + size, document)) return 0;
    } catch (const Json::RuntimeError&) {
        return 0;
    }
    if (!document.isObject()) return 0;
    const auto keys = zrmanage::ReadKeyEntries(document[zrmanage::KeyListMember]);
    const auto search = zrmanage::ReadSearchEntries(document[zrmanage::SearchListMember]);
    const auto keysAgain = zrmanage::ReadKeyEntries(zrmanage::WriteEntries(keys.items));
    if (!SameItems(keysAgain.items, keys.items)) std::abort();
    const auto searchAgain = zrmanage::ReadSearchEntries(zrmanage::WriteEntries(search));
    if (!SameItems(searchAgain, search)) std::abort();
    return 0;
}
