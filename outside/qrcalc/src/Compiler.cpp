/*
 * Turns the source text of one indicator into an Indicator holding a flat expression program, or
 * into one error with its line and column. Compile checks size and encoding, then runs a
 * single-use Compiler, which reads directives straight from the characters, tokenizes what follows
 * and parses it by recursive descent. The directive reader and the tokenizer share one character
 * cursor, so their order is fixed. Parsing appends nodes, operands and outputs to the program, and
 * names are resolved at once to a parameter or a node, so a name must be defined above its use.
 * The first problem found throws and ends the run.
 */
#include "Compiler.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "Text.h"

namespace qrcalc {

namespace {

// Thrown inside the compiler only; `Compile` turns it into its result.
struct CompileFailure {
    CompileError error;
};

// Being noreturn, it can end a branch of a function that has to return a value, as in Primary and
// Name.
[[noreturn]] void Fail(SourcePos pos, std::wstring message) { throw CompileFailure { { pos, std::move(message) } }; }

// AND, OR and NOT have no types of their own: they arrive as Ident and the parser tells them apart
// by text. Hash is # together with the word after it, which may be a colour or an output name.
// Equal stands for both = and ==, NotEqual for both <> and !=.
enum class Tok {
    End, Ident, Number, String, Hash, Bang, Assign, Colon, Comma, Semicolon, LParen, RParen,
    Plus, Minus, Star, Slash, Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual,
};

// For String the text excludes the quotes and for Hash it excludes the #. The number is filled in
// for Number tokens. The position is that of the first character, which is where errors point.
struct Token {
    Tok type { Tok::End };
    std::wstring text;
    double number { 0 };
    SourcePos pos;
};

// One blank-separated piece of a directive's line, with its own position so that an error can
// point at the wrong value and not just at the directive.
struct Word {
    std::wstring text;
    SourcePos pos;
};

// Every character from 0x80 up counts as a letter, so names may be written in Chinese.
bool IsIdentStart(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' || c >= 0x80; }
bool IsIdentChar(wchar_t c) { return IsIdentStart(c) || (c >= L'0' && c <= L'9'); }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
// The carriage return is a blank, so files with CRLF line ends read the same as files with LF.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; }

// Decimal or 0x hexadecimal, 0 to `max`.
std::optional<long> ParseWhole(std::wstring_view text, long max)
{
    // from_chars works on char, so the text is narrowed first. Refusing anything above 0x7F
    // beforehand keeps the cast from turning a wide character into some unrelated digit.
    std::string ascii;
    for (const wchar_t c : text) {
        if (c > 0x7F) return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    int base = 10;
    std::size_t start = 0;
    // from_chars does not accept a 0x prefix itself, so it is cut off here. A bare "0x" fails the
    // length test, is read as decimal and is refused because the x is left over. A leading zero
    // alone does not change the base: 010 is ten.
    if (ascii.size() > 2 && ascii[0] == '0' && (ascii[1] == 'x' || ascii[1] == 'X')) {
        base = 16;
        start = 2;
    }
    if (start >= ascii.size()) return std::nullopt;
    long value = 0;
    const auto [end, error] = std::from_chars(ascii.data() + start, ascii.data() + ascii.size(), value, base);
    // The end must be the end of the text, otherwise "12abc" would pass as 12. from_chars accepts
    // a minus sign, hence the test for negative values; an overflow arrives as an error code.
    if (error != std::errc() || end != ascii.data() + ascii.size() || value < 0 || value > max) return std::nullopt;
    return value;
}

// Counts the digits after the point as they are written, trailing zeros included: "0.50" gives 2
// and "12" gives 0. The count has to come from the text because the parsed double no longer shows
// it.
int WrittenDecimals(std::wstring_view text)
{
    const auto dot = text.find(L'.');
    if (dot == std::wstring_view::npos) return 0;
    int digits = 0;
    for (std::size_t i = dot + 1; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    return digits;
}

// Infinity passes this test, so callers pair it with a range check.
bool IsWhole(double value) { return std::floor(value) == value; }

struct StyleWord {
    const wchar_t* name;
    LineStyle style;
};
// Names are compared after FoldName, so entries here have to be in upper case. Outline is listed
// with the line styles but StyleAttribute treats it separately, since it applies to arrows and not
// to lines.
constexpr StyleWord Styles[] = {
    { L"SOLID", LineStyle::Solid }, { L"NODRAW", LineStyle::NoDraw }, { L"RING", LineStyle::Ring },
    { L"COLORSTICKS", LineStyle::ColorSticks }, { L"CROSS", LineStyle::Cross }, { L"POINT", LineStyle::Point },
    { L"STICKS", LineStyle::Sticks }, { L"VOLSTICKS", LineStyle::VolSticks }, { L"SEGMENTS", LineStyle::Segments },
    { L"DASH", LineStyle::Dash }, { L"DOT", LineStyle::Dot }, { L"DASHDOT", LineStyle::DashDot },
    { L"DASHDOTDOT", LineStyle::DashDotDot }, { L"OUTLINE", LineStyle::Outline },
};

// The bar fields a quoted argument may name, in upper case because the argument is folded before
// the comparison. Some have a long and a short form.
constexpr const wchar_t* FieldNames[] = { L"OPEN", L"O", L"HIGH", L"H", L"LOW", L"L", L"CLOSE", L"C", L"VOL", L"V",
                                          L"AMOUNT", L"SETTLE", L"VOLSELL", L"VOLBUY" };

class Compiler {
public:
    Compiler(const std::wstring& text, const CompileOptions& options) : m_text(text), m_options(options) {}

    // Works once per object: it consumes the cursor and moves the results out. The character check
    // comes first because later steps rely on it, and the directives must be finished before the
    // statements, which look up the parameters they declare.
    Indicator Run()
    {
        CheckCharacters();
        while (TryDirective()) {}
        CheckRequiredDirectives();
        Tokenize();
        while (Peek().type != Tok::End) Statement();
        m_indicator.program = std::move(m_program);
        return std::move(m_indicator);
    }

private:
    // ---- Characters ----
    bool AtEnd() const { return m_at >= m_text.size(); }
    // Looks ahead without a bounds check at the caller. Past the end it gives zero, which cannot
    // be confused with a real character because CheckCharacters has refused zeros in the text.
    wchar_t Char(std::size_t ahead = 0) const { return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : L'\0'; }
    SourcePos Pos() const { return { m_line, m_column }; }
    // The one place that moves the cursor, so that index, line and column stay in step. Skipping
    // characters by changing m_at directly would make later error positions wrong.
    void Advance()
    {
        if (AtEnd()) return;
        if (m_text[m_at] == L'\n') {
            ++m_line;
            m_column = 1;
        } else {
            ++m_column;
        }
        ++m_at;
    }

    // Keeps its own line and column because it runs over the whole text before the shared cursor
    // has moved. Tab, line feed and carriage return are the control characters allowed.
    void CheckCharacters()
    {
        int line = 1;
        int column = 1;
        for (const wchar_t c : m_text) {
            if ((c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r') || c == 0x7F)
                Fail({ line, column }, L"control character in the file");
            if (c == L'\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
    }

    // Blanks, line ends and comments.
    void SkipSpace()
    {
        for (;;) {
            if (IsBlank(Char()) || Char() == L'\n') {
                Advance();
            } else if (Char() == L'/' && Char(1) == L'/') {
                while (!AtEnd() && Char() != L'\n') Advance();
            } else if (Char() == L'/' && Char(1) == L'*') {
                // The opening position is kept because an unclosed comment is noticed at the end
                // of the file, where an error position would help nobody.
                const SourcePos start = Pos();
                Advance();
                Advance();
                while (!AtEnd() && !(Char() == L'*' && Char(1) == L'/')) Advance();
                if (AtEnd()) Fail(start, L"comment without its closing */");
                Advance();
                Advance();
            } else {
                return;
            }
        }
    }

    // ---- Directives ----
    static bool IsDirectiveWord(const std::wstring& upper)
    {
        static const wchar_t* const Words[] = { L"NAME", L"TITLE", L"CODE", L"GROUP", L"PLACE", L"FLAGS",
                                                L"LISTED", L"PARAM", L"REFLINE", L"NOPERIOD", L"HELP" };
        for (const wchar_t* w : Words)
            if (upper == w) return true;
        return false;
    }

    // Reads one directive line, or returns false and leaves the cursor on whatever follows the
    // blanks and comments. The first false ends the directive section for good; a # word further
    // down goes to the tokenizer.
    bool TryDirective()
    {
        SkipSpace();
        if (Char() != L'#') return false;
        std::size_t end = m_at + 1;
        while (end < m_text.size() && IsIdentChar(m_text[end])) ++end;
        const std::wstring word = FoldName(std::wstring_view(m_text).substr(m_at + 1, end - m_at - 1));
        const wchar_t after = end < m_text.size() ? m_text[end] : L'\n';
        // A # may also begin an output line, so the word must be known and must be followed by a
        // blank or a line end. "#NAME X" is a directive, while "#NAME: CLOSE;" is left for the
        // statements. The end of the file counts as a line end.
        if (!IsDirectiveWord(word) || !(IsBlank(after) || after == L'\n')) return false;
        const SourcePos at = Pos();
        while (m_at < end) Advance();
        while (IsBlank(Char())) Advance();
        const SourcePos restPos = Pos();
        std::wstring rest;
        // The rest of the line is taken as it stands, so // does not start a comment here but
        // belongs to the value. This lets titles and help texts contain it.
        while (!AtEnd() && Char() != L'\n') {
            rest.push_back(Char());
            Advance();
        }
        while (!rest.empty() && IsBlank(rest.back())) rest.pop_back();
        Directive(word, at, rest, restPos);
        return true;
    }

    // Splits at runs of blanks. The column of a word is the start column plus its offset, which
    // holds because the text comes from a single line: with the rest starting at column 8, the
    // word at offset 3 is at column 11.
    static std::vector<Word> Words(const std::wstring& rest, SourcePos pos)
    {
        std::vector<Word> words;
        std::size_t i = 0;
        while (i < rest.size()) {
            if (IsBlank(rest[i])) {
                ++i;
                continue;
            }
            Word word { {}, { pos.line, pos.column + static_cast<int>(i) } };
            while (i < rest.size() && !IsBlank(rest[i])) word.text.push_back(rest[i++]);
            words.push_back(std::move(word));
        }
        return words;
    }

    // The limit is in GBK bytes and not in characters: a Chinese character takes two, so ten of
    // them need twenty bytes. Text without a GBK form is refused instead of being replaced.
    std::string GbkOrFail(const std::wstring& text, std::size_t maxBytes, SourcePos pos, const wchar_t* what)
    {
        const auto gbk = ToGbk(text);
        if (!gbk) Fail(pos, std::wstring(what) + L" has a character without a GBK form");
        if (gbk->size() > maxBytes)
            Fail(pos, std::wstring(what) + L" is longer than " + std::to_wstring(maxBytes) + L" GBK bytes");
        return *gbk;
    }

    // Records the directive and fails if it was there already. CheckRequiredDirectives reads the
    // same record, so a directive that is to be required must pass through here. Those that may
    // repeat, such as #param and #help, do not.
    void Once(const std::wstring& word, SourcePos at)
    {
        if (!m_seen.emplace(word, true).second) Fail(at, L"#" + FoldLower(word) + L" is given twice");
    }

    // Used to show folded words in messages. It changes ASCII letters and leaves all others alone.
    static std::wstring FoldLower(std::wstring text)
    {
        for (wchar_t& c : text)
            if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        return text;
    }

    // With too many values the error points at the second one, with none at the directive itself.
    // The reference returned points into the caller's vector.
    const Word& OneWord(const std::vector<Word>& words, SourcePos at, const std::wstring& word)
    {
        if (words.size() != 1) Fail(words.size() > 1 ? words[1].pos : at, L"#" + FoldLower(word) + L" takes one value");
        return words[0];
    }

    void Directive(const std::wstring& word, SourcePos at, const std::wstring& rest, SourcePos restPos)
    {
        const std::vector<Word> words = Words(rest, restPos);
        if (word == L"NAME") {
            Once(word, at);
            const Word& name = OneWord(words, at, word);
            // Both sides are folded, so a difference in case alone is accepted. The name keeps its
            // written form and the key gets the folded one.
            if (FoldName(name.text) != FoldName(m_options.stem))
                Fail(name.pos, L"#name " + name.text + L" is not the file's name " + m_options.stem);
            m_indicator.name = GbkOrFail(name.text, MaxIndicatorNameBytes, name.pos, L"the name");
            m_indicator.key = FoldName(name.text);
        } else if (word == L"TITLE") {
            Once(word, at);
            if (rest.empty()) Fail(restPos, L"#title needs a text");
            m_indicator.title = GbkOrFail(rest, MaxTitleBytes, restPos, L"the title");
        } else if (word == L"CODE") {
            Once(word, at);
            const Word& code = OneWord(words, at, word);
            m_indicator.code = GbkOrFail(code.text, MaxCodeBytes, code.pos, L"the code");
        } else if (word == L"GROUP") {
            Once(word, at);
            GroupDirective(rest, restPos);
        } else if (word == L"PLACE") {
            Once(word, at);
            const Word& value = OneWord(words, at, word);
            const auto place = ParseWhole(value.text, 6);
            if (!place || *place < 1) Fail(value.pos, L"#place is a number from 1 to 6");
            m_indicator.place = static_cast<int>(*place);
        } else if (word == L"FLAGS") {
            Once(word, at);
            const Word& value = OneWord(words, at, word);
            const auto flags = ParseWhole(value.text, 0xFFFF);
            if (!flags) Fail(value.pos, L"#flags is a number from 0 to 0xFFFF");
            m_indicator.flags = static_cast<std::uint16_t>(*flags);
        } else if (word == L"LISTED") {
            Once(word, at);
            const Word& value = OneWord(words, at, word);
            const auto listed = ParseWhole(value.text, 1);
            if (!listed) Fail(value.pos, L"#listed is 0 or 1");
            m_indicator.listed = *listed == 1;
        } else if (word == L"PARAM") {
            ParamDirective(words, at);
        } else if (word == L"REFLINE") {
            if (words.empty()) Fail(restPos, L"#refline needs values");
            for (const Word& value : words) {
                const auto number = ParseNumber(value.text);
                if (!number) Fail(value.pos, L"not a number: " + value.text);
                // The limit counts the lines of all #refline directives together, since each one
                // adds to the same list.
                if (static_cast<int>(m_indicator.refLines.size()) >= MaxRefLines)
                    Fail(value.pos, L"more than 11 reference lines");
                m_indicator.refLines.push_back(*number);
            }
        } else if (word == L"NOPERIOD") {
            if (words.empty()) Fail(restPos, L"#noperiod needs period codes");
            for (const Word& value : words) {
                const auto code = ParseWhole(value.text, PeriodCodes - 1);
                if (!code) Fail(value.pos, L"a period code is a number from 0 to 19");
                m_indicator.noPeriods.push_back(static_cast<int>(*code));
            }
        } else if (word == L"HELP") {
            // Every #help adds one line. A bare #help between two others leaves an empty line, but
            // at the start it leaves nothing, because the help is still empty when the next one
            // arrives.
            if (!m_indicator.help.empty()) m_indicator.help += L"\n";
            m_indicator.help += rest;
        }
    }

    void GroupDirective(const std::wstring& rest, SourcePos pos)
    {
        if (rest.empty()) Fail(pos, L"#group needs a group");
        // A number is tried first and taken as it stands, without a look at the list. Any other
        // text must match a group name exactly, spaces and case included, and its index becomes
        // the group: the third name in the list gives 2.
        if (const auto number = ParseWhole(rest, 0xFFFF)) {
            m_indicator.group = static_cast<int>(*number);
            return;
        }
        for (std::size_t i = 0; i < m_options.groups.size(); ++i) {
            if (m_options.groups[i] == rest) {
                m_indicator.group = static_cast<int>(i);
                return;
            }
        }
        Fail(pos, L"no group " + rest + L" in groups.txt");
    }

    void ParamDirective(const std::vector<Word>& words, SourcePos at)
    {
        if (static_cast<int>(m_indicator.params.size()) >= MaxParams) Fail(at, L"more than 16 parameters");
        if (words.size() < 4 || words.size() > 5) Fail(at, L"#param takes a name, a default, a minimum, a maximum and optionally hidden");
        IndicatorParam param;
        const Word& name = words[0];
        // Unlike a name in a statement, this word was split at blanks and has not been through the
        // tokenizer, so its characters are checked here too.
        CheckNewName(name.text, name.pos);
        param.name = GbkOrFail(name.text, MaxParamNameBytes, name.pos, L"the parameter name");
        param.key = FoldName(name.text);
        double values[3] {};
        for (int i = 0; i < 3; ++i) {
            const auto number = ParseNumber(words[1 + i].text);
            if (!number) Fail(words[1 + i].pos, L"not a number: " + words[1 + i].text);
            values[i] = *number;
            // The parameter takes the largest number of decimals written in any of its three
            // values, so that each can be shown in full.
            param.decimals = std::max(param.decimals, WrittenDecimals(words[1 + i].text));
        }
        param.defaultValue = values[0];
        param.minValue = values[1];
        param.maxValue = values[2];
        if (param.minValue > param.maxValue) Fail(words[2].pos, L"the minimum is above the maximum");
        if (param.defaultValue < param.minValue || param.defaultValue > param.maxValue)
            Fail(words[1].pos, L"the default is outside the minimum and the maximum");
        param.decimals = std::min(param.decimals, 10);
        // The step is one unit of the last decimal: values written as 0.5, 0.25 and 10 give 2
        // decimals and a step of 0.01, and whole values give a step of 1.
        param.step = std::pow(10.0, -param.decimals);
        if (words.size() == 5) {
            if (FoldName(words[4].text) != L"HIDDEN") Fail(words[4].pos, L"expected hidden, found " + words[4].text);
            param.hidden = true;
        }
        // The size before the push is the index the parameter is about to get. The key has to be
        // read here, before the parameter is moved away.
        m_params[param.key] = static_cast<int>(m_indicator.params.size());
        m_indicator.params.push_back(std::move(param));
    }

    void CheckRequiredDirectives()
    {
        // Runs when the directive section has ended, so the cursor stands at the first thing that
        // is not a directive and the error points there.
        if (!m_seen.count(L"NAME")) Fail(Pos(), L"#name is missing");
        if (!m_seen.count(L"GROUP")) Fail(Pos(), L"#group is missing");
        // Without a #title the indicator is shown under its name. This must wait until all
        // directives are read, as #title may stand before or after #name.
        if (m_indicator.title.empty()) m_indicator.title = m_indicator.name;
    }

    // ---- Tokens ----
    void Tokenize()
    {
        for (;;) {
            SkipSpace();
            Token token;
            token.pos = Pos();
            if (AtEnd()) {
                // The list always ends with an End token, also for an empty program. Peek and Take
                // depend on it.
                m_tokens.push_back(token);
                return;
            }
            const wchar_t c = Char();
            if (IsIdentStart(c)) {
                token.type = Tok::Ident;
                while (IsIdentChar(Char())) {
                    token.text.push_back(Char());
                    Advance();
                }
            } else if (IsDigit(c) || (c == L'.' && IsDigit(Char(1)))) {
                ScanNumber(token);
            } else if (c == L'"') {
                ScanString(token);
            } else if (c == L'#') {
                Advance();
                token.type = Tok::Hash;
                // A digit may come first here, as in #00FF00. Whether the word is a colour or an
                // output name depends on where it stands, so the parser decides.
                while (IsIdentChar(Char())) {
                    token.text.push_back(Char());
                    Advance();
                }
                if (token.text.empty()) Fail(token.pos, L"# must be followed by a name or a colour");
            } else {
                ScanPunctuation(token);
            }
            m_tokens.push_back(std::move(token));
        }
    }

    void ScanNumber(Token& token)
    {
        token.type = Tok::Number;
        std::wstring text;
        // Collects digits and points without judging them; ParseNumber decides whether the result
        // is a number. There is no sign here, because a minus is a token of its own.
        while (IsDigit(Char()) || Char() == L'.') {
            text.push_back(Char());
            Advance();
        }
        // An e belongs to the number only if digits follow, with or without a sign. In "1e+5" the
        // two pushes below take the e and the plus, in "1e5" the e and the 5, and the loop takes
        // any digits left.
        if ((Char() == L'e' || Char() == L'E') && (IsDigit(Char(1)) || ((Char(1) == L'+' || Char(1) == L'-') && IsDigit(Char(2))))) {
            text.push_back(Char());
            Advance();
            text.push_back(Char());
            Advance();
            while (IsDigit(Char())) {
                text.push_back(Char());
                Advance();
            }
        }
        // Without this check "5X" would become the number 5 followed by the name X, and the error
        // would appear later and say less. An e without digits after it ends here too.
        if (IsIdentStart(Char())) Fail(Pos(), L"a name may not start with a digit");
        const auto number = ParseNumber(text);
        if (!number) Fail(token.pos, L"not a number: " + text);
        token.number = *number;
        token.text = text;
    }

    // A text runs to the next quote on the same line. There are no escapes, so it cannot contain a
    // quote, and a backslash is an ordinary character.
    void ScanString(Token& token)
    {
        token.type = Tok::String;
        Advance();
        while (!AtEnd() && Char() != L'"' && Char() != L'\n') {
            token.text.push_back(Char());
            Advance();
        }
        if (Char() != L'"') Fail(token.pos, L"text without its closing quote");
        Advance();
        // The result is dropped; the call is made for its checks. Primary converts the same text
        // again and uses the outcome without testing it, which depends on this line.
        GbkOrFail(token.text, MaxStringBytes, token.pos, L"the text");
    }

    // Pairs are tried before single characters, so ":=" is one token and not a colon followed by
    // an equals sign. The same holds for <=, <>, >=, == and !=.
    void ScanPunctuation(Token& token)
    {
        const wchar_t c = Char();
        const wchar_t next = Char(1);
        auto take = [&](Tok type, int length) {
            token.type = type;
            for (int i = 0; i < length; ++i) Advance();
        };
        switch (c) {
        case L':': return next == L'=' ? take(Tok::Assign, 2) : take(Tok::Colon, 1);
        case L',': return take(Tok::Comma, 1);
        case L';': return take(Tok::Semicolon, 1);
        case L'(': return take(Tok::LParen, 1);
        case L')': return take(Tok::RParen, 1);
        case L'+': return take(Tok::Plus, 1);
        case L'-': return take(Tok::Minus, 1);
        case L'*': return take(Tok::Star, 1);
        case L'/': return take(Tok::Slash, 1);
        case L'<':
            if (next == L'=') return take(Tok::LessEqual, 2);
            if (next == L'>') return take(Tok::NotEqual, 2);
            return take(Tok::Less, 1);
        case L'>': return next == L'=' ? take(Tok::GreaterEqual, 2) : take(Tok::Greater, 1);
        case L'=': return next == L'=' ? take(Tok::Equal, 2) : take(Tok::Equal, 1);
        case L'!': return next == L'=' ? take(Tok::NotEqual, 2) : take(Tok::Bang, 1);
        default: Fail(token.pos, std::wstring(L"unexpected character ") + c);
        }
    }

    // Looking past the end gives the End token again, so callers can ask for the token after next
    // without checking the count.
    const Token& Peek(std::size_t ahead = 0) const
    {
        const std::size_t at = std::min(m_next + ahead, m_tokens.size() - 1);
        return m_tokens[at];
    }
    const Token& Take()
    {
        const Token& token = Peek();
        // The cursor stops at End and does not pass it, so loops that wait for End or for a
        // closing token terminate.
        if (m_next < m_tokens.size() - 1) ++m_next;
        return token;
    }
    bool Accept(Tok type)
    {
        if (Peek().type != type) return false;
        Take();
        return true;
    }
    // On failure the position is that of the token found instead, which for a missing semicolon is
    // usually the start of the next statement.
    const Token& Expect(Tok type, const wchar_t* what)
    {
        if (Peek().type != type) Fail(Peek().pos, std::wstring(L"expected ") + what);
        return Take();
    }
    bool IsWord(const Token& token, const wchar_t* upper) const
    {
        return token.type == Tok::Ident && FoldName(token.text) == upper;
    }

    // ---- Names ----
    static bool IsReserved(const std::wstring& upper) { return upper == L"AND" || upper == L"OR" || upper == L"NOT"; }

    // A name that a parameter or an assignment introduces.
    void CheckNewName(const std::wstring& name, SourcePos pos)
    {
        // An empty name is tested as if it began with a digit, so it fails without reading a first
        // character that does not exist.
        if (!IsIdentStart(name.empty() ? L'0' : name[0])) Fail(pos, L"not a name: " + name);
        for (const wchar_t c : name)
            if (!IsIdentChar(c)) Fail(pos, L"not a name: " + name);
        const std::wstring upper = FoldName(name);
        if (IsReserved(upper)) Fail(pos, name + L" is a reserved word");
        if (FindBuiltin(upper)) Fail(pos, name + L" is a built-in name");
        if (m_params.count(upper) || m_names.count(upper)) Fail(pos, name + L" is already defined");
    }

    // ---- Statements ----
    void Statement()
    {
        if (++m_statements > MaxStatements) Fail(Peek().pos, L"more than 1000 statements");
        const Token& first = Peek();
        if (first.type == Tok::Bang || first.type == Tok::Hash) return OutputStatement();
        if (first.type != Tok::Ident) Fail(first.pos, L"a statement starts with a name");
        // One more token is enough to tell the statements apart: := assigns, a colon makes an
        // output line, and a parenthesis after a drawing function draws without a name.
        const Tok next = Peek(1).type;
        if (next == Tok::Assign) return Assignment();
        if (next == Tok::Colon) return OutputStatement();
        const BuiltinInfo* builtin = FindBuiltin(FoldName(first.text));
        if (next == Tok::LParen && builtin && builtin->kind == BuiltinKind::Drawing) {
            Output output;
            output.pos = first.pos;
            OutputValue(output);
            return FinishOutput(output);
        }
        Fail(Peek(1).pos, L"expected := or : after " + first.text);
    }

    void Assignment()
    {
        const Token& name = Take();
        // The name is checked before its expression is read but recorded only afterwards. So X :=
        // X + 1; fails with an unknown name, and a second assignment to X fails as already
        // defined.
        CheckNewName(name.text, name.pos);
        Take();
        const int node = Value(Expression(0));
        Expect(Tok::Semicolon, L";");
        // An assignment adds no node of its own; the name becomes another way to refer to the node
        // of its expression. After W := 20; the name W leads to a Number node and may be used
        // wherever a literal 20 may, while W := 10 + 10; leads to a Binary node and is refused as
        // a window.
        m_names[FoldName(name.text)] = node;
    }

    void OutputStatement()
    {
        Output output;
        output.pos = Peek().pos;
        // The prefix becomes part of the output's name but not of the name used in later
        // expressions: a line "!DIF: ..." is stored as !DIF and referred to as DIF.
        std::wstring prefix;
        std::wstring bare;
        if (Peek().type == Tok::Bang) {
            Take();
            prefix = L"!";
            bare = Expect(Tok::Ident, L"a name after !").text;
        } else if (Peek().type == Tok::Hash) {
            prefix = L"#";
            bare = Take().text;
        } else {
            bare = Take().text;
        }
        // Needed for the # form, whose word may begin with a digit. Reading the first character is
        // fine because neither an Ident nor a Hash token has an empty text.
        if (!IsIdentStart(bare[0])) Fail(output.pos, L"not a name: " + bare);
        const std::wstring upper = FoldName(bare);
        if (IsReserved(upper)) Fail(output.pos, bare + L" is a reserved word");
        output.name = GbkOrFail(prefix + bare, MaxOutputNameBytes, output.pos, L"the output name");
        Expect(Tok::Colon, L":");
        OutputValue(output);
        // A line's name stands for its value later on; a built-in's name keeps its own meaning.
        if (!output.drawing && !FindBuiltin(upper)) {
            if (m_params.count(upper) || m_names.count(upper)) Fail(output.pos, bare + L" is already defined");
            m_names[upper] = output.node;
        }
        FinishOutput(output);
    }

    // A drawing function is accepted here as the whole value of a line. Inside a larger expression
    // Name refuses it, since it has no value, and anything but attributes after its closing
    // parenthesis fails in FinishOutput.
    void OutputValue(Output& output)
    {
        const Token& first = Peek();
        const BuiltinInfo* builtin = first.type == Tok::Ident ? FindBuiltin(FoldName(first.text)) : nullptr;
        if (builtin && builtin->kind == BuiltinKind::Drawing && Peek(1).type == Tok::LParen) {
            output.drawing = true;
            output.kind = builtin->drawKind;
            output.node = Call(0);
        } else {
            output.node = Value(Expression(0));
        }
    }

    // Reads the attributes up to the semicolon and stores the line. An expression stops at a comma
    // outside parentheses, so that comma starts the attributes, as in "A: CLOSE, WIDTH 2, COLOR
    // #FF0000;".
    void FinishOutput(Output& output)
    {
        if (static_cast<int>(m_program.outputs.size()) >= MaxOutputs) Fail(output.pos, L"more than 32 output lines");
        std::map<std::wstring, bool> given;
        while (Accept(Tok::Comma)) Attribute(output, given);
        Expect(Tok::Semicolon, L";");
        // For an ordinary line the kind is its style, which is known only once the attributes are
        // read. A drawing keeps the kind from its function, perhaps changed by StyleAttribute.
        if (!output.drawing) output.kind = static_cast<std::uint8_t>(output.style);
        m_program.outputs.push_back(std::move(output));
    }

    // Accepts a plain Number token, so a signed or computed value is refused. The result is one
    // byte, so max must not exceed 255.
    std::uint8_t WholeAttribute(const wchar_t* name, long min, long max)
    {
        const Token& value = Peek();
        if (value.type != Tok::Number || !IsWhole(value.number) || value.number < min || value.number > max)
            Fail(value.pos, std::wstring(name) + L" is a whole number from " + std::to_wstring(min) + L" to " + std::to_wstring(max));
        Take();
        return static_cast<std::uint8_t>(value.number);
    }

    // The position can be given as a word or as its number: low is 0, center is 1 and high is 2.
    // For halign, START and 0 mean the same.
    std::uint8_t PlacementAttribute(const wchar_t* name, const wchar_t* low, const wchar_t* high)
    {
        const Token& value = Peek();
        if (value.type == Tok::Ident) {
            const std::wstring word = FoldName(value.text);
            Take();
            if (word == low) return 0;
            if (word == L"CENTER") return 1;
            if (word == high) return 2;
            Fail(value.pos, std::wstring(name) + L" is " + FoldLower(low) + L", center or " + FoldLower(high));
        }
        return WholeAttribute(name, 0, 2);
    }

    void Attribute(Output& output, std::map<std::wstring, bool>& given)
    {
        const Token& attribute = Expect(Tok::Ident, L"an attribute");
        const std::wstring name = FoldName(attribute.text);
        // Attributes are independent of their order, and the record of those given lasts for one
        // output line.
        if (!given.emplace(name, true).second) Fail(attribute.pos, attribute.text + L" is given twice");
        if (name == L"COLOR" || name == L"COLOUR") {
            const Token& value = Peek();
            const auto colour = value.type == Tok::Hash ? Colour(value.text) : std::nullopt;
            if (!colour) Fail(value.pos, L"a colour is #RRGGBB");
            Take();
            output.colour = *colour;
        } else if (name == L"WIDTH") {
            output.width = WholeAttribute(L"width", 0, 8);
        } else if (name == L"DECIMALS") {
            output.decimals = WholeAttribute(L"decimals", 0, 10);
        } else if (name == L"FONT") {
            output.font = WholeAttribute(L"font", 1, 254);
        } else if (name == L"HALIGN") {
            output.halign = PlacementAttribute(L"halign", L"START", L"END");
        } else if (name == L"VALIGN") {
            output.valign = PlacementAttribute(L"valign", L"BELOW", L"ABOVE");
        } else if (name == L"STYLE") {
            StyleAttribute(output);
        } else {
            Fail(attribute.pos, L"unknown attribute " + attribute.text);
        }
    }

    void StyleAttribute(Output& output)
    {
        const Token& value = Expect(Tok::Ident, L"a style");
        const std::wstring word = FoldName(value.text);
        for (const StyleWord& style : Styles) {
            if (word != style.name) continue;
            // Arrows are recognised by the kind that OutputValue has already set, so the value
            // must be parsed before its attributes.
            const bool arrow = output.drawing && (output.kind == 8 || output.kind == 9);
            if (style.style == LineStyle::Outline) {
                if (!arrow) Fail(value.pos, L"outline is for UPARROW and DOWNARROW");
                // The outlined arrows are two above the filled ones: 8 becomes 10 and 9 becomes
                // 11.
                output.kind = static_cast<std::uint8_t>(output.kind + 2);
            } else if (output.drawing) {
                Fail(value.pos, L"a drawing function takes no line style");
            }
            output.style = style.style;
            return;
        }
        Fail(value.pos, L"unknown style " + value.text);
    }

    // Turns RRGGBB into a number with red in the lowest byte, the reverse of the written order.
    // FF8000 gives r 255, g 128 and b 0, so the result is 255 + 128 * 256 = 33023, or 0x0080FF.
    // The length test makes all six digits necessary.
    static std::optional<std::int32_t> Colour(const std::wstring& hex)
    {
        if (hex.size() != 6) return std::nullopt;
        const auto value = ParseWhole(L"0x" + hex, 0xFFFFFF);
        if (!value) return std::nullopt;
        const long r = (*value >> 16) & 0xFF;
        const long g = (*value >> 8) & 0xFF;
        const long b = *value & 0xFF;
        return static_cast<std::int32_t>(r | (g << 8) | (b << 16));
    }

    // ---- Expressions ----
    void Deeper(int depth, SourcePos pos)
    {
        if (depth > MaxDepth) Fail(pos, L"expression nested deeper than 64 levels");
    }

    // Operands are nodes that already exist, so each node has a higher index than the ones it
    // uses. For (A+B)*C with three fields, A is 0, B is 1, the sum is 2 with operands 0 and 1, C
    // is 3 and the product is 4 with operands 2 and 3. Each node finds its operands as one
    // unbroken range in the shared list.
    int AddNode(Node node, const std::vector<int>& operands = {})
    {
        node.firstOperand = static_cast<int>(m_program.operands.size());
        node.operandCount = static_cast<int>(operands.size());
        m_program.operands.insert(m_program.operands.end(), operands.begin(), operands.end());
        m_program.nodes.push_back(std::move(node));
        return static_cast<int>(m_program.nodes.size()) - 1;
    }

    // A node that must be a value, not a text.
    int Value(int node)
    {
        if (m_program.nodes[node].kind == NodeKind::String) Fail(m_program.nodes[node].pos, L"a text is not a value");
        return node;
    }

    // `depth` counts the parentheses, calls and unary operators around the expression.
    int Expression(int depth)
    {
        int left = AndExpression(depth);
        while (IsWord(Peek(), L"OR")) {
            const SourcePos pos = Take().pos;
            left = Binary(BinaryOp::Or, left, AndExpression(depth), pos);
        }
        return left;
    }

    int AndExpression(int depth)
    {
        int left = NotExpression(depth);
        while (IsWord(Peek(), L"AND")) {
            const SourcePos pos = Take().pos;
            left = Binary(BinaryOp::And, left, NotExpression(depth), pos);
        }
        return left;
    }

    // NOT binds more loosely than a comparison, so NOT A > B means NOT (A > B). It calls itself so
    // that NOT NOT A works.
    int NotExpression(int depth)
    {
        if (!IsWord(Peek(), L"NOT")) return Comparison(depth);
        const SourcePos pos = Take().pos;
        Deeper(depth + 1, pos);
        return Unary(UnaryOp::Not, NotExpression(depth + 1), pos);
    }

    // Comparisons have one common level and chain to the left: A < B < C compares the result of A
    // < B with C.
    int Comparison(int depth)
    {
        int left = Sum(depth);
        for (;;) {
            BinaryOp op;
            switch (Peek().type) {
            case Tok::Less: op = BinaryOp::Less; break;
            case Tok::LessEqual: op = BinaryOp::LessEqual; break;
            case Tok::Greater: op = BinaryOp::Greater; break;
            case Tok::GreaterEqual: op = BinaryOp::GreaterEqual; break;
            case Tok::Equal: op = BinaryOp::Equal; break;
            case Tok::NotEqual: op = BinaryOp::NotEqual; break;
            default: return left;
            }
            const SourcePos pos = Take().pos;
            left = Binary(op, left, Sum(depth), pos);
        }
    }

    int Sum(int depth)
    {
        int left = Product(depth);
        while (Peek().type == Tok::Plus || Peek().type == Tok::Minus) {
            const BinaryOp op = Peek().type == Tok::Plus ? BinaryOp::Add : BinaryOp::Subtract;
            const SourcePos pos = Take().pos;
            left = Binary(op, left, Product(depth), pos);
        }
        return left;
    }

    int Product(int depth)
    {
        int left = Signed(depth);
        while (Peek().type == Tok::Star || Peek().type == Tok::Slash) {
            const BinaryOp op = Peek().type == Tok::Star ? BinaryOp::Multiply : BinaryOp::Divide;
            const SourcePos pos = Take().pos;
            left = Binary(op, left, Signed(depth), pos);
        }
        return left;
    }

    // A sign binds tighter than * and /, so -A * B is (-A) * B. It recurses, which allows a sign
    // directly after an operator, as in A * -B.
    int Signed(int depth)
    {
        if (Peek().type == Tok::Plus || Peek().type == Tok::Minus) {
            const bool negate = Peek().type == Tok::Minus;
            const SourcePos pos = Take().pos;
            Deeper(depth + 1, pos);
            const int operand = Value(Signed(depth + 1));
            // A plus adds no node, so +5 is still a Number. A minus always does, so -5 is a Unary
            // node and not a literal, and Argument refuses it where it wants a literal number.
            return negate ? Unary(UnaryOp::Negate, operand, pos) : operand;
        }
        return Primary(depth);
    }

    int Binary(BinaryOp op, int left, int right, SourcePos pos)
    {
        Node node;
        node.kind = NodeKind::Binary;
        node.binary = op;
        node.pos = pos;
        return AddNode(node, { Value(left), Value(right) });
    }

    int Unary(UnaryOp op, int operand, SourcePos pos)
    {
        Node node;
        node.kind = NodeKind::Unary;
        node.unary = op;
        node.pos = pos;
        return AddNode(node, { Value(operand) });
    }

    int Primary(int depth)
    {
        const Token& token = Peek();
        Node node;
        node.pos = token.pos;
        switch (token.type) {
        case Tok::Number:
            Take();
            node.kind = NodeKind::Number;
            node.number = token.number;
            return AddNode(node);
        case Tok::String:
            Take();
            node.kind = NodeKind::String;
            // Dereferenced without a test because ScanString has already refused texts that cannot
            // be converted.
            node.text = *ToGbk(token.text);
            return AddNode(node);
        case Tok::Hash: {
            const auto colour = Colour(token.text);
            if (!colour) Fail(token.pos, L"a colour is #RRGGBB");
            Take();
            node.kind = NodeKind::Number;
            // A colour in an expression is an ordinary number, in the byte order that Colour
            // produces, so it can be passed to a function as a value.
            node.number = *colour;
            return AddNode(node);
        }
        case Tok::LParen: {
            Take();
            Deeper(depth + 1, token.pos);
            // Parentheses leave no node behind; they show in the shape of the tree. A literal in
            // parentheses therefore still counts as a literal.
            const int inner = Expression(depth + 1);
            Expect(Tok::RParen, L")");
            return inner;
        }
        case Tok::Ident: return Name(depth);
        default: Fail(token.pos, L"expected a value");
        }
    }

    // Resolves a name that stands where a value is expected. With a parenthesis after it the name
    // must be a built-in function, even if an assigned name is spelled the same.
    int Name(int depth)
    {
        const Token& token = Peek();
        const std::wstring upper = FoldName(token.text);
        if (IsReserved(upper)) Fail(token.pos, L"expected a value, found " + token.text);
        const BuiltinInfo* builtin = FindBuiltin(upper);
        if (Peek(1).type == Tok::LParen) {
            if (!builtin || builtin->kind == BuiltinKind::Variable) Fail(token.pos, L"unknown function " + token.text);
            if (builtin->kind == BuiltinKind::Drawing) Fail(token.pos, token.text + L" draws and has no value");
            return Call(depth);
        }
        Take();
        // An assigned name gives back its existing node, so all its uses share one node, while
        // each mention of a parameter or a field adds a new one. The order of these lookups does
        // not matter, because a name is refused when it is already in one of the other groups.
        if (const auto found = m_names.find(upper); found != m_names.end()) return found->second;
        Node node;
        node.pos = token.pos;
        if (const auto param = m_params.find(upper); param != m_params.end()) {
            node.kind = NodeKind::Param;
            node.index = param->second;
            return AddNode(node);
        }
        if (builtin && builtin->kind == BuiltinKind::Variable) {
            node.kind = NodeKind::Field;
            node.builtin = builtin->id;
            return AddNode(node);
        }
        if (builtin) Fail(token.pos, token.text + L" needs its arguments");
        Fail(token.pos, L"unknown name " + token.text);
    }

    // Callers must have made sure that the next two tokens are a built-in that takes arguments and
    // an opening parenthesis; neither is tested again here.
    int Call(int depth)
    {
        const Token& name = Take();
        const BuiltinInfo& builtin = *FindBuiltin(FoldName(name.text));
        Deeper(depth + 1, Take().pos);  // (
        // Arguments are gathered locally and handed to AddNode at the end, since nested calls add
        // their own operands in between and would break up the range.
        std::vector<int> args;
        if (Peek().type != Tok::RParen) {
            do {
                // The count is tested before each argument is parsed, which also keeps the index
                // into builtin.args below within maxArgs.
                if (static_cast<int>(args.size()) >= builtin.maxArgs) Fail(Peek().pos, TooMany(builtin, name.text));
                const SourcePos pos = Peek().pos;
                args.push_back(Argument(builtin.args[args.size()], Expression(depth + 1), pos));
            } while (Accept(Tok::Comma));
        }
        Expect(Tok::RParen, L") or ,");
        if (static_cast<int>(args.size()) < builtin.minArgs) Fail(name.pos, TooMany(builtin, name.text));
        Node node;
        node.kind = NodeKind::Call;
        node.builtin = builtin.id;
        node.pos = name.pos;
        return AddNode(node, args);
    }

    // Serves for too few arguments as well as for too many, since the message states the permitted
    // number in either case.
    static std::wstring TooMany(const BuiltinInfo& builtin, const std::wstring& name)
    {
        if (builtin.minArgs == builtin.maxArgs)
            return name + L" takes " + std::to_wstring(builtin.minArgs) + L" arguments";
        return name + L" takes " + std::to_wstring(builtin.minArgs) + L" to " + std::to_wstring(builtin.maxArgs) + L" arguments";
    }

    // Checks an argument against what the function declares for that place. Apart from plain
    // values these have to be known while compiling, so they must be literals or, for a window, a
    // parameter.
    int Argument(ArgKind kind, int node, SourcePos pos)
    {
        const Node& arg = m_program.nodes[node];
        switch (kind) {
        case ArgKind::Value: return Value(node);
        case ArgKind::Text:
            if (arg.kind != NodeKind::String) Fail(pos, L"expected a text in quotes");
            return node;
        case ArgKind::Window:
        case ArgKind::Window0: {
            const double least = kind == ArgKind::Window ? 1 : 0;
            if (arg.kind == NodeKind::Number && IsWhole(arg.number) && arg.number >= least && arg.number <= MaxWindow) return node;
            if (arg.kind == NodeKind::Param) {
                const IndicatorParam& param = m_indicator.params[arg.index];
                // The value of a parameter can change later, so its whole range must fit and not
                // just its default. With values 12, 1 and 300 it passes for both kinds of window;
                // with a minimum of 0 it passes for Window0 only; written as 12.0 it has a decimal
                // and is refused.
                if (param.decimals == 0 && param.minValue >= least && param.maxValue <= MaxWindow) return node;
                Fail(pos, L"parameter " + std::wstring(FoldLower(param.key)) + L" used as a window needs whole values from " +
                              std::to_wstring(static_cast<int>(least)) + L" to 1000000");
            }
            Fail(pos, L"a window is a whole number from " + std::to_wstring(static_cast<int>(least)) + L" or a parameter");
        }
        case ArgKind::PeriodCode:
            if (arg.kind == NodeKind::Number && IsWhole(arg.number) && arg.number >= 0 && arg.number < PeriodCodes) return node;
            Fail(pos, L"a period code is a number from 0 to 19");
        case ArgKind::DynaField:
            if (arg.kind == NodeKind::Number && IsWhole(arg.number) && arg.number >= 0 && arg.number <= 7) return node;
            Fail(pos, L"a quote field is a number from 0 to 7");
        case ArgKind::FieldName:
            if (arg.kind == NodeKind::String) {
                std::wstring wide;
                // The text is held as GBK bytes. Where char is signed, widening a byte above 0x7F
                // directly would give a negative value, hence the cast.
                for (const char c : arg.text) wide.push_back(static_cast<unsigned char>(c));
                const std::wstring upper = FoldName(wide);
                for (const wchar_t* field : FieldNames)
                    if (upper == field) return node;
            }
            Fail(pos, L"expected a bar field in quotes, such as \"CLOSE\"");
        }
        return node;
    }

    // This and the options are references, so both objects must outlive the compiler. Compile
    // keeps them alive until Run has returned.
    const std::wstring& m_text;
    const CompileOptions& m_options;
    std::size_t m_at { 0 };
    int m_line { 1 };
    int m_column { 1 };
    std::map<std::wstring, bool> m_seen;
    std::vector<Token> m_tokens;
    std::size_t m_next { 0 };
    int m_statements { 0 };
    // Folded parameter name to its index in m_indicator.params.
    std::map<std::wstring, int> m_params;
    // Folded name of an assignment or an output line to the index of its node in m_program.nodes.
    // It shares no key with m_params.
    std::map<std::wstring, int> m_names;
    Indicator m_indicator;
    Program m_program;
};

}  // namespace

CompileResult Compile(std::string_view utf8, const CompileOptions& options)
{
    CompileResult result;
    // The limit is on bytes and is tested before anything is decoded, so an oversized file costs
    // no further work.
    if (utf8.size() > MaxSourceBytes) {
        result.error = { { 1, 1 }, L"the file is larger than 64 KiB" };
        return result;
    }
    // The byte order mark is removed so that it does not count as a column; the character it
    // stands for would otherwise pass IsIdentStart as a letter.
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    const DecodedText decoded = DecodeUtf8(utf8);
    if (decoded.errorOffset) {
        int line = 1;
        int column = 1;
        const DecodedText before = DecodeUtf8(utf8.substr(0, *decoded.errorOffset));
        for (const wchar_t c : before.text) {
            if (c == L'\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        result.error = { { line, column }, L"the file is not UTF-8" };
        return result;
    }
    try {
        Compiler compiler(decoded.text, options);
        result.indicator = compiler.Run();
        // Set after Run has returned, so a failure leaves the indicator unassigned and just the
        // error filled in.
        result.ok = true;
    } catch (const CompileFailure& failure) {
        // CompileFailure does not derive from std::exception, so it needs this handler of its own.
        result.error = failure.error;
    } catch (const std::exception&) {
        result.error = { { 1, 1 }, L"out of memory" };
    }
    return result;
}

}  // namespace qrcalc
