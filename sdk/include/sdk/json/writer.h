// JSON writers: a Json::Value into JSON text held as wide characters. Characters from
// U+0080 up are written unchanged; the caller encodes the text, or takes the compact
// text as UTF-8 from FastWriter::writeUtf8. A writer belongs to one call on one thread;
// several threads may write the same unchanging value at once.
#pragma once

#include <string>
#include <vector>

#include "sdk/json/value.h"

namespace Json {

class Writer {
public:
    virtual ~Writer();
    virtual std::wstring write(const Value& root) = 0;
};

// Compact one-line text ending with one line feed; comments are not written.
class FastWriter : public Writer {
public:
    ~FastWriter() override;
    std::wstring write(const Value& root) override;
    // The same text as UTF-8 bytes, encoded as the text codec encodes wide text.
    std::string writeUtf8(const Value& root);

private:
    template <typename Text>
    class Output;

    std::wstring m_document;
};

// Indented text, one tab per level, with the values' comments.
class StyledWriter : public Writer {
public:
    ~StyledWriter() override;
    std::wstring write(const Value& root) override;

private:
    void writeValue(const Value& value);
    void writeObjectValue(const Value& value);
    void writeArrayValue(const Value& value);
    bool isMultilineArray(const Value& value);
    void pushValue(const std::wstring& text);
    void writeIndent();
    void writeWithIndent(const std::wstring& text);
    void indent();
    void unindent();
    void writeCommentBeforeValue(const Value& value);
    void writeCommentAfterValueOnSameLine(const Value& value);

    std::vector<std::wstring> m_childValues;
    std::wstring m_document;
    std::wstring m_indentString;
    unsigned m_rightMargin { 74 };
    unsigned m_indentSize { 1 };
    bool m_addChildValues { false };
};

}  // namespace Json
