// The quote report's installation files: "HisChangeAndHisTurnoverrateDay.json", whose days fill
// the report's days combo, and "Cfg/mktcfgex.ini", whose "[VolumeSta] MarketIDs" list names
// the markets whose tick volume counts one side. The input is each file in turn.
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <string_view>

#include "platform/codec.h"
#include "report/DCReport.h"
#include "scratch_folder.h"
#include "sdk/files/JsonFile.h"
#include "ticks/VolumeStaMarkets.h"

namespace {

// A whole number in decimal: an optional minus and digits only.
bool ReportFilesIsDecimal(const std::wstring& text)
{
    const std::size_t digits = !text.empty() && text[0] == L'-' ? 1 : 0;
    if (text.size() == digits) return false;
    for (std::size_t i = digits; i < text.size(); ++i)
        if (!std::iswdigit(text[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzzsupport::ScratchInstallation installation("report-files");
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::filesystem::path days = installation / "HisChangeAndHisTurnoverrateDay.json";
    fuzzsupport::WriteFile(days, input);
    Json::Value file;
    const bool ok = Veko::Utility::LoadJsonFile(file, fuzzsupport::WidePath(days), {});
    const std::vector<std::wstring> items = zrfunc::CDCReport::HistoryDayItems(file, ok);
    // One item a day of the list; nine defaults without a list to take them from.
    const Json::Value list = ok && file.isObject() ? file.get(L"Days", Json::Value()) : Json::Value();
    if (list.isArray() && list.size() > 0 && items.size() != list.size()) std::abort();
    for (const std::wstring& item : items)
        if (!ReportFilesIsDecimal(item)) std::abort();

    const std::filesystem::path markets = installation / "Cfg" / "mktcfgex.ini";
    fuzzsupport::WriteFile(markets, input);
    if (zrfunc::LoadVolumeStaMarkets(fuzzsupport::WidePath(markets)).empty()) std::abort();
    return 0;
}
