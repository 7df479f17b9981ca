// Whole lists of an INI file through the platform's profile functions.
//
// The profile functions fill caller buffers; these readers grow the buffer in the given steps
// until the list fits, so nothing is cut.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Veko::Utility {

// Section names in file order; empty for a missing file.
std::vector<std::wstring> ReadProfileSectionNames(const std::wstring& path, std::size_t step = 1024);
// The section's key names in file order; empty for a missing file or section.
std::vector<std::wstring> ReadProfileKeyNames(const std::wstring& path, const std::wstring& section,
                                              std::size_t step = 1024);
// The section's lines ("key=value", or a bare key) in file order, duplicates included.
std::vector<std::wstring> ReadProfileSectionLines(const std::wstring& path, const std::wstring& section,
                                                  std::size_t step = 1024);
// A value without one pair of matching quotes, as a single-value read gives it.
std::wstring UnquoteProfileValue(std::wstring value);

}  // namespace Veko::Utility
