// The F10 cache's folders and freshness, the request paths and the two XML documents.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "F10Stage.h"
#include "f10/F10Files.h"
#include "f10/F10Servers.h"
#include "platform/codec.h"

namespace f10filestest {

using namespace zrfunc;

// Fixture for the path, encoding and parsing tests. Write puts a document into the scratch
// directory of the fixture's own F10Folder and returns its path as the wide string the readers
// take, so no server or window is involved.
class F10Files : public ::testing::Test {
protected:
    // Several tests write the same name again and count on the later text replacing the earlier
    // one.
    std::wstring Write(const std::string& name, const std::string& text)
    {
        folder.scratch.Write(name, text);
        return (folder.scratch.Path() / name).wstring();
    }
    f10test::F10Folder folder { "f10_files" };
};

TEST_F(F10Files, EveryInstrumentHasAFolderOfItsWholeCodeAndOutsideNamesGetNone)
{
    const std::wstring base = (folder.Root() / "Data").wstring();
    EXPECT_EQ(F10CacheFolder(2000, L"rb2705"), base + L"/2000/Base/rb2705");
    EXPECT_EQ(F10CacheFolder(2000, L"rb2710"), base + L"/2000/Base/rb2710");
    EXPECT_EQ(F10CacheFolder(1000, L"600000"), base + L"/1000/Base/600000");
    EXPECT_EQ(F10CacheFolder(1001, L"IF2403"), base + L"/1001/Base/IF2403");
    EXPECT_EQ(F10CacheFolder(2000, L"ab"), base + L"/2000/Base/ab");
    // A code is refused for "..", even inside a longer name, for either kind of slash and for
    // control characters. The length 4 given to L"rb\0x" matters: without it the literal would end
    // at the NUL and the case would test plain "rb".
    for (const std::wstring& code : std::vector<std::wstring> { L"", L"..", L"rb..05", L"../../etc", L"a/b", L"rb2705/..", L"a\\b", L"rb\n05",
                                     L"rb\x7f", std::wstring(L"rb\0x", 4), L"..ab" }) {
        EXPECT_EQ(F10CacheFolder(2000, code), L"") << platform::WideToUtf8(code);
        EXPECT_EQ(F10CacheFolder(1001, code), L"") << platform::WideToUtf8(code);
    }
    EXPECT_EQ(F10CacheFolder(-1, L"rb2705"), L"");
    // No number means the title index and a number means a page. 0 is a page of its own, which is
    // why the absence is an optional and not a zero.
    EXPECT_EQ(F10FileName(std::nullopt), L"F10_tit.ids");
    EXPECT_EQ(F10FileName(0), L"F10_0.ids");
    EXPECT_EQ(F10FileName(12), L"F10_12.ids");
}

TEST_F(F10Files, AFileIsFreshOnlyWhenWrittenToday)
{
    const std::wstring file = Write("F10_tit.ids", "<Indexes/>");
    EXPECT_TRUE(IsF10FileFresh(file));
    const auto path = folder.scratch.Path() / "F10_tit.ids";
    // The new time is counted back from the file's own stamp, so no other clock has to be
    // converted.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(24));
    EXPECT_FALSE(IsF10FileFresh(file));
    EXPECT_FALSE(IsF10FileFresh(file + L".missing"));
    EXPECT_FALSE(IsF10FileFresh(folder.scratch.Path().wstring())) << "a folder";
}

TEST_F(F10Files, RequestValuesArePercentEncoded)
{
    F10ServerSettings settings;
    settings.user = L"u 1";
    // Left bare, the "&" would end the license value and start a new key named "2".
    settings.license = L"L&2";
    EXPECT_EQ(F10RequestPath(settings, "idx", 3, L"rb2705", std::nullopt),
              "MsgClient//MsgWebClient.aspx?user=u%201&license=L%262&type=idx&subtype=0&market=3&code=rb2705");
    // 65535 is the largest 16-bit market number, and "no" is added last when a page number is
    // given. An unencoded CR LF in the code would end the request line early.
    EXPECT_EQ(F10RequestPath(settings, "txt", 65535, L"a#b\r\n", 7),
              "MsgClient//MsgWebClient.aspx?user=u%201&license=L%262&type=txt&subtype=0&market=65535&code=a%23b%0D%0A&no=7");
    // The code in the ANSI code page, and no cut however long it is.
    EXPECT_EQ(F10PercentEncode(platform::WideToAnsi(L"螺纹")), "%C2%DD%CE%C6");
    const std::string path = F10RequestPath(settings, "idx", 1, std::wstring(300, L'x'), std::nullopt);
    // Without a page number the code is the last value, so the final 300 characters of the path
    // are the whole code.
    EXPECT_EQ(path.substr(path.size() - 300), std::string(300, 'x'));
    // Letters, digits and "-._~" stay as they are. "%" itself is escaped, so encoding a value
    // twice would change it again.
    EXPECT_EQ(F10PercentEncode("Az09-._~/?=%+"), "Az09-._~%2F%3F%3D%25%2B");
}

TEST_F(F10Files, TheTitleIndexKeepsSixteenTitlesOfAtMost103Characters)
{
    // Four Index elements give three titles. The second takes its first Title, with ID 0 for the
    // missing attribute, and ignores "second"; the third has no Title and adds nothing; the fourth
    // joins text and CDATA into "a&bc".
    const auto index = ReadF10TitleIndex(Write("t.ids", "<?xml version=\"1.0\" encoding=\"utf-8\"?><Indexes>"
                                                        "<Index><Title ID=\"7\">合约简介</Title></Index>"
                                                        "<Index><Title>无号</Title><Title ID=\"9\">second</Title></Index>"
                                                        "<Index><Other/></Index>"
                                                        "<Index><Title ID=\"3\">a<![CDATA[&b]]>c</Title></Index></Indexes>"));
    ASSERT_TRUE(index);
    EXPECT_EQ(*index, (std::vector<F10Title> { { L"合约简介", 7 }, { L"无号", 0 }, { L"a&bc", 3 } }));

    std::string many = "<Indexes>";
    for (int i = 1; i <= 1000; ++i)
        many += "<Index><Title ID=\"" + std::to_string(i) + "\">" + std::string(i == 2 ? 500 : 3, 'x') + "</Title></Index>";
    many += "</Indexes>";
    const auto cut = ReadF10TitleIndex(Write("many.ids", many));
    ASSERT_TRUE(cut);
    // This must be fatal, because the checks below index up to element 15.
    ASSERT_EQ(cut->size(), F10TitleCount);
    EXPECT_EQ((*cut)[15].id, 16);
    EXPECT_EQ((*cut)[1].title, std::wstring(103, L'x'));
    EXPECT_EQ((*cut)[0].title, L"xxx");

    // An Index without a title still counts towards the sixteen.
    std::string gaps = "<Indexes>";
    // Odd numbers are empty elements. Among the first sixteen, 2, 4 and so on up to 16 carry a
    // title, which makes eight; counting titled elements alone would give all ten.
    for (int i = 1; i <= 20; ++i) gaps += i % 2 ? "<Index/>" : "<Index><Title ID=\"" + std::to_string(i) + "\">t</Title></Index>";
    gaps += "</Indexes>";
    const auto some = ReadF10TitleIndex(Write("gaps.ids", gaps));
    ASSERT_TRUE(some);
    EXPECT_EQ(some->size(), 8u);
}

TEST_F(F10Files, MalformedDocumentsAndDeclaredEntitiesAreRefused)
{
    // These are an unclosed Title, an empty file, plain text, nested entities (b would expand to
    // 10 x 16 = 160 characters), an external entity and an undeclared one.
    const std::string bad[] = {
        "<Indexes><Index><Title ID=\"1\">合约简介</Index>",
        "",
        "not xml",
        "<!DOCTYPE Indexes [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<Indexes><Index><Title ID=\"1\">&b;</Title></Index></Indexes>",
        "<!DOCTYPE News [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><News><Content>&x;</Content></News>",
        "<Indexes><Index><Title ID=\"1\">&undeclared;</Title></Index></Indexes>",
    };
    // Both readers get every text, whichever root it has, so the refusal comes from the parsing
    // and not from an unexpected root element.
    for (const std::string& text : bad) {
        const std::wstring file = Write("bad.ids", text);
        EXPECT_FALSE(ReadF10TitleIndex(file)) << text;
        EXPECT_FALSE(ReadF10Page(file)) << text;
    }
    EXPECT_FALSE(ReadF10Page(L"/nonexistent/F10_1.ids"));
}

TEST_F(F10Files, APageIsItsContentOrEmpty)
{
    // XML parsing turns CR LF into a single LF, so the page text holds no CR.
    EXPECT_EQ(ReadF10Page(Write("p.ids", "<News><Content>保证金 5%\r\n第二行</Content></News>")), L"保证金 5%\n第二行");
    // A well-formed document without News/Content gives an empty string that is present, unlike
    // the missing value of a file that cannot be parsed.
    EXPECT_EQ(ReadF10Page(Write("p.ids", "<News><Title>x</Title></News>")), L"");
    EXPECT_EQ(ReadF10Page(Write("p.ids", "<Other><Content>x</Content></Other>")), L"");
    const auto big = ReadF10Page(Write("p.ids", "<News><Content>" + std::string(200000, 'y') + "</Content></News>"));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), 200000u);
}

}  // namespace f10filestest
