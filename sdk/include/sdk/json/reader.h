// Json::Reader: JSON text, held as wide characters or as UTF-8 bytes, into a Json::Value tree.
//
// Lenient: comments of both C forms are allowed between tokens and stay on the values they
// belong to; numbers may carry leading zeros; text after the root value is ignored.
// A reader serves one parse at a time on one thread; the nesting count belongs to the parse.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "sdk/json/value.h"

namespace Json {

class Reader {
public:
    // Values nested deeper than this throw RuntimeError out of parse.
    static constexpr int stackLimit = 1000;

    Reader();
    ~Reader();

    // True when the root value was read without error; on false the root keeps what was
    // built before the first error. collectComments changes nothing: comments are allowed.
    bool parse(const std::wstring& document, Value& root, bool collectComments = true);
    bool parse(const wchar_t* begin, const wchar_t* end, Value& root, bool collectComments = true);
    // Reads up to the end of the stream or the first U+FFFF, whichever comes first.
    bool parse(std::wistream& stream, Value& root, bool collectComments = true);
    // UTF-8 bytes, read as if first decoded to wide characters (a malformed sequence is one
    // U+FFFD); offsets still count wide characters.
    bool parseUtf8(const char* begin, const char* end, Value& root);
    bool parseUtf8(const std::string& document, Value& root);

private:
    friend struct ReaderTestAccess;

    // The parse itself, over wide characters or UTF-8 bytes; one per parse call.
    template <typename Unit>
    class Parser;

    struct ErrorInfo {
        int tokenType { 0 };
        // Offsets, in wide characters, of the offending token and of the fault inside it.
        std::ptrdiff_t tokenStart { 0 };
        std::ptrdiff_t tokenEnd { 0 };
        std::wstring message;
        std::ptrdiff_t extra { -1 };
    };

    template <typename Unit>
    bool run(const Unit* begin, const Unit* end, Value& root);

    std::wstring m_document;
    std::vector<ErrorInfo> m_errors;
    // Decoding buffer reused across strings and parses.
    std::wstring m_scratch;
};

}  // namespace Json
