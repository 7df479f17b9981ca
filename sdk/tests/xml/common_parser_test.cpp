/*
 * Checks CommonParser by writing small XML files to the temporary directory, parsing them, and
 * comparing the handler calls with expected lists. Recorder gathers element paths, names, ids and
 * text, while PositionRecorder is compared with a direct run of Expat over the same bytes. The
 * failure tests separate input that could not be read or decrypted, which returns false without
 * OnError, from XML that was read and rejected, which also calls OnError once. Tests share no
 * parser and no file, so their order does not matter.
 */
#include "sdk/xml/common_parser.h"

#include "platform/codec.h"
#include "sdk/codec/md5.h"
#include "sdk/files/JsonFile.h"

#include <expat.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace Veko::Utility;

namespace {

// Holds a file for the length of a scope. The process id keeps parallel test programs apart and
// the counter keeps files of one program apart, so several TempFile objects can be alive at once.
class TempFile {
public:
    explicit TempFile(const std::string& content)
    {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path()
                 / ("veko_xml_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".xml");
        // The stream is a temporary, so it is closed at the end of this statement, before a parser
        // opens the path. Binary mode keeps the bytes as given, which the size and position tests
        // need.
        std::ofstream(m_path, std::ios::binary) << content;
    }
    ~TempFile() { std::filesystem::remove(m_path); }
    std::wstring Path() const { return m_path.wstring(); }

private:
    std::filesystem::path m_path;
};

// Keeps what the handlers receive in the order of the calls. Starts and errors are passed on to
// CommonParser so that its own path and error state develop as usual; character data stays here.
class Recorder : public CommonParser {
public:
    void OnStartElement(const std::wstring& name, const XmlAttributes& attributes, int line, int column) override
    {
        // Taken before the base call extends the path, so the pair holds the parent's path: for
        // Stocks inside Root it is /Root and Stocks.
        starts.emplace_back(m_path, name);
        if (auto it = attributes.find(L"id"); it != attributes.end())
            ids.push_back(it->second);
        CommonParser::OnStartElement(name, attributes, line, column);
        names.push_back(GetCurrentElementName());
    }
    void OnCharacterData(const std::wstring& text, int, int) override
    {
        text_ += text;
        // Counts calls, not characters: Expat may deliver one run of text in several parts, which
        // text_ joins again.
        ++pieces;
    }
    void OnError(int line, int column) override
    {
        ++errors;
        CommonParser::OnError(line, column);
    }

    std::vector<std::pair<std::wstring, std::wstring>> starts;
    std::vector<std::wstring> names;
    std::vector<std::wstring> ids;
    std::wstring text_;
    int pieces { 0 };
    int errors { 0 };
};

}  // namespace

TEST(CommonParser, KeepsElementPath)
{
    TempFile file("<Root><Stocks><Stock id=\"1\"/><Stock id=\"\xE4\xB8\xAD\"/></Stocks></Root>");
    Recorder r;
    EXPECT_EQ(r.GetCurrentElementName(), L"");
    ASSERT_TRUE(r.ParseFile(file.Path()));
    // Both Stock elements show the same parent path, which holds only if the end of the first one
    // took its name off the path again.
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        { L"", L"Root" }, { L"/Root", L"Stocks" }, { L"/Root/Stocks", L"Stock" }, { L"/Root/Stocks", L"Stock" },
    };
    EXPECT_EQ(r.starts, expected);
    EXPECT_EQ(r.names, (std::vector<std::wstring> { L"Root", L"Stocks", L"Stock", L"Stock" }));
    EXPECT_EQ(r.ids, (std::vector<std::wstring> { L"1", L"\u4E2D" }));
    EXPECT_EQ(r.GetCurrentPath(), L"");
    EXPECT_FALSE(r.HasError());
}

