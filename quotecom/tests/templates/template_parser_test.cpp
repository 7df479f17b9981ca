/*
 * Feeds small XML files to the template parser and checks what it stores. The Load helper writes
 * the text to a temporary file, parses it and hands back the result together with the parser. The
 * tests cover attributes, ids out of range, type tags and item order, files that break off,
 * loading once, and the default path of the installed file. Odd input mostly gives defaults
 * instead of an error, and the expectations fix those defaults.
 */
#include "quotecom/template_parser.h"

#include "platform/codec.h"
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Veko::QuoteCom;

namespace {

// Owns one file in the temporary folder and removes it when it goes out of scope. The process id
// and a counter make up the name, so test processes running side by side, or two files in one
// test, do not overwrite each other.
class TemplateFile {
public:
    explicit TemplateFile(const std::string& content)
    {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path()
                 / ("veko_tpl_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".xml");
        // The stream is a temporary, so it is flushed and closed at the end of this line, before a
        // parser opens the path.
        std::ofstream(m_path, std::ios::binary) << content;
    }
    ~TemplateFile() { std::filesystem::remove(m_path); }
    std::wstring Path() const { return m_path.wstring(); }

private:
    std::filesystem::path m_path;
};

struct Loaded {
    bool ok;
    TemplateParser parser;
};

// Adds the XML header and the opening root tag; the caller's text has to close the root itself.
// The file is gone once this returns, so the parser must have read all it needs during Load.
std::unique_ptr<Loaded> Load(const std::string& packets)
{
    TemplateFile file("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vkpackets>" + packets);
    auto loaded = std::make_unique<Loaded>();
    loaded->ok = loaded->parser.Load(file.Path());
    return loaded;
}

}  // namespace

TEST(TemplateParser, ReadsTemplateAttributes)
{
    auto l = Load("<vkpacket name=\"A\" id=\"1\" version=\"3\" comment=\"c\"/>"
                  "<vkpacket id=\"2\" mask=\"0\"/><vkpacket id=\"3\" mask=\"false\"/>"
                  "<vkpacket id=\" +12abc\"/><vkpacket name=\"noid\"/></vkpackets>");
    ASSERT_TRUE(l->ok);
    const PacketTemplate* a = l->parser.Find(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, L"A");
    EXPECT_EQ(a->version, L"3");
    EXPECT_EQ(a->comment, L"c");
    // Masking is on unless the attribute is "0": packet 1 has none, and "false" in packet 3 does
    // not turn it off.
    EXPECT_TRUE(a->mask);
    EXPECT_FALSE(l->parser.Find(2)->mask);
    EXPECT_TRUE(l->parser.Find(3)->mask);
    // The id " +12abc" reads as 12: the leading space and plus sign are accepted, and reading
    // stops at the first letter.
    EXPECT_NE(l->parser.Find(12), nullptr);
    // A packet without an id is not dropped but stored under 0.
    ASSERT_NE(l->parser.Find(0), nullptr);
    EXPECT_EQ(l->parser.Find(0)->name, L"noid");
}

TEST(TemplateParser, IdsThatStoreNothing)
{
    auto l = Load("<vkpacket id=\"-5\"/><vkpacket id=\"4294967297\"/><vkpacket id=\"2147483648\"/>"
                  "<vkpacket id=\"2147483647\"/></vkpackets>");
    // Of the four ids just 2147483647, the largest int, is stored. The negative one and the two
    // above that limit leave no entry.
    EXPECT_EQ(l->parser.Size(), 1u);
    EXPECT_NE(l->parser.Find(2147483647), nullptr);
    EXPECT_EQ(l->parser.Find(1), nullptr);  // 4294967297 must not wrap to 1
}

TEST(TemplateParser, FieldTypesAndItemOrder)
{
    auto l = Load("<vkpacket id=\"9\">"
                  "<string name=\"a\" id=\"1\" charset=\"unicode\"/><string id=\"2\" charset=\"UTF-8\"/><string id=\"3\"/>"
                  "<Int32 id=\"4\"/><int8 id=\"5\"/><int16 id=\"6\"/><float id=\"7\"/>"
                  "<bigarray name=\"B\" mask=\"0\"><int32 name=\"ignored\" id=\"30\"/><int32 id=\"31\"/>"
                  "<other><int8 id=\"99\"/></other></bigarray>"
                  "<double id=\"8\"/></vkpacket><extra><vkpacket id=\"10\"/></extra></vkpackets>");
    ASSERT_TRUE(l->ok);
    const PacketTemplate* t = l->parser.Find(9);
    ASSERT_NE(t, nullptr);
    // The array counts as one item, in its place between the plain fields.
    ASSERT_EQ(t->items.size(), 9u);
    // Tags are matched with their case, so "Int32" in fourth place gets type 0 but keeps its id 4.
    // Text is type 2 for the unicode charset and type 1 for UTF-8 or none.
    const int types[] = { 2, 1, 1, 0, 3, 4, 6, 9, 7 };
    const int ids[] = { 1, 2, 3, 4, 5, 6, 7, 0, 8 };
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(t->items[i].type, types[i]) << i;
        EXPECT_EQ(t->items[i].id, ids[i]) << i;
    }
    EXPECT_EQ(t->items[0].name, L"a");
    const TemplateItem& array = t->items[7];
    EXPECT_EQ(array.name, L"B");
    EXPECT_FALSE(array.mask);
    ASSERT_EQ(array.fields.size(), 3u);  // the nested element is a field, its child is skipped
    EXPECT_EQ(array.fields[0].id, 30);
    // The name given in the XML is not kept for a field inside an array.
    EXPECT_EQ(array.fields[0].name, L"");
    EXPECT_EQ(array.fields[1].type, kTypeInt32);
    EXPECT_EQ(array.fields[2].type, kTypeNone);
    // Packets count only directly below the root; this one sits inside another element and is
    // skipped.
    EXPECT_EQ(l->parser.Find(10), nullptr);
}

