/*
 * Keeps indicator parameter values as text in ordered sections, read from an ini file and written
 * back whole. Load reads the bytes and hands them to Parse, which fills m_sections; Set and Remove
 * change only that list, and nothing reaches the disk until Save writes what Serialise makes of
 * it. Resolve looks a value up through Find and turns its text into a number. Load settles m_path
 * and m_writable, on which Save depends, so a store filled by Parse alone cannot be saved.
 */
#include "ParamStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sys/stat.h>

#include "Indicator.h"
#include "Text.h"
#include "platform/codec.h"
#include "platform/file_replace.h"

namespace qrcalc {

namespace {

std::wstring_view Trim(std::wstring_view text)
{
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t' || text.front() == L'\r')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t' || text.back() == L'\r')) text.remove_suffix(1);
    return text;
}

bool SameName(std::wstring_view a, std::wstring_view b) { return FoldName(a) == FoldName(b); }

// Accepts a finite number only when it fills the whole text: "12.5" and "+3" pass, while "12abc",
// "inf" and an empty text give nothing. from_chars takes no leading plus, so one is removed first.
std::optional<double> Number(std::wstring_view text)
{
    std::string ascii;
    for (const wchar_t c : text) {
        if (c > 0x7F) return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    if (!ascii.empty() && ascii[0] == '+') ascii.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ascii.empty() || error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

void ParamStore::Load(const std::string& utf8Path)
{
    // Set before the early returns, so a store whose file does not exist yet still has a path for
    // Save.
    m_path = utf8Path;
    m_sections.clear();
    m_writable = true;
    struct stat info {};
    if (::stat(utf8Path.c_str(), &info) != 0) return;
    // Too large or unreadable: nothing is read, and nothing may overwrite it.
    if (!S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > MaxFileBytes) {
        m_writable = false;
        return;
    }
    std::ifstream file(utf8Path, std::ios::binary);
    if (!file) {
        m_writable = false;
        return;
    }
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        m_writable = false;
        return;
    }
    Parse(bytes);
}

void ParamStore::Parse(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    const std::wstring text = platform::Utf8ToWide(bytes);
    Section* current = nullptr;
    bool skipping = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring_view line = Trim(std::wstring_view(text).substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == L';') continue;
        if (line[0] == L'[') {
            // The last bracket closes the header, so a name may itself contain "]". A line without
            // one falls through and is read as a key.
            const auto close = line.rfind(L']');
            if (close != std::wstring_view::npos) {
                const std::wstring_view name = Trim(line.substr(1, close - 1));
                // A repeated section is skipped up to the next header, not merged: its keys are
                // ignored even where the first section lacks them.
                skipping = FindSection(name) != nullptr;
                if (!skipping) {
                    m_sections.push_back({ std::wstring(name), {} });
                    // Points into m_sections, whose elements may move on push_back, so it is taken
                    // anew after each one.
                    current = &m_sections.back();
                }
                continue;
            }
        }
        if (!current || skipping) continue;
        const auto equals = line.find(L'=');
        // A line without "=" becomes a key with an empty value, which Number refuses, so Resolve
        // then gives the default.
        const std::wstring_view key = Trim(line.substr(0, equals));
        const std::wstring_view value = equals == std::wstring_view::npos ? std::wstring_view() : Trim(line.substr(equals + 1));
        bool duplicate = false;
        for (const Entry& entry : current->entries) duplicate = duplicate || SameName(entry.key, key);
        if (!duplicate && !key.empty()) current->entries.push_back({ std::wstring(key), std::wstring(value) });
    }
}

// Writes only what m_sections holds, in its order; comment lines and the duplicates Parse passed
// over do not come back.
std::string ParamStore::Serialise() const
{
    std::wstring text;
    for (const Section& section : m_sections) {
        text += L"[" + section.name + L"]\n";
        for (const Entry& entry : section.entries) text += entry.key + L"=" + entry.value + L"\n";
        text += L"\n";
    }
    return platform::WideToUtf8(text);
}

