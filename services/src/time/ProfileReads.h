// Whole reads of the INI files the time service loads, through the platform's profile
// functions.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Veko::Platform {

// Every key line of the section in file order, duplicates included, each value without its
// surrounding quotes as a single read would give it: one read of the file for all its keys.
std::vector<std::pair<std::wstring, std::wstring>> ReadSectionEntries(const std::wstring& path,
                                                                      const std::wstring& section);
// The value cut to `bufferSize` - 1 characters, as a fixed buffer of that size would read it.
std::wstring ReadValue(const std::wstring& path, const std::wstring& section, const std::wstring& key,
                       std::size_t bufferSize);

}  // namespace Veko::Platform
