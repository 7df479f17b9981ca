/*
 * Keeps text in one std::wstring, m_text, behind an interface of int positions and counts in which
 * -1 means not found. Extracting calls return a new string, while editing calls change m_text in
 * place and return the string itself, a count or the new length. Direct writing comes in pairs:
 * GetBuffer or GetBufferSetLength hands out a pointer into m_text, and ReleaseBuffer afterwards
 * sets the length to match what was written. Slices clamp their arguments to the text, so an
 * oversized count yields a shorter result and no exception.
 */
#include "platform/afx/afxstr.h"

#include <cwchar>
#include <cwctype>

#include "platform/afx/afxres.h"
#include "platform/codec.h"
#include "platform/format.h"

namespace {

// The test of ch keeps a null character from matching, since wcschr also finds the terminator. A
// null set contains nothing, so SpanIncluding(nullptr) is empty, SpanExcluding(nullptr) gives the
// whole string and trimming removes nothing.
bool Contains(const wchar_t* chars, wchar_t ch) { return chars && ch && std::wcschr(chars, ch); }

bool IsSpace(wchar_t ch) { return std::iswspace(static_cast<wint_t>(ch)) != 0; }

int Clamp(int value, int low, int high) { return std::min(std::max(value, low), high); }

}  // namespace

CString::CString(const char* text) : m_text(text ? platform::AnsiToWide(text) : std::wstring()) {}

wchar_t* CString::GetBuffer(int minLength)
{
    // Only grows, never cuts. With "ab" and a minimum of 10 the length is 10 until ReleaseBuffer
    // brings it back to 2. The pointer holds until the string is next changed.
    if (minLength > GetLength()) m_text.resize(static_cast<size_t>(minLength));
    return m_text.data();
}

wchar_t* CString::GetBufferSetLength(int length)
{
    m_text.resize(static_cast<size_t>(std::max(length, 0)));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) newLength = static_cast<int>(std::wcslen(m_text.c_str()));
    // The minimum keeps the string from growing: on a buffer of 10 characters, ReleaseBuffer(50)
    // leaves 10.
    m_text.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

void CString::Format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const wchar_t* format, va_list args)
{
    // The new text is complete before it replaces m_text, so an argument may point into this very
    // string.
    m_text = format ? platform::VFormatW(format, args) : std::wstring();
}

void CString::AppendFormat(const wchar_t* format, ...)
{
    if (!format) return;
    va_list args;
    va_start(args, format);
    m_text += platform::VFormatW(format, args);
    va_end(args);
}

BOOL CString::LoadString(UINT id)
{
    const std::wstring* text = AfxFindStringResource(id);
    // A missing resource leaves the current text untouched.
    if (!text) return FALSE;
    m_text = *text;
    return TRUE;
}