TEST(CommonParser, AttributesFollowEachElement)
{
    // Repeated shapes, changed names and order, fewer and no attributes, characters of every
    // UTF-8 length, and more element names than the reader keeps maps for.
    std::string xml = "<r a=\"1\" b=\"2\"><e a=\"3\" b=\"4\"/><e a=\"7\"/><e a=\"8\" b=\"9\" c=\"10\"/>"
                      "<e b=\"5\" a=\"6\"/><e/><e a=\"\xF0\x9F\x98\x80\" c=\"\xC3\xA9\xE4\xB8\xAD\"/>";
    std::vector<XmlAttributes> expected = { { { L"a", L"1" }, { L"b", L"2" } },
                                            { { L"a", L"3" }, { L"b", L"4" } },
                                            { { L"a", L"7" } },
                                            { { L"a", L"8" }, { L"b", L"9" }, { L"c", L"10" } },
                                            { { L"a", L"6" }, { L"b", L"5" } },
                                            {},
                                            { { L"a", L"\U0001F600" }, { L"c", L"\u00E9\u4E2D" } } };
    // The second round repeats the twenty names of the first with another value, so a map kept
    // from round 0 would be noticed. For round 1 and i 3 the element is n3 with v=3 and k3=1.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 20; ++i) {
            const std::string n = std::to_string(i);
            xml += "<n" + n + " v=\"" + n + "\" k" + n + "=\"" + std::to_string(round) + "\"/>";
            const std::wstring w = std::to_wstring(i);
            expected.push_back({ { L"v", w }, { L"k" + w, std::to_wstring(round) } });
        }
    }
    TempFile file(xml + "<e a=\"8\" b=\"9\"/></r>");
    expected.push_back({ { L"a", L"8" }, { L"b", L"9" } });

    // Copies the map at each start tag, since the reference passed in may be to a map that the
    // reader fills again for a later element.
    struct Maps : CommonParser {
        void OnStartElement(const std::wstring& name, const XmlAttributes& attributes, int line, int column) override
        {
            seen.push_back(attributes);
            CommonParser::OnStartElement(name, attributes, line, column);
        }
        std::vector<XmlAttributes> seen;
    } maps;
    ASSERT_TRUE(maps.ParseFile(file.Path()));
    ASSERT_EQ(maps.seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(maps.seen[i], expected[i]) << i;
}

// Popping removes the part from the last slash on: /A/B becomes /A. An empty path has no slash and
// must come through unchanged.
TEST(CommonParser, PopWithoutSlashKeepsPath)
{
    Recorder r;
    r.PopElementPath();
    EXPECT_EQ(r.GetCurrentPath(), L"");
    r.PushElementPath(L"A");
    r.PushElementPath(L"B");
    r.PopElementPath();
    EXPECT_EQ(r.GetCurrentPath(), L"/A");
}

TEST(CommonParser, FailuresReportErrorAfterEarlierElements)
{
    struct Case {
        const char* what;
        std::string content;
        std::size_t starts;
    };
    // The third member counts the start tags seen before the failure. An encoding that Expat
    // cannot decode fails at the declaration, before a; an unknown entity fails inside a, after
    // its start. In the unfinished document the tag of c never closes, leaving a and b. The
    // entities of the last case each repeat the one before, so their expansion grows by
    // multiplication and the parse has to fail with just a reported.
    const Case cases[] = {
        { "empty file", "", 0 },
        { "encoding Expat lacks", "<?xml version=\"1.0\" encoding=\"GBK\"?><a>\xD6\xD0</a>", 0 },
        { "undefined entity", "<a>&nope;</a>", 1 },
        { "broken after two elements", "<a><b/><c", 2 },
        { "entity bomb", "<!DOCTYPE a [<!ENTITY x \"xxxxxxxxxxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;\">"
                         "<!ENTITY z \"&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;\">"
                         "<!ENTITY w \"&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;\">"
                         "<!ENTITY v \"&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;\">]><a>&v;&v;&v;&v;</a>", 1 },
    };
    for (const Case& c : cases) {
        TempFile file(c.content);
        Recorder r;
        EXPECT_FALSE(r.ParseFile(file.Path())) << c.what;
        EXPECT_EQ(r.errors, 1) << c.what;
        EXPECT_TRUE(r.HasError()) << c.what;
        EXPECT_EQ(r.starts.size(), c.starts) << c.what;
    }
}

