// The column configuration "UICfg/ColumnManager.json" (default widths, default layouts, row
// height and width ratio), the input, in a folder of this run: loaded into the application
// object, the column registry built from its widths, and the default layout of each list that
// it names (and of two lists the terminal always has) taken by a list without a file of its own,
// saved and read again to the same columns.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "boards/ColumnConfig.h"
#include "boards/ColumnSvc.h"
#include "boards/UserReportColInfo.h"
#include "platform/codec.h"
#include "scratch_folder.h"
#include "sdk/util/JsonGetters.h"
#include "shell/ZRFuncApp.h"
#include "user_folder.h"

namespace {

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-3f * std::max(1.0f, std::fabs(a)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzsupport::UserFolder folder;
    static zrfunc::CZRFuncApp app;
    static const fuzzsupport::ScratchFolder scratch("column-config");
    fuzzsupport::WriteFile(scratch / "ColumnManager.json", std::string_view(reinterpret_cast<const char*>(data), size));
    zrfunc::LoadColumnConfig(app, fuzzsupport::WidePath(scratch / "ColumnManager.json"));

    Veko::Utility::Handle<zrfunc::ColumnSvc> columns(new zrfunc::ColumnSvc(zrfunc::DefaultColumnWidths()));
    for (const int id : { 0, 1, 2, 4, 107, 9999 }) columns->GetColumn(id);

    std::vector<std::wstring> titles { L"报价", L"T型报价" };
    const Json::Value& layouts = zrfunc::DefaultColumnLayouts();
    if (layouts.isArray() || layouts.isObject())
        for (auto it = layouts.begin(); it != layouts.end() && titles.size() < 5; ++it)
            titles.push_back(JsonGetWString(*it, L"TitleID", L""));
    for (const std::wstring& title : titles) {
        zrfunc::UserReportColInfo layout;
        layout.titleId = title;
        // A name that would leave the folder has no file and loads nothing.
        if (layout.LayoutFilePath().empty()) continue;
        // A title too long for a file name has no file either: its removal fails.
        std::error_code ignored;
        std::filesystem::remove(platform::WideToUtf8(layout.LayoutFilePath()), ignored);
        layout.Load();
        for (const zrfunc::UserColumnEntry& entry : layout.entries)
            if (!(entry.width >= 0 && entry.width <= 500)) std::abort();
        if (layout.entries.empty()) continue;
        layout.Save();
        zrfunc::UserReportColInfo again;
        again.titleId = title;
        again.Load();
        if (again.entries.size() != layout.entries.size()) std::abort();
        for (std::size_t i = 0; i < layout.entries.size(); ++i)
            if (again.entries[i].id != layout.entries[i].id || !Near(again.entries[i].width, layout.entries[i].width))
                std::abort();
        std::filesystem::remove(platform::WideToUtf8(layout.LayoutFilePath()), ignored);
    }
    return 0;
}
