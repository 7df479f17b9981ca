/*
 * Exercises reading and writing JSON files end to end, on real files in a temporary folder. Most
 * tests write through WriteJsonFile or place raw bytes, then read back through ReadJsonFile or
 * LoadJsonFile and compare values, sizes or exact bytes. The options choose the path taken: none
 * goes through the file cache, NoFileCache goes direct, and LocalSecret or Secret encrypts with a
 * key made from the given text. Failure cases check that a bad, missing or locked file gives null
 * or false, and that a later write still succeeds.
 */
#include "sdk/files/JsonFile.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "TempFolder.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "sdk/codec/md5.h"
#include "sdk/files/FileCache.h"
#include "sdk/json/reader.h"

using namespace Veko::Utility;

namespace {

// Its indented text is 13 characters, so 26 bytes as UTF-16 and 32 bytes once encrypted. Several
// tests rely on these sizes.
Json::Value SmallValue()
{
    Json::Value value;
    value[L"a"] = 1;
    return value;
}

// Some tests tell the two plain variants apart by options.empty(), so kNone must stay empty.
const JsonFileOptions kNone;
const JsonFileOptions kNoCache { { L"NoFileCache", L"" } };

JsonFileOptions Local(const std::wstring& key) { return { { L"LocalSecret", key } }; }
JsonFileOptions Secret(const std::wstring& key) { return { { L"Secret", key } }; }

// The second field of statm is the resident size in pages, hence the multiplication by the page
// size. If the file can't be read the result is 0, which makes a growth computed from it larger,
// so a failure here can't hide one.
long ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

std::string Hex(const std::array<std::uint8_t, 16>& bytes)
{
    std::string text;
    // Two hex digits and the terminating zero that snprintf writes.
    char pair[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(pair, sizeof(pair), "%02x", b);
        text += pair;
    }
    return text;
}

}  // namespace

// Pins the on-disk format against an independent implementation, so files stay readable by other
// tools that follow the same scheme. The size checks come before the look for openssl and so run
// even where it is not installed.
TEST(JsonFile, EncryptedFileIsOpensslAes128CbcOfTheUtf16Text)
{
    TempFolder folder;
    ASSERT_TRUE(WriteJsonFile(folder.Path("a.json"), SmallValue(), Local(L"k")));
    const std::string file = folder.Read("a.json");
    // The 26 bytes of text fill one 16-byte block and 10 bytes of a second; 6 bytes of padding
    // complete it, giving 32.
    EXPECT_EQ(file.size(), 32u);

    const std::string plain = platform::WideToUtf16LE(L"{\n\t\"a\" : 1\n}\n");
    ASSERT_EQ(plain.size(), 26u);
    const char* openssl = "/usr/bin/openssl";
    if (::access(openssl, X_OK) != 0)
        GTEST_SKIP() << "no " << openssl;
    folder.Write("plain", plain);
    const std::string key = platform::WideToUtf16LE(L"k");
    // The AES key is the MD5 digest of the key text's UTF-16LE bytes. For "k" that is a digest
    // over the two bytes 6B 00, and its 16 bytes are exactly a 128-bit key.
    const std::string keyHex = Hex(Md5Digest(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()));
    // The enc command takes the key and the IV as hex, so 32 digits stand for the 16 bytes of
    // each.
    const int pid = platform::SpawnProcess(openssl, { openssl, "enc", "-aes-128-cbc", "-K", keyHex, "-iv",
                                                      std::string(32, '0'), "-in", folder.Native("plain"), "-out",
                                                      folder.Native("expected") });
    ASSERT_GT(pid, 0);
    int exitCode = -1;
    ASSERT_TRUE(platform::WaitProcess(pid, INFINITE, exitCode));
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(file, folder.Read("expected"));
}

