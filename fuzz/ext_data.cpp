// The extended data the server sends for each market and kind, as kept on disk
// ("Data/<market>/ExtData/<kind>.json"): the input as the file of one kind, in an installation
// folder of this run, read by a stock's first look-up; a value then set, saved with the kind's
// save task and read back by a fresh store, beside the file's other stocks.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "extdata/ExtDataMgr.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"

namespace {

constexpr int kMarket = 2000;
const wchar_t* const kKind = L"BondInfoData";

class Installation {
public:
    Installation()
    {
        const char* tmp = std::getenv("TMPDIR");
        m_root = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("ext-data-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_root / "bin");
        std::filesystem::create_directories(m_root / "Data" / std::to_string(kMarket) / "ExtData");
        platform::SetProgramFolderForTesting(platform::Utf8ToWide((m_root / "bin").string()));
    }
    ~Installation()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    std::filesystem::path File() const
    {
        return m_root / "Data" / std::to_string(kMarket) / "ExtData" / (platform::WideToUtf8(kKind) + ".json");
    }

private:
    std::filesystem::path m_root;
};

Veko::DataKey Key(const std::wstring& code)
{
    Veko::DataKey key;
    key.Stock.MarketID = kMarket;
    key.Stock.VKCode = code;
    key.DataType = kKind;
    return key;
}

// The first member name of the file's object; empty when it holds none. `cut` tells whether a
// name holds a U+0000: the indented writer keeps a name only up to it, as the files always had.
std::wstring FirstStock(const std::uint8_t* data, std::size_t size, bool& cut)
{
    cut = false;
    Json::Value document;
    try {
        const char* begin = reinterpret_cast<const char*>(data);
        if (!Json::Reader().parseUtf8(begin, begin + size, document)) return {};
    } catch (const Json::RuntimeError&) {
        return {};
    }
    if (!document.isObject() || document.empty()) return {};
    for (auto member = document.begin(); member != document.end(); ++member)
        if (member.nameView().find(L'\0') != std::wstring_view::npos) cut = true;
    return document.begin().name();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Installation installation;
    {
        std::ofstream out(installation.File(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    bool cut = false;
    const std::wstring first = FirstStock(data, size, cut);
    const std::wstring code = first == L"600000" ? L"600001" : L"600000";
    {
        Veko::ExtDataMgr store;
        store.LoadExtData(Key(code));
        Veko::ExtDataRecord record;
        if (!first.empty()) store.GetExtDataRecord(Key(first), record);
        Json::Value value(Json::objectValue);
        value[L"1002"] = 7;
        value[L"1003"] = 2.5;
        store.SetExtDataValue(Key(code), value);
        store.ExecuteSaveTask(Json::Value::null);
        Json::Value task(Json::objectValue);
        task[L"Type"] = L"SaveTask";
        task[L"Object"] = L"ExtData";
        task[L"Market"] = kMarket;
        task[L"DataType"] = kKind;
        store.ExecuteSaveTask(task);
    }
    if (cut) return 0;
    Veko::ExtDataMgr again;
    again.LoadExtData(Key(code));
    Veko::ExtDataRecord record;
    if (!again.GetExtDataRecord(Key(code), record) || record.Member1002 != 7 || record.Reals[0] != 2.5) std::abort();
    if (!first.empty() && first != code && !again.GetExtDataRecord(Key(first), record)) std::abort();
    return 0;
}
