// CString: the framework's wide text value, over std::wstring.
//
// Format goes through the platform's wide formatter, so formats read the Windows way. A
// CString is not passed through `...` (it is no single pointer here): pass GetString().
#pragma once

#include <algorithm>
#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/wintypes.h"

// The framework's text types are wide throughout.
using TCHAR = wchar_t;
using LPTSTR = wchar_t*;
using LPCTSTR = const wchar_t*;
#ifndef _T
// The paste happens before the argument is expanded, so x must be a literal: _T("a") gives L"a",
// but _T(NAME) gives the identifier LNAME.
#define _T(x) L##x
#endif

// The text is a counted std::wstring, so it may hold null characters in its middle. The inline
// constructors, assignments and appends that take a wide pointer treat null as empty text, because
// std::wstring itself must not be given a null pointer.
class CString {
public:
    CString() = default;
    CString(const wchar_t* text) : m_text(text ? text : L"") {}
    // Reads exactly `length` characters and does not stop at a terminator, so the source must hold
    // that many. A negative length counts as 0; (L"abcdef", 3) gives "abc".
    CString(const wchar_t* text, int length) : m_text(text ? std::wstring(text, std::max(length, 0)) : std::wstring()) {}
    // A zero or negative repeat gives empty text; the clamp comes before the cast, which would
    // turn -1 into a huge size.
    CString(wchar_t ch, int repeat = 1) : m_text(static_cast<size_t>(std::max(repeat, 0)), ch) {}
    CString(const std::wstring& text) : m_text(text) {}
    CString(std::wstring&& text) : m_text(std::move(text)) {}
    // Narrow text is in the ANSI code page, as on Windows.
    CString(const char* text);

    // Counts wchar_t units, embedded nulls included, so it can exceed the length that a reader of
    // GetString() finds by looking for the terminator.
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const wchar_t* GetString() const { return m_text.c_str(); }
    // The pointer leads into m_text: it dies with this object and may dangle after any change to
    // the text. Do not keep one taken from a temporary.
    operator const wchar_t*() const { return m_text.c_str(); }
    const std::wstring& str() const { return m_text; }

    // at() checks the index and throws std::out_of_range. On "abc" the index 3 throws instead of
    // giving the terminator, and -1 throws too, since the cast makes it huge.
    wchar_t GetAt(int index) const { return m_text.at(static_cast<size_t>(index)); }
    wchar_t operator[](int index) const { return GetAt(index); }
    // Has the same bounds as GetAt, so it can replace a character but not append one.
    void SetAt(int index, wchar_t ch) { m_text.at(static_cast<size_t>(index)) = ch; }

    // The buffer holds at least `minLength` characters and the terminator; ReleaseBuffer(-1)
    // takes the length up to the first terminator.
    wchar_t* GetBuffer(int minLength = 0);
    wchar_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    void Format(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list args);
    void AppendFormat(const wchar_t* format, ...);
    BOOL LoadString(UINT id);  // from the resources of the current module state

    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* sub, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const wchar_t* chars) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const wchar_t* chars) const;
    CString SpanExcluding(const wchar_t* chars) const;
    // The method is const and keeps no position itself; the scan's place lives in the caller's
    // `start`, so pass the same variable to each call.
    CString Tokenize(const wchar_t* delimiters, int& start) const;

    // The trimming and case calls change this text and return a reference to it, so they chain;
    // Mid, Left and Right return new strings.
    CString& Trim();
    CString& Trim(wchar_t ch);
    CString& Trim(const wchar_t* chars);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t ch);
    CString& TrimLeft(const wchar_t* chars);
    CString& TrimRight();
    CString& TrimRight(wchar_t ch);
    CString& TrimRight(const wchar_t* chars);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    int Replace(wchar_t from, wchar_t to);
    int Replace(const wchar_t* from, const wchar_t* to);
    int Remove(wchar_t ch);
    int Insert(int index, wchar_t ch);
    int Insert(int index, const wchar_t* text);
    int Delete(int index, int count = 1);

    int Compare(const wchar_t* other) const;
    int CompareNoCase(const wchar_t* other) const;

    CString& operator=(const wchar_t* text)
    {
        m_text = text ? text : L"";
        return *this;
    }
    // The result has length 1 even for L'\0', so assigning a null character does not empty the
    // text.
    CString& operator=(wchar_t ch)
    {
        m_text.assign(1, ch);
        return *this;
    }
    CString& operator+=(const CString& other)
    {
        m_text += other.m_text;
        return *this;
    }
    CString& operator+=(const wchar_t* text)
    {
        // Appending a null pointer leaves the text as it was.
        if (text) m_text += text;
        return *this;
    }
    CString& operator+=(wchar_t ch)
    {
        m_text += ch;
        return *this;
    }

    // As friends these also accept a raw pointer or a character on the left, which a member
    // operator could not.
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
    friend CString operator+(const CString& a, const wchar_t* b) { return CString(a.m_text + (b ? b : L"")); }
    friend CString operator+(const wchar_t* a, const CString& b) { return CString((a ? a : L"") + b.m_text); }
    friend CString operator+(const CString& a, wchar_t b) { return CString(a.m_text + b); }
    friend CString operator+(wchar_t a, const CString& b) { return CString(a + b.m_text); }

    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    // Without the overloads for pointers, comparing with a literal would be ambiguous: either the
    // literal becomes a CString or this object becomes a pointer.
    friend bool operator==(const CString& a, const wchar_t* b) { return a.Compare(b) == 0; }
    friend bool operator==(const wchar_t* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
    friend bool operator!=(const wchar_t* a, const CString& b) { return !(a == b); }
    // Orders by character value, without locale or case folding, so "Z" (90) comes before "a"
    // (97).
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }
    friend bool operator<(const CString& a, const wchar_t* b) { return a.Compare(b) < 0; }
    friend bool operator>(const CString& a, const CString& b) { return a.m_text > b.m_text; }
    friend bool operator>(const CString& a, const wchar_t* b) { return a.Compare(b) > 0; }
    friend bool operator<=(const CString& a, const CString& b) { return a.m_text <= b.m_text; }
    friend bool operator>=(const CString& a, const CString& b) { return a.m_text >= b.m_text; }

private:
    std::wstring m_text;
};

using CStringW = CString;
