// The XML reader on its own, as every reader of an outside file meets it: the input as a file of
// this run, read by a path-keeping reader (with and without its document type refused) that
// checks the path it is handed against the elements it saw open, and by a reader of Expat's
// own UTF-8 texts.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_folder.h"
#include "sdk/xml/common_parser.h"

namespace {

using Veko::Utility::BaseParser;
using Veko::Utility::CommonParser;
using Veko::Utility::XmlAttributes;

class PathChecker : public CommonParser {
public:
    void OnStartElement(const std::wstring& name, const XmlAttributes& attributes, int line, int column) override
    {
        CommonParser::OnStartElement(name, attributes, line, column);
        m_open.push_back(name);
        if (m_open.size() > kMaxElementDepth) std::abort();
        Check();
    }
    void OnEndElement(const std::wstring& name, int line, int column) override
    {
        if (m_open.empty() || m_open.back() != name) std::abort();
        CommonParser::OnEndElement(name, line, column);
        m_open.pop_back();
        Check();
    }
    bool AllClosed() const { return m_open.empty(); }

private:
    void Check() const
    {
        std::wstring path;
        for (const std::wstring& name : m_open) path += L'/' + name;
        if (path != GetCurrentPath()) std::abort();
    }
    std::vector<std::wstring> m_open;
};

class Utf8Counter : public BaseParser {
public:
    std::size_t depth { 0 };

protected:
    void OnStartElementUtf8(const char* name, const char** attributes) override
    {
        if (!name || ++depth > kMaxElementDepth) std::abort();
        for (const char** at = attributes; *at; at += 2)
            if (!at[1]) std::abort();  // every name has its value
    }
    void OnEndElementUtf8(const char*) override
    {
        if (depth == 0) std::abort();
        --depth;
    }
    void OnCharacterDataUtf8(const char* text, int length) override
    {
        if (length < 0 || (length > 0 && !text)) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzzsupport::ScratchFolder scratch("xml-reader");
    static const std::filesystem::path path = scratch / "input.xml";
    static const std::wstring widePath = fuzzsupport::WidePath(path);
    fuzzsupport::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));

    for (const bool refuse : { true, false }) {
        PathChecker reader;
        reader.RefuseDoctype(refuse);
        const bool read = reader.ParseFile(widePath);
        if (read && (!reader.AllClosed() || reader.HasError() || reader.StoppedTooDeep())) std::abort();
        if (read && refuse && reader.StoppedAtDoctype()) std::abort();
    }
    Utf8Counter counter;
    counter.RefuseDoctype(true);
    if (counter.ParseFile(widePath) && counter.depth != 0) std::abort();
    return 0;
}