int CString::Find(wchar_t ch, int start) const
{
    if (start < 0 || start >= GetLength()) return -1;
    const auto at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const wchar_t* sub, int start) const
{
    // A start equal to the length is allowed here, unlike in the character search: an empty text
    // sought from position 3 of "abc" is found at 3.
    if (!sub || start < 0 || start > GetLength()) return -1;
    const auto at = m_text.find(sub, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const
{
    const auto at = m_text.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const wchar_t* chars) const
{
    if (!chars || !*chars) return -1;
    const auto at = m_text.find_first_of(chars);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    // The start is clamped first, so the room left for the count can't be negative. On "hello",
    // Mid(3, 10) gives "lo", and Mid(-2, 3) gives "hel", as a negative start doesn't shorten the
    // count.
    first = Clamp(first, 0, GetLength());
    count = Clamp(count, 0, GetLength() - first);
    return CString(m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const
{
    count = Clamp(count, 0, GetLength());
    return CString(m_text.substr(static_cast<size_t>(GetLength() - count)));
}

CString CString::SpanIncluding(const wchar_t* chars) const
{
    int n = 0;
    while (n < GetLength() && Contains(chars, m_text[static_cast<size_t>(n)])) ++n;
    return Left(n);
}

CString CString::SpanExcluding(const wchar_t* chars) const
{
    int n = 0;
    while (n < GetLength() && !Contains(chars, m_text[static_cast<size_t>(n)])) ++n;
    return Left(n);
}

// The caller begins with start 0 and repeats until it becomes -1. Runs of delimiters count as one:
// "a,,b" split at commas gives "a" with start 2, then "b" with start 5, then an empty string with
// start -1.
CString CString::Tokenize(const wchar_t* delimiters, int& start) const
{
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return {};
    }
    int first = start;
    while (first < GetLength() && Contains(delimiters, m_text[static_cast<size_t>(first)])) ++first;
    if (first >= GetLength()) {
        start = -1;
        return {};
    }
    int end = first;
    while (end < GetLength() && !Contains(delimiters, m_text[static_cast<size_t>(end)])) ++end;
    start = end + 1;
    return Mid(first, end - first);
}

CString& CString::TrimLeft()
{
    size_t n = 0;
    while (n < m_text.size() && IsSpace(m_text[n])) ++n;
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    size_t n = m_text.size();
    while (n > 0 && IsSpace(m_text[n - 1])) --n;
    m_text.resize(n);
    return *this;
}

CString& CString::TrimLeft(const wchar_t* chars)
{
    size_t n = 0;
    while (n < m_text.size() && Contains(chars, m_text[n])) ++n;
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimRight(const wchar_t* chars)
{
    size_t n = m_text.size();
    while (n > 0 && Contains(chars, m_text[n - 1])) --n;
    m_text.resize(n);
    return *this;
}

CString& CString::TrimLeft(wchar_t ch)
{
    // Makes a one-character set for the other overload; a null character makes an empty set, which
    // trims nothing.
    const wchar_t chars[2] { ch, 0 };
    return TrimLeft(chars);
}

CString& CString::TrimRight(wchar_t ch)
{
    const wchar_t chars[2] { ch, 0 };
    return TrimRight(chars);
}

// Trimming the right end first leaves fewer characters to move when the left end is erased.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(wchar_t ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const wchar_t* chars) { return TrimRight(chars).TrimLeft(chars); }

CString& CString::MakeUpper()
{
    for (auto& ch : m_text) ch = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
    return *this;
}

CString& CString::MakeLower()
{
    for (auto& ch : m_text) ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

int CString::Replace(wchar_t from, wchar_t to)
{
    int count = 0;
    for (auto& ch : m_text) {
        if (ch != from) continue;
        ch = to;
        ++count;
    }
    return count;
}

int CString::Replace(const wchar_t* from, const wchar_t* to)
{
    // An empty search text would match at every position, so it is refused.
    if (!from || !*from) return 0;
    const std::wstring_view what(from);
    const std::wstring with(to ? to : L"");
    int count = 0;
    // The search goes on behind the inserted text, so a replacement that contains the search text
    // isn't replaced again: "aa" with "a" changed to "aa" becomes "aaaa" with a count of 2.
    for (size_t at = m_text.find(what); at != std::wstring::npos; at = m_text.find(what, at + with.size())) {
        m_text.replace(at, what.size(), with);
        ++count;
    }
    return count;
}

int CString::Remove(wchar_t ch)
{
    const auto before = m_text.size();
    std::erase(m_text, ch);
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, wchar_t ch)
{
    const wchar_t text[2] { ch, 0 };
    return Insert(index, text);
}

int CString::Insert(int index, const wchar_t* text)
{
    index = Clamp(index, 0, GetLength());
    if (text) m_text.insert(static_cast<size_t>(index), text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    index = std::max(index, 0);
    // A count beyond the end removes just what is there.
    if (index < GetLength() && count > 0) m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

int CString::Compare(const wchar_t* other) const
{
    const int c = std::wcscmp(m_text.c_str(), other ? other : L"");
    // wcscmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CString::CompareNoCase(const wchar_t* other) const
{
    // Works on lower-case copies, so neither text is changed.
    CString a(*this), b(other);
    return a.MakeLower().Compare(b.MakeLower());
}
