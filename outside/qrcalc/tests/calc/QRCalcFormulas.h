// Formulas of a test in a scratch system folder, loaded into the process catalogue, and the
// readings of the output records they give.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../QRCalcTestFolder.h"
#include "qrcalc/CalcInterface.h"

namespace qrcalctest {

// Names and bodies of formulas.
using Formulas = std::vector<std::pair<std::string, std::string>>;

class FormulaFolder {
public:
    // `formulas`: name and body; each file is a sub-graph indicator of group 1 with `more` directives.
    explicit FormulaFolder(const Formulas& formulas, int maxRecords = 30000,
                           const std::string& more = "")
    {
        ScratchFolder::Write(m_system, "groups.txt", "主图\n指标\n");
        for (const auto& [name, body] : formulas)
            ScratchFolder::Write(m_system, name + ".vkf", IndicatorFile(name, "1", "1", more, body));
        CalcInterface::Init(maxRecords, m_system.c_str(), m_user.c_str(), 0, 4);
    }
    // The indicators of a folder, such as the shipped ones.
    FormulaFolder(int maxRecords, const std::string& folder)
    {
        CalcInterface::Init(maxRecords, folder.c_str(), m_user.c_str(), 0, 4);
    }
    static int Id(const char* name)
    {
        const tag_INDEXINFO* info = CalcInterface::GetIndexInfo(name);
        return info ? info->id : 0;
    }
    const std::string& User() const { return m_user; }

private:
    ScratchFolder m_scratch;
    std::string m_system { m_scratch.Folder("Cfg/Index") };
    std::string m_user { m_scratch.Folder("User/Index") };
};

inline std::string ShippedIndexFolder() { return std::string(VEKO_SOURCE_DIR) + "/outside/qrcalc/index"; }

// The names of the shipped indicators, sorted.
inline std::vector<std::string> ShippedIndicatorNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ShippedIndexFolder()))
        if (entry.path().extension() == ".vkf") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Column k of a record as doubles, NaN for empty values.
inline std::vector<double> ColumnValues(const _outputdata& record, int k)
{
    std::vector<double> values;
    for (std::uint32_t r = 0; r < record.count; ++r) {
        const CalcParam& v = k == 0 ? record.values[r] : record.further[(k - 1) * record.count + r];
        values.push_back(v.type == CalcParam::Empty ? std::nan("") : CalcParamToDouble(v));
    }
    return values;
}

inline const CalcParam& Cell(const _outputdata& record, int k, int r)
{
    return k == 0 ? record.values[r] : record.further[(k - 1) * record.count + r];
}

// Equal values and empties at the same places.
inline bool SameSeries(const std::vector<double>& a, const std::vector<double>& b, double relative = 1e-12)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::isnan(a[i]) != std::isnan(b[i])) return false;
        if (std::isnan(a[i])) continue;
        if (std::fabs(a[i] - b[i]) > relative * std::max(1.0, std::fabs(b[i]))) return false;
    }
    return true;
}

inline std::string Show(const std::vector<double>& values)
{
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text += ", ";
        text += std::isnan(values[i]) ? std::string("-") : std::to_string(values[i]);
    }
    return text + "]";
}

// Every field and every cell, texts by their content.
inline std::string RecordDifference(const _outputdata* a, const _outputdata* b)
{
    for (int k = 0; k < CalcMaxOutputs; ++k) {
        const _outputdata& x = a[k];
        const _outputdata& y = b[k];
        const std::string line = "line " + std::to_string(k) + ": ";
        if (std::strcmp(x.name, y.name) || x.kind != y.kind || x.colour != y.colour || x.width != y.width ||
            x.decimals != y.decimals || x.count != y.count || x.furtherLength != y.furtherLength)
            return line + "fields differ";
        for (std::uint32_t i = 0; i < x.count + x.furtherLength; ++i) {
            const CalcParam& u = i < x.count ? x.values[i] : x.further[i - x.count];
            const CalcParam& v = i < y.count ? y.values[i] : y.further[i - y.count];
            const bool same = u.type == v.type &&
                (u.type == CalcParam::Text ? std::strcmp(u.TextOrEmpty(), v.TextOrEmpty()) == 0
                                           : std::memcmp(u.payload, v.payload, 8) == 0);
            if (!same) return line + "cell " + std::to_string(i) + " differs";
        }
    }
    return "";
}

}  // namespace qrcalctest
