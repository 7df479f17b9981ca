/*
 * Writes small INI files as raw bytes and checks what the profile functions read from them and
 * leave in them. Each test works in its own directory; file contents go in as exact bytes, are
 * read through the profile functions, and are compared as stored where a write must keep other
 * lines. The tests go from encodings, blanks, duplicates and short buffers to edits, and end with
 * parallel writers, random garbage and the reader that works on bytes in memory.
 */
#include "platform/ini.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

#include "platform/codec.h"
#include "platform/format.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class IniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep parallel runs apart. The directory is emptied
        // first, in case an earlier run with the same id left files in it.
        m_dir = fs::temp_directory_path() / ("veko_ini_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Binary mode keeps line ends and NULs as given. The temporary stream closes at the end of its
    // statement, so the bytes are in the file before the path is returned.
    std::wstring File(const char* name, const std::string& bytes) const
    {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
        return Path(name);
    }
    std::wstring Path(const char* name) const { return Utf8ToWide((m_dir / name).string()); }
    std::string Bytes(const char* name) const
    {
        std::ifstream in(m_dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::wstring Read(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                             const wchar_t* fallback = L"<none>")
    {
        // Room for the longest value used here, 65536 characters, so that Read does not cut it.
        std::vector<wchar_t> buf(70000);
        const DWORD n = GetPrivateProfileStringW(section, key, fallback, buf.data(), static_cast<DWORD>(buf.size()),
                                                 file.c_str());
        // Built from the returned length, because a list of key names has NULs inside it.
        return std::wstring(buf.data(), n);
    }
    // Returns the entries of one section as key=value lines, or the section names if section is
    // null.
    static std::vector<std::wstring> List(const std::wstring& file, const wchar_t* section)
    {
        wchar_t buf[4096];
        const DWORD n = section ? GetPrivateProfileSectionW(section, buf, 4096, file.c_str())
                                : GetPrivateProfileSectionNamesW(buf, 4096, file.c_str());
        std::vector<std::wstring> out;
        // Steps over each text and its NUL: for "aa\0bb\0" n is 6, and at goes 0, 3, 6. The NUL
        // that closes the list is not counted in n.
        for (DWORD at = 0; at < n; at += static_cast<DWORD>(out.back().size()) + 1) out.emplace_back(buf + at);
        return out;
    }

    fs::path m_dir;
};

}  // namespace

TEST_F(IniTest, SameKeyReadsFromUtf16GbkAndUtf8Files)
{
    const std::wstring text = L"[\u884C\u60C5]\r\n\u540D\u79F0 = \u4E2D\u6587\r\n";
    // UTF-16 and UTF-8 are marked by their byte order marks; the file without one is read as GBK.
    const std::wstring utf16 = File("u16.ini", "\xFF\xFE" + WideToUtf16LE(text));
    const std::wstring gbk = File("gbk.ini", WideToGbk(text));
    const std::wstring utf8 = File("u8.ini", "\xEF\xBB\xBF" + WideToUtf8(text));
    for (const std::wstring& f : { utf16, gbk, utf8 })
        EXPECT_EQ(Read(f, L"\u884C\u60C5", L"\u540D\u79F0"), L"\u4E2D\u6587") << WideToUtf8(f);
}

TEST_F(IniTest, NamesAreCaseInsensitiveAndValuesLoseBlanksAndQuotes)
{
    const std::wstring f = File("a.ini",
                                "[SECTION]\nkey=v1\n  Spaced Key  =  padded  \nq=\"a b\"\nsq='x'\nhalf=\"a\n"
                                "mixed=\"a'\nbare\n;comment=no\n");
    EXPECT_EQ(Read(f, L"Section", L"KEY"), L"v1");
    EXPECT_EQ(Read(f, L"  section ", L" spaced key"), L"padded");
    EXPECT_EQ(Read(f, L"section", L"q"), L"a b");
    EXPECT_EQ(Read(f, L"section", L"sq"), L"x");
    // Quotes go only as a matching pair around the value, so a lone quote or a mixed pair stays.
    EXPECT_EQ(Read(f, L"section", L"half"), L"\"a");
    EXPECT_EQ(Read(f, L"section", L"mixed"), L"\"a'");
    // A key without '=' exists with an empty value, so the fallback is not used. The fallback
    // itself loses its trailing blanks, as the line after next shows.
    EXPECT_EQ(Read(f, L"section", L"bare"), L"");
    EXPECT_EQ(Read(f, L"section", L";comment"), L"<none>");
    EXPECT_EQ(Read(f, L"section", L"missing", L"def  "), L"def");
    EXPECT_EQ(Read(f, L"other", L"key"), L"<none>");
    EXPECT_EQ(Read(Path("absent.ini"), L"s", L"k", L"d"), L"d");
    // The section list trims the blanks around key and value but keeps the quotes, and it leaves
    // out comment lines.
    EXPECT_EQ(List(f, L"section"),
              (std::vector<std::wstring> { L"key=v1", L"Spaced Key=padded", L"q=\"a b\"", L"sq='x'", L"half=\"a",
                                           L"mixed=\"a'", L"bare" }));
}

TEST_F(IniTest, SectionAndKeyNamesComeInFileOrderFirstDuplicateWinning)
{
    const std::wstring f = File("a.ini", "top=1\n[Zeta]\nb=1\na=2\nB=3\n[alpha]\nx=1\n[ZETA]\nb=9\nc=4\n[Mid]\n");
    EXPECT_EQ(List(f, nullptr), (std::vector<std::wstring> { L"Zeta", L"alpha", L"Mid" }));
    EXPECT_EQ(Read(f, L"zeta", L"b"), L"1");
    // The second [ZETA] is not merged into the first, so its c cannot be found.
    EXPECT_EQ(Read(f, L"zeta", L"c"), L"<none>");
    std::vector<wchar_t> buf(100);
    // A null key asks for the key names. B repeats b and is left out, which gives "b\0a\0", 4
    // characters.
    const DWORD n = GetPrivateProfileStringW(L"zeta", nullptr, L"", buf.data(), 100, f.c_str());
    EXPECT_EQ(std::wstring(buf.data(), n), std::wstring(L"b\0a\0", 4));
    // An empty section has no names to list, and the answer is empty and not the fallback.
    EXPECT_EQ(Read(f, L"mid", nullptr), L"");
}

TEST_F(IniTest, BufferTooSmallGivesWindowsAnswers)
{
    const std::wstring f = File("a.ini", "[aa]\nk=abcdef\n[bb]\n");
    wchar_t buf[8];
    // Size 4 holds three characters and the terminator, and the three are what is returned.
    EXPECT_EQ(GetPrivateProfileStringW(L"aa", L"k", L"", buf, 4, f.c_str()), 3u);
    EXPECT_STREQ(buf, L"abc");
    EXPECT_EQ(GetPrivateProfileStringW(L"aa", L"k", L"", buf, 1, f.c_str()), 0u);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(GetPrivateProfileStringW(L"aa", L"k", L"", buf, 0, f.c_str()), 0u);

    // Lists are cut and closed with two NULs; the answer is size - 2.
    wmemset(buf, L'#', 8);
    EXPECT_EQ(GetPrivateProfileSectionNamesW(buf, 5, f.c_str()), 3u);
    EXPECT_EQ(std::wstring(buf, 5), std::wstring(L"aa\0\0\0", 5));
    // The whole list takes 7 places with its closing NUL, so size 7 just fits and the answer is 6.
    EXPECT_EQ(GetPrivateProfileSectionNamesW(buf, 7, f.c_str()), 6u);
    EXPECT_EQ(std::wstring(buf, 7), std::wstring(L"aa\0bb\0\0", 7));
    EXPECT_EQ(GetPrivateProfileSectionW(L"aa", buf, 6, f.c_str()), 4u);
    EXPECT_EQ(std::wstring(buf, 6), std::wstring(L"k=ab\0\0", 6));
    // A missing section still gives an empty list, closed with two NULs.
    EXPECT_EQ(GetPrivateProfileSectionW(L"none", buf, 6, f.c_str()), 0u);
    EXPECT_EQ(std::wstring(buf, 2), std::wstring(L"\0\0", 2));
}

TEST_F(IniTest, IntegersReadLeadingDigits)
{
    const std::wstring f = File("a.ini", "[s]\na=5\nb= -3 \nc=abc\nd=12abc\ne=\nf=\"7\"\ng=0x10\n");
    struct Case {
        const wchar_t* key;
        int want;
    };
    // An empty or missing value gives the default 99, but text without leading digits gives 0.
    // Quotes are removed before the number is read.
    const Case cases[] = { { L"a", 5 }, { L"b", -3 }, { L"c", 0 }, { L"d", 12 },
                           { L"e", 99 }, { L"f", 7 }, { L"g", 0 }, { L"missing", 99 } };
    for (const Case& c : cases) EXPECT_EQ(static_cast<int>(GetPrivateProfileIntW(L"S", c.key, 99, f.c_str())), c.want) << c.key;
}

TEST_F(IniTest, WritesAddReplaceAndDeleteKeepingOtherLinesExactly)
{
    // Mixes both line ends, a comment and bytes that are not valid text, so any re-encoding of an
    // untouched line would show.
    const std::string original = "; header comment\r\n[One]\r\na=1\r\ngarbage \xFF\xFE line\r\n\r\n[Two]\nb=2\n";
    const std::wstring f = File("a.ini", original);
    ASSERT_TRUE(WritePrivateProfileStringW(L"one", L"A", L"10", f.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"one", L"new", L"\u4E2D", f.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"Three", L"c", L"3", f.c_str()));
    // The replaced line takes the caller's spelling, A for a. The new key goes behind the
    // section's last line that is not blank, before the empty line, and a new section goes to the
    // end.
    EXPECT_EQ(Bytes("a.ini"), "; header comment\r\n[One]\r\nA=10\r\ngarbage \xFF\xFE line\r\nnew=\xD6\xD0\r\n\r\n"
                              "[Two]\nb=2\n[Three]\r\nc=3\r\n");
    EXPECT_EQ(Read(f, L"one", L"new"), L"\u4E2D");

    ASSERT_TRUE(WritePrivateProfileStringW(L"one", L"a", nullptr, f.c_str()));
    EXPECT_EQ(Read(f, L"one", L"a"), L"<none>");
    // A null key deletes the whole section, a null value only the key. Deleting what is not there
    // counts as success.
    ASSERT_TRUE(WritePrivateProfileStringW(L"TWO", nullptr, nullptr, f.c_str()));
    EXPECT_EQ(List(f, nullptr), (std::vector<std::wstring> { L"One", L"Three" }));
    EXPECT_TRUE(WritePrivateProfileStringW(L"nothing", L"x", nullptr, f.c_str()));
    EXPECT_EQ(Read(f, L"three", L"c"), L"3");

    // A value cannot break out of its line.
    ASSERT_TRUE(WritePrivateProfileStringW(L"one", L"evil", L"x\r\n[Two]\r\ny=1", f.c_str()));
    EXPECT_EQ(List(f, nullptr), (std::vector<std::wstring> { L"One", L"Three" }));

    // Nothing is left behind by the rewrites but the file itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(IniTest, RewriteKeepsUtf16EncodingAndNewFilesUseGbk)
{
    // The emoji has no GBK form, so it survives only if the file is not converted through GBK on
    // the way.
    const std::wstring u16 = File("u.ini", "\xFF\xFE" + WideToUtf16LE(L"[s]\r\nk=\U0001F600\r\n"));
    ASSERT_TRUE(WritePrivateProfileStringW(L"s", L"n", L"\u4E2D", u16.c_str()));
    EXPECT_EQ(Bytes("u.ini"), "\xFF\xFE" + WideToUtf16LE(L"[s]\r\nk=\U0001F600\r\nn=\u4E2D\r\n"));

    const std::wstring fresh = Path("new.ini");
    ASSERT_TRUE(WritePrivateProfileStringW(L"\u884C\u60C5", L"k", L"\u4E2D", fresh.c_str()));
    EXPECT_EQ(Bytes("new.ini"), WideToGbk(L"[\u884C\u60C5]\r\nk=\u4E2D\r\n"));
    // Missing directories are not created, and the write fails.
    EXPECT_FALSE(WritePrivateProfileStringW(L"s", L"k", L"v", Path("no/such/dir.ini").c_str()));
}

TEST_F(IniTest, WriteSectionReplacesItsLinesAndNullDeletesIt)
{
    const std::wstring f = File("a.ini", "[a]\nx=1\ny=2\n[b]\nz=3\n[A]\nw=4\n");
    // The literal's own terminator supplies the second NUL that ends the list. The later [A] goes
    // as well, with its w=4, while the first header keeps its spelling.
    ASSERT_TRUE(WritePrivateProfileSectionW(L"A", L"p=1\0q=2\0", f.c_str()));
    EXPECT_EQ(Bytes("a.ini"), "[a]\np=1\r\nq=2\r\n[b]\nz=3\n");
    ASSERT_TRUE(WritePrivateProfileSectionW(L"c", L"r=5\0", f.c_str()));
    EXPECT_EQ(Read(f, L"c", L"r"), L"5");
    ASSERT_TRUE(WritePrivateProfileSectionW(L"b", nullptr, f.c_str()));
    EXPECT_EQ(List(f, nullptr), (std::vector<std::wstring> { L"a", L"c" }));
}

TEST_F(IniTest, OddLinesReadLikeWindows)
{
    std::string big(64 * 1024, 'v');
    std::string text = "[s\n[t] trailing ]\nk1=1\n[u\nk2=2\n  [  Spaced ]  \nk3=3\nnul=ab";
    // The explicit length takes in the leading NUL; the value of nul then ends there, at "ab".
    text += std::string("\0cd\n", 4);
    text += "long=" + big + "\n=novalue\n";
    const std::wstring f = File("a.ini", text);
    EXPECT_EQ(Read(f, L"t] trailing", L"k1"), L"1");  // the name runs to the last ']'
    EXPECT_EQ(Read(f, L"t] trailing", L"[u"), L"");   // no ']': an ordinary line
    EXPECT_EQ(Read(f, L"spaced", L"k3"), L"3");
    EXPECT_EQ(Read(f, L"spaced", L"nul"), L"ab");
    EXPECT_EQ(Read(f, L"spaced", L"long"), Utf8ToWide(big));
    wchar_t small[16];
    EXPECT_EQ(GetPrivateProfileStringW(L"spaced", L"long", L"", small, 16, f.c_str()), 15u);
}

TEST_F(IniTest, ConcurrentWritersLoseNoKey)
{
    const std::wstring f = Path("c.ini");
    std::vector<std::thread> threads;
    // Four threads add 25 keys each to the same file. If two writers started from the same old
    // contents, the later one would wipe out the other's key, and one of the 100 reads below would
    // miss it.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i)
                WritePrivateProfileStringW(L"s", FormatW(L"k%d_%d", t, i).c_str(), L"v", f.c_str());
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 25; ++i) ASSERT_EQ(Read(f, L"s", FormatW(L"k%d_%d", t, i).c_str()), L"v");
}

// Garbage files: every read with every buffer size must stay inside the buffer, and a write
// of a new section must keep the old bytes as they were.
TEST_F(IniTest, GarbageFilesNeverCrashOrLoseData)
{
    // The fixed seed gives the same files on every run, so a failing round can be repeated.
    std::mt19937 rng(20261217);
    const char alphabet[] = "[]=;\"' \t\r\n\0abcAB\xD6\xD0\xFF\xFE\xEF\xBB\xBF\x80";
    const wchar_t* names[] = { L"a", L"A", L"", L"[", L"=", L"ab" };
    const std::wstring f = Path("fuzz.ini");
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int prefix = static_cast<int>(rng() % 4);
        if (prefix == 1) bytes = "\xFF\xFE";
        if (prefix == 2) bytes = "\xEF\xBB\xBF";
        const size_t len = rng() % 400;
        // The - 1 leaves out the literal's terminator; the NUL inside the alphabet still takes
        // part.
        for (size_t i = 0; i < len; ++i) bytes += alphabet[rng() % (sizeof(alphabet) - 1)];
        // Fills a UTF-16 file up to whole two-byte units, so that text appended later starts on a
        // unit boundary.
        if (prefix == 1 && bytes.size() % 2) bytes += '\n';
        File("fuzz.ini", bytes);

        for (DWORD size : { 0u, 1u, 2u, 3u, 7u, 64u }) {
            // Eight characters beyond the size given to the calls act as a guard; any change in
            // them is a write past the end.
            std::vector<wchar_t> buf(size + 8, L'#');
            const wchar_t* sec = names[rng() % std::size(names)];
            const wchar_t* key = names[rng() % std::size(names)];
            const DWORD answers[] = {
                GetPrivateProfileStringW(sec, key, L"dflt", buf.data(), size, f.c_str()),
                GetPrivateProfileStringW(sec, nullptr, L"", buf.data(), size, f.c_str()),
                GetPrivateProfileSectionNamesW(buf.data(), size, f.c_str()),
                GetPrivateProfileSectionW(sec, buf.data(), size, f.c_str()),
            };
            // The terminator always needs a place, so at most size - 1 characters are reported,
            // and none for size 0.
            for (DWORD n : answers) ASSERT_LE(n, size == 0 ? 0 : size - 1);
            for (size_t i = size; i < buf.size(); ++i) ASSERT_EQ(buf[i], L'#');
            GetPrivateProfileIntW(sec, key, 1, f.c_str());
        }
        ASSERT_TRUE(WritePrivateProfileStringW(L"Fuzz New", L"key", L"value", f.c_str()));
        const std::string after = Bytes("fuzz.ini");
        // The old bytes must be an exact prefix of the new file. No garbage can hold a section
        // "Fuzz New", as the alphabet lacks its letters, so the write adds a section at the end.
        ASSERT_EQ(after.compare(0, bytes.size(), bytes), 0) << "round " << round;
        ASSERT_EQ(Read(f, L"fuzz new", L"key"), L"value") << "round " << round;

        // Edits inside the garbage: a plain name always reads back what was written.
        const wchar_t* sec = names[rng() % std::size(names)];
        // These results are not checked, since names such as "" or "[" may fit no line. What
        // counts is that the plain names below still work afterwards.
        switch (rng() % 4) {
        case 0: WritePrivateProfileStringW(sec, nullptr, nullptr, f.c_str()); break;
        case 1: WritePrivateProfileStringW(sec, L"a", nullptr, f.c_str()); break;
        case 2: WritePrivateProfileSectionW(sec, L"x=1\0y\0", f.c_str()); break;
        default: WritePrivateProfileStringW(sec, L"=", L" v ", f.c_str()); break;
        }
        // The quotes do not enclose the whole value, so they must come back unchanged.
        ASSERT_TRUE(WritePrivateProfileStringW(L"ab", L"A", L"\u4E2D\"q\"", f.c_str()));
        ASSERT_EQ(Read(f, L"AB", L"a"), L"\u4E2D\"q\"") << "round " << round;
        ASSERT_EQ(Read(f, L"fuzz new", L"key"), L"value") << "round " << round;
    }
}

