// The formula catalogue's own files: "groups.txt" of the system folder and "params.ini" (the
// stored parameter values) of the user folder. The input is each in turn, beside one shipped
// indicator file, in folders of this run; the catalogue loads, answers its groups, records and
// parameter periods, and stores a parameter change. The parameter store is also read from the
// input alone, and what it writes must read back into the same text.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "Catalogue.h"
#include "Indicator.h"
#include "ParamStore.h"
#include "scratch_folder.h"

namespace {

// The system folder with one shipped indicator, and the user folder.
struct Folders : fuzzsupport::ScratchFolder {
    Folders() : ScratchFolder("formula-files")
    {
        std::filesystem::create_directories(*this / "system");
        std::filesystem::create_directories(*this / "user");
        std::filesystem::copy_file(std::filesystem::path(VEKO_FORMULA_INDEX) / "MA.vkf", *this / "system" / "MA.vkf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

const std::string_view kGroups = "主图指标\n趋势指标\n";
const std::string_view kParams = "[MA]\nM1=5\nM1.5=7\n";

void ReadCatalogue(const Folders& folders)
{
    qrcalc::Catalogue catalogue;
    qrcalc::CatalogueSettings settings;
    settings.systemFolder = (folders / "system").string();
    settings.userFolder = (folders / "user").string();
    catalogue.Init(settings);
    for (short kind = 0; kind < 3; ++kind) {
        const int groups = catalogue.GetGroupNum(kind);
        for (int position = 0; position < groups && position < 64; ++position)
            catalogue.GetGroupName(kind, catalogue.GetGroupID(kind, position));
        catalogue.GetGroupName(kind, groups);
    }
    for (int number = 0; number <= catalogue.GetIndexCount() + 1; ++number) {
        const auto* info = catalogue.GetIndexInfo(number);
        const auto indicator = catalogue.FindIndicator(number);
        if (!info || !indicator) continue;
        for (std::size_t param = 0; param <= indicator->params.size(); ++param)
            for (const int period : { -1, 0, 5, 12 }) catalogue.GetParamPeriod(info->paramTable, static_cast<int>(param), period);
    }
    catalogue.Errors();
    catalogue.UpdateParams([](qrcalc::ParamStore& store) { store.Set(L"MA", L"M1", 5, 9); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Folders folders;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    fuzzsupport::WriteFile(folders / "system" / "groups.txt", input);
    fuzzsupport::WriteFile(folders / "user" / "params.ini", kParams);
    ReadCatalogue(folders);
    fuzzsupport::WriteFile(folders / "system" / "groups.txt", kGroups);
    fuzzsupport::WriteFile(folders / "user" / "params.ini", input);
    ReadCatalogue(folders);

    qrcalc::ParamStore store;
    store.Parse(input);
    const std::string written = store.Serialise();
    qrcalc::ParamStore again;
    again.Parse(written);
    if (again.Serialise() != written) std::abort();
    qrcalc::IndicatorParam param;
    param.name = "M1";
    param.key = L"M1";
    param.defaultValue = 5;
    param.minValue = 1;
    param.maxValue = 250;
    for (const int period : { -1, 0, 5 }) {
        const auto value = store.Resolve(L"MA", param, period);
        if (!value.useDefault && (value.value < param.minValue || value.value > param.maxValue)) std::abort();
        store.Find(L"ma", L"m1", period);
    }
    store.Set(L"MA", L"M1", 5, 12);
    const auto set = store.Find(L"MA", L"M1", 5);
    if (!set || set->empty()) std::abort();
    store.Remove(L"MA", L"M1", -1);
    store.HoldsPeriodValues(L"MA");
    return 0;
}