TEST(TemplateParser, BrokenFileKeepsTemplatesReadBeforeError)
{
    // The error lies inside packet 3, before its end tag, so the two packets completed earlier
    // stay and packet 3 is not stored.
    auto l = Load("<vkpacket id=\"1\"/><vkpacket id=\"2\"><int8 id=\"1\"/></vkpacket><vkpacket id=\"3\"><int8 </vkpackets>");
    EXPECT_FALSE(l->ok);
    EXPECT_EQ(l->parser.Size(), 2u);
    EXPECT_TRUE(l->parser.HasError());

    // When an id appears twice, the later packet replaces the earlier one.
    auto later = Load("<vkpacket id=\"1\" name=\"first\"/><vkpacket id=\"1\" name=\"second\"/></vkpackets>");
    EXPECT_EQ(later->parser.Find(1)->name, L"second");

    TemplateParser missing;
    EXPECT_FALSE(missing.Load(L"/nonexistent/vktransclnt.xml"));
    EXPECT_EQ(missing.Size(), 0u);
}

TEST(TemplateParser, LoadsOnlyOnce)
{
    TemplateFile first("<vkpackets><vkpacket id=\"1\"/></vkpackets>");
    TemplateFile second("<vkpackets><vkpacket id=\"2\"/></vkpackets>");
    TemplateParser parser;
    EXPECT_TRUE(parser.LoadOnce(first.Path()));
    // The second call reports success but reads nothing: the first file's template stays and
    // packet 2 is not added.
    EXPECT_TRUE(parser.LoadOnce(second.Path()));
    EXPECT_NE(parser.Find(1), nullptr);
    EXPECT_EQ(parser.Find(2), nullptr);
}

TEST(TemplateParser, DefaultPathFindsTheInstalledFile)
{
    const char* stage = std::getenv("VEKO_STAGE_DIR");
    // Must come before the string is built below, which may not be given a null pointer.
    ASSERT_NE(stage, nullptr);
    // The program folder is set to "bin" below the stage, and the default path must then lead to
    // the staged templates.
    platform::SetProgramFolderForTesting(platform::Utf8ToWide(std::string(stage) + "/bin"));
    EXPECT_EQ(DefaultTemplateFilePath(), platform::GetCfgFolder() + L"/vktransclnt.xml");
    TemplateParser parser;
    EXPECT_TRUE(parser.LoadOnce(DefaultTemplateFilePath()));
    EXPECT_NE(parser.Find(103), nullptr);
    platform::SetProgramFolderForTesting(L"");
}
