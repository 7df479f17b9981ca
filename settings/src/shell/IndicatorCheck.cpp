#include "settings/shell/IndicatorCheck.h"

#include <vector>

#include "qrcalc/CalcInterface.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/TextFormat.h"
#include "sdk/util/TextSplit.h"

namespace zrconfig {

namespace {

constexpr short GroupKind = 1;
constexpr std::uint16_t NeverListed = 0x04 | 0x10;

bool IsMainPlace(std::uint16_t place) { return place == 2 || place == 3; }
bool IsSubPlace(std::uint16_t place) { return place == 1 || place == 5 || place == 6; }

// The name as the engine keeps it, at most its field's length.
std::wstring RecordName(const tag_INDEXINFO& record)
{
    std::size_t length = 0;
    while (length < sizeof record.name && record.name[length] != '\0') ++length;
    return AnsiToWide(record.name, static_cast<int>(length));
}

}  // namespace

int CheckIndicatorName(int kind, const std::wstring& name, std::wstring& message)
{
    const int groups = CalcInterface::GetGroupNum(GroupKind);
    for (int g = 0; g < groups; ++g) {
        const int groupId = CalcInterface::GetGroupID(GroupKind, g);
        for (int number = 1; number <= CalcInterface::GetIndexCount(); ++number) {
            const tag_INDEXINFO* record = CalcInterface::GetIndexInfo(number);
            if (!record || record->group != groupId || record->listed != 1 || (record->flags & NeverListed)) continue;
            const std::wstring recordName = RecordName(*record);
            if (recordName == L"套利分析" || recordName != name) continue;
            if (kind == MainChartKind) {
                if (groupId == 0 || IsMainPlace(record->place)) return 1;
            } else if (kind == SubChartKind) {
                if (IsMainPlace(record->place)) {
                    message = FormatText(L"%s不是副图指标！", name.c_str());
                    return -1;
                }
                if (IsSubPlace(record->place)) return 1;
            }
        }
    }
    if (kind == MainChartKind) {
        message = FormatText(L"%s不是主图指标！", name.c_str());
        return -1;
    }
    if (kind == SubChartKind) {
        message = FormatText(L"副图指标%s不存在！", name.c_str());
        return -1;
    }
    return 0;
}

bool CheckIndicatorList(int kind, const std::wstring& list, std::wstring& message)
{
    std::vector<std::wstring> names;
    SplitQuoted(list, L",", names);
    for (const std::wstring& name : names)
        if (CheckIndicatorName(kind, name, message) != 1) return false;
    return true;
}

}  // namespace zrconfig