TEST(CommonParser, ReaderRejectsNestingBeyondLimit)
{
    const auto nested = [](std::size_t depth) {
        std::string xml;
        for (std::size_t i = 0; i < depth; ++i) xml += "<a>";
        for (std::size_t i = 0; i < depth; ++i) xml += "</a>";
        return xml;
    };
    const std::size_t limit = BaseParser::kMaxElementDepth;
    struct Case {
        std::size_t depth;
        bool read;
    };
    // The limit itself is still allowed and one level more is refused. The third depth lies far
    // beyond it and has to stop in the same way, with a single OnError.
    for (const Case c : { Case { limit, true }, Case { limit + 1, false }, Case { 100000, false } }) {
        TempFile file(nested(c.depth));
        Recorder reader;
        EXPECT_EQ(reader.ParseFile(file.Path()), c.read) << c.depth;
        EXPECT_EQ(reader.StoppedTooDeep(), !c.read) << c.depth;
        EXPECT_EQ(reader.errors, c.read ? 0 : 1) << c.depth;
        // Nothing past the limit reaches the handlers.
        EXPECT_EQ(reader.starts.size(), std::min(c.depth, limit)) << c.depth;
    }
}

// A path that does not exist and a directory both count as unreadable: ParseFile returns false,
// and OnError stays silent because no XML was read.
TEST(CommonParser, MissingFileCallsNothing)
{
    Recorder r;
    EXPECT_FALSE(r.ParseFile(L"/nonexistent/veko/none.xml"));
    EXPECT_FALSE(r.ParseFile(std::filesystem::temp_directory_path().wstring()));
    EXPECT_EQ(r.errors, 0);
}

TEST(CommonParser, ReadsFilesAcrossBlockBoundaries)
{
    // The reader takes 1024 bytes at a time, so the sizes are exactly one block, exactly two, and
    // four blocks with 904 bytes over.
    for (std::size_t size : { 1024u, 2048u, 5000u }) {
        std::string content = "<a>";
        const std::string tail = "</a>";
        content += std::string(size - content.size() - tail.size(), 'x') + tail;
        ASSERT_EQ(content.size(), size);
        TempFile file(content);
        Recorder r;
        EXPECT_TRUE(r.ParseFile(file.Path())) << size;
        EXPECT_EQ(r.text_, std::wstring(size - 7, L'x'));
        // Text that runs over a block boundary arrives in more than one call. With one full block
        // the number of calls is left open.
        if (size > 1024) {
            EXPECT_GT(r.pieces, 1);
        }
    }
}

// Builds the encrypted form by hand with OpenSSL, so the reader is checked against the format
// itself and not against the library's own writer. The text is stored as UTF-16LE although its
// declaration says UTF-8, and the id must still come out right.
TEST(CommonParser, ParsesEncryptedFile)
{
    const std::wstring key = L"key\u4E2D";
    const std::string plain = platform::WideToUtf16LE(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><s id=\"\u4E2D\"/></r>");
    const std::string keyBytes = platform::WideToUtf16LE(key);
    const auto digest = Md5Digest(reinterpret_cast<const std::uint8_t*>(keyBytes.data()), keyBytes.size());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const unsigned char iv[16] = {};
    // CBC padding adds between 1 and 16 bytes, so one extra block is room enough.
    std::string cipher(plain.size() + 16, '\0');
    int n = 0, tail = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, digest.data(), iv);
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(cipher.data()), &n,
                      reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(cipher.data()) + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    cipher.resize(static_cast<std::size_t>(n + tail));
    TempFile file(cipher);

    Recorder r;
    ASSERT_TRUE(r.ParseEncryptedFile(file.Path(), key));
    EXPECT_EQ(r.ids, std::vector<std::wstring> { L"\u4E2D" });
    Recorder wrongKey;
    EXPECT_FALSE(wrongKey.ParseEncryptedFile(file.Path(), L"other"));
    EXPECT_EQ(wrongKey.errors, 0) << "a file that does not decrypt is not an XML error";

    // Neither length can come from padded CBC output, which is a whole number of 16-byte blocks
    // and at least one.
    for (const std::string& bad : { std::string(), std::string(17, 'x') }) {
        TempFile badFile(bad);
        Recorder r;
        EXPECT_FALSE(r.ParseEncryptedFile(badFile.Path(), key)) << bad.size();
    }
    Recorder missing;
    EXPECT_FALSE(missing.ParseEncryptedFile(L"/nonexistent/veko/none.xml", key));
}

