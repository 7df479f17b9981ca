#include "charts/trendindex/IndicatorGroups.h"

#include <cstring>
#include <string>

#include "qrcalc/CalcInterface.h"
#include "sdk/util/CodePage.h"

namespace {

// "套利分析" in GBK: the engine's names are compared as bytes.
constexpr char IndicatorGroupsArbitrageName[] = "\xCC\xD7\xC0\xFB\xB7\xD6\xCE\xF6";

// A field's text up to its terminator or, unterminated, up to the field's end.
template <std::size_t Size>
std::string IndicatorGroupsFieldBytes(const char (&field)[Size])
{
    const void* end = std::memchr(field, 0, Size);
    return std::string(field, end ? static_cast<const char*>(end) - field : Size);
}

}  // namespace

IndicatorCatalogueSource EngineIndicatorCatalogue()
{
    IndicatorCatalogueSource source;
    source.groupNum = [](short kind) { return CalcInterface::GetGroupNum(kind); };
    source.groupId = [](short kind, int position) { return CalcInterface::GetGroupID(kind, position); };
    source.groupName = [](short kind, int position) { return CalcInterface::GetGroupName(kind, position); };
    source.indexCount = [] { return CalcInterface::GetIndexCount(); };
    source.indexInfo = [](int number) { return CalcInterface::GetIndexInfo(number); };
    return source;
}

IndicatorGroupMap BuildIndicatorGroups() { return BuildIndicatorGroups(EngineIndicatorCatalogue()); }

IndicatorGroupMap BuildIndicatorGroups(const IndicatorCatalogueSource& source)
{
    IndicatorGroupMap groups;
    const int count = source.groupNum(1);
    if (count <= 0) return groups;
    for (int position = 0; position < count; ++position) {
        const int id = source.groupId(1, position);
        const char* rawName = source.groupName(1, position);
        const std::wstring groupName = GbkToWide(rawName ? rawName : "");
        // The count is read again after every index: the catalogue may be reloaded meanwhile.
        for (int number = 1; number <= source.indexCount(); ++number) {
            const tag_INDEXINFO* info = source.indexInfo(number);
            if (!info || info->group != id || info->listed != 1 || (info->flags & 0x14) != 0 || info->place != 1)
                continue;
            const std::string name = IndicatorGroupsFieldBytes(info->name);
            if (name == IndicatorGroupsArbitrageName) continue;
            const std::string title = IndicatorGroupsFieldBytes(info->desc);
            groups[groupName][AnsiToWide(name)] = GbkToWide(title.c_str());
        }
    }
    return groups;
}