TEST(JsonFile, EncryptedFileReadsBackOnlyWithItsOwnKeyAndKind)
{
    TempFolder folder;
    const std::wstring local = folder.Path("local.json");
    const std::wstring secret = folder.Path("secret.json");
    ASSERT_TRUE(WriteJsonFile(local, SmallValue(), Local(L"k")));
    ASSERT_TRUE(WriteJsonFile(secret, SmallValue(), Secret(L"k")));

    EXPECT_EQ(ReadJsonFile(local, Local(L"k")), SmallValue());
    EXPECT_EQ(ReadJsonFile(secret, Secret(L"k")), SmallValue());
    // "Secret" wins over "LocalSecret".
    EXPECT_EQ(ReadJsonFile(secret, { { L"Secret", L"k" }, { L"LocalSecret", L"other" } }), SmallValue());

    // Each row changes one thing from a read that works. The same text "k" gives different keys as
    // LocalSecret and as Secret, and key text is case-sensitive. With kNoCache no key is given, so
    // the encrypted bytes are taken as plain text and do not parse.
    const std::pair<const char*, std::pair<std::wstring, JsonFileOptions>> nulls[] = {
        { "local as Secret", { local, Secret(L"k") } },
        { "local, other key", { local, Local(L"K") } },
        { "local, no options", { local, kNoCache } },
        { "secret as LocalSecret", { secret, Local(L"k") } },
        { "secret, other secret", { secret, Secret(L"x") } },
        { "missing file", { folder.Path("none.json"), Local(L"k") } },
        { "empty path", { L"", Local(L"k") } },
    };
    for (const auto& [what, c] : nulls)
        EXPECT_TRUE(ReadJsonFile(c.first, c.second).isNull()) << what;
}

TEST(JsonFile, SecretKeyTextWrapsTheValueInTheSettingsParts)
{
    TempFolder folder;
    ASSERT_TRUE(std::filesystem::create_directories(folder.Native("root/bin")));
    ASSERT_TRUE(std::filesystem::create_directories(folder.Native("root/Cfg")));
    // The settings file is found relative to the program folder: bin and Cfg are siblings under
    // root. The override outlasts this scope, so the last line of the test sets it again.
    platform::SetProgramFolderForTesting(folder.Path("root/bin"));

    const std::wstring builtIn = SecretKeyText(L"mid");
    // The full key text is 8 characters, then the caller's text, then 27 more: 38 for "mid".
    ASSERT_EQ(builtIn.size(), 8u + 3u + 27u);
    EXPECT_EQ(builtIn.substr(8, 3), L"mid");
    const std::wstring path = folder.Path("s.json");
    // EncryptJsonFile takes the finished key text, while the Secret option takes only the middle
    // and wraps it. Reading back with Secret shows that both end at the same key. The value comes
    // before the path here, unlike in WriteJsonFile.
    ASSERT_TRUE(EncryptJsonFile(SmallValue(), path, builtIn));
    EXPECT_EQ(ReadJsonFile(path, Secret(L"mid")), SmallValue());

    const std::wstring ini = folder.Path("root/Cfg/JsonFile.ini");
    // A valid setting is 35 characters, split after the eighth: "ABCDEFGH" goes before the
    // caller's text and the other 27 go after it.
    const std::wstring parts = L"ABCDEFGH" L"abcdefghijklmnopqrstuvwxyz!";
    ASSERT_TRUE(WritePrivateProfileStringW(L"Secret", L"KeyParts", parts.c_str(), ini.c_str()));
    EXPECT_EQ(SecretKeyText(L"mid"), L"ABCDEFGHmidabcdefghijklmnopqrstuvwxyz!");
    // The new parts take effect within the running process, and files written under the earlier
    // parts can then no longer be read with the same secret.
    EXPECT_TRUE(ReadJsonFile(path, Secret(L"mid")).isNull());

    // A value of the wrong length falls back to the built-in parts.
    ASSERT_TRUE(WritePrivateProfileStringW(L"Secret", L"KeyParts", L"short", ini.c_str()));
    EXPECT_EQ(SecretKeyText(L"mid"), builtIn);
    platform::SetProgramFolderForTesting(L"");
}

