#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "frame/util/FrameUtility.h"
#include "sdk/util/JsonConvert.h"

namespace {

const unsigned char* Bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

TEST(Base64Encode, PadsTheLastGroupAndEndsWithAZero)
{
    const struct {
        const char* input;
        const char* encoded;
    } cases[] = {
        { "abc", "YWJj" }, { "ab", "YWI=" }, { "a", "YQ==" }, { "", "" }, { "VEKO 2.1.7", "VkVLTyAyLjEuNw==" },
    };
    for (const auto& c : cases) {
        char buffer[32];
        std::memset(buffer, '#', sizeof(buffer));
        const int length = static_cast<int>(std::strlen(c.input));
        EXPECT_EQ(Base64Encode(buffer, Bytes(c.input), length), static_cast<int>(std::strlen(c.encoded))) << c.input;
        EXPECT_STREQ(buffer, c.encoded);
    }
}

TEST(Base64Encode, WithoutABufferOnlyCounts)
{
    const unsigned char ten[10] {};
    EXPECT_EQ(Base64Encode(nullptr, ten, 10), 16);
    EXPECT_EQ(Base64Encode(nullptr, nullptr, 10), 0);
    char buffer[4] = "xyz";
    EXPECT_EQ(Base64Encode(buffer, ten, -3), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(Md5HexString, GivesThirtyTwoUpperCaseDigits)
{
    EXPECT_EQ(Md5HexString(Bytes("abc"), 3), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Md5HexString(nullptr, 5), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Md5HexWString(Bytes("1700000000|0123456789abcdef"), 27), L"573F5161CA5F2C23D6C2D668A85B2EB9");
}

TEST(DirectoryExists, IsTrueForFoldersOnly)
{
    const auto folder = std::filesystem::temp_directory_path() / ("frame_dir_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "file.txt") << "x";
    EXPECT_TRUE(DirectoryExists(folder.wstring()));
    EXPECT_FALSE(DirectoryExists((folder / "file.txt").wstring()));
    EXPECT_FALSE(DirectoryExists((folder / "missing").wstring()));
    EXPECT_FALSE(DirectoryExists(L""));
    std::filesystem::remove_all(folder);
}

TEST(JsonObjectToStringMap, KeepsTextMembersAndTheLastTextElement)
{
    using Map = std::map<std::wstring, std::wstring>;
    EXPECT_EQ(JsonObjectToStringMap(ParseJsonText(L"{\"A\":\"a\",\"B\":2,\"C\":\"c\"}")),
              (Map { { L"A", L"a" }, { L"C", L"c" } }));
    EXPECT_EQ(JsonObjectToStringMap(ParseJsonText(L"[\"x\",1,\"y\"]")), (Map { { L"", L"y" } }));
    EXPECT_TRUE(JsonObjectToStringMap(Json::Value(3)).empty());
    EXPECT_TRUE(JsonObjectToStringMap(Json::Value()).empty());
}

}  // namespace
