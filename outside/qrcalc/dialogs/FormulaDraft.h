// The formula editor's working copy of an indicator file: the header fields as the user edits
// them, the statements as text, and the file they make. The directives the editor does not show
// (the search code, the periods it cannot be calculated on) travel with it unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrcalc {
struct Indicator;
}

namespace qrcalc::dialogs {

inline constexpr int DraftParamRows = 16;

struct DraftParam {
    std::wstring name;
    std::wstring defaultValue;
    std::wstring minValue;
    std::wstring maxValue;
    bool hidden { false };
};

struct FormulaDraft {
    std::wstring name;
    std::wstring title;
    std::wstring code;
    int group { 0 };
    int place { 1 };
    bool listed { true };
    std::uint16_t flags { 0 };
    std::vector<DraftParam> params;  // rows with an empty name are left out of the file
    std::wstring refLines;           // numbers separated by blanks
    std::vector<int> noPeriods;
    std::wstring help;  // one #help line per line
    std::wstring body;  // the statements
};

// The fields of a compiled indicator and the statements of its file's text.
FormulaDraft DraftOf(const Indicator& indicator, std::wstring_view fileText);
// The text after the file's directives (and the blanks and comments among them).
std::wstring StatementsOf(std::wstring_view fileText);

struct ComposedFile {
    std::wstring text;
    int headerLines { 0 };  // the statements start on the line after these
};
ComposedFile Compose(const FormulaDraft& draft);

// The draft compiled as the catalogue would compile its file.
struct DraftCheck {
    bool ok { false };
    bool inStatements { false };  // the error's place is in the statements, counted from their first line
    bool tooLarge { false };      // the file would be larger than the catalogue reads
    int line { 0 };
    int column { 0 };
    std::wstring message;
    std::string utf8;  // the file's bytes
};
DraftCheck CheckDraft(const FormulaDraft& draft, const std::vector<std::wstring>& groups);
// "第%d行第%d列：%s" for an error in the statements, the size of the file, or the header's error.
std::wstring DescribeCheck(const DraftCheck& check);

}  // namespace qrcalc::dialogs
