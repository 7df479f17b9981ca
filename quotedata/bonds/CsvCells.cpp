#include "bonds/CsvCells.h"

namespace Veko::Bonds {

std::vector<std::wstring> SplitCsvCells(const std::wstring& line)
{
    std::vector<std::wstring> cells;
    std::wstring cell;
    wchar_t quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const wchar_t c = line[i];
        if (c == L'\\' && i + 1 < line.size()) {
            const wchar_t next = line[i + 1];
            if (next == L'"' || next == L'\'' || next == L',') {
                cell += next;
                ++i;
                continue;
            }
        }
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                cell += c;
            }
        } else if (c == L'"' || c == L'\'') {
            quote = c;
        } else if (c == L',') {
            cells.push_back(std::move(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(std::move(cell));
    return cells;
}

}  // namespace Veko::Bonds
