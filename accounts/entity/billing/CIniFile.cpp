/*
 * Keeps one path, cut to its limit at construction, and makes a separate profile call for each
 * value, holding no values itself.
 */
#include "entity/billing/CIniFile.h"

#include <utility>
#include <vector>

#include "platform/ini.h"

namespace Veko::Account {

CIniFile::CIniFile(std::wstring path) : m_path(std::move(path))
{
    if (m_path.size() > MaxPathLength) m_path.resize(MaxPathLength);
}

std::wstring CIniFile::ReadString(const std::wstring& section, const std::wstring& key, std::size_t maxLength) const
{
    // The extra slot is for the terminator, so a value of exactly maxLength characters fits.
    std::vector<wchar_t> buffer(maxLength + 1, L'\0');
    const DWORD length = ::GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", buffer.data(),
                                                    DWORD(buffer.size()), m_path.c_str());
    return std::wstring(buffer.data(), std::min<std::size_t>(length, maxLength));
}

}  // namespace Veko::Account
