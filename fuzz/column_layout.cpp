// A quote list's column layout as the user's file holds it ("UICfg/UserColInfo/
// UserReportColInfo<name>.json" of the user data folder): read, then saved and read again,
// which must give the same layout. The file lives in a folder of this run.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "boards/UserReportColInfo.h"
#include "platform/codec.h"
#include "user_folder.h"

namespace {

bool SameText(const std::wstring& a, const std::wstring& b)
{
    // A text without a UTF-8 form (a lone surrogate) is written as U+FFFD.
    return platform::Utf8ToWide(platform::WideToUtf8(a)) != a || a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzsupport::UserFolder folder;
    zrfunc::UserReportColInfo layout;
    layout.titleId = L"报价";
    fuzzsupport::UserFolder::Write(layout.LayoutFilePath(), data, size);
    layout.Load();
    for (int i = -1; i <= static_cast<int>(layout.entries.size()); ++i) {
        const float width = layout.GetColumnWidth(i);
        if (!(width >= 0 && width <= 500)) std::abort();
        layout.GetColumnID(i);
        layout.GetColumnTitle(i);
    }
    if (layout.entries.empty()) return 0;

    layout.Save();
    zrfunc::UserReportColInfo again;
    again.titleId = layout.titleId;
    again.Load();
    if (again.entries.size() != layout.entries.size()) std::abort();
    for (std::size_t i = 0; i < layout.entries.size(); ++i) {
        const zrfunc::UserColumnEntry &before = layout.entries[i], &after = again.entries[i];
        if (before.id != after.id || before.useName != after.useName || !SameText(before.name, after.name)) std::abort();
        if (std::fabs(before.width - after.width) > 1e-3) std::abort();
    }
    if (again.GetFixCols(layout.titleId) != layout.GetFixCols(layout.titleId)) std::abort();
    if (!(again.rowHeight == layout.rowHeight)) std::abort();
    return 0;
}