TEST(CommonParser, EncryptedFileWithMalformedXmlReportsError)
{
    const std::wstring key = L"k";
    // Starts empty to claim a path and have it deleted later; EncryptJsonFile then writes the real
    // content there.
    TempFile file("");
    // The JSON writer's text is not XML: the envelope opens, the parse fails.
    ASSERT_TRUE(Veko::Utility::EncryptJsonFile(Json::Value(1), file.Path(), key));
    Recorder r;
    EXPECT_FALSE(r.ParseEncryptedFile(file.Path(), key));
    EXPECT_EQ(r.errors, 1);
    EXPECT_TRUE(r.HasError());
}

namespace {

// Every handler call as (kind, line, column); kinds: 's' start, 'e' end, 't' text, 'x' error.
using Positions = std::vector<std::tuple<char, int, int>>;

Positions ExpatPositions(const std::string& xml)
{
    // Expat hands its handlers just the user data pointer, so the parser travels in the same
    // object for the position queries.
    struct State {
        XML_Parser parser;
        Positions seen;
        void Add(char kind)
        {
            seen.emplace_back(kind, static_cast<int>(XML_GetCurrentLineNumber(parser)),
                              static_cast<int>(XML_GetCurrentColumnNumber(parser)));
        }
    } state { XML_ParserCreate(nullptr), {} };
    XML_SetUserData(state.parser, &state);
    XML_SetElementHandler(
        state.parser, [](void* data, const XML_Char*, const XML_Char**) { static_cast<State*>(data)->Add('s'); },
        [](void* data, const XML_Char*) { static_cast<State*>(data)->Add('e'); });
    XML_SetCharacterDataHandler(state.parser,
                                [](void* data, const XML_Char*, int) { static_cast<State*>(data)->Add('t'); });
    if (XML_Parse(state.parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_ERROR) state.Add('x');
    XML_ParserFree(state.parser);
    return state.seen;
}

class PositionRecorder : public CommonParser {
public:
    void OnStartElement(const std::wstring& name, const XmlAttributes& attributes, int line, int column) override
    {
        seen.emplace_back('s', line, column);
        CommonParser::OnStartElement(name, attributes, line, column);
    }
    void OnEndElement(const std::wstring& name, int line, int column) override
    {
        seen.emplace_back('e', line, column);
        CommonParser::OnEndElement(name, line, column);
    }
    void OnCharacterData(const std::wstring&, int line, int column) override { seen.emplace_back('t', line, column); }
    void OnError(int line, int column) override { seen.emplace_back('x', line, column); }

    Positions seen;
};

}  // namespace

TEST(CommonParser, HandlersGetExpatsPositions)
{
    // Line ends of every kind, several-byte characters before an element, an empty element, a
    // section of character data, and one document that breaks off.
    const std::string documents[] = {
        "<a>\n  <b x=\"1\"/>\r\n<c>t\xE4\xB8\xAD\xF0\x9F\x98\x80<d/></c>\r<e><![CDATA[x\ny]]></e></a>",
        "<a>\n<b>\xC3\xA9</b>\n<c></a>",
    };
    for (const std::string& xml : documents) {
        TempFile file(xml);
        const Positions expected = ExpatPositions(xml);
        PositionRecorder reported;
        reported.ParseFile(file.Path());
        EXPECT_EQ(reported.seen, expected) << xml;
    }
}

TEST(CommonParser, AReaderOfUtf8TextsGetsExpatsTextsUnconverted)
{
    // Overrides the UTF-8 handlers without calling the base, so the texts reach the reader as
    // Expat gives them and the wide handlers must get no call, which the counter wide shows.
    struct Raw : CommonParser {
        void OnStartElementUtf8(const char* name, const char** attributes) override
        {
            std::string line = std::string("<") + name;
            for (const char** a = attributes; a[0]; a += 2) line += std::string(" ") + a[0] + "=" + a[1];
            events.push_back(line);
        }
        void OnEndElementUtf8(const char* name) override { events.push_back(std::string("/") + name); }
        void OnCharacterDataUtf8(const char* text, int length) override { events.emplace_back(text, length); }
        void OnStartElement(const std::wstring&, const XmlAttributes&, int, int) override { ++wide; }
        void OnEndElement(const std::wstring&, int, int) override { ++wide; }
        void OnCharacterData(const std::wstring&, int, int) override { ++wide; }
        std::vector<std::string> events;
        int wide { 0 };
    } raw;
    TempFile file("<\xE4\xB8\xAD b=\"2\" a=\"&lt;\xC3\xA9\"><x/>t&amp;</\xE4\xB8\xAD>");
    ASSERT_TRUE(raw.ParseFile(file.Path()));
    EXPECT_EQ(raw.events, (std::vector<std::string> { "<\xE4\xB8\xAD b=2 a=<\xC3\xA9", "<x", "/x", "t", "&",
                                                       "/\xE4\xB8\xAD" }));
    EXPECT_EQ(raw.wide, 0);
    EXPECT_FALSE(raw.HasError());
}

TEST(CommonParser, Utf8TextsAssignedOverAReusedBuffer)
{
    // The literal with FF is split because a hex escape would otherwise take the following b as
    // one more digit. E4 B8 is a three-byte character without its last byte.
    const std::pair<std::string, std::wstring> cases[] = {
        { "plain", L"plain" },
        { "", L"" },
        { "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80!", L"\u00E9\u4E2D\U0001F600!" },
        // Bytes that are no UTF-8 go to the platform decoder.
        { "a\xFF" "b", platform::Utf8ToWide("a\xFF" "b") },
        { "\xE4\xB8", platform::Utf8ToWide("\xE4\xB8") },
    };
    // Longer than each result and reused from case to case, so characters left from the previous
    // content would show up.
    std::wstring out = L"a longer text that leaves room behind";
    for (const auto& [text, expected] : cases) {
        AssignUtf8(out, text);
        EXPECT_EQ(out, expected) << text;
    }
}

TEST(CommonParser, AReaderThatRefusesDoctypesFailsOnEveryDeclaration)
{
    // A bare declaration, entities inside the document, an external entity and an external subset.
    // Each must be refused before the root element starts.
    const std::string cases[] = {
        "<!DOCTYPE R><R>x</R>",
        "<!DOCTYPE R [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><R>&b;</R>",
        "<!DOCTYPE R [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><R>&e;</R>",
        "<!DOCTYPE R SYSTEM \"http://127.0.0.1:1/r.dtd\"><R/>",
    };
    for (const std::string& text : cases) {
        TempFile file(text);
        Recorder refusing;
        refusing.RefuseDoctype(true);
        EXPECT_FALSE(refusing.ParseFile(file.Path())) << text;
        EXPECT_TRUE(refusing.StoppedAtDoctype()) << text;
        EXPECT_TRUE(refusing.starts.empty()) << text;
        EXPECT_EQ(refusing.errors, 1) << text;
    }
    // By default a plain declaration reads as before, and a document without one still reads
    // for a refusing reader.
    TempFile plain(cases[0]);
    Recorder reader;
    EXPECT_TRUE(reader.ParseFile(plain.Path()));
    EXPECT_FALSE(reader.StoppedAtDoctype());
    TempFile none("<R>x</R>");
    Recorder refusing;
    refusing.RefuseDoctype(true);
    EXPECT_TRUE(refusing.ParseFile(none.Path()));
    EXPECT_EQ(refusing.text_, L"x");
}