// Bytes that are no file read as the file readers read the same bytes: every section once,
// each key once with the value GetPrivateProfileStringW answers.
TEST_F(IniTest, BytesReadAsAFileOfThemReads)
{
    // The third case gives its length, 28, because a string built from the bare literal would end
    // at the first NUL.
    const std::string cases[] = {
        "[A]\nk=1\nK = \"two\"\n[a]\nk=3\n[B]\nbare\n;c=1\n x = 'y' \n",
        "\xFF\xFE" + WideToUtf16LE(L"[\u884C\u60C5]\r\n\u540D\u79F0=\u4E2D\u6587\r\n"),
        std::string("\xEF\xBB\xBF[s]\nv=a\0b\n[t\nk=v\n\0[u]\nw=1", 28),
        "no section\nk=v\n[x]]\nk=v",
    };
    int index = 0;
    for (const std::string& bytes : cases) {
        // The index goes up here, so a failure message that says 1 is about case0.ini.
        const std::wstring file = File(("case" + std::to_string(index++) + ".ini").c_str(), bytes);
        const std::vector<IniSection> sections = ReadIniBytes(bytes);
        // The name list leaves out repeated sections, so equal counts mean that ReadIniBytes
        // leaves them out too.
        EXPECT_EQ(sections.size(), List(file, nullptr).size()) << index;
        for (const IniSection& section : sections) {
            for (const auto& [key, value] : section.keys)
                EXPECT_EQ(value, Read(file, section.name.c_str(), key.c_str())) << index << " " << WideToUtf8(key);
        }
    }
}
