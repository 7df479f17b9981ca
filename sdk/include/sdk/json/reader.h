// Json::Reader: JSON text held as wide characters into a Json::Value tree.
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

private:
    friend struct ReaderTestAccess;

    using Location = const wchar_t*;

    enum TokenType {
        tokenEndOfStream = 0,
        tokenObjectBegin,
        tokenObjectEnd,
        tokenArrayBegin,
        tokenArrayEnd,
        tokenString,
        tokenNumber,
        tokenTrue,
        tokenFalse,
        tokenNull,
        tokenArraySeparator,
        tokenMemberSeparator,
        tokenComment,
        tokenError,
    };

    struct Token {
        TokenType type { tokenEndOfStream };
        Location start { nullptr };
        Location end { nullptr };
    };

    struct ErrorInfo {
        Token token;
        std::wstring message;
        Location extra { nullptr };
    };

    bool readToken(Token& token);
    void skipCommentTokens(Token& token);
    void skipSpaces();
    bool match(const wchar_t* pattern, int length);
    bool readComment();
    bool readCStyleComment();
    void readCppStyleComment();
    bool readString();
    void readNumber();
    bool readValue();
    bool readObject(const Token& token);
    bool readArray(const Token& token);
    bool decodeNumber(const Token& token);
    bool decodeDouble(const Token& token);
    bool decodeString(const Token& token, std::wstring& decoded);
    bool decodeUnicodeCodePoint(const Token& token, Location& current, Location end, unsigned& unicode);
    bool decodeUnicodeEscapeSequence(const Token& token, Location& current, Location end, unsigned& unicode);
    bool addError(const wchar_t* message, const Token& token, Location extra = nullptr);
    bool addError(std::wstring message, const Token& token, Location extra = nullptr);
    bool recoverFromError(TokenType skipUntilToken);
    bool addErrorAndRecover(const wchar_t* message, const Token& token, TokenType skipUntilToken);
    void addComment(Location begin, Location end, CommentPlacement placement);
    Value& currentValue() { return *m_nodes.back(); }
    std::ptrdiff_t offsetOf(Location location) const { return location - m_begin; }

    std::wstring m_document;
    Location m_begin { nullptr };
    Location m_end { nullptr };
    Location m_current { nullptr };
    std::vector<Value*> m_nodes;
    std::vector<ErrorInfo> m_errors;
    Location m_lastValueEnd { nullptr };
    Value* m_lastValue { nullptr };
    std::wstring m_commentsBefore;
    bool m_allowComments { true };
    bool m_collectComments { true };
    int m_depth { 0 };
    // Decoding buffer reused across strings of one parse.
    std::wstring m_scratch;
};

}  // namespace Json
