// The download loop against a scripted server: the requests it sends, the order of tasks, the
// finished map and the tasks it leaves queued.
#include <ctime>

#include "file_support.h"

using namespace filetest;

namespace {

class DownloadLoopTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) { return Utf8(folder.Path()) + "/" + name; }

    quotetest::ScratchFolder folder;
    FileDownloadQueue queue;
};

TEST_F(DownloadLoopTest, AChunkedFileIsAskedFromEachReceivedLengthAndWrittenOnce)
{
    const Bytes file = Pattern(100000, 3);
    const std::size_t chunks[] = { 40000, 40000, 20000 };
    std::vector<bool> existedBefore;
    ScriptedLink link(queue, [&](const std::map<int, std::string>& fields, FileDownloadTask&) -> std::optional<Bytes> {
        existedBefore.push_back(std::filesystem::exists(Path("big.bin")));
        const std::size_t from = std::stoul(fields.at(5));
        const std::size_t n = chunks[existedBefore.size() - 1];
        return FileAnswer({ "big.bin", 100000 }, Slice(file, from, n));
    });
    queue.Push(NewTask(L"K", L"big.bin", folder.Path()));
    queue.RunDownloads(link);

    ASSERT_EQ(link.requests.size(), 3u);
    const char* offsets[] = { "0", "40000", "80000" };
    for (std::size_t i = 0; i < 3; ++i) {
        const auto fields = Fields(link.requests[i]);
        EXPECT_EQ(fields.at(1), "big.bin");
        EXPECT_EQ(fields.at(5), offsets[i]);
        EXPECT_EQ(fields.at(6), "32768");
        EXPECT_EQ(fields.at(7), "-1");
        EXPECT_FALSE(fields.count(2));
    }
    EXPECT_EQ(existedBefore, (std::vector<bool> { false, false, false }));
    EXPECT_EQ(ReadBytes(Path("big.bin")), file);
    const auto finished = queue.FindFinished(L"K");
    ASSERT_NE(finished, nullptr);
    EXPECT_TRUE(finished->done);
    EXPECT_FALSE(finished->failed);
    // Every request was finished as successful and removed.
    EXPECT_EQ(link.finished.size(), 3u);
    for (const auto& [id, ok] : link.finished) EXPECT_TRUE(ok) << id;
    EXPECT_EQ(link.removed, 3);
    EXPECT_EQ(queue.Pop(), nullptr);
}

TEST_F(DownloadLoopTest, AnExistingLocalCopyIsOfferedForResume)
{
    {
        std::ofstream out(Path("a.txt"), std::ios::binary);
        out << "kept!";
    }
    const std::time_t when = 1700000000;
    const timespec times[2] { { when, 0 }, { when, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, Path("a.txt").c_str(), times, 0), 0);
    std::tm local {};
    ::localtime_r(&when, &local);
    char date[16], time[16];
    std::strftime(date, sizeof date, "%Y%m%d", &local);
    std::strftime(time, sizeof time, "%H%M%S", &local);

    ScriptedLink link(queue, [](const std::map<int, std::string>&, FileDownloadTask&) -> std::optional<Bytes> {
        return FileAnswer({ "a.txt", 5 });
    });
    auto task = NewTask(L"K", L"a.txt", folder.Path());
    task->number = 9;
    queue.Push(task);
    queue.RunDownloads(link);
    ASSERT_EQ(link.requests.size(), 1u);
    const auto fields = Fields(link.requests[0]);
    EXPECT_EQ(fields.at(2), "5");
    EXPECT_EQ(fields.at(3), date);
    EXPECT_EQ(fields.at(4), time);
    EXPECT_EQ(fields.at(5), "0");
    EXPECT_EQ(fields.at(7), "9");
    EXPECT_TRUE(task->done);
    EXPECT_EQ(ReadAll(Path("a.txt")), "kept!");
}

