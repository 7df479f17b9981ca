// The cells of one line of a comma-separated file.
#pragma once

#include <string>
#include <vector>

namespace Veko::Bonds {

// Every cell between commas, empty ones included, so that a cell keeps its column. Quotes
// (' or ") group characters, commas included, and are not kept; a backslash before a quote or a
// comma makes it an ordinary character. A quote left open runs to the end of the line.
std::vector<std::wstring> SplitCsvCells(const std::wstring& line);

}  // namespace Veko::Bonds
