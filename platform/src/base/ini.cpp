/*
 * Implements Windows' profile functions on ini files, and reads ini content from memory through
 * ReadIniBytes. Each call that needs a file loads it whole: the bytes are split into lines and
 * ParseAll makes one Parsed for each, so an index means the same line in both vectors. Readers
 * search the parsed lines; writers edit the file's lines at the indexes found there, and Save
 * writes them all back through ReplaceFileBytes. Nothing is kept between calls. Where a section
 * name occurs more than once, lookups use the first one.
 */
#include "platform/ini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/crt.h"
#include "platform/file_replace.h"
#include "platform/paths.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Makes load, change and save one step among the threads of this process. It is not recursive, so
// code that holds it must not call another exported function that takes it.
std::mutex g_iniLock;

// Ansi stands for a file without a byte-order mark.
enum class Encoding { Ansi, Utf8, Utf16LE };

// One line of the file: its bytes as found (so untouched lines are written back exactly)
// and its text. A changed or new line has no bytes and is encoded again on write.
struct Line {
    std::string raw;
    // The line end's bytes in the file's encoding. Empty for a last line without one and for a new
    // line until Save fills it in.
    std::string eol;
    std::wstring text;
    bool changed { false };
};

enum class Kind { Blank, Comment, Section, Key };

struct Parsed {
    Kind kind { Kind::Blank };
    std::wstring name;   // section or key name
    std::wstring value;  // key value, blanks trimmed, quotes kept
    // Tells "key" from "key=", which both have an empty value.
    bool hasEquals { false };
};

struct IniFile {
    fs::path path;
    Encoding encoding { Encoding::Ansi };
    std::vector<Line> lines;
};

// A section's lines: the header at `header` (or none before the first header), its
// body running from header + 1 up to `end`.
struct SectionRange {
    size_t header;
    // One past the last body line: the index of the next header of any name, or the number of
    // lines.
    size_t end;
};

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f'; }

std::wstring Trim(std::wstring_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return std::wstring(s.substr(b, e - b));
}

// Case folding for names, close to the system's case-insensitive comparison.
wchar_t FoldName(wchar_t c)
{
    // Each range maps capitals to small letters by a fixed distance, and the excluded codes inside
    // two of the ranges are not capitals. Codes 0x400 to 0x40F have their small letters 80 places
    // on, the other ranges 32.
    if (c >= L'A' && c <= L'Z') return c + 32;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
    return c;
}

bool SameName(std::wstring_view a, std::wstring_view b)
{
    // Folding turns one character into one character, so names of different length cannot match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldName(a[i]) != FoldName(b[i])) return false;
    }
    return true;
}

Parsed ParseLine(const std::wstring& text)
{
    Parsed p;
    // Text behind an embedded NUL is ignored for parsing, though the line's raw bytes still hold
    // it.
    const std::wstring line = Trim(std::wstring_view(text).substr(0, text.find(L'\0')));
    if (line.empty()) return p;
    if (line[0] == L'[') {
        // The last ']' closes the name, so "[a]b]" is section "a]b", and text after that bracket
        // is ignored. A '[' line without any ']' falls through and is read as a key.
        const size_t close = line.rfind(L']');
        if (close != std::wstring::npos && close > 0) {
            p.kind = Kind::Section;
            p.name = Trim(std::wstring_view(line).substr(1, close - 1));
            return p;
        }
    }
    // Only a whole line can be a comment: in "a=1 ; x" the value is "1 ; x". A line starting with
    // '#' is a key.
    if (line[0] == L';') {
        p.kind = Kind::Comment;
        return p;
    }
    p.kind = Kind::Key;
    // The first '=' splits the line, so "a=b=c" is key "a" with value "b=c".
    const size_t eq = line.find(L'=');
    if (eq == std::wstring::npos) {
        p.name = line;
        return p;
    }
    p.hasEquals = true;
    p.name = Trim(std::wstring_view(line).substr(0, eq));
    p.value = Trim(std::wstring_view(line).substr(eq + 1));
    return p;
}