TEST_F(DownloadLoopTest, AnInactiveSessionFailsTheFirstTaskAndKeepsTheRest)
{
    ScriptedLink link(queue, [](const std::map<int, std::string>&, FileDownloadTask&) { return std::optional<Bytes>(); });
    link.active = false;
    for (const wchar_t* key : { L"1", L"2", L"3" }) queue.Push(NewTask(key, std::wstring(key) + L".txt", folder.Path()));
    queue.RunDownloads(link);
    EXPECT_TRUE(link.requests.empty());
    const auto first = queue.FindFinished(L"1");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->failed);
    EXPECT_EQ(queue.FindFinished(L"2"), nullptr);
    EXPECT_EQ(queue.Pop()->key, L"2");
    EXPECT_EQ(queue.Pop()->key, L"3");
    EXPECT_EQ(queue.Pop(), nullptr);
}

TEST_F(DownloadLoopTest, AListedFileFetchedByItsCopyInTheSameRun)
{
    std::weak_ptr<FileDownloadTask> copy;
    ScriptedLink link(queue, [&](const std::map<int, std::string>& fields, FileDownloadTask&) -> std::optional<Bytes> {
        if (fields.at(1) == "*.ini") return FileAnswer({ "two.ini", 10 }, Bytes { 'a', 'b', 'c', 'd' });
        EXPECT_EQ(fields.at(1), "two.ini");
        EXPECT_EQ(fields.at(5), "4");
        return FileAnswer({ "two.ini", 10 }, Bytes { 'e', 'f', 'g', 'h', 'i', 'j' });
    });
    link.afterAnswer = [&] {
        if (copy.lock() || link.requests.size() != 1) return;
        auto queued = queue.Pop();
        ASSERT_NE(queued, nullptr);
        copy = queued;
        queue.Push(std::move(queued));
    };
    queue.Push(NewTask(L"L", L"*.ini", folder.Path()));
    queue.RunDownloads(link);

    ASSERT_EQ(link.requests.size(), 2u);
    EXPECT_EQ(Fields(link.requests[0]), (std::map<int, std::string> { { 1, "*.ini" }, { 7, "-1" } }));
    EXPECT_EQ(ReadAll(Path("two.ini")), "abcdefghij");
    const auto list = queue.FindFinished(L"L");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->done);
    EXPECT_EQ(queue.FindFinished(L""), nullptr);
    // The copy belonged to the run alone.
    EXPECT_TRUE(copy.expired());
    EXPECT_EQ(queue.Pop(), nullptr);
}

TEST_F(DownloadLoopTest, SilentServersFailedAnswersAndBadNamesFinishTheirTasksAsFailed)
{
    ScriptedLink link(queue, [](const std::map<int, std::string>& fields, FileDownloadTask& task) -> std::optional<Bytes> {
        if (fields.at(1) == "silent.txt") return std::nullopt;
        if (fields.at(1) == "refused.txt") {
            // As the dispatcher marks a task whose request got an error answer.
            task.failed = true;
            return Bytes {};
        }
        return FileAnswer({ "ok.txt", 2 }, Bytes { 'o', 'k' });
    });
    link.waitMs = 20;
    for (const auto& [key, name] : std::vector<std::pair<std::wstring, std::wstring>> {
             { L"1", L"silent.txt" }, { L"2", L"refused.txt" }, { L"3", L".." }, { L"4", L"a|2=1" }, { L"5", L"ok.txt" } })
        queue.Push(NewTask(key, name, folder.Path()));
    queue.RunDownloads(link);

    for (const wchar_t* key : { L"1", L"2", L"3", L"4" }) {
        SCOPED_TRACE(platform::WideToUtf8(key));
        const auto task = queue.FindFinished(key);
        ASSERT_NE(task, nullptr);
        EXPECT_TRUE(task->failed);
        EXPECT_FALSE(task->done);
    }
    EXPECT_TRUE(queue.FindFinished(L"5")->done);
    EXPECT_EQ(ReadAll(Path("ok.txt")), "ok");
    // Bad names never reach the server; each sent request was finished and removed.
    ASSERT_EQ(link.requests.size(), 3u);
    EXPECT_EQ(link.finished.size(), 3u);
    EXPECT_FALSE(link.finished.at(1));
    EXPECT_FALSE(link.finished.at(2));
    EXPECT_TRUE(link.finished.at(3));
    EXPECT_EQ(link.removed, 3);
}

}  // namespace
