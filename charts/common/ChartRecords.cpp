/*
 * Compares chart selections and orders series keys. Both are field-by-field tests without shared
 * state, and names in a selection match regardless of case.
 */
#include "charts/common/ChartRecords.h"

#include <cwctype>

namespace {

// Works one wchar_t at a time with towlower, so the result follows the C locale.
bool SameNameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return true;
}

}  // namespace

bool ChartSelection::Differs(const ChartSelection& other) const
{
    return graphIndex != other.graphIndex || !SameNameIgnoringCase(name, other.name) || outputLine != other.outputLine
        || outputColumn != other.outputColumn || text != other.text;
}

// Keys are equivalent when neither is less, so every compared field must stay in this chain. Stock
// is tried both ways because only its operator< is used.
bool SeriesKeyLess::operator()(const SeriesKey& a, const SeriesKey& b) const
{
    if (a.key.Stock < b.key.Stock) return true;
    if (b.key.Stock < a.key.Stock) return false;
    if (a.key.DataType != b.key.DataType) return a.key.DataType < b.key.DataType;
    if (a.key.Param != b.key.Param) return a.key.Param < b.key.Param;
    return a.number < b.number;
}