std::wstring StripQuotes(const std::wstring& value)
{
    // Removes one matching pair, which lets a value keep blanks at its ends. The size test keeps a
    // lone quote from being taken as both ends.
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::wstring Decode(Encoding encoding, std::string_view bytes)
{
    switch (encoding) {
    case Encoding::Utf16LE: return Utf16LEToWide(bytes);
    case Encoding::Utf8: return Utf8ToWide(bytes);
    default: return AnsiToWide(bytes);
    }
}

std::string Encode(Encoding encoding, std::wstring_view text)
{
    switch (encoding) {
    case Encoding::Utf16LE: return WideToUtf16LE(text);
    case Encoding::Utf8: return WideToUtf8(text);
    default: return WideToAnsi(text);
    }
}

void SplitLines(IniFile& file, std::string_view body)
{
    // UTF-16 text is scanned in whole units, since a single byte can look like a line end: U+010A
    // is stored as 0A 01.
    const size_t unit = file.encoding == Encoding::Utf16LE ? 2 : 1;
    if (unit == 2 && body.size() % 2) body.remove_suffix(1);  // half a unit is no text
    auto unitAt = [&](size_t i) -> unsigned {
        if (unit == 1) return static_cast<unsigned char>(body[i]);
        return static_cast<unsigned char>(body[i]) | (static_cast<unsigned char>(body[i + 1]) << 8);
    };
    size_t start = 0, i = 0;
    while (i + unit <= body.size()) {
        const unsigned u = unitAt(i);
        if (u != '\n' && u != '\r') {
            i += unit;
            continue;
        }
        size_t eolEnd = i + unit;
        // CR LF is one line end, and a lone CR or LF is one too.
        if (u == '\r' && eolEnd + unit <= body.size() && unitAt(eolEnd) == '\n') eolEnd += unit;
        Line line;
        line.raw.assign(body.substr(start, i - start));
        line.eol.assign(body.substr(i, eolEnd - i));
        line.text = Decode(file.encoding, line.raw);
        file.lines.push_back(std::move(line));
        start = i = eolEnd;
    }
    // A last line without a line end is kept with an empty eol. Text that closes with a line end
    // gets no extra empty line.
    if (start < body.size()) {
        Line line;
        line.raw.assign(body.substr(start));
        line.text = Decode(file.encoding, line.raw);
        file.lines.push_back(std::move(line));
    }
}

fs::path ResolveFile(LPCWSTR fileName)
{
    const std::wstring_view name(fileName);
    // A bare name belongs to the user's configuration folder, which is created on first use, even
    // for a read. A name with either kind of slash is taken as a path.
    if (name.find_first_of(L"/\\") == std::wstring_view::npos) {
        std::error_code ec;
        fs::create_directories(ToFileSystemPath(GetUserConfigFolder()), ec);
        return ToFileSystemPath(GetUserConfigFolder() + L"/" + std::wstring(name));
    }
    return ToFileSystemPath(name);
}

bool ReadAll(const fs::path& path, std::string& out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Checked on the open descriptor, so the answer is about the very file that will be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    out.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof(buf));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// The lines of a file's bytes, after the byte-order mark that names their encoding.
void ReadBytes(IniFile& file, std::string_view body)
{
    // The mark is taken off here and put back by Save through Bom, so a file keeps its encoding.
    // Without a mark the encoding stays Ansi.
    if (body.size() >= 2 && body[0] == '\xFF' && body[1] == '\xFE') {
        file.encoding = Encoding::Utf16LE;
        body.remove_prefix(2);
    } else if (body.size() >= 3 && body.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        file.encoding = Encoding::Utf8;
        body.remove_prefix(3);
    }
    SplitLines(file, body);
}

IniFile Load(LPCWSTR fileName)
{
    IniFile file;
    file.path = ResolveFile(fileName);
    std::string bytes;
    // A file that does not exist gives no lines: reads then answer with defaults, and a write
    // creates it.
    if (ReadAll(file.path, bytes)) ReadBytes(file, bytes);
    return file;
}

std::string Bom(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf16LE: return "\xFF\xFE";
    case Encoding::Utf8: return "\xEF\xBB\xBF";
    default: return {};
    }
}

