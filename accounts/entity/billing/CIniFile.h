// CIniFile: reads values of one INI file through the platform's private-profile functions
// (Windows' rules: names without regard to case, quotes stripped, UTF-16 or GBK files).
#pragma once

#include <cstddef>
#include <string>

namespace Veko::Account {

class CIniFile {
public:
    // Characters of the path that are kept.
    static constexpr std::size_t MaxPathLength = 2048;

    explicit CIniFile(std::wstring path);

    // The value of `key` in `section`, at most `maxLength` characters; empty when either is
    // missing or the file cannot be read.
    std::wstring ReadString(const std::wstring& section, const std::wstring& key, std::size_t maxLength) const;
    const std::wstring& GetPath() const { return m_path; }

private:
    std::wstring m_path;
};

}  // namespace Veko::Account
