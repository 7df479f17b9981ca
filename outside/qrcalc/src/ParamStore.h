// params.ini in the user's indicator folder: the stored parameter values.
//
// One section per indicator; the key PARAM holds a value for every period code and the key
// PARAM.code a value for one period code, which wins. Names compare ignoring case, the first of
// duplicate sections or keys wins, ';' starts a comment line. The file is UTF-8 and is written
// whole through a temporary file and a rename. A file that could not be read is never written,
// so that its values are not lost.
//
// Not thread-safe: the catalogue guards it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrcalc {

struct IndicatorParam;

class ParamStore {
public:
    static constexpr std::size_t MaxFileBytes = 1024 * 1024;

    // Reads the file; a missing file gives an empty store that can be written.
    void Load(const std::string& utf8Path);
    void Parse(std::string_view text);
    bool Save() const;
    std::string Serialise() const;

    // The stored text for an indicator's parameter on a period code, or nothing.
    std::optional<std::wstring> Find(std::wstring_view indicator, std::wstring_view param, int periodCode) const;
    // {use default, value}: absent or not a number gives the default; out of range is clamped.
    struct Value {
        bool useDefault { true };
        double value { 0 };
    };
    Value Resolve(std::wstring_view indicator, const IndicatorParam& param, int periodCode) const;

    // periodCode < 0 sets the value of every period code.
    void Set(std::wstring_view indicator, std::wstring_view param, int periodCode, double value);
    void Remove(std::wstring_view indicator, std::wstring_view param, int periodCode);

    // Whether the indicator holds a value of its own for any single period code.
    bool HoldsPeriodValues(std::wstring_view indicator) const;

    bool Writable() const { return m_writable; }

private:
    struct Entry {
        std::wstring key;
        std::wstring value;
    };
    struct Section {
        std::wstring name;
        std::vector<Entry> entries;
    };
    const Section* FindSection(std::wstring_view name) const;
    Section& SectionFor(std::wstring_view name);
    static std::wstring KeyFor(std::wstring_view param, int periodCode);

    std::string m_path;
    std::vector<Section> m_sections;
    bool m_writable { true };
};

}  // namespace qrcalc
