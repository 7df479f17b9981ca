// The names taken from and given to screen and page files, and the copies that write them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ManagerFixture.h"
#include "frame/screens/ScreenFiles.h"

namespace {

using namespace frametest;

TEST(ScreenFileNames, TakeOutEveryExtensionAndAppendOneUnlessThePathEndsInIt)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* without;
        const wchar_t* with;
    };
    // Both functions compare case, so "x.ZRF" keeps its ending and gains a second one.
    // "b.zrfx.zrf" loses both occurrences, the inner one too, and becomes "bx".
    const Case cases[] = {
        { L"a.zrf.zrf", L"a", L"a.zrf.zrf" }, { L".zrf", L"", L".zrf" },         { L"x", L"x", L"x.zrf" },
        { L"x.ZRF", L"x.ZRF", L"x.ZRF.zrf" }, { L"b.zrfx.zrf", L"bx", L"b.zrfx.zrf" }, { L"", L"", L".zrf" },
        { L"zr", L"zr", L"zr.zrf" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithoutEvery(c.text, L".zrf"), c.without) << platform::WideToUtf8(c.text);
        EXPECT_EQ(WithExtension(c.text, L".zrf"), c.with) << platform::WideToUtf8(c.text);
    }
    // Taking ".zrf" out at index 2 leaves "a." and "zrf", which join to "a.zrf"; the text is not
    // searched again from the start.
    EXPECT_EQ(WithoutEvery(L"a..zrfzrf", L".zrf"), L"a.zrf") << "one pass: what the removal joins stays";
}

class ScreenFileCopies : public testing::Test {
protected:
    ScratchFolder folder { "screen_file_copies" };
    std::filesystem::path At(const char* name) const { return folder.Path() / name; }
};

TEST_F(ScreenFileCopies, ACopyReplacesTheTargetWholeAndLeavesNoTemporary)
{
    // The explicit length carries the string past its zero byte. Together with the byte order mark
    // and the CRLF it shows that the copy works on raw bytes, not on text.
    folder.Write("source.zrp", std::string("\xEF\xBB\xBF{\"a\": 1}\r\n\0tail", 17));
    folder.Write("target.json", "old");
    ASSERT_TRUE(CopyFileThroughTemporary(Wide(At("source.zrp")), Wide(At("target.json"))));
    EXPECT_EQ(ReadBytes(At("target.json")), ReadBytes(At("source.zrp")));
    // Source and target are the two entries; a temporary left behind would be a third.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

TEST_F(ScreenFileCopies, AFailedCopyKeepsTheOldTarget)
{
    folder.Write("target.json", "old");
    EXPECT_FALSE(CopyFileThroughTemporary(Wide(At("missing.zrp")), Wide(At("target.json"))));
    std::filesystem::create_directories(At("folder.zrp"));
    // A folder cannot be read as a source file, and the next call shows that a missing target
    // folder is not created.
    EXPECT_FALSE(CopyFileThroughTemporary(Wide(At("folder.zrp")), Wide(At("target.json"))));
    EXPECT_FALSE(CopyFileThroughTemporary(Wide(At("target.json")), Wide(At("no/such/folder.json"))));
    EXPECT_EQ(ReadBytes(At("target.json")), "old");
}

TEST_F(ScreenFileCopies, AJsonCopyWritesTheValueReadOrNull)
{
    folder.Write("frame.json", "{\"b\": [1, 2]}");
    folder.Write("broken.json", "{");
    ASSERT_TRUE(CopyJsonValue(Wide(At("frame.json")), Wide(At("out1.zrf"))));
    // Compared as parsed values, since the copy writes the value out again and may lay it out
    // differently.
    EXPECT_EQ(ParseJson(platform::Utf8ToWide(ReadBytes(At("out1.zrf")))), ParseJson(L"{\"b\": [1, 2]}"));
    // An unreadable source is no failure here: the call still returns true and writes null. The
    // empty entry is passed as an empty path, because At("") would name the scratch folder itself.
    for (const char* source : { "broken.json", "missing.json", "" }) {
        ASSERT_TRUE(CopyJsonValue(*source ? Wide(At(source)) : std::wstring(), Wide(At("out2.zrf")))) << source;
        EXPECT_EQ(ReadBytes(At("out2.zrf")).substr(0, 4), "null") << source;
    }
}

}  // namespace
