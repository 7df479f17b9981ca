// File answers applied to their tasks: chunks, lists, names, text conversion and writing.
#include <random>

#include "file_support.h"

using namespace filetest;

namespace {

class FileAnswerTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) { return Utf8(folder.Path()) + "/" + name; }
    std::vector<std::string> Files()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Utf8(folder.Path())))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void Apply(FileDownloadTask& task, const Bytes& answer, FileDownloadQueue* next = nullptr)
    {
        HandleFileAnswer(answer.data(), answer.size(), task, next);
    }

    quotetest::ScratchFolder folder;
};

TEST_F(FileAnswerTest, ASingleFileIsWrittenOnceWholeAndDatedFromTheAnswer)
{
    const Bytes file = Pattern(100000);
    // 2024-01-02 03:04:05 UTC in 100 ns since 1601.
    const std::uint64_t stamp = (1704164645ULL * 10000000ULL) + 116444736000000000ULL;
    FileDownloadTask task = *NewTask(L"k", L"big.bin", folder.Path());
    const AnswerHead head { "big.bin", 100000, false, 0, stamp };
    Apply(task, FileAnswer(head, Slice(file, 0, 40000)));
    Apply(task, FileAnswer(head, Slice(file, 40000, 40000)));
    EXPECT_EQ(task.received, 80000);
    EXPECT_FALSE(task.done);
    EXPECT_TRUE(Files().empty());
    Apply(task, FileAnswer(head, Slice(file, 80000, 20000)));
    EXPECT_TRUE(task.done);
    EXPECT_FALSE(task.failed);
    EXPECT_EQ(ReadBytes(Path("big.bin")), file);
    struct stat info {};
    ASSERT_EQ(::stat(Path("big.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, 1704164645);
    EXPECT_EQ(Files(), std::vector<std::string> { "big.bin" });

    // A longer old file is replaced whole.
    FileDownloadTask shorter = *NewTask(L"k", L"big.bin", folder.Path());
    Apply(shorter, FileAnswer({ "big.bin", 3 }, Bytes { 'a', 'b', 'c' }));
    EXPECT_EQ(ReadAll(Path("big.bin")), "abc");
}

TEST_F(FileAnswerTest, AnswersWithoutBytes)
{
    struct Case {
        const char* what;
        bool list;
        bool moreFiles;
        std::size_t length;
        bool done;
    };
    const Case cases[] = {
        { "single file, head only", false, false, 72, true },
        { "list, more files follow", true, true, 72, false },
        { "list, last answer", true, false, 72, true },
        { "below the head", false, false, 71, false },
        { "empty answer", false, false, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileDownloadTask task = *NewTask(L"k", c.list ? L"*.ini" : L"a.txt", folder.Path());
        task.list = c.list;
        Bytes answer = FileAnswer({ "a.txt", 10, c.moreFiles });
        answer.resize(c.length);
        HandleFileAnswer(c.length ? answer.data() : nullptr, c.length, task, nullptr);
        EXPECT_EQ(task.done, c.done);
        EXPECT_FALSE(task.failed);
    }
    EXPECT_TRUE(Files().empty());
}

TEST_F(FileAnswerTest, ListedFilesAreWrittenUnderTheirOwnNamesOrQueuedForTheRest)
{
    FileDownloadQueue queue;
    FileDownloadTask list = *NewTask(L"list", L"*.ini", folder.Path());
    list.list = true;
    list.number = 9;
    // Whole in one answer, more files follow.
    Apply(list, FileAnswer({ "one.ini", 3, true }, Bytes { '1', '2', '3' }), &queue);
    EXPECT_EQ(ReadAll(Path("one.ini")), "123");
    EXPECT_FALSE(list.done);
    EXPECT_EQ(list.received, 0);
    EXPECT_EQ(queue.Pop(), nullptr);

    // Not whole: a copy with the listed name and no key fetches the rest.
    Apply(list, FileAnswer({ "two.ini", 10, false }, Bytes { 'a', 'b', 'c', 'd' }), &queue);
    EXPECT_TRUE(list.done);
    EXPECT_EQ(list.received, 0);
    const auto copy = queue.Pop();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->key, L"");
    EXPECT_EQ(copy->fileName, L"two.ini");
    EXPECT_EQ(copy->folder, folder.Path());
    EXPECT_EQ(copy->number, 9);
    EXPECT_EQ(copy->received, 4);
    copy->list = false;
    Apply(*copy, FileAnswer({ "two.ini", 10 }, Bytes { 'e', 'f', 'g', 'h', 'i', 'j' }), &queue);
    EXPECT_TRUE(copy->done);
    EXPECT_EQ(ReadAll(Path("two.ini")), "abcdefghij");
    EXPECT_EQ(queue.Pop(), nullptr);

    // Without a queue to put it on, nothing is asked for.
    FileDownloadTask quiet = list;
    Apply(quiet, FileAnswer({ "three.ini", 10 }, Bytes { 'a' }));
    EXPECT_EQ(quiet.received, 0);
    EXPECT_EQ(Files(), (std::vector<std::string> { "one.ini", "two.ini" }));
}

TEST_F(FileAnswerTest, ServerNamesNeverLeaveTheFolder)
{
    struct Case {
        std::string name;
        const char* written;  // null: the task fails
    };
    const Case cases[] = {
        { "..\\..\\x", "x" }, { "/etc/x", "x" }, { "a/../../b", "b" }, { "c\\d/e", "e" },
        { ".", nullptr },     { "..", nullptr }, { "a/..", nullptr },  { "", nullptr }, { "dir/", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool list : { false, true }) {
            FileDownloadTask task = *NewTask(L"k", list ? L"*" : platform::AnsiToWide(c.name), folder.Path());
            task.list = list;
            Apply(task, FileAnswer({ c.name, 2 }, Bytes { 'o', 'k' }));
            EXPECT_EQ(task.failed, c.written == nullptr) << list;
            EXPECT_EQ(task.done, c.written != nullptr) << list;
            if (c.written) {
                EXPECT_EQ(ReadAll(Path(c.written)), "ok");
            }
        }
    }
    EXPECT_EQ(Files(), (std::vector<std::string> { "b", "e", "x" }));
    EXPECT_EQ(LocalFilePath(L"/tmp/f/", L"a\\b"), std::optional<std::wstring>(L"/tmp/f/b"));
    EXPECT_EQ(LocalFilePath(L"", L"..\\c"), std::optional<std::wstring>(L"c"));
}

TEST_F(FileAnswerTest, BadHeadsAndChunksFailTheTask)
{
    struct Case {
        const char* what;
        std::int32_t received;
        std::size_t dataSize;
        std::uint32_t total;
        std::size_t chunk;
    };
    const Case cases[] = {
        { "total 0xFFFFFFFF", 0, 0, 0xFFFFFFFFu, 10 },
        { "total above the limit", 0, 0, DownloadSizeLimit() + 1, 10 },
        { "first chunk past the total", 0, 0, 5, 6 },
        { "later chunk past the total", 8, 10, 10, 3 },
        { "total changed between chunks", 4, 10, 12, 2 },
        { "bytes but a total of 0", 0, 0, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileDownloadTask task = *NewTask(L"k", L"f.bin", folder.Path());
        task.received = c.received;
        task.data.assign(c.dataSize, 7);
        Apply(task, FileAnswer({ "f.bin", c.total }, Bytes(c.chunk, 1)));
        EXPECT_TRUE(task.failed);
        EXPECT_FALSE(task.done);
    }
    // A name filling its 32 bytes without a terminator stops there.
    FileDownloadTask list = *NewTask(L"k", L"*", folder.Path());
    list.list = true;
    Bytes answer = FileAnswer({ std::string(32, 'n'), 1 }, Bytes { 'z' });
    answer[44] = 1;
    Apply(list, answer);
    EXPECT_EQ(ReadAll(Path(std::string(32, 'n'))), "z");
    // A file that cannot be written fails its task.
    FileDownloadTask blocked = *NewTask(L"k", L"f.bin", folder.Path() + L"/missing");
    Apply(blocked, FileAnswer({ "f.bin", 1 }, Bytes { 1 }));
    EXPECT_TRUE(blocked.failed);
    EXPECT_FALSE(blocked.done);
    EXPECT_FALSE(WriteFile(blocked, L""));
    EXPECT_EQ(Files(), std::vector<std::string> { std::string(32, 'n') });
}

TEST_F(FileAnswerTest, Utf8TextBecomesUtf16)
{
    struct Case {
        const char* what;
        int charset;
        Bytes data;
        std::optional<std::u16string> expected;  // none: the bytes stay as they are
    };
    const Case cases[] = {
        { "three-byte sequence", 3, { 0xE4, 0xB8, 0xAD }, u"\u4E2D" },
        { "two-byte sequence", 3, { 0xC3, 0xA9 }, u"\u00E9" },
        { "four-byte sequence", 3, { 0xF0, 0x9F, 0x98, 0x80 }, u"\U0001F600" },
        { "ASCII and an invalid byte", 3, { 'a', 0xFF, 'b' }, u"a\uFFFDb" },
        { "signature dropped", 2, { 0xEF, 0xBB, 0xBF, 'h', 'i' }, u"hi" },
        { "charset 2 without signature", 2, { 'h', 'i', 0xE4 }, std::nullopt },
        { "signature alone", 2, { 0xEF, 0xBB, 0xBF }, u"" },
        { "two bytes of a signature", 2, { 0xEF, 0xBB }, std::nullopt },
        { "charset 0", 0, { 0xE4, 0xB8, 0xAD }, std::nullopt },
        { "charset 5", 5, { 'x' }, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileDownloadTask task;
        task.charset = c.charset;
        task.data = c.data;
        task.received = static_cast<std::int32_t>(c.data.size());
        ConvertText(task);
        if (!c.expected) {
            EXPECT_EQ(task.data, c.data);
            EXPECT_EQ(task.received, static_cast<std::int32_t>(c.data.size()));
            continue;
        }
        Bytes units;
        for (char16_t u : *c.expected + u'\0') {
            units.push_back(static_cast<std::uint8_t>(u & 0xFF));
            units.push_back(static_cast<std::uint8_t>(u >> 8));
        }
        EXPECT_EQ(task.data, units);
        EXPECT_EQ(task.received, static_cast<std::int32_t>(units.size()));
    }

    // Through an answer: written as UTF-16LE without the signature.
    FileDownloadTask task = *NewTask(L"k", L"t.txt", folder.Path());
    Apply(task, FileAnswer({ "t.txt", 5, false, 2 }, Bytes { 0xEF, 0xBB, 0xBF, 'o', 'k' }));
    EXPECT_EQ(ReadAll(Path("t.txt")), std::string("o\0k\0\0\0", 6));
}

TEST_F(FileAnswerTest, ScrambledAnswersNeverWriteOutsideTheFolder)
{
    FileDownloadQueue queue;
    const Bytes good = FileAnswer({ "g.bin", 6 }, Bytes { 1, 2, 3 });
    std::mt19937 random(5);
    for (int round = 0; round < 2000; ++round) {
        Bytes answer = good;
        answer.resize(random() % (good.size() + 8));
        for (int k = 0; k < 4 && !answer.empty(); ++k) answer[random() % answer.size()] = static_cast<std::uint8_t>(random());
        FileDownloadTask task = *NewTask(L"k", L"g.bin", folder.Path());
        task.list = round % 2 == 0;
        task.received = static_cast<std::int32_t>(random() % 8);
        task.data.assign(random() % 8, 0);
        HandleFileAnswer(answer.empty() ? nullptr : answer.data(), answer.size(), task, &queue);
        EXPECT_FALSE(task.done && task.failed);
    }
    while (queue.Pop()) { }
    // Whatever was written is a plain file right in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(Utf8(folder.Path()))) EXPECT_TRUE(entry.is_regular_file());
}

}  // namespace
