/*
 * Turns an indicator into an editable draft, writes the draft back as file text and compiles that
 * text to find errors. DraftOf takes the header fields from the compiled indicator and the
 * statements from the file's own text through StatementsOf. Compose writes the directives first,
 * one per line, and counts them; CheckDraft compiles the result and subtracts that count, so an
 * error is reported by its place in the statements box. DescribeCheck then words the outcome.
 * Nothing is kept between calls.
 */
#include "FormulaDraft.h"

#include "Compiler.h"
#include "DialogKit.h"
#include "Indicator.h"
#include "platform/codec.h"
#include "platform/format.h"

namespace qrcalc::dialogs {

namespace formuladraft {

// A carriage return counts as blank, so a directive word directly before a CRLF line end is still
// recognised. The line feed is left out because it ends a directive's line.
bool IsBlankChar(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; }
bool IsWordChar(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_'; }

// Takes the word by value so that it can be upper-cased in place: "#Param" and "#PARAM" are the
// same directive. Only ASCII letters are folded.
bool IsDirectiveWord(std::wstring word)
{
    for (wchar_t& c : word)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    static const wchar_t* const Words[] = { L"NAME", L"TITLE", L"CODE", L"GROUP", L"PLACE", L"FLAGS",
                                            L"LISTED", L"PARAM", L"REFLINE", L"NOPERIOD", L"HELP" };
    for (const wchar_t* w : Words)
        if (word == w) return true;
    return false;
}

// A field's text on one line of the file.
std::wstring OneLine(std::wstring_view text)
{
    // Line breaks become spaces before the ends are trimmed, so "A\nB " gives "A B". Compose
    // relies on this: a break left inside a field would add a line that headerLines does not
    // count.
    std::wstring line;
    for (const wchar_t c : text) line.push_back(c == L'\n' || c == L'\r' ? L' ' : c);
    while (!line.empty() && IsBlankChar(line.back())) line.pop_back();
    while (!line.empty() && IsBlankChar(line.front())) line.erase(0, 1);
    return line;
}

}  // namespace formuladraft

// Skips directives from the top and returns what follows the last one. Comments between directives
// are dropped, while a comment after the last directive stays with the statements, because only a
// directive line moves bodyStart.
std::wstring StatementsOf(std::wstring_view text)
{
    using namespace formuladraft;
    std::size_t at = 0;
    std::size_t bodyStart = 0;
    for (;;) {
        // Blanks, line ends and comments may stand among the directives.
        for (;;) {
            if (at < text.size() && (IsBlankChar(text[at]) || text[at] == L'\n')) {
                ++at;
            } else if (text.substr(at, 2) == L"//") {
                while (at < text.size() && text[at] != L'\n') ++at;
            } else if (text.substr(at, 2) == L"/*") {
                const std::size_t close = text.find(L"*/", at + 2);
                // An unclosed comment hides the rest of the text, so no further directive can
                // follow and the scan ends here.
                if (close == std::wstring_view::npos) return std::wstring(text.substr(bodyStart));
                at = close + 2;
            } else {
                break;
            }
        }
        if (at >= text.size() || text[at] != L'#') break;
        std::size_t end = at + 1;
        while (end < text.size() && IsWordChar(text[end])) ++end;
        // The word must end at a blank, a line end or the end of the text. "#name:" or an unlisted
        // word stops the scan and stays in the statements.
        const bool endsWord = end >= text.size() || IsBlankChar(text[end]) || text[end] == L'\n';
        if (!endsWord || !IsDirectiveWord(std::wstring(text.substr(at + 1, end - at - 1)))) break;
        const std::size_t lineEnd = text.find(L'\n', end);
        at = lineEnd == std::wstring_view::npos ? text.size() : lineEnd + 1;
        bodyStart = at;
    }
    std::wstring body(text.substr(bodyStart));
    std::erase(body, L'\r');
    return body;
}

FormulaDraft DraftOf(const Indicator& indicator, std::wstring_view fileText)
{
    FormulaDraft draft;
    draft.name = platform::GbkToWide(indicator.name);
    draft.title = platform::GbkToWide(indicator.title);
    draft.code = platform::GbkToWide(indicator.code);
    draft.group = indicator.group;
    draft.place = indicator.place;
    draft.listed = indicator.listed;
    draft.flags = indicator.flags;
    for (const IndicatorParam& param : indicator.params)
        draft.params.push_back({ platform::GbkToWide(param.name), NumberText(param.defaultValue), NumberText(param.minValue),
                                 NumberText(param.maxValue), param.hidden });
    // The separator is chosen while refLines is still without the new value, so the first number
    // gets no leading blank.
    for (const double value : indicator.refLines) draft.refLines += (draft.refLines.empty() ? L"" : L" ") + NumberText(value);
    draft.noPeriods = indicator.noPeriods;
    draft.help = indicator.help;
    draft.body = StatementsOf(fileText);
    return draft;
}

ComposedFile Compose(const FormulaDraft& draft)
{
    using formuladraft::OneLine;
    // Each entry must be exactly one line of the file, since the number of entries becomes
    // headerLines.
    std::vector<std::wstring> lines;
    lines.push_back(L"#name " + OneLine(draft.name));
    if (!OneLine(draft.title).empty()) lines.push_back(L"#title " + OneLine(draft.title));
    if (!OneLine(draft.code).empty()) lines.push_back(L"#code " + OneLine(draft.code));
    lines.push_back(L"#group " + std::to_wstring(draft.group));
    lines.push_back(L"#place " + std::to_wstring(draft.place));
    if (draft.flags) lines.push_back(platform::FormatW(L"#flags 0x%X", static_cast<unsigned>(draft.flags)));
    if (!draft.listed) lines.push_back(L"#listed 0");
    for (const DraftParam& param : draft.params) {
        // A row without a name is skipped, so later rows move up: with only rows 0 and 2 named,
        // the file gets two #param lines.
        if (OneLine(param.name).empty()) continue;
        lines.push_back(L"#param " + OneLine(param.name) + L" " + OneLine(param.defaultValue) + L" " + OneLine(param.minValue) +
                        L" " + OneLine(param.maxValue) + (param.hidden ? L" hidden" : L""));
    }
    if (!OneLine(draft.refLines).empty()) lines.push_back(L"#refline " + OneLine(draft.refLines));
    if (!draft.noPeriods.empty()) {
        std::wstring line = L"#noperiod";
        for (const int code : draft.noPeriods) line += L" " + std::to_wstring(code);
        lines.push_back(line);
    }
    std::wstring help = draft.help;
    std::erase(help, L'\r');
    while (!help.empty() && help.back() == L'\n') help.pop_back();
    // Blank lines inside the help are kept: "a\n\nb" has size 4 and gives pieces at 0, 2 and 3,
    // the middle one empty; start then becomes 5 and the loop ends. Trailing line ends were
    // removed above, so they add no #help lines.
    for (std::size_t start = 0; !help.empty() && start <= help.size();) {
        const std::size_t end = std::min(help.find(L'\n', start), help.size());
        lines.push_back(L"#help " + help.substr(start, end - start));
        start = end + 1;
    }
    ComposedFile file;
    for (const std::wstring& line : lines) file.text += line + L"\n";
    file.headerLines = static_cast<int>(lines.size());
    std::wstring body = draft.body;
    std::erase(body, L'\r');
    file.text += body;
    if (!body.empty() && body.back() != L'\n') file.text += L"\n";
    return file;
}

DraftCheck CheckDraft(const FormulaDraft& draft, const std::vector<std::wstring>& groups)
{
    DraftCheck check;
    const ComposedFile file = Compose(draft);
    // Filled before any return, so the caller has the very bytes that were measured and compiled.
    // The limit counts UTF-8 bytes, not characters: a common Chinese character takes three.
    check.utf8 = platform::WideToUtf8(file.text);
    if (check.utf8.size() > MaxSourceBytes) {
        check.message = L"公式文件超过64 KiB。";
        check.tooLarge = true;
        return check;
    }
    const CompileResult result = Compile(check.utf8, { formuladraft::OneLine(draft.name), groups });
    if (result.ok) {
        check.ok = true;
        return check;
    }
    check.message = result.error.message;
    if (result.error.pos.line > file.headerLines) {
        check.inStatements = true;
        check.line = result.error.pos.line - file.headerLines;
        check.column = result.error.pos.column;
    }
    return check;
}

std::wstring DescribeCheck(const DraftCheck& check)
{
    if (check.ok) return L"公式测试通过。";
    if (check.inStatements) return platform::FormatW(L"第%d行第%d列：%s", check.line, check.column, check.message.c_str());
    if (check.tooLarge) return check.message;
    return L"公式头部：" + check.message;
}

}  // namespace qrcalc::dialogs
