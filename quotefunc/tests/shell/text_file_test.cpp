// The text file routines: line feeds written as CR LF, a read that stops at the first zero
// byte and decodes UTF-8, a missing file, and the UTF-8 bytes of a text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ShellStage.h"
#include "platform/codec.h"
#include "shell/TextFile.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace text_file_test {

std::wstring Wide(const std::filesystem::path& path) { return platform::Utf8ToWide(path.string()); }

std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(TextFile, WritesLineFeedsAsCarriageReturnAndLineFeedAndReadsBack)
{
    frametest::ScratchFolder folder("text_file");
    const std::filesystem::path path = folder.Path() / "页面.html";
    zrfunc::WriteTextFile(Wide(path), "a\nb");
    EXPECT_EQ(Bytes(path), "a\r\nb");
    // Cut to zero length before the new text.
    zrfunc::WriteTextFile(Wide(path), zrfunc::ToUtf8(L"行情\n"));
    EXPECT_EQ(Bytes(path), "\xE8\xA1\x8C\xE6\x83\x85\r\n");
    EXPECT_EQ(zrfunc::ReadTextFile(Wide(path)), L"行情\r\n");
    // A folder that does not exist: nothing is written, nothing thrown.
    zrfunc::WriteTextFile(Wide(folder.Path() / "none" / "x.html"), "x");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "none"));
}

TEST(TextFile, ReadStopsAtTheFirstZeroByteAndAMissingFileIsEmpty)
{
    frametest::ScratchFolder folder("text_file_read");
    folder.Write("zero.txt", std::string("ab\0cd", 5));
    EXPECT_EQ(zrfunc::ReadTextFile(Wide(folder.Path() / "zero.txt")), L"ab");
    folder.Write("empty.txt", "");
    EXPECT_EQ(zrfunc::ReadTextFile(Wide(folder.Path() / "empty.txt")), L"");
    EXPECT_EQ(zrfunc::ReadTextFile(Wide(folder.Path() / "missing.txt")), L"");
    EXPECT_EQ(zrfunc::ReadTextFile(Wide(folder.Path())), L"") << "a folder";
}

TEST(TextFile, ToUtf8GivesExactlyTheEncodedBytes)
{
    EXPECT_TRUE(zrfunc::ToUtf8(L"").empty());
    EXPECT_EQ(zrfunc::ToUtf8(L"a期"), "a\xE6\x9C\x9F");
}

}  // namespace text_file_test
