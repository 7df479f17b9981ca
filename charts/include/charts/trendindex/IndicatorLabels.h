// The texts of an indicator's title and value labels, shared by the indicator panes' title strip
// and the main-chart overlay's labels: the title with its parameter values, whether a line's
// name stands in for the title, a line's label and which lines take the next palette colour;
// and the rules both apply before they hand a line to the renderer. Functions over the engine's
// records; the parameter values come from the catalogue, the alert edges from the library.
#pragma once

#include <string>
#include <vector>

#include "platform/wingdi.h"

class CDataLib;
class _outputdata;
struct IndexInfoRecord;
struct SubStockItem;

// One output line as the library hands it: its record (null when it has none) and its own name.
struct IndicatorLabelLine {
    const _outputdata* record { nullptr };
    std::wstring name;
};

// The output line's own name (the record's GBK field).
std::wstring OutputLineName(const _outputdata& line);
// "NAME(v1,v2,...)" with the values of the shown parameters for the period code; the name alone
// without parameters.
std::wstring IndicatorTitleText(const IndexInfoRecord& info, int periodCode);
// True when a line's name carries a parameter between two underscores ("MA_N_"): the labels
// then name the parameters and the title is left out. Never for "TWR".
bool IndicatorTitleHidden(const IndexInfoRecord& info, const std::vector<IndicatorLabelLine>& lines);
// The value label of a line; false for no label (an empty name or one starting with "!").
// `paramValue` is the value of the parameter with the line's index, for "NAME_PARAM_" names.
bool IndicatorLineLabel(const std::wstring& lineName, double value, int decimals, double paramValue,
                        std::wstring& label);
// Whether a line of this drawing kind without a colour of its own takes the next palette
// colour in the title; `lines` passes the drawing rules' own list instead.
bool TakesTitlePaletteColour(int kind);
bool TakesLinePaletteColour(int kind);
// "K线线条颜色1" to "K线线条颜色8" by turn; -1 when the theme lacks it.
int PaletteColour(int turn);
// The decimals of a line's values: its own, else 4 for a sub-graph description, else the
// instrument's.
int LineDecimals(const _outputdata& line, const IndexInfoRecord& info, int itemDecimals);
// Lines of these kinds are hidden at width 0.
bool HiddenAtWidthZero(int kind);
// An alert line (sound, alert, mail) with a condition is drawn once per rising edge of it: false
// while the condition stays true after the drawing that found it true. The edge is kept in the
// library's line state of the item and line.
bool PassesAlertEdge(CDataLib& lib, const SubStockItem& item, int line, const _outputdata& record);
// A small arrow after a value label, up for a rising value.
void DrawValueArrow(HDC dc, int x, int centreY, bool up, COLORREF colour);