bool Save(IniFile& file)
{
    const std::string newline = Encode(file.encoding, L"\r\n");
    std::string bytes = Bom(file.encoding);
    for (size_t i = 0; i < file.lines.size(); ++i) {
        Line& line = file.lines[i];
        // Only changed lines are encoded again; the others keep bytes that might not survive a
        // round trip through wide text.
        if (line.changed) line.raw = Encode(file.encoding, line.text);
        // A line that is no longer last needs a line end, or the next one would run into it.
        // Adding b=2 to a file holding just "a=1" gives both lines a CR LF, while an untouched
        // last line stays without one.
        if (line.eol.empty() && (line.changed || i + 1 < file.lines.size())) line.eol = newline;
        bytes += line.raw;
        bytes += line.eol;
    }
    if (!ReplaceFileBytes(file.path.string(), bytes, FileReplacement::Wait::Yes)) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

std::vector<Parsed> ParseAll(const IniFile& file)
{
    std::vector<Parsed> parsed;
    parsed.reserve(file.lines.size());
    for (const Line& line : file.lines) parsed.push_back(ParseLine(line.text));
    return parsed;
}

// Every section of the given name (all when `name` is empty), in file order.
std::vector<SectionRange> Sections(const std::vector<Parsed>& parsed, const std::wstring* name)
{
    std::vector<SectionRange> out;
    for (size_t i = 0; i < parsed.size(); ++i) {
        if (parsed[i].kind != Kind::Section) continue;
        // A range is opened up to the end of the file and closed by the next header, whatever its
        // name. With five lines and headers at 0 and 3, the ranges are 0 to 3 and 3 to 5.
        if (!out.empty() && out.back().end == parsed.size()) out.back().end = i;
        // A null name selects all sections; a pointer to an empty name matches only headers with
        // nothing between the brackets.
        if (!name || SameName(parsed[i].name, *name)) out.push_back({ i, parsed.size() });
    }
    return out;
}

std::optional<size_t> FindKey(const std::vector<Parsed>& parsed, SectionRange range, const std::wstring& key)
{
    // The first key of that name wins; later duplicates in the section are not seen.
    for (size_t i = range.header + 1; i < range.end; ++i) {
        if (parsed[i].kind == Kind::Key && SameName(parsed[i].name, key)) return i;
    }
    return std::nullopt;
}

DWORD CopyValue(const std::wstring& value, LPWSTR out, DWORD size)
{
    if (size == 0) return 0;
    // The size includes the NUL: with size 4, "abcdef" is cut to "abc", 3 is returned and the last
    // error becomes ERROR_MORE_DATA.
    const size_t n = value.size() < size ? value.size() : size - 1;
    value.copy(out, n);
    out[n] = 0;
    SetLastError(n < value.size() ? ERROR_MORE_DATA : ERROR_SUCCESS);
    return static_cast<DWORD>(n);
}

// A list of NUL-ended texts closed by one more NUL; when it does not fit, Windows cuts it,
// closes it with two NULs and answers size - 2.
DWORD CopyList(const std::vector<std::wstring>& items, LPWSTR out, DWORD size)
{
    if (size == 0) return 0;
    std::wstring all;
    for (const std::wstring& item : items) {
        all += item;
        all += L'\0';
    }
    // The extra place is for the closing NUL. Items "a" and "bc" take 5 characters with their own
    // NULs, so they need size 6 and return 5.
    if (all.size() + 1 <= size) {
        all.copy(out, all.size());
        out[all.size()] = 0;
        // An empty list is also closed with two NULs when there is room.
        if (all.empty() && size > 1) out[1] = 0;
        SetLastError(ERROR_SUCCESS);
        return static_cast<DWORD>(all.size());
    }
    // With a single place there is no room for two NULs, and size - 2 would wrap to a huge number.
    if (size < 2) {
        out[0] = 0;
        SetLastError(ERROR_MORE_DATA);
        return 0;
    }
    // The cut falls by length alone, so the last item may be incomplete.
    all.copy(out, size - 2);
    out[size - 2] = 0;
    out[size - 1] = 0;
    SetLastError(ERROR_MORE_DATA);
    return size - 2;
}

void AddUnique(std::vector<std::wstring>& names, const std::wstring& name)
{
    for (const std::wstring& n : names) {
        // Names that differ only in case count as one; the first spelling and its position are
        // kept.
        if (SameName(n, name)) return;
    }
    names.push_back(name);
}

std::vector<std::wstring> SectionNames(const std::vector<Parsed>& parsed)
{
    std::vector<std::wstring> names;
    for (const Parsed& p : parsed) {
        if (p.kind == Kind::Section) AddUnique(names, p.name);
    }
    return names;
}

std::vector<std::wstring> KeyNames(const std::vector<Parsed>& parsed, const std::wstring& section)
{
    std::vector<std::wstring> names;
    const auto ranges = Sections(parsed, &section);
    // Only the first section of that name is listed, to agree with the lookups of single keys.
    if (ranges.empty()) return names;
    for (size_t i = ranges[0].header + 1; i < ranges[0].end; ++i) {
        // A line such as "=x" has an empty name, which in a NUL-separated list would look like its
        // end.
        if (parsed[i].kind == Kind::Key && !parsed[i].name.empty()) AddUnique(names, parsed[i].name);
    }
    return names;
}

std::wstring TrimmedArg(LPCWSTR s) { return Trim(s ? s : L""); }

// A value or key must stay on its line, or it would change the file's structure.
std::wstring OneLine(LPCWSTR s)
{
    std::wstring text = s ? s : L"";
    for (wchar_t& c : text) {
        if (c == L'\r' || c == L'\n') c = L' ';
    }
    return text;
}

Line NewLine(std::wstring text)
{
    Line line;
    line.text = std::move(text);
    // Makes Save encode the text and supply the line end, both of which are empty here.
    line.changed = true;
    return line;
}

// Where a new key of the section goes: after its last non-blank line.
size_t InsertionPoint(const std::vector<Parsed>& parsed, SectionRange range)
{
    // Blank lines before the next header stay below the new key. With the header at 0, a key at 1,
    // a blank at 2 and the next header at 3, the new key goes in at 2.
    size_t at = range.end;
    while (at > range.header + 1 && parsed[at - 1].kind == Kind::Blank) --at;
    return at;
}

void EraseSections(IniFile& file, const std::vector<Parsed>& parsed, const std::wstring& section)
{
    const auto ranges = Sections(parsed, &section);
    // Erasing from the back keeps the indexes of the earlier ranges valid. Afterwards the parsed
    // vector no longer matches the lines.
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
        file.lines.erase(file.lines.begin() + static_cast<long>(it->header), file.lines.begin() + static_cast<long>(it->end));
}

void AppendSection(IniFile& file, const std::wstring& section, std::vector<Line> body)
{
    file.lines.push_back(NewLine(L"[" + section + L"]"));
    for (Line& line : body) file.lines.push_back(std::move(line));
}

}  // namespace
}  // namespace platform