TEST(JsonFile, SmallWriteCutsALongerEncryptedFile)
{
    TempFolder folder;
    const std::wstring path = folder.Path("big.json");
    Json::Value big;
    // 2000 characters take 4000 bytes in UTF-16, before the rest of the text and the padding.
    big[L"text"] = std::wstring(2000, L'x');
    ASSERT_TRUE(WriteJsonFile(path, big, Local(L"k")));
    ASSERT_GE(folder.Read("big.json").size(), 4000u);
    ASSERT_TRUE(WriteJsonFile(path, Json::Value(Json::objectValue), Local(L"k")));
    // One padded block is the entire file. Any tail left from the longer content would show in
    // this size and spoil the decryption.
    EXPECT_EQ(folder.Read("big.json").size(), 16u);
    EXPECT_EQ(ReadJsonFile(path, Local(L"k")), Json::Value(Json::objectValue));
    EXPECT_EQ(folder.EntryCount(), 1u) << "no temporary file is left behind";
}

TEST(JsonFile, BadEncryptedFilesReadAsNullAndStayWritable)
{
    TempFolder folder;
    std::string random(4096, '\0');
    // An xorshift generator with a fixed start gives the same bytes on every run. The start must
    // not be zero, because zero would stay zero.
    std::uint32_t x = 2463534242u;
    for (char& c : random) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    // Lengths 1, 15 and 17 are not whole 16-byte blocks. The 4096 random bytes are 256 whole
    // blocks, so their length alone does not give them away.
    const std::pair<const char*, std::string> cases[] = {
        { "0 bytes", "" },
        { "1 byte", "x" },
        { "15 bytes", std::string(15, 'x') },
        { "17 bytes", std::string(17, 'x') },
        { "random", random },
        { "plain JSON", "{\n\t\"a\" : 1\n}\n" },
    };
    for (const auto& [what, bytes] : cases) {
        folder.Write("bad.json", bytes);
        const std::wstring path = folder.Path("bad.json");
        // Starting from a real value shows that a failed encrypted load sets null rather than
        // leaving the old content.
        Json::Value value = SmallValue();
        EXPECT_FALSE(LoadJsonFile(value, path, Local(L"k"))) << what;
        EXPECT_TRUE(value.isNull()) << what;
        EXPECT_TRUE(ReadJsonFile(path, Secret(L"k")).isNull()) << what;
        ASSERT_TRUE(WriteJsonFile(path, SmallValue(), Local(L"k"))) << what;
        EXPECT_EQ(ReadJsonFile(path, Local(L"k")), SmallValue()) << what;
    }
}

// Nesting beyond the reader's limit is a file that does not parse, plain or encrypted, through
// the cache or not: never an exception out of the read.
TEST(JsonFile, FilesNestedBeyondTheReadersLimitReadAsNull)
{
    TempFolder folder;
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    folder.Write("deep.json", deep);
    const std::wstring path = folder.Path("deep.json");
    for (const JsonFileOptions& options : { kNone, kNoCache }) {
        EXPECT_TRUE(ReadJsonFile(path, options).isNull());
        Json::Value value = SmallValue();
        EXPECT_FALSE(LoadJsonFile(value, path, options));
    }
    Json::Value nested;
    Json::Value* level = &nested;
    // Each step turns the current null into an array with one element and moves into it, so the
    // loop builds 5000 nested arrays. The writer accepts this depth; only the read refuses it.
    for (int i = 0; i < 5000; ++i) level = &(*level)[0];
    ASSERT_TRUE(WriteJsonFile(folder.Path("deep.secret"), nested, Local(L"k")));
    EXPECT_TRUE(ReadJsonFile(folder.Path("deep.secret"), Local(L"k")).isNull());
}

