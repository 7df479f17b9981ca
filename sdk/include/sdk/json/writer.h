// JSON writers: a Json::Value into JSON text held as wide characters. Characters from
// U+0080 up are written unchanged; the caller encodes the text, or takes it as UTF-8 from
// writeUtf8. A writer belongs to one call on one thread; several threads may write the same
// unchanging value at once.
#pragma once

#include <string>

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
    // The same text as UTF-8 bytes, encoded as the text codec encodes wide text.
    std::string writeUtf8(const Value& root);

private:
    template <typename Room>
    class Output;

    unsigned m_rightMargin { 74 };
    unsigned m_indentSize { 1 };
};

}  // namespace Json