using namespace platform;

DWORD GetPrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR defaultValue, LPWSTR returned,
                               DWORD size, LPCWSTR fileName)
{
    if (!returned || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard lock(g_iniLock);
    const IniFile file = Load(fileName);
    const std::vector<Parsed> parsed = ParseAll(file);
    // A null section asks for the list of section names, and a null key for the key names of the
    // section.
    if (!appName) return CopyList(SectionNames(parsed), returned, size);
    const std::wstring section = TrimmedArg(appName);
    if (!keyName) return CopyList(KeyNames(parsed, section), returned, size);

    const auto ranges = Sections(parsed, &section);
    if (!ranges.empty()) {
        // A key that is present with an empty value returns the empty text, not the default.
        if (const auto at = FindKey(parsed, ranges[0], TrimmedArg(keyName)))
            return CopyValue(StripQuotes(parsed[*at].value), returned, size);
    }
    // Only blanks at the end of the default are dropped; those in front stay.
    std::wstring fallback = defaultValue ? defaultValue : L"";
    while (!fallback.empty() && IsBlank(fallback.back())) fallback.pop_back();
    const DWORD n = CopyValue(fallback, returned, size);
    // Lets the caller tell a default from a stored value. A default that was cut keeps
    // ERROR_MORE_DATA instead.
    if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_FILE_NOT_FOUND);
    return n;
}

