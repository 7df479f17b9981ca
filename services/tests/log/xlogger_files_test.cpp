/*
 * Pins down what XLogger leaves on disk: the bytes of binary records, their sequence numbers, and
 * which files rotation starts, keeps and deletes. The tests work in a scratch folder with a
 * ClockedLogger, whose set date gives names such as VekoApp_20261217. Where records are read back,
 * the logger has first been closed or gone out of scope, so its writes are in the file. The
 * helpers decode heads and bodies on their own and take just the cipher key from the logger's
 * code.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include "LogTestSupport.h"

using namespace logtest;
using Veko::Log::LastSequenceInFile;
using Veko::Log::LogCipherKey;
using Veko::Log::XLogger;

namespace {

// Reads four bytes with the lowest first, starting from the top one: 31 00 00 00 gives 0x31, which
// is 49. The caller must make sure that at + 3 lies inside the string.
std::uint32_t U32At(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// What a reader of the files does: drop the pad byte, decipher, drop the padding.
std::string DecryptBody(const std::string& body)
{
    const LogCipherKey key = LogCipherKey::BuiltIn();
    // A body too short for its pad byte is no record: nothing, not a cut past its start.
    if (body.empty() || static_cast<std::uint8_t>(body[0]) > body.size() - 1) return {};
    const auto pad = static_cast<std::uint8_t>(body[0]);
    std::string plain(body.size() - 1, '\0');
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    EVP_DecryptInit_ex(context, EVP_aes_128_cbc(), nullptr, key.key.data(), key.iv.data());
    // The pad count stands in the body's first byte, so OpenSSL must not look for padding of its
    // own. With that turned off, Update puts out whole blocks without holding back the last, and
    // no Final call is needed.
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_DecryptUpdate(context, reinterpret_cast<unsigned char*>(plain.data()), &written,
                      reinterpret_cast<const unsigned char*>(body.data() + 1), static_cast<int>(body.size() - 1));
    EVP_CIPHER_CTX_free(context);
    // For a body of 49 bytes with pad 15, 48 bytes are deciphered and 33 remain.
    plain.erase(plain.size() - pad);
    return plain;
}

Json::Value BinaryConfig(const ScratchFolder& folder, bool encrypt, bool merge)
{
    Json::Value configuration = Config(folder);
    configuration[L"Binary"] = true;
    configuration[L"Encrypt"] = encrypt;
    configuration[L"Merge"] = merge;
    return configuration;
}

void MakeSizedFile(const fs::path& file, std::uintmax_t size)
{
    // resize_file needs an existing file. The stream is a temporary and closes at the end of this
    // statement, so the resize comes after its byte is written.
    std::ofstream(file, std::ios::binary).put('x');
    fs::resize_file(file, size);
}

constexpr std::uintmax_t MiB = 1 << 20;

}  // namespace

TEST(XLoggerBinary, EncipheredRecordOfEmptyTextsHasItsHeadAndLayout)
{
    ScratchFolder folder;
    const std::int64_t now = LocalMs(2026, 12, 17, 10, 0, 0, 123);
    {
        ClockedLogger logger(BinaryConfig(folder, true, false), now);
        logger.Open();
        logger.Write(9, 77, L"", L"", L"");
    }
    const std::string bytes = ReadBytes(folder.Path() / "VekoApp_20261217.vkl");
    // The head is 10 bytes: 1 for the mark, 4 for the sequence, 1 that differs between enciphered
    // and plain files, 4 for the body length. The body is the pad byte and three cipher blocks of
    // 16, which hold 33 plain bytes and 15 of padding.
    ASSERT_EQ(bytes.size(), 10u + 49u);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), 0xAA);
    EXPECT_EQ(U32At(bytes, 1), 1u);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[5]), 0x1E);
    EXPECT_EQ(U32At(bytes, 6), 49u);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[10]), 15);

    const std::string plain = DecryptBody(bytes.substr(10));
    // 8 for the time, 4 each for process and thread, 1 for the level, 4 for the tag, and three
    // length fields of 4 for the empty texts.
    ASSERT_EQ(plain.size(), 33u);
    std::int64_t time = 0;
    for (int i = 7; i >= 0; --i) time = time << 8 | static_cast<std::uint8_t>(plain[i]);
    EXPECT_EQ(time, now);
    EXPECT_EQ(U32At(plain, 8), static_cast<std::uint32_t>(::getpid()));
    EXPECT_EQ(static_cast<std::uint8_t>(plain[16]), 9);
    EXPECT_EQ(U32At(plain, 17), 77u);
    EXPECT_EQ(U32At(plain, 21), 0u);
    EXPECT_EQ(U32At(plain, 25), 0u);
    EXPECT_EQ(U32At(plain, 29), 0u);
}

TEST(XLoggerBinary, PlainBodyHoldsTheTextsInUtf16)
{
    ScratchFolder folder;
    {
        ClockedLogger logger(BinaryConfig(folder, false, false));
        logger.Open();
        logger.Write(1, 2, L"模", L"ab", L"\U0001F600");
    }
    const std::string bytes = ReadBytes(folder.Path() / "VekoApp_20261217.log");
    ASSERT_EQ(bytes.size(), 10u + 33u + 2 + 4 + 4);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[5]), 0x1C);
    const std::string body = bytes.substr(10);
    EXPECT_EQ(U32At(body, 21), 2u);
    // Lengths count bytes and not characters, and code units go low byte first: U+6A21 becomes 21
    // 6A. U+1F600 below needs the surrogate pair D83D DE00, so its length is 4.
    EXPECT_EQ(body.substr(25, 2), std::string("\x21\x6A", 2));
    EXPECT_EQ(U32At(body, 27), 4u);
    EXPECT_EQ(body.substr(31, 4), std::string("a\0b\0", 4));
    EXPECT_EQ(U32At(body, 35), 4u);
    EXPECT_EQ(body.substr(39, 4), std::string("\x3D\xD8\x00\xDE", 4));
}

TEST(XLoggerBinary, MergeContinuesTheNewestFileAndItsSequence)
{
    ScratchFolder folder;
    // Each run's logger is destroyed before the next one opens, so the second has to find the
    // finished file and go on from sequence 2.
    for (int run = 0; run < 2; ++run) {
        ClockedLogger logger(BinaryConfig(folder, true, true));
        logger.Open();
        logger.Write(1, 1, L"", L"", L"");
        logger.Write(1, 1, L"", L"", L"");
    }
    EXPECT_EQ(folder.Files(), (std::vector<std::string> { "VekoApp_20261217.vkl" }));
    const std::string bytes = ReadBytes(folder.Path() / "VekoApp_20261217.vkl");
    ASSERT_EQ(bytes.size(), 4 * 59u);
    for (std::uint32_t record = 0; record < 4; ++record) EXPECT_EQ(U32At(bytes, record * 59 + 1), record + 1);
}

TEST(XLoggerBinary, LastSequenceWalksWholeHeads)
{
    ScratchFolder folder;
    {
        ClockedLogger logger(BinaryConfig(folder, false, false));
        logger.Open();
        for (int i = 0; i < 3; ++i) logger.Write(1, 1, L"m", L"text", L"");
    }
    const fs::path file = folder.Path() / "VekoApp_20261217.log";
    const std::string whole = ReadBytes(file);
    const std::size_t record = whole.size() / 3;
    struct Case {
        std::size_t length;
        std::uint32_t last;
    };
    // A record is 53 bytes here: 10 for the head, 33 fixed, 2 for "m" and 8 for "text". Cut at 118
    // bytes, the third head is whole and counts although its body is not; cut at 115, that head
    // lacks one byte and the answer is 2.
    const Case cases[] = { { whole.size(), 3 }, { 2 * record + 12, 3 }, { 2 * record + 9, 2 }, { 1, 0 }, { 0, 0 } };
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(whole.data(), static_cast<std::streamsize>(c.length));
        EXPECT_EQ(LastSequenceInFile(platform::Utf8ToWide(file.string())), c.last) << c.length;
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "05/17/21 text line\r\n";
    EXPECT_EQ(LastSequenceInFile(platform::Utf8ToWide(file.string())), 0u);
    EXPECT_EQ(LastSequenceInFile(folder.Wide() + L"/missing.log"), 0u);
}

TEST(XLoggerRotation, FileIsContinuedUntilItWouldReachMaxaSizePlusOneMiB)
{
    ScratchFolder folder;
    Json::Value configuration = Config(folder);
    configuration[L"MaxaSize"] = 1;
    const std::wstring text(100000, L'a');
    {
        ClockedLogger logger(configuration);
        logger.Open();
        // The limit is 2,097,152 bytes. Twenty lines of a little over 100,000 bytes stay below it
        // and the 21st would pass it, so the last five go to the second file.
        for (int i = 0; i < 25; ++i) logger.Write(1, 1, L"M", text, L"");
    }
    ASSERT_EQ(folder.Files(), (std::vector<std::string> { "VekoApp_20261217.log", "VekoApp_20261217_1.log" }));
    const auto first = fs::file_size(folder.Path() / "VekoApp_20261217.log");
    const auto lineSize = first / ReadLines(folder.Path() / "VekoApp_20261217.log").size();
    EXPECT_LT(first, 2 * MiB);
    EXPECT_GE(first + lineSize, 2 * MiB);
}

TEST(XLoggerRotation, OldestFilesOverTheTotalBudgetAreDeleted)
{
    ScratchFolder folder;
    for (int day = 10; day <= 13; ++day) MakeSizedFile(folder.Path() / ("VekoApp_202612" + std::to_string(day) + ".log"), MiB);
    // Another logger's file in the same folder: it is bigger than the whole budget, yet it is not
    // deleted and costs VekoApp no files.
    MakeSizedFile(folder.Path() / "Other_20261201.log", 5 * MiB);
    Json::Value configuration = Config(folder);
    configuration[L"MaxaSize"] = 1;
    configuration[L"TotalSize"] = 3;
    ClockedLogger logger(configuration);
    logger.Open();
    // Of the 3 MiB, 1 is set aside for the file now being written, so two older files of 1 MiB may
    // stay, and those of the 10th and 11th go.
    EXPECT_EQ(folder.Files(), (std::vector<std::string> { "Other_20261201.log", "VekoApp_20261212.log",
                                                          "VekoApp_20261213.log", "VekoApp_20261217.log" }));
}

TEST(XLoggerRotation, TotalBelowOneFileDeletesEveryOlderFile)
{
    ScratchFolder folder;
    MakeSizedFile(folder.Path() / "VekoApp_20261215.log", 10);
    MakeSizedFile(folder.Path() / "VekoApp_20261216.log", 10);
    Json::Value configuration = Config(folder);
    configuration[L"MaxaSize"] = 10;
    // Both old files have just 10 bytes, but a total below one full file of 10 MiB leaves no room
    // for older ones.
    configuration[L"TotalSize"] = 5;
    ClockedLogger logger(configuration);
    logger.Open();
    EXPECT_EQ(folder.Files(), (std::vector<std::string> { "VekoApp_20261217.log" }));
}

TEST(XLoggerRotation, LastNTimesMaxaSizeIsTheTotalWhenTotalSizeIsAbsent)
{
    ScratchFolder folder;
    for (int day = 10; day <= 13; ++day) MakeSizedFile(folder.Path() / ("VekoApp_202612" + std::to_string(day) + ".log"), MiB);
    Json::Value configuration = Config(folder);
    configuration[L"MaxaSize"] = 1;
    configuration[L"LastN"] = 3;
    ClockedLogger logger(configuration);
    logger.Open();
    EXPECT_EQ(folder.Files().size(), 3u);
}

TEST(XLoggerRotation, LookAlikeFilesNeitherBreakNorDisappear)
{
    ScratchFolder folder;
    const std::vector<std::string> lookAlikes { "VekoApp_x.log", "VekoApp_.log", "VekoApp_20261201_zz.log",
                                                "VekoApp_20261217.log.bak", "VekoApp" };
    // Each file is three times the budget, so one taken for a log of this logger would be deleted.
    for (const auto& name : lookAlikes) MakeSizedFile(folder.Path() / name, 3 * MiB);
    fs::create_directory(folder.Path() / "VekoApp_20261216.log");
    Json::Value configuration = Config(folder);
    configuration[L"MaxaSize"] = 1;
    configuration[L"TotalSize"] = 1;
    {
        ClockedLogger logger(configuration);
        logger.Open();
        logger.Write(1, 1, L"M", L"still logging", L"");
    }
    for (const auto& name : lookAlikes) EXPECT_TRUE(fs::exists(folder.Path() / name)) << name;
    EXPECT_EQ(ReadLines(folder.Path() / "VekoApp_20261217.log").size(), 1u);
}

TEST(XLoggerRotation, UnwritableOrOverlongPathLosesRecordsWithoutCrashing)
{
    ScratchFolder folder;
    // No folder can be made under /proc, and Linux file systems commonly limit a name to 255
    // bytes. Open answers 0 in both cases, so its result does not tell the caller that records
    // will be lost.
    const std::wstring overlong = folder.Wide() + L"/" + std::wstring(300, L'd');
    for (const std::wstring& path : { std::wstring(L"/proc/veko-no-such/log"), overlong }) {
        Json::Value configuration = Config(folder);
        configuration[L"Path"] = path;
        ClockedLogger logger(configuration);
        EXPECT_EQ(logger.Open(), 0);
        logger.Write(1, 1, L"M", L"lost", L"");
        logger.Close();
    }
    EXPECT_TRUE(folder.Files().empty());
}

TEST(XLoggerRotation, RecordAfterAFailedOpenTriesAgain)
{
    ScratchFolder folder;
    const fs::path blocked = folder.Path() / "logs";
    std::ofstream(blocked) << "a file where the folder should be";
    Json::Value configuration = Config(folder);
    configuration[L"Path"] = platform::Utf8ToWide(blocked.string());
    ClockedLogger logger(configuration);
    logger.Open();
    // This record is not kept for later: the file ends up with the one line written after the
    // folder appears.
    logger.Write(1, 1, L"M", L"lost", L"");
    fs::remove(blocked);
    fs::create_directory(blocked);
    logger.Write(1, 1, L"M", L"kept", L"");
    logger.Close();
    const auto lines = ReadLines(blocked / "VekoApp_20261217.log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(L"[ kept"), std::wstring::npos);
}
