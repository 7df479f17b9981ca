// The extended data the server sends for each market and kind, as kept on disk
// ("Data/<market>/ExtData/<kind>.json"): the input as the file of one kind, in an installation
// folder of this run, read by a stock's first look-up; a value then set, saved with the kind's
// save task and read back by a fresh store, beside the file's other stocks.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "extdata/ExtDataMgr.h"
#include "platform/codec.h"
#include "saved_state.h"
#include "scratch_folder.h"

namespace {

constexpr int kMarket = 2000;
const wchar_t* const kKind = L"BondInfoData";

// The extended-data folder of the market, in an installation of this run.
struct Installation : fuzzsupport::ScratchInstallation {
    Installation() : ScratchInstallation("ext-data")
    {
        std::filesystem::create_directories(*this / "Data" / std::to_string(kMarket) / "ExtData");
    }
    std::filesystem::path File() const
    {
        return *this / "Data" / std::to_string(kMarket) / "ExtData" / (platform::WideToUtf8(kKind) + ".json");
    }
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
// name holds a U+0000, which the indented writer cuts off.
std::wstring FirstStock(const std::uint8_t* data, std::size_t size, bool& cut)
{
    cut = false;
    Json::Value document;
    if (!fuzzsupport::ReadSavedState(data, size, document)) return {};
    cut = fuzzsupport::HasNameWithZero(document);
    if (!document.isObject() || document.empty()) return {};
    return document.begin().name();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Installation installation;
    fuzzsupport::WriteFile(installation.File(), std::string_view(reinterpret_cast<const char*>(data), size));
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