UINT GetPrivateProfileIntW(LPCWSTR appName, LPCWSTR keyName, INT defaultValue, LPCWSTR fileName)
{
    if (!appName || !keyName || !fileName) return static_cast<UINT>(defaultValue);
    std::lock_guard lock(g_iniLock);
    const IniFile file = Load(fileName);
    const std::vector<Parsed> parsed = ParseAll(file);
    const std::wstring section = TrimmedArg(appName);
    const auto ranges = Sections(parsed, &section);
    if (ranges.empty()) return static_cast<UINT>(defaultValue);
    const auto at = FindKey(parsed, ranges[0], TrimmedArg(keyName));
    if (!at) return static_cast<UINT>(defaultValue);
    const std::wstring value = StripQuotes(parsed[*at].value);
    // "key=" gives the default, whereas "key=abc" gives 0 because no digit is found.
    if (value.empty()) return static_cast<UINT>(defaultValue);
    // Values beyond the range of LONG are clamped, and a negative one comes back as unsigned: "-5"
    // returns 4294967291.
    return static_cast<UINT>(WcsToLong(value.c_str(), nullptr, 10));
}

DWORD GetPrivateProfileSectionW(LPCWSTR appName, LPWSTR returned, DWORD size, LPCWSTR fileName)
{
    if (!appName || !returned || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard lock(g_iniLock);
    const IniFile file = Load(fileName);
    const std::vector<Parsed> parsed = ParseAll(file);
    const std::wstring section = TrimmedArg(appName);
    std::vector<std::wstring> items;
    const auto ranges = Sections(parsed, &section);
    if (!ranges.empty()) {
        for (size_t i = ranges[0].header + 1; i < ranges[0].end; ++i) {
            if (parsed[i].kind != Kind::Key) continue;
            // Rebuilt from the trimmed parts, so "a = 1" is returned as "a=1". Quotes stay, unlike
            // in GetPrivateProfileStringW.
            items.push_back(parsed[i].hasEquals ? parsed[i].name + L"=" + parsed[i].value : parsed[i].name);
        }
    }
    return CopyList(items, returned, size);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR returned, DWORD size, LPCWSTR fileName)
{
    // The lock is taken by the function called; taking it here as well would block forever.
    return GetPrivateProfileStringW(nullptr, nullptr, nullptr, returned, size, fileName);
}

BOOL WritePrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR value, LPCWSTR fileName)
{
    if (!appName && !keyName && !value) return TRUE;  // Windows' "flush the cache": nothing is cached
    if (!appName || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(g_iniLock);
    IniFile file = Load(fileName);
    const std::vector<Parsed> parsed = ParseAll(file);
    const std::wstring section = OneLine(TrimmedArg(appName).c_str());

    if (!keyName) {
        // Deleting what is not there succeeds without rewriting the file.
        if (Sections(parsed, &section).empty()) return TRUE;
        EraseSections(file, parsed, section);
        return Save(file);
    }
    const std::wstring key = OneLine(TrimmedArg(keyName).c_str());
    const auto ranges = Sections(parsed, &section);
    // The number of lines serves as "not found", since no line has that index.
    size_t at = file.lines.size();
    if (!ranges.empty()) at = FindKey(parsed, ranges[0], key).value_or(at);
    const bool found = at < file.lines.size();
    // A null value deletes the key, while an empty text writes "key=".
    if (!value) {
        if (!found) return TRUE;
        file.lines.erase(file.lines.begin() + static_cast<long>(at));
        return Save(file);
    }
    Line line = NewLine(key + L"=" + OneLine(value));
    if (found) {
        // Keeps the line end the replaced line had, so a file with plain LF does not get a CR LF
        // at this place.
        line.eol = file.lines[at].eol;
        file.lines[at] = std::move(line);
    } else if (!ranges.empty()) {
        file.lines.insert(file.lines.begin() + static_cast<long>(InsertionPoint(parsed, ranges[0])), std::move(line));
    } else {
        // A section that does not exist yet is added at the end of the file, with this key as its
        // only line.
        std::vector<Line> body;
        body.push_back(std::move(line));
        AppendSection(file, section, std::move(body));
    }
    return Save(file);
}

BOOL WritePrivateProfileSectionW(LPCWSTR appName, LPCWSTR keyValues, LPCWSTR fileName)
{
    if (!appName || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(g_iniLock);
    IniFile file = Load(fileName);
    const std::vector<Parsed> parsed = ParseAll(file);
    const std::wstring section = OneLine(TrimmedArg(appName).c_str());
    const auto ranges = Sections(parsed, &section);
    // A null list deletes every section of the name. An empty list instead keeps the first header
    // and clears its body.
    if (!keyValues) {
        if (ranges.empty()) return TRUE;
        EraseSections(file, parsed, section);
        return Save(file);
    }
    std::vector<Line> body;
    // The items are NUL-ended texts closed by an empty one, so the step passes each text and its
    // NUL. They are written as given, with or without '='.
    for (const wchar_t* p = keyValues; *p; p += std::wcslen(p) + 1) body.push_back(NewLine(OneLine(p)));
    if (ranges.empty()) {
        AppendSection(file, section, std::move(body));
        return Save(file);
    }
    // The first section takes the new lines in place of its old ones; later duplicates go.
    const size_t header = ranges[0].header;
    // Everything up to and including the first header is kept with its original bytes, so the
    // header's spelling does not change.
    std::vector<Line> lines(file.lines.begin(), file.lines.begin() + static_cast<long>(header + 1));
    for (Line& line : body) lines.push_back(std::move(line));
    for (size_t i = ranges[0].end; i < file.lines.size(); ++i) {
        bool inDuplicate = false;
        // The ranges still fit here because lines are only moved out of the old vector, which
        // keeps its size until it is replaced below.
        for (size_t r = 1; r < ranges.size(); ++r) inDuplicate |= i >= ranges[r].header && i < ranges[r].end;
        if (!inDuplicate) lines.push_back(std::move(file.lines[i]));
    }
    file.lines = std::move(lines);
    return Save(file);
}

namespace platform {

std::vector<IniSection> ReadIniBytes(std::string_view bytes)
{
    // Works on the caller's bytes alone, so it needs neither a path nor the lock.
    IniFile file;
    ReadBytes(file, bytes);
    const std::vector<Parsed> parsed = ParseAll(file);
    std::vector<IniSection> sections;
    for (const std::wstring& name : SectionNames(parsed)) {
        IniSection section { name, {} };
        // The name comes from these same parsed lines, so at least one section matches and front()
        // has an element.
        const auto range = Sections(parsed, &name).front();
        // KeyNames reads the same first section that is searched here, so FindKey finds each of
        // its names and the result can be dereferenced. For a repeated key the first value is
        // used.
        for (const std::wstring& key : KeyNames(parsed, name))
            section.keys.emplace_back(key, StripQuotes(parsed[*FindKey(parsed, range, key)].value));
        sections.push_back(std::move(section));
    }
    return sections;
}

}  // namespace platform