// A path naming no regular file reads as null at once, through the cache or not: a FIFO nobody
// writes to, a folder, an endless device.
TEST(JsonFile, PathsOfOtherKindsThanFilesReadAsNullAtOnce)
{
    TempFolder folder;
    const std::wstring fifo = folder.Path("pipe.json");
    ASSERT_EQ(::mkfifo(platform::WideToUtf8(fifo).c_str(), 0600), 0);
    std::filesystem::create_directory(platform::WideToUtf8(folder.Path("folder.json")));
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never reaches an end.
    // A regression here would therefore show as a test that hangs, not as a failed expectation.
    for (const std::wstring& path : { fifo, folder.Path("folder.json"), std::wstring(L"/dev/zero") }) {
        for (const JsonFileOptions& options : { kNone, kNoCache }) {
            EXPECT_TRUE(ReadJsonFile(path, options).isNull()) << platform::WideToUtf8(path);
            Json::Value value = SmallValue();
            EXPECT_FALSE(LoadJsonFile(value, path, options));
        }
    }
}

// The peak stays near the decrypted bytes plus one wide copy, not a multiple of the file.
TEST(JsonFile, HundredMegabyteFileReadsAsNullWithBoundedMemory)
{
    TempFolder folder;
    // This is 104,857,600 bytes, a multiple of 16, so the length alone does not rule the file out
    // as encrypted data.
    constexpr std::size_t kSize = 100u << 20;
    {
        // One 1 MiB block is written 100 times, so the test process itself never holds the whole
        // file. The enclosing scope closes the stream, and so flushes it, before the read starts.
        std::string block(1u << 20, '\0');
        std::uint32_t x = 88172645u;
        for (char& c : block) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            c = static_cast<char>(x >> 11);
        }
        std::ofstream out(folder.Native("huge.json"), std::ios::binary);
        for (std::size_t written = 0; written < kSize; written += block.size())
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    const std::wstring path = folder.Path("huge.json");

    // The read runs in a child, whose peak resident size counts only what the read took on top
    // of what the child had when it began.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        // Measured in the child just before the read, since a forked child starts with memory
        // inherited from the parent.
        const long before = ResidentBytes();
        const bool isNull = ReadJsonFile(path, Local(L"k")).isNull();
        rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        // Linux reports ru_maxrss in kilobytes, while ResidentBytes gives bytes.
        const long grown = usage.ru_maxrss * 1024 - before;
        // The growth goes to the parent through the pipe, and the exit code carries the null
        // check. Leaving by _exit keeps the child from running destructors and the rest of the
        // test run a second time.
        const bool sent = ::write(pipeFds[1], &grown, sizeof(grown)) == static_cast<ssize_t>(sizeof(grown));
        ::_exit(isNull && sent ? 0 : 3);
    }
    ::close(pipeFds[1]);
    long grown = -1;
    // The parent has closed its own write end first. Otherwise a child that died without writing
    // would leave this read waiting for ever instead of returning 0.
    const ssize_t got = ::read(pipeFds[0], &grown, sizeof(grown));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the read gives null";
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof(grown)));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The limit is 300 MiB. Sanitizers add memory of their own, so the bound is checked only in
    // builds without them.
    EXPECT_LT(grown, static_cast<long>(3 * kSize)) << "the read grew by " << (grown >> 20) << " MB";
#endif

    ASSERT_TRUE(WriteJsonFile(path, SmallValue(), Local(L"k")));
    EXPECT_EQ(folder.Read("huge.json").size(), 32u);
}

