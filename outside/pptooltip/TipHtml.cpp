/*
 * Reads tip markup into styled runs in a single pass from left to right. Plain characters and
 * decoded entities gather in a buffer, and a recognised tag closes that buffer into a run before
 * it changes the style, so each run carries the style that was in force while its text was read.
 * Bold, italic and underline are depth counters, while colours and links are stacks, so nested
 * tags give back the outer style when they close. No input is an error: what cannot be read as a
 * tag or entity is either kept as text or dropped.
 */
#include "pptooltip/TipHtml.h"

#include <cwctype>

namespace pptooltip {

namespace {

// Folds only A to Z, whatever the locale, so that <B> and MSG= match the lower-case names compared
// below; other letters pass unchanged.
std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return text;
}

// Gives -1 for anything but a hex digit, so callers must test the sign before they use the value.
int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// The entity at `at` ('&'), its character and length; none when it is not one we know.
std::optional<std::pair<wchar_t, std::size_t>> Entity(const std::wstring& html, std::size_t at)
{
    const std::size_t end = html.find(L';', at);
    // At most nine characters may stand between '&' and ';', so a lone '&' with a semicolon far
    // behind it stays text.
    if (end == std::wstring::npos || end - at > 10) return std::nullopt;
    const std::wstring name = html.substr(at + 1, end - at - 1);
    // The length counts both '&' and ';', so "&lt;" gives 4 and the caller lands just past the
    // semicolon.
    const std::size_t length = end - at + 1;
    static const std::pair<const wchar_t*, wchar_t> named[] = {
        { L"lt", L'<' }, { L"gt", L'>' }, { L"amp", L'&' }, { L"quot", L'"' }, { L"apos", L'\'' }, { L"nbsp", 0xA0 },
    };
    // Named entities match by exact case: "&LT;" is not found here and is turned away by the '#'
    // test below.
    for (const auto& [entity, c] : named)
        if (name == entity) return std::make_pair(c, length);
    if (name.size() < 2 || name[0] != L'#') return std::nullopt;
    const bool hex = name[1] == L'x' || name[1] == L'X';
    const std::size_t first = hex ? 2 : 1;
    // "&#x;" has the hex mark but no digits after it.
    if (first >= name.size()) return std::nullopt;
    unsigned long value = 0;
    for (std::size_t i = first; i < name.size(); ++i) {
        const int digit = hex ? HexDigit(name[i]) : (name[i] >= L'0' && name[i] <= L'9' ? name[i] - L'0' : -1);
        if (digit < 0) return std::nullopt;
        // The limit on the name leaves room for at most eight decimal or seven hex digits, so the
        // value fits in 32 bits and cannot wrap round before the range test.
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
    }
    // Zero, values past the end of Unicode and lone surrogates are not characters; refusing them
    // leaves the entity as written.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return std::make_pair(static_cast<wchar_t>(value), length);
}

// Tags that change nothing leave one run.
bool SameStyle(const TipRun& a, const TipRun& b)
{
    // A line break equals nothing here, not even another one, so two <br> in a row stay two runs.
    return !a.lineBreak && !b.lineBreak && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.color == b.color && a.href == b.href;
}

struct Tag {
    std::wstring name;  // lower case, "/" first for a closing tag
    std::wstring attribute;  // the value of color= or href=
};

// The text between '<' and '>' read as a tag.
Tag ReadTag(const std::wstring& inner)
{
    Tag tag;
    std::size_t at = 0;
    while (at < inner.size() && std::iswspace(inner[at])) ++at;
    const std::size_t start = at;
    // The leading slash stays in the name, which keeps "/b" apart from "b"; a later slash ends the
    // name, so "br/" reads as "br".
    if (at < inner.size() && inner[at] == L'/') ++at;
    while (at < inner.size() && !std::iswspace(inner[at]) && inner[at] != L'/' && inner[at] != L'=') ++at;
    tag.name = Lower(inner.substr(start, at - start));
    // A link names its target by href or, as the guide file's do, by msg.
    const std::wstring wanted = tag.name == L"font" ? L"color" : tag.name == L"a" ? L"href" : L"";
    const std::wstring alsoWanted = tag.name == L"a" ? L"msg" : L"";
    // Walks the key and value pairs and stops at the first wanted one, so <a msg='ESC' href="x">
    // yields ESC. Tags other than font and a skip the loop.
    while (!wanted.empty() && at < inner.size()) {
        while (at < inner.size() && (std::iswspace(inner[at]) || inner[at] == L'/')) ++at;
        const std::size_t keyStart = at;
        while (at < inner.size() && !std::iswspace(inner[at]) && inner[at] != L'=') ++at;
        const std::wstring key = Lower(inner.substr(keyStart, at - keyStart));
        while (at < inner.size() && std::iswspace(inner[at])) ++at;
        std::wstring value;
        if (at < inner.size() && inner[at] == L'=') {
            ++at;
            while (at < inner.size() && std::iswspace(inner[at])) ++at;
            if (at < inner.size() && (inner[at] == L'"' || inner[at] == L'\'')) {
                const wchar_t quote = inner[at++];
                const std::size_t close = inner.find(quote, at);
                // A quote that never closes takes the rest of the tag: href="open gives open.
                const std::size_t stop = close == std::wstring::npos ? inner.size() : close;
                value = inner.substr(at, stop - at);
                at = close == std::wstring::npos ? inner.size() : close + 1;
            } else {
                // An unquoted value runs to the next blank, so a slash inside it belongs to the
                // value.
                const std::size_t valueStart = at;
                while (at < inner.size() && !std::iswspace(inner[at])) ++at;
                value = inner.substr(valueStart, at - valueStart);
            }
        }
        if (key == wanted || key == alsoWanted) {
            tag.attribute = value;
            break;
        }
        if (key.empty()) break;
    }
    return tag;
}

}  // namespace

