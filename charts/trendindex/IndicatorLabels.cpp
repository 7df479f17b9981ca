#include "charts/trendindex/IndicatorLabels.h"

#include <algorithm>
#include <cwctype>

#include "charts/element/ChartTables.h"
#include "charts/layers/ChartDrawUtils.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/IndexInfo.h"
#include "platform/codec.h"
#include "platform/format.h"
#include "qrcalc/CalcInterface.h"

namespace {

std::wstring IndicatorLabelsUpper(std::wstring text)
{
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

std::wstring IndicatorLabelsField(const char* gbk, std::size_t room)
{
    std::size_t length = 0;
    while (length < room && gbk[length] != '\0') ++length;
    return platform::GbkToWide(std::string_view(gbk, length));
}

}  // namespace

std::wstring OutputLineName(const _outputdata& line) { return IndicatorLabelsField(line.name, sizeof line.name); }

std::wstring IndicatorTitleText(const IndexInfoRecord& info, int periodCode)
{
    const std::wstring name = IndicatorLabelsField(info.info.name, sizeof info.info.name);
    std::wstring title = name;
    const int count = std::min<int>(info.info.paramCount, IndexMaxParams);
    if (count <= 0) return title;
    std::wstring values;
    for (int i = 0; i < count; ++i) {
        const tag_INDEXPARAM& param = info.info.params[i];
        if (param.hidden != 0) continue;
        const tag_PARAMPERIOD stored = CalcInterface::GetParamPeriod(info.info.paramTable, i, periodCode);
        values += platform::FormatW(L"%.0f,", stored.useDefault ? param.defaultValue : stored.value);
    }
    if (!values.empty()) values.pop_back();
    return title + L"(" + values + L")";
}

bool IndicatorTitleHidden(const IndexInfoRecord& info, const std::vector<IndicatorLabelLine>& lines)
{
    const std::wstring name = IndicatorLabelsField(info.info.name, sizeof info.info.name);
    if (IndicatorLabelsUpper(name) == L"TWR") return false;
    const int count = std::min<int>(info.info.paramCount, IndexMaxParams);
    for (const IndicatorLabelLine& line : lines) {
        if (!line.record) continue;
        const int kind = line.record->kind;
        if ((kind >= 8 && kind <= 17) || kind == 19 || kind == 21 || kind == 22 || (kind >= 25 && kind <= 28) ||
            kind == 255)
            continue;
        const std::size_t first = line.name.find(L'_');
        if (first == std::wstring::npos) continue;
        const std::size_t second = line.name.find(L'_', first + 1);
        if (second == std::wstring::npos) continue;
        const std::wstring middle = line.name.substr(first + 1, second - first - 1);
        for (int i = 0; i < count; ++i)
            if (IndicatorLabelsField(info.info.params[i].name, sizeof info.info.params[i].name) == middle) return true;
    }
    return false;
}

bool IndicatorLineLabel(const std::wstring& lineName, double value, int decimals, double paramValue,
                        std::wstring& label)
{
    label.clear();
    if (lineName.empty() || lineName[0] == L'!') return false;
    if (lineName[0] == L'#') {
        label = platform::FormatW(L"%.*f ", decimals, value);
        return true;
    }
    std::wstring shown = lineName;
    const std::size_t first = lineName.find(L'_');
    if (first != std::wstring::npos && lineName.find(L'_', first + 1) != std::wstring::npos)
        shown = lineName.substr(0, first) + platform::FormatW(L"%.0f", paramValue + 0.1);
    label = platform::FormatW(L"%ls:%.*f ", shown.c_str(), decimals, value);
    return true;
}

bool TakesTitlePaletteColour(int kind)
{
    return kind == 0 || kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 18 || (kind >= 22 && kind <= 26);
}

bool TakesLinePaletteColour(int kind)
{
    return kind == 0 || kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 18 || kind == 22 || kind == 23 ||
           kind == 24 || kind == 25 || kind == 26;
}

int PaletteColour(int turn) { return GetThemeColorByName(KLineLineColorNames[((turn % 8) + 8) % 8]); }

int LineDecimals(const _outputdata& line, const IndexInfoRecord& info, int itemDecimals)
{
    if (line.decimals != 255) return std::min<int>(line.decimals, 10);
    return info.info.place == 1 ? 4 : std::clamp(itemDecimals, 0, 10);
}

bool HiddenAtWidthZero(int kind)
{
    return kind == 0 || kind == 20 || kind == 23 || kind == 24 || kind == 26 || kind == 30 || kind == 33 ||
           kind == 34 || kind == 35;
}

bool PassesAlertEdge(CDataLib& lib, const SubStockItem& item, int line, const _outputdata& record)
{
    if (record.kind != 32 && record.kind != 36 && record.kind != 37) return true;
    const CalcParam* condition = GetOutputValue(&record, 1, 0);
    if (!condition || !CalcParamIsPresent(*condition)) return true;
    const bool on = CalcParamIsTrue(*condition);
    if (on && lib.GetLineState(item, line) == 1) return false;
    lib.SetLineState(item, line, on ? 1 : 0);
    return true;
}

void DrawValueArrow(HDC dc, int x, int centreY, bool up, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    // Rows of 1, 3 and 5 pixels: the point at the top for a rise.
    for (int row = 0; row < 3; ++row) {
        const int y = up ? centreY - 1 + row : centreY + 1 - row;
        MoveToEx(dc, x + 2 - row, y, nullptr);
        LineTo(dc, x + 3 + row, y);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}