bool ParamStore::Save() const
{
    if (!m_writable || m_path.empty()) return false;
    return platform::ReplaceFileBytes(m_path, Serialise(), platform::FileReplacement::Wait::Yes);
}

const ParamStore::Section* ParamStore::FindSection(std::wstring_view name) const
{
    for (const Section& section : m_sections)
        if (SameName(section.name, name)) return &section;
    return nullptr;
}

ParamStore::Section& ParamStore::SectionFor(std::wstring_view name)
{
    for (Section& section : m_sections)
        if (SameName(section.name, name)) return section;
    m_sections.push_back({ std::wstring(name), {} });
    return m_sections.back();
}

// Parameter N on period code 5 gives "N.5"; a negative code gives plain "N".
std::wstring ParamStore::KeyFor(std::wstring_view param, int periodCode)
{
    std::wstring key(param);
    if (periodCode >= 0) key += L"." + std::to_wstring(periodCode);
    return key;
}

std::optional<std::wstring> ParamStore::Find(std::wstring_view indicator, std::wstring_view param, int periodCode) const
{
    const Section* section = FindSection(indicator);
    if (!section) return std::nullopt;
    auto lookup = [&](const std::wstring& key) -> const Entry* {
        for (const Entry& entry : section->entries)
            if (SameName(entry.key, key)) return &entry;
        return nullptr;
    };
    // The period's own value wins over the one for every period.
    if (periodCode >= 0)
        if (const Entry* entry = lookup(KeyFor(param, periodCode))) return entry->value;
    if (const Entry* entry = lookup(KeyFor(param, -1))) return entry->value;
    return std::nullopt;
}

ParamStore::Value ParamStore::Resolve(std::wstring_view indicator, const IndicatorParam& param, int periodCode) const
{
    // Find has already chosen the entry, so a period's own value that is not a number leads to the
    // default, not to the value for every period.
    const auto text = Find(indicator, platform::GbkToWide(param.name), periodCode);
    const auto number = text ? Number(*text) : std::nullopt;
    if (!number) return { true, param.defaultValue };
    // With a range of 1 to 100 a stored 250 resolves to 100, and the stored text stays 250.
    // std::clamp requires that minValue is not above maxValue.
    return { false, std::clamp(*number, param.minValue, param.maxValue) };
}

void ParamStore::Set(std::wstring_view indicator, std::wstring_view param, int periodCode, double value)
{
    Section& section = SectionFor(indicator);
    const std::wstring key = KeyFor(param, periodCode);
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 is stored as "0.1".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::wstring text = error == std::errc() ? std::wstring(buffer, end) : L"0";
    for (Entry& entry : section.entries) {
        if (SameName(entry.key, key)) {
            entry.value = text;
            return;
        }
    }
    section.entries.push_back({ key, text });
}

// Looks for a key that ends in a dot and digits: "N.5" counts, "N" and "N." do not. The last dot
// decides, so "A.B.15" counts too.
bool ParamStore::HoldsPeriodValues(std::wstring_view indicator) const
{
    const Section* section = FindSection(indicator);
    if (!section) return false;
    for (const Entry& entry : section->entries) {
        const auto dot = entry.key.rfind(L'.');
        if (dot == std::wstring::npos || dot + 1 == entry.key.size()) continue;
        bool digits = true;
        for (std::size_t i = dot + 1; i < entry.key.size(); ++i) digits = digits && entry.key[i] >= L'0' && entry.key[i] <= L'9';
        if (digits) return true;
    }
    return false;
}

// Takes out the one key only: a negative code removes "N" and leaves "N.5". A section emptied this
// way stays in the list.
void ParamStore::Remove(std::wstring_view indicator, std::wstring_view param, int periodCode)
{
    for (Section& section : m_sections) {
        if (!SameName(section.name, indicator)) continue;
        const std::wstring key = KeyFor(param, periodCode);
        std::erase_if(section.entries, [&](const Entry& entry) { return SameName(entry.key, key); });
    }
}

}  // namespace qrcalc
