#include "sdk/json/reader.h"

#include <charconv>
#include <cwchar>

namespace Json {
namespace {

bool containsNewLine(const wchar_t* begin, const wchar_t* end)
{
    for (; begin < end; ++begin) {
        if (*begin == L'\n' || *begin == L'\r') return true;
    }
    return false;
}

// Line ends of a comment become "\n": CR LF pairs and lone CRs alike.
std::wstring normalizeEol(const wchar_t* begin, const wchar_t* end)
{
    std::wstring text;
    text.reserve(static_cast<std::size_t>(end - begin));
    for (const wchar_t* p = begin; p != end; ++p) {
        if (*p == L'\r') {
            if (p + 1 != end && p[1] == L'\n') ++p;
            text += L'\n';
        } else {
            text += *p;
        }
    }
    return text;
}

int hexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

}  // namespace

Reader::Reader() = default;

Reader::~Reader() = default;

bool Reader::parse(const std::wstring& document, Value& root, bool collectComments)
{
    m_document = document;
    return parse(m_document.data(), m_document.data() + m_document.size(), root, collectComments);
}

bool Reader::parse(std::wistream& stream, Value& root, bool collectComments)
{
    // U+FFFF is the end-of-file character of the wide streams the format was made with.
    std::wstring document;
    std::getline(stream, document, static_cast<wchar_t>(0xFFFF));
    m_document = std::move(document);
    return parse(m_document.data(), m_document.data() + m_document.size(), root, collectComments);
}

bool Reader::parse(const wchar_t* begin, const wchar_t* end, Value& root, bool /*collectComments*/)
{
    m_begin = begin;
    m_end = end;
    m_current = begin;
    m_lastValueEnd = nullptr;
    m_lastValue = nullptr;
    m_commentsBefore.clear();
    m_errors.clear();
    m_nodes.clear();
    m_nodes.push_back(&root);
    m_depth = 0;
    m_collectComments = m_allowComments;

    const bool successful = readValue();
    Token token;
    skipCommentTokens(token);
    if (m_collectComments && !m_commentsBefore.empty()) {
        root.setComment(m_commentsBefore, commentAfter);
        m_commentsBefore.clear();
    }
    return successful;
}

bool Reader::readValue()
{
    if (m_depth >= stackLimit) throwRuntimeError(L"Exceeded stackLimit in readValue().");
    ++m_depth;

    Token token;
    skipCommentTokens(token);
    if (m_collectComments && !m_commentsBefore.empty()) {
        currentValue().setComment(m_commentsBefore, commentBefore);
        m_commentsBefore.clear();
    }

    bool successful = true;
    switch (token.type) {
    case tokenObjectBegin:
        successful = readObject(token);
        currentValue().setOffsetLimit(offsetOf(m_current));
        break;
    case tokenArrayBegin:
        successful = readArray(token);
        currentValue().setOffsetLimit(offsetOf(m_current));
        break;
    case tokenNumber:
        successful = decodeNumber(token);
        break;
    case tokenString: {
        const wchar_t* begin = token.start + 1;
        const wchar_t* end = token.end - 1;
        if (std::wmemchr(begin, L'\\', static_cast<std::size_t>(end - begin)) == nullptr) {
            Value decoded(begin, end);
            currentValue().swapPayload(decoded);
        } else if (decodeString(token, m_scratch)) {
            Value decoded(m_scratch.data(), m_scratch.data() + m_scratch.size());
            currentValue().swapPayload(decoded);
        } else {
            successful = false;
            break;
        }
        currentValue().setOffsetStart(offsetOf(token.start));
        currentValue().setOffsetLimit(offsetOf(token.end));
        break;
    }
    case tokenTrue:
    case tokenFalse:
    case tokenNull: {
        Value decoded = token.type == tokenNull ? Value() : Value(token.type == tokenTrue);
        currentValue().swapPayload(decoded);
        currentValue().setOffsetStart(offsetOf(token.start));
        currentValue().setOffsetLimit(offsetOf(token.end));
        break;
    }
    default:
        currentValue().setOffsetStart(offsetOf(token.start));
        currentValue().setOffsetLimit(offsetOf(token.end));
        --m_depth;
        return addError(L"Syntax error: value, object or array expected.", token);
    }

    if (m_collectComments) {
        m_lastValueEnd = m_current;
        m_lastValue = &currentValue();
    }
    --m_depth;
    return successful;
}

void Reader::skipCommentTokens(Token& token)
{
    do {
        readToken(token);
    } while (token.type == tokenComment);
}

bool Reader::readToken(Token& token)
{
    skipSpaces();
    token.start = m_current;
    bool ok = true;
    if (m_current == m_end) {
        token.type = tokenEndOfStream;
        token.end = m_current;
        return true;
    }
    const wchar_t c = *m_current++;
    switch (c) {
    case L'{': token.type = tokenObjectBegin; break;
    case L'}': token.type = tokenObjectEnd; break;
    case L'[': token.type = tokenArrayBegin; break;
    case L']': token.type = tokenArrayEnd; break;
    case L'"':
        token.type = tokenString;
        ok = readString();
        break;
    case L'/':
        token.type = tokenComment;
        ok = readComment();
        break;
    case L'0': case L'1': case L'2': case L'3': case L'4':
    case L'5': case L'6': case L'7': case L'8': case L'9':
    case L'-':
        token.type = tokenNumber;
        readNumber();
        break;
    case L't':
        token.type = tokenTrue;
        ok = match(L"rue", 3);
        break;
    case L'f':
        token.type = tokenFalse;
        ok = match(L"alse", 4);
        break;
    case L'n':
        token.type = tokenNull;
        ok = match(L"ull", 3);
        break;
    case L',': token.type = tokenArraySeparator; break;
    case L':': token.type = tokenMemberSeparator; break;
    default: ok = false; break;
    }
    if (!ok) token.type = tokenError;
    token.end = m_current;
    return ok;
}

void Reader::skipSpaces()
{
    while (m_current != m_end) {
        const wchar_t c = *m_current;
        if (c != L' ' && c != L'\t' && c != L'\r' && c != L'\n') break;
        ++m_current;
    }
}

bool Reader::match(const wchar_t* pattern, int length)
{
    if (m_end - m_current < length) return false;
    if (std::wmemcmp(m_current, pattern, static_cast<std::size_t>(length)) != 0) return false;
    m_current += length;
    return true;
}

bool Reader::readComment()
{
    const wchar_t* commentBegin = m_current - 1;
    if (m_current == m_end) return false;
    const wchar_t c = *m_current++;
    if (c == L'*') {
        if (!readCStyleComment()) return false;
    } else if (c == L'/') {
        readCppStyleComment();
    } else {
        return false;
    }
    if (!m_collectComments) return true;
    CommentPlacement placement = commentBefore;
    if (m_lastValueEnd != nullptr && !containsNewLine(m_lastValueEnd, commentBegin)) {
        if (c != L'*' || !containsNewLine(commentBegin, m_current)) placement = commentAfterOnSameLine;
    }
    addComment(commentBegin, m_current, placement);
    return true;
}

bool Reader::readCStyleComment()
{
    while (m_end - m_current >= 2) {
        if (m_current[0] == L'*' && m_current[1] == L'/') {
            m_current += 2;
            return true;
        }
        ++m_current;
    }
    m_current = m_end;
    return false;
}

void Reader::readCppStyleComment()
{
    while (m_current != m_end) {
        const wchar_t c = *m_current++;
        if (c == L'\n') return;
        if (c == L'\r') {
            if (m_current != m_end && *m_current == L'\n') ++m_current;
            return;
        }
    }
}

void Reader::addComment(Location begin, Location end, CommentPlacement placement)
{
    std::wstring normalized = normalizeEol(begin, end);
    if (placement == commentAfterOnSameLine) {
        m_lastValue->setComment(normalized, commentAfterOnSameLine);
    } else {
        m_commentsBefore += normalized;
    }
}

bool Reader::readString()
{
    while (m_current != m_end) {
        const wchar_t c = *m_current++;
        if (c == L'"') return true;
        if (c == L'\\') {
            if (m_current == m_end) return false;
            ++m_current;
        }
    }
    return false;
}

void Reader::readNumber()
{
    auto digits = [this] {
        while (m_current != m_end && *m_current >= L'0' && *m_current <= L'9') ++m_current;
    };
    digits();
    if (m_current != m_end && *m_current == L'.') {
        ++m_current;
        digits();
    }
    if (m_current != m_end && (*m_current == L'e' || *m_current == L'E')) {
        ++m_current;
        if (m_current != m_end && (*m_current == L'+' || *m_current == L'-')) ++m_current;
        digits();
    }
}

bool Reader::readObject(const Token& token)
{
    Value init(objectValue);
    currentValue().swapPayload(init);
    currentValue().setOffsetStart(offsetOf(token.start));

    Token tokenName;
    // The last member name read: a "}" is welcome only while it is empty.
    bool lastNameEmpty = true;
    while (readToken(tokenName)) {
        bool initialTokenOk = true;
        while (tokenName.type == tokenComment && initialTokenOk) initialTokenOk = readToken(tokenName);
        if (!initialTokenOk) break;
        if (tokenName.type == tokenObjectEnd && lastNameEmpty) return true;
        if (tokenName.type != tokenString) break;

        const wchar_t* nameBegin = tokenName.start + 1;
        const wchar_t* nameEnd = tokenName.end - 1;
        if (std::wmemchr(nameBegin, L'\\', static_cast<std::size_t>(nameEnd - nameBegin)) != nullptr) {
            if (!decodeString(tokenName, m_scratch)) return recoverFromError(tokenObjectEnd);
            nameBegin = m_scratch.data();
            nameEnd = m_scratch.data() + m_scratch.size();
        }
        lastNameEmpty = nameBegin == nameEnd;

        Token colon;
        if (!readToken(colon) || colon.type != tokenMemberSeparator)
            return addErrorAndRecover(L"Missing ':' after object member name", colon, tokenObjectEnd);

        Value& value = currentValue().resolveReference(nameBegin, nameEnd);
        m_nodes.push_back(&value);
        const bool ok = readValue();
        m_nodes.pop_back();
        if (!ok) return recoverFromError(tokenObjectEnd);

        Token comma;
        if (!readToken(comma) ||
            (comma.type != tokenObjectEnd && comma.type != tokenArraySeparator && comma.type != tokenComment)) {
            return addErrorAndRecover(L"Missing ',' or '}' in object declaration", comma, tokenObjectEnd);
        }
        bool finalizeTokenOk = true;
        while (comma.type == tokenComment && finalizeTokenOk) finalizeTokenOk = readToken(comma);
        if (comma.type == tokenObjectEnd) return true;
    }
    return addErrorAndRecover(L"Missing '}' or object member name", tokenName, tokenObjectEnd);
}

bool Reader::readArray(const Token& token)
{
    Value init(arrayValue);
    currentValue().swapPayload(init);
    currentValue().setOffsetStart(offsetOf(token.start));

    skipSpaces();
    if (m_current != m_end && *m_current == L']') {
        Token endArray;
        readToken(endArray);
        return true;
    }
    for (ArrayIndex index = 0;; ++index) {
        Value& value = currentValue()[index];
        m_nodes.push_back(&value);
        bool ok = readValue();
        m_nodes.pop_back();
        if (!ok) return recoverFromError(tokenArrayEnd);

        Token currentToken;
        ok = readToken(currentToken);
        while (currentToken.type == tokenComment && ok) ok = readToken(currentToken);
        const bool badTokenType = currentToken.type != tokenArraySeparator && currentToken.type != tokenArrayEnd;
        if (!ok || badTokenType)
            return addErrorAndRecover(L"Missing ',' or ']' in array declaration", currentToken, tokenArrayEnd);
        if (currentToken.type == tokenArrayEnd) return true;
    }
}

bool Reader::decodeNumber(const Token& token)
{
    const wchar_t* current = token.start;
    const bool isNegative = *current == L'-';
    if (isNegative) ++current;
    const LargestUInt maxValue = isNegative ? LargestUInt(9223372036854775807LL) + 1 : ~LargestUInt(0);
    LargestUInt value = 0;
    for (; current < token.end; ++current) {
        const wchar_t c = *current;
        if (c < L'0' || c > L'9') return decodeDouble(token);
        const auto digit = static_cast<unsigned>(c - L'0');
        if (value > (maxValue - digit) / 10) return decodeDouble(token);
        value = value * 10 + digit;
    }
    Value decoded;
    if (isNegative)
        decoded = value == maxValue ? Value(static_cast<LargestInt>(-9223372036854775807LL - 1))
                                    : Value(-static_cast<LargestInt>(value));
    else if (value <= 2147483647u)
        decoded = Value(static_cast<LargestInt>(value));
    else
        decoded = Value(value);
    currentValue().swapPayload(decoded);
    currentValue().setOffsetStart(offsetOf(token.start));
    currentValue().setOffsetLimit(offsetOf(token.end));
    return true;
}

bool Reader::decodeDouble(const Token& token)
{
    // The token holds only ASCII: digits, "-", "+", ".", "e" and "E".
    const auto length = static_cast<std::size_t>(token.end - token.start);
    char small[64];
    std::string large;
    char* narrow = small;
    if (length > sizeof(small)) {
        large.resize(length);
        narrow = large.data();
    }
    for (std::size_t i = 0; i < length; ++i) narrow[i] = static_cast<char>(token.start[i]);
    double value = 0.0;
    const char* last = narrow + length;
    const auto result = std::from_chars(narrow, last, value);
    if (result.ec != std::errc() || result.ptr != last)
        return addError(L"'" + std::wstring(token.start, token.end) + L"' is not a number.", token);
    Value decoded(value);
    currentValue().swapPayload(decoded);
    currentValue().setOffsetStart(offsetOf(token.start));
    currentValue().setOffsetLimit(offsetOf(token.end));
    return true;
}

bool Reader::decodeString(const Token& token, std::wstring& decoded)
{
    decoded.clear();
    decoded.reserve(static_cast<std::size_t>(token.end - token.start - 2));
    const wchar_t* current = token.start + 1;
    const wchar_t* end = token.end - 1;
    while (current != end) {
        const wchar_t c = *current++;
        if (c != L'\\') {
            decoded += c;
            continue;
        }
        if (current == end) return addError(L"Empty escape sequence in string", token, current);
        const wchar_t escape = *current++;
        switch (escape) {
        case L'"': decoded += L'"'; break;
        case L'/': decoded += L'/'; break;
        case L'\\': decoded += L'\\'; break;
        case L'b': decoded += L'\b'; break;
        case L'f': decoded += L'\f'; break;
        case L'n': decoded += L'\n'; break;
        case L'r': decoded += L'\r'; break;
        case L't': decoded += L'\t'; break;
        case L'u': {
            unsigned unicode = 0;
            if (!decodeUnicodeCodePoint(token, current, end, unicode)) return false;
            decoded += static_cast<wchar_t>(unicode);
            break;
        }
        default: return addError(L"Bad escape sequence in string", token, current);
        }
    }
    return true;
}

// A surrogate pair becomes its one character; a lone low surrogate is kept as it is.
bool Reader::decodeUnicodeCodePoint(const Token& token, Location& current, Location end, unsigned& unicode)
{
    if (!decodeUnicodeEscapeSequence(token, current, end, unicode)) return false;
    if (unicode < 0xD800 || unicode > 0xDBFF) return true;
    if (end - current < 6)
        return addError(L"additional six characters expected to parse unicode surrogate pair.", token, current);
    if (*current++ != L'\\' || *current++ != L'u') {
        return addError(L"expecting another \\u token to begin the second half of a unicode surrogate pair", token,
                        current);
    }
    unsigned second = 0;
    if (!decodeUnicodeEscapeSequence(token, current, end, second)) return false;
    unicode = 0x10000 + ((unicode & 0x3FF) << 10) + (second & 0x3FF);
    return true;
}

bool Reader::decodeUnicodeEscapeSequence(const Token& token, Location& current, Location end, unsigned& unicode)
{
    if (end - current < 4)
        return addError(L"Bad unicode escape sequence in string: four digits expected.", token, current);
    unicode = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(*current++);
        if (digit < 0)
            return addError(L"Bad unicode escape sequence in string: hexadecimal digit expected.", token, current);
        unicode = unicode * 16 + static_cast<unsigned>(digit);
    }
    return true;
}

bool Reader::addError(const wchar_t* message, const Token& token, Location extra)
{
    return addError(std::wstring(message), token, extra);
}

bool Reader::addError(std::wstring message, const Token& token, Location extra)
{
    m_errors.push_back(ErrorInfo { token, std::move(message), extra });
    return false;
}

// Skips to the container's own closing token; errors met on the way are dropped.
bool Reader::recoverFromError(TokenType skipUntilToken)
{
    const std::size_t errorCount = m_errors.size();
    Token skip;
    for (;;) {
        readToken(skip);
        if (skip.type == skipUntilToken || skip.type == tokenEndOfStream) break;
    }
    m_errors.resize(errorCount);
    return false;
}

bool Reader::addErrorAndRecover(const wchar_t* message, const Token& token, TokenType skipUntilToken)
{
    addError(message, token);
    return recoverFromError(skipUntilToken);
}

}  // namespace Json
