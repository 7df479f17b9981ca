// Event-driven XML readers over Expat.
//
// `BaseParser` turns Expat's callbacks into virtual calls with wide strings; `CommonParser`
// keeps the slash-separated path of the open elements ("/Root/Stocks/Stock") so a reader can
// recognise an element by where it stands. A reader object is used by one thread at a time.
#pragma once

#include <map>
#include <string>

namespace Veko::Utility {

using XmlAttributes = std::map<std::wstring, std::wstring>;

class BaseParser {
public:
    virtual ~BaseParser() = default;

    // True when the whole file was read and is well-formed.
    bool ParseFile(const std::wstring& path);
    // A file encrypted whole with the SDK's JSON envelope under `keyText`.
    bool ParseEncryptedFile(const std::wstring& path, const std::wstring& keyText);

    virtual void OnStartElement(const std::wstring& name, const XmlAttributes& attributes, int line, int column);
    virtual void OnEndElement(const std::wstring& name, int line, int column);
    virtual void OnCharacterData(const std::wstring& text, int line, int column);
    virtual void OnError(int line, int column);

private:
    struct Callbacks;
    void* m_parser { nullptr };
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
