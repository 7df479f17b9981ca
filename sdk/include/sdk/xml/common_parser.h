// Event-driven XML readers over Expat.
//
// `BaseParser` turns Expat's callbacks into virtual calls with wide strings, or with Expat's own
// UTF-8 texts for a reader that overrides those; `CommonParser` keeps the slash-separated path of
// the open elements ("/Root/Stocks/Stock") for the wide handlers, so a reader can recognise an
// element by where it stands. A reader object is used by one thread at a time.
//
// The name, attribute and text arguments of the handlers live in the reader and are reused for
// later calls, so a large file costs no allocation per element; a handler copies what it keeps.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Veko::Utility {

using XmlAttributes = std::map<std::wstring, std::wstring>;

// Expat's UTF-8 into `out`, whose buffer is reused.
void AssignUtf8(std::wstring& out, std::string_view text);

class BaseParser {
public:
    // Deeper elements end the read as an error: readers build their trees by recursion, and
    // outside files could nest far enough to exhaust the stack.
    static constexpr std::size_t kMaxElementDepth = 256;

    virtual ~BaseParser() = default;

    // True when the whole file was read and is well-formed.
    bool ParseFile(const std::wstring& path);
    // A file encrypted whole with the SDK's JSON envelope under `keyText`.
    bool ParseEncryptedFile(const std::wstring& path, const std::wstring& keyText);

    virtual void OnStartElement(const std::wstring& name, const XmlAttributes& attributes, int line, int column);
    virtual void OnEndElement(const std::wstring& name, int line, int column);
    virtual void OnCharacterData(const std::wstring& text, int line, int column);
    virtual void OnError(int line, int column);
    // The last read stopped at an element nested deeper than kMaxElementDepth.
    bool StoppedTooDeep() const { return m_tooDeep; }
    // Readers of files that came from outside refuse any document type declaration, and with
    // it every entity it could declare (internal expansions, external files): the read fails.
    void RefuseDoctype(bool refuse) { m_refuseDoctype = refuse; }
    bool StoppedAtDoctype() const { return m_stoppedAtDoctype; }

protected:
    // Expat's own texts: UTF-8, names and attribute values NUL-terminated, attributes as name and
    // value pairs ending in a null. The defaults convert them and call the handlers above; a
    // reader of large files that compares and converts only what it keeps overrides all three,
    // and its handlers get no positions.
    virtual void OnStartElementUtf8(const char* name, const char** attributes);
    virtual void OnEndElementUtf8(const char* name);
    virtual void OnCharacterDataUtf8(const char* text, int length);

private:
    struct Callbacks;
    // The attribute map of one element name, refilled in place while the element comes with the
    // same attribute names in the same order, as it does throughout a data file.
    struct AttributeShape {
        std::string element;
        std::vector<std::string> names;
        std::vector<std::wstring*> values;
        XmlAttributes map;
    };

    void* m_parser { nullptr };
    // The names of the open elements, outermost first; only the first m_depth are in use.
    std::vector<std::wstring> m_openNames;
    std::size_t m_depth { 0 };
    // Open elements of every reader, including those that override the UTF-8 handlers.
    std::size_t m_nesting { 0 };
    bool m_tooDeep { false };
    bool m_refuseDoctype { false };
    bool m_stoppedAtDoctype { false };
    std::wstring m_textBuffer;
    XmlAttributes m_noAttributes;
    std::vector<AttributeShape> m_attributeShapes;
    std::size_t m_nextShape { 0 };
};

class CommonParser : public virtual BaseParser {
public:
    void OnStartElement(const std::wstring& name, const XmlAttributes& attributes, int line, int column) override;
    void OnEndElement(const std::wstring& name, int line, int column) override;
    void OnCharacterData(const std::wstring& text, int line, int column) override;
    void OnError(int line, int column) override;

    void PushElementPath(const std::wstring& name);
    void PopElementPath();
    std::wstring GetCurrentElementName() const;

    const std::wstring& GetCurrentPath() const { return m_path; }
    bool HasError() const { return m_error; }

protected:
    std::wstring m_path;
    bool m_error { false };
};

}  // namespace Veko::Utility