TEST(JsonFile, SecondEncryptedWriterFailsWhileTheFirstHoldsTheFile)
{
    TempFolder folder;
    const std::wstring path = folder.Path("locked.json");
    ASSERT_TRUE(WriteJsonFile(path, SmallValue(), Local(L"k")));
    const std::string before = folder.Read("locked.json");

    {
        // Plays the part of another writer that is still at work. Leaving the scope without
        // completing the replacement releases the file and keeps its old content, so the next
        // write succeeds.
        platform::FileReplacement held;
        ASSERT_TRUE(held.Open(folder.Native("locked.json")));
        EXPECT_FALSE(WriteJsonFile(path, Json::Value(Json::objectValue), Local(L"k")));
        EXPECT_EQ(folder.Read("locked.json"), before);
    }
    EXPECT_TRUE(WriteJsonFile(path, Json::Value(Json::objectValue), Local(L"k")));
    // Neither the lock file nor a temporary outlives its writer.
    EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(JsonFile, PlainFilesAreUtf8WithoutByteOrderMark)
{
    TempFolder folder;
    Json::Value value;
    value[L"name"] = L"\u4E2D\U0001F600";
    for (const JsonFileOptions& options : { kNone, kNoCache }) {
        // Separate names keep the direct pass off the entry that the cached pass leaves:
        // NoFileCache still uses an entry the cache already holds.
        const std::wstring path = folder.Path(options.empty() ? "cached.json" : "direct.json");
        ASSERT_TRUE(WriteJsonFile(path, value, options));
        const std::string bytes = folder.Read(options.empty() ? "cached.json" : "direct.json");
        EXPECT_EQ(bytes, "{\n\t\"name\" : \"\xE4\xB8\xAD\xF0\x9F\x98\x80\"\n}\n");
        EXPECT_EQ(ReadJsonFile(path, options), value);
    }

    folder.Write("bom.json", "\xEF\xBB\xBF{\"b\":2}");
    folder.Write("nobom.json", "{\"b\":2}");
    for (const JsonFileOptions& options : { kNone, kNoCache }) {
        // The mark is not written but is accepted and skipped on reading.
        EXPECT_EQ(ReadJsonFile(folder.Path("bom.json"), options), ReadJsonFile(folder.Path("nobom.json"), options));
        EXPECT_EQ(ReadJsonFile(folder.Path("bom.json"), options)[L"b"].asInt(), 2);
    }

    // Malformed bytes read as the decoded text reads: each bad sequence one U+FFFD.
    const std::string odd = "\xEF\xBB\xBF{\"\xE4\xB8\xAD\xC3\":[\"a\xFF\xE4\xB8\",1]}";
    folder.Write("odd.json", odd);
    Json::Value decoded;
    // The reference value comes from parsing the decoded text without its three-byte mark. C3
    // before the quote is one bad sequence, FF is another, and the cut-off E4 B8 counts as a
    // single one, so the string becomes "a" and two U+FFFD.
    ASSERT_TRUE(Json::Reader().parse(platform::Utf8ToWide(odd.substr(3)), decoded));
    ASSERT_EQ(decoded.getMemberNames(), (Json::Value::Members { L"\u4E2D\uFFFD" }));
    for (const JsonFileOptions& options : { kNone, kNoCache }) {
        const Json::Value read = ReadJsonFile(folder.Path("odd.json"), options);
        EXPECT_EQ(read, decoded);
        // Offsets must match those of the decoded text, where U+4E2D is one character though it
        // takes three bytes in the file.
        EXPECT_EQ(read[L"\u4E2D\uFFFD"][0u].getOffsetLimit(), decoded[L"\u4E2D\uFFFD"][0u].getOffsetLimit());
    }
}

// The file holds the indented text as the codec encodes it: a lone surrogate as U+FFFD, the
// comments kept, a short array on one line.
TEST(JsonFile, PlainFilesHoldTheEncodedIndentedText)
{
    TempFolder folder;
    Json::Value value;
    ASSERT_TRUE(Json::Reader().parse(L"// 设置\n{\"列\" : [1, \"中\"], \"x\" : 2 // 宽\n}", value));
    // Puts a lone surrogate in both a member name and a value, since each must be encoded as EF BF
    // BD.
    value[std::wstring(1, wchar_t(0xD800))] = std::wstring(L"a") + wchar_t(0xDFFF);
    // The members stand in descending order of their first character: D800, 5217, then "x". The
    // surrogate member comes first although it was added last.
    const std::string expected = "\n// \xE8\xAE\xBE\xE7\xBD\xAE\n{\n\t\"\xEF\xBF\xBD\" : \"a\xEF\xBF\xBD\",\n"
                                 "\t\"\xE5\x88\x97\" : [ 1, \"\xE4\xB8\xAD\" ],\n\t\"x\" : 2 // \xE5\xAE\xBD\n}\n";
    for (const JsonFileOptions& options : { kNone, kNoCache }) {
        const char* name = options.empty() ? "cached.json" : "direct.json";
        ASSERT_TRUE(WriteJsonFile(folder.Path(name), value, options));
        EXPECT_EQ(folder.Read(name), expected);
    }
}

TEST(JsonFile, LoadReportsWhetherTheFileWasRead)
{
    TempFolder folder;
    folder.Write("good.json", "{\"a\":1}");
    folder.Write("broken.json", "{\"a\":1,");
    for (const JsonFileOptions& options : { kNone, kNoCache }) {
        Json::Value value = 7;
        EXPECT_FALSE(LoadJsonFile(value, folder.Path("missing.json"), options));
        EXPECT_EQ(value, Json::Value(7)) << "a missing plain file leaves the value as it was";
        // Only the result is checked after a parse failure; what the value then holds is not
        // pinned here.
        EXPECT_FALSE(LoadJsonFile(value, folder.Path("broken.json"), options));
        EXPECT_TRUE(LoadJsonFile(value, folder.Path("good.json"), options));
        EXPECT_EQ(value, SmallValue());
    }
    EXPECT_TRUE(ReadJsonFile(folder.Path("broken.json"), kNoCache).isNull());
    EXPECT_TRUE(ReadJsonFile(folder.Path("broken.json"), kNone).isNull());

    Json::Value value = 7;
    ASSERT_TRUE(WriteJsonFile(folder.Path("enc.json"), SmallValue(), Local(L"k")));
    EXPECT_TRUE(LoadJsonFile(value, folder.Path("enc.json"), Local(L"k")));
    EXPECT_EQ(value, SmallValue());
    // Unlike a plain load, an encrypted load of a missing file clears the value, so a caller can't
    // keep defaults in it across a failed read.
    EXPECT_FALSE(LoadJsonFile(value, folder.Path("missing.json"), Local(L"k")));
    EXPECT_TRUE(value.isNull()) << "an encrypted read replaces the value";
}

TEST(JsonFile, WriteReportsFailure)
{
    TempFolder folder;
    for (const JsonFileOptions& options : { kNone, kNoCache, Local(L"k") }) {
        // Missing parent folders are not created; the write fails instead.
        EXPECT_FALSE(WriteJsonFile(folder.Path("no/such/folder/x.json"), SmallValue(), options));
        EXPECT_FALSE(WriteJsonFile(L"", SmallValue(), options));
    }
}

TEST(JsonFile, NoFileCacheStillUsesAnEntryTheCacheHolds)
{
    TempFolder folder;
    folder.Write("held.json", "{\"a\":1}");
    const std::wstring path = folder.Path("held.json");
    ASSERT_EQ(ReadJsonFile(path, kNone), SmallValue());
    // Confirms that the plain read really left an entry, as the next line would otherwise only
    // test a direct read.
    ASSERT_TRUE(FileCacheHasEntry(path));
    EXPECT_EQ(ReadJsonFile(path, kNoCache), SmallValue());

    folder.Write("direct.json", "{\"a\":1}");
    EXPECT_EQ(ReadJsonFile(folder.Path("direct.json"), kNoCache), SmallValue());
    // A NoFileCache read does not add an entry of its own.
    EXPECT_FALSE(FileCacheHasEntry(folder.Path("direct.json")));
}