std::optional<COLORREF> ParseHtmlColor(const std::wstring& text)
{
    const std::size_t first = !text.empty() && text[0] == L'#' ? 1 : 0;
    // Exactly six digits must follow the optional '#'; three-digit forms and colour names fail
    // here.
    if (text.size() != first + 6) return std::nullopt;
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        // With "#102030" and i = 1 the digits are text[3] and text[4], '2' and '0', which make 2 *
        // 16 + 0 = 32.
        const int high = HexDigit(text[first + 2 * i]);
        const int low = HexDigit(text[first + 2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        parts[i] = high * 16 + low;
    }
    return RGB(parts[0], parts[1], parts[2]);
}

std::vector<TipRun> ParseTipHtml(const std::wstring& html)
{
    std::vector<TipRun> runs;
    // Counters rather than flags: in <b><b>x</b>y</b> the depth is still 1 at y, so y stays bold.
    int bold = 0;
    int italic = 0;
    int underline = 0;
    // A colour that cannot be parsed is pushed as an empty entry, so that its </font> removes that
    // entry and not the surrounding colour.
    std::vector<std::optional<COLORREF>> colors;
    std::vector<std::wstring> links;
    std::wstring text;

    const auto style = [&] {
        TipRun run;
        run.bold = bold > 0;
        run.italic = italic > 0;
        run.underline = underline > 0;
        // Looks from the innermost font outwards for a real colour: "blue" inside #0000FF is an
        // empty entry, so the text takes #0000FF.
        for (auto it = colors.rbegin(); it != colors.rend(); ++it)
            if (*it) {
                run.color = *it;
                break;
            }
        if (!links.empty()) run.href = links.back();
        return run;
    };
    // Has to run before a tag touches the counters or stacks, because style() reads them as they
    // are at this moment.
    const auto flush = [&] {
        if (text.empty()) return;
        TipRun run = style();
        run.text = std::move(text);
        // A moved-from string has no guaranteed content, so it is cleared before more text is
        // gathered.
        text.clear();
        // Tags around no text leave no trace: in a<b></b>c both letters are plain and join into
        // "ac".
        if (!runs.empty() && SameStyle(runs.back(), run)) runs.back().text += run.text;
        else runs.push_back(std::move(run));
    };
    // Stops at zero, so a stray </b> does not cancel the next <b>.
    const auto close = [](int& depth) {
        if (depth > 0) --depth;
    };

    for (std::size_t at = 0; at < html.size();) {
        const wchar_t c = html[at];
        if (c == L'&') {
            // When no entity is recognised, control falls through to the end of the loop, which
            // keeps the '&' and moves on by one character.
            if (const auto entity = Entity(html, at)) {
                text += entity->first;
                at += entity->second;
                continue;
            }
        } else if (c == L'<') {
            // Without a '>' the '<' is kept as text and reading resumes at the next character, so
            // entities behind it are still decoded.
            const std::size_t end = html.find(L'>', at + 1);
            if (end != std::wstring::npos) {
                const Tag tag = ReadTag(html.substr(at + 1, end - at - 1));
                at = end + 1;
                const std::wstring& name = tag.name;
                if (name == L"br") {
                    flush();
                    TipRun run;
                    run.lineBreak = true;
                    runs.push_back(run);
                    continue;
                }
                const bool known = name == L"b" || name == L"/b" || name == L"i" || name == L"/i" || name == L"u" ||
                                   name == L"/u" || name == L"font" || name == L"/font" || name == L"a" || name == L"/a";
                // An unknown tag goes without a flush, so the text on both sides of it gathers in
                // one run.
                if (!known) continue;
                flush();
                if (name == L"b") ++bold;
                else if (name == L"/b") close(bold);
                else if (name == L"i") ++italic;
                else if (name == L"/i") close(italic);
                else if (name == L"u") ++underline;
                else if (name == L"/u") close(underline);
                else if (name == L"font") colors.push_back(ParseHtmlColor(tag.attribute));
                else if (name == L"/font") {
                    if (!colors.empty()) colors.pop_back();
                } else if (name == L"a") links.push_back(tag.attribute);
                else if (!links.empty()) links.pop_back();
                continue;
            }
        }
        text += c;
        ++at;
    }
    // Text after the last tag has nothing else to flush it; tags still open style it.
    flush();
    return runs;
}

}  // namespace pptooltip
