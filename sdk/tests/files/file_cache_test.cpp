/*
 * Tests the process-wide file cache through real files in a temporary folder. Reads make entries
 * that are looked up by absolute path, and writes replace the file by a rename, so the tests watch
 * both the entries and the text on disk. Two loaded libraries must reach the cache this program
 * uses, while a child process, started from this same program, must begin without entries. The
 * last test runs readers beside writers.
 */
#include "sdk/files/FileCache.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "cache_libs/CacheLib.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "sdk/core/Lock.h"

using namespace Veko::Utility;

namespace {

template <class Fn>
Fn Symbol(void* library, const char* name)
{
    // dlsym gives null for an unknown name; the caller checks all its pointers before using one.
    return reinterpret_cast<Fn>(dlsym(library, name));
}

Json::Value Number(int n)
{
    Json::Value value;
    value[L"n"] = n;
    return value;
}

// Rewrites the file in place, so that the cache's open input sees the new text.
void OverwriteInPlace(const std::string& path, const std::string& bytes)
{
    // Without O_CREAT the file has to exist already, and truncating keeps it the same file, unlike
    // the rename that WriteFileCache does.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// Carries the file's path to the child and also marks it as the child: where it is not set, the
// child's test skips itself.
constexpr const char* kChildVariable = "VEKO_FILE_CACHE_CHILD_PATH";

}  // namespace

// The libraries stay loaded: the cache may live in code of any of them.
TEST(FileCache, LibrariesOfOneProcessShareOneCache)
{
    CFileCache* mine = GetFileCache();
    ASSERT_NE(mine, nullptr);
    // RTLD_LOCAL keeps the symbols of one library from serving the other, so the exports of the
    // same name are fetched through each handle.
    void* libraryA = dlopen(FILES_CACHE_LIB_A, RTLD_NOW | RTLD_LOCAL);
    void* libraryB = dlopen(FILES_CACHE_LIB_B, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(libraryA, nullptr) << dlerror();
    ASSERT_NE(libraryB, nullptr) << dlerror();
    auto cacheOfA = Symbol<CacheLibGetFileCacheFn>(libraryA, "CacheLibGetFileCache");
    auto cacheOfB = Symbol<CacheLibGetFileCacheFn>(libraryB, "CacheLibGetFileCache");
    auto writeThroughA = Symbol<CacheLibWriteFn>(libraryA, "CacheLibWrite");
    auto readThroughB = Symbol<CacheLibReadFn>(libraryB, "CacheLibRead");
    auto hasEntryInB = Symbol<CacheLibHasEntryFn>(libraryB, "CacheLibHasEntry");
    ASSERT_TRUE(cacheOfA && cacheOfB && writeThroughA && readThroughB && hasEntryInB);
    ASSERT_NE(reinterpret_cast<void*>(cacheOfA), reinterpret_cast<void*>(cacheOfB)) << "each library has its own code";

    EXPECT_EQ(cacheOfA(), static_cast<void*>(mine));
    EXPECT_EQ(cacheOfB(), static_cast<void*>(mine));

    TempFolder folder;
    const std::wstring path = folder.Path("shared.json");
    ASSERT_EQ(writeThroughA(path.c_str(), 5), 1);
    int number = 0;
    ASSERT_EQ(readThroughB(path.c_str(), &number), 1);
    EXPECT_EQ(number, 5);
    EXPECT_TRUE(FileCacheHasEntry(path)) << "the read of library B made the entry this copy sees";
}

TEST(FileCache, ChildProcessHasItsOwnCache)
{
    TempFolder folder;
    folder.Write("parent.json", "{\"n\":1}");
    const std::wstring path = folder.Path("parent.json");
    Json::Value value;
    ASSERT_TRUE(ReadFileCache(path, value));
    ASSERT_TRUE(FileCacheHasEntry(path));

    const std::string program = platform::WideToUtf8(platform::GetProgramPath());
    ::setenv(kChildVariable, folder.Native("parent.json").c_str(), 1);
    // The program starts itself with a filter that leaves only the child's test. The variable is
    // set just around the spawn, so the child inherits it while this process still skips that test
    // in its own run.
    const int pid = platform::SpawnProcess(program, { program, "--gtest_filter=FileCacheChild.*" });
    ::unsetenv(kChildVariable);
    ASSERT_GT(pid, 0);
    int exitCode = -1;
    ASSERT_TRUE(platform::WaitProcess(pid, INFINITE, exitCode));
    // A failed expectation in the child makes its exit code non-zero, which is how it reaches this
    // test.
    EXPECT_EQ(exitCode, 0);
}

// Runs only in the child that the test above starts.
TEST(FileCacheChild, StartsEmpty)
{
    const char* path = std::getenv(kChildVariable);
    if (!path)
        GTEST_SKIP() << "runs in the child process of ChildProcessHasItsOwnCache";
    const std::wstring wide = std::filesystem::path(path).wstring();
    // Must come before the read, because the read itself makes the entry.
    EXPECT_FALSE(FileCacheHasEntry(wide));
    Json::Value value;
    EXPECT_TRUE(ReadFileCache(wide, value));
    EXPECT_TRUE(FileCacheHasEntry(wide));
}

TEST(FileCache, ShorterValueLeavesOnlyItsText)
{
    TempFolder folder;
    const std::wstring path = folder.Path("w.json");
    Json::Value longer;
    longer[L"text"] = std::wstring(500, L'y');
    ASSERT_TRUE(WriteFileCache(longer, path));
    ASSERT_TRUE(WriteFileCache(Number(1), path));
    // The whole text is compared, so a tail of the 500 characters written before would show. It
    // also fixes the layout: a tab, spaces around the colon and a final newline.
    EXPECT_EQ(folder.Read("w.json"), "{\n\t\"n\" : 1\n}\n");
    EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(FileCache, MissingFileReadsFalseAndMakesNoEntry)
{
    TempFolder folder;
    const std::wstring path = folder.Path("missing.json");
    // Starts as 3 to show that a failed read leaves the caller's value alone.
    Json::Value value = 3;
    EXPECT_FALSE(ReadFileCache(path, value));
    EXPECT_EQ(value, Json::Value(3));
    EXPECT_FALSE(FileCacheHasEntry(path));
    EXPECT_EQ(GetFileCache()->OpenForRead(path), nullptr);
    EXPECT_FALSE(ReadFileCache(L"", value));
}

TEST(FileCache, SecondReadParsesAgainFromTheSameInput)
{
    TempFolder folder;
    folder.Write("r.json", "{\"n\":1}");
    const std::wstring path = folder.Path("r.json");
    CFileCache* cache = GetFileCache();
    // Held to the end of the test while `first` is kept as a bare pointer and compared with later
    // answers; the reads and the rewrite all run on this thread inside it.
    LockT<RecMutex> lock(cache->ReadLock());
    CFileCacheInfo* first = cache->OpenForRead(path);
    ASSERT_NE(first, nullptr);
    Json::Value value;
    ASSERT_TRUE(ReadFileCache(path, value));
    EXPECT_EQ(value, Number(1));

    // The new text is as long as the old one, so a comparison of file sizes could not reveal the
    // change.
    OverwriteInPlace(folder.Native("r.json"), "{\"n\":2}");
    ASSERT_TRUE(ReadFileCache(path, value));
    EXPECT_EQ(value, Number(2));
    EXPECT_EQ(cache->OpenForRead(path), first);

    // Replaced by a rename (as every rewrite here does), the input follows the new file.
    ASSERT_TRUE(WriteFileCache(Number(3), path));
    ASSERT_TRUE(ReadFileCache(path, value));
    EXPECT_EQ(value, Number(3));
    // The entry outlives the replaced file; only the input inside it is renewed.
    EXPECT_EQ(cache->OpenForRead(path), first);

    // A parse error still reads the file and reports false.
    OverwriteInPlace(folder.Native("r.json"), "{\"n\":");
    EXPECT_FALSE(ReadFileCache(path, value));
}

TEST(FileCache, KeysAreAbsoluteAndCaseSensitive)
{
    TempFolder folder;
    folder.Write("Case.json", "{\"n\":1}");
    folder.Write("case.json", "{\"n\":2}");
    Json::Value value;
    ASSERT_TRUE(ReadFileCache(folder.Path("Case.json"), value));
    EXPECT_EQ(value, Number(1));
    // Asked before case.json is read: if keys ignored case, the entry of Case.json would already
    // answer here.
    EXPECT_FALSE(FileCacheHasEntry(folder.Path("case.json")));
    ASSERT_TRUE(ReadFileCache(folder.Path("case.json"), value));
    EXPECT_EQ(value, Number(2));

    // There is no folder `sub`, so the path must be shortened without needing that part to exist.
    EXPECT_EQ(CFileCache::FullPath(folder.Path("sub/../Case.json")), folder.Path("Case.json"));
    const std::filesystem::path saved = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back before the temporary
    // folder is removed. Both relative names must lead to the entry that the absolute path made
    // above.
    std::filesystem::current_path(folder.Native(""));
    EXPECT_TRUE(FileCacheHasEntry(L"Case.json"));
    EXPECT_TRUE(FileCacheHasEntry(L"./Case.json"));
    std::filesystem::current_path(saved);
}

TEST(FileCache, UnwritableFileWritesNothingAndTriesAgainLater)
{
    TempFolder folder;
    const std::wstring path = folder.Path("later/x.json");
    // The parent folder is missing, so the file cannot be made. The failure must not stick to the
    // path: the same call succeeds once the folder is there.
    EXPECT_FALSE(WriteFileCache(Number(1), path));
    std::filesystem::create_directory(folder.Native("later"));
    EXPECT_TRUE(WriteFileCache(Number(1), path));
    EXPECT_EQ(folder.Read("later/x.json"), "{\n\t\"n\" : 1\n}\n");
}

// Rewrites are renames, so a reader running beside the writers always parses a whole file.
TEST(FileCache, ReadsBesideWritesAlwaysSeeAWholeFile)
{
    TempFolder folder;
    const std::wstring path = folder.Path("busy.json");
    Json::Value first;
    first[L"text"] = std::wstring(3000, L'a');
    // Written before the threads start, so a reader never meets a missing file.
    ASSERT_TRUE(WriteFileCache(first, path));

    std::atomic<bool> done { false };
    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int w = 0; w < 2; ++w)
        threads.emplace_back([&, w] {
            for (int i = 0; i < 50; ++i) {
                Json::Value value;
                // The remainder is never negative, so each text has at least 1000 characters, the
                // floor the readers test for. Round 0 of writer 0 gives 1000; round 49 of writer 1
                // gives 1000 + 1813 + 500 = 3313.
                value[L"text"] = std::wstring(static_cast<std::size_t>(1000 + (i * 37 + w * 500) % 3000), L'a' + w);
                WriteFileCache(value, path);
            }
        });
    for (int r = 0; r < 2; ++r)
        threads.emplace_back([&] {
            while (!done) {
                // A new value each round, so that text from an earlier read cannot hide a failed
                // one.
                Json::Value value;
                if (!ReadFileCache(path, value) || value[L"text"].asString().size() < 1000)
                    ++failures;
            }
        });
    // The first two threads are the writers. They are joined before `done` is set, which keeps the
    // readers going until the last rewrite; the readers end only on that flag.
    threads[0].join();
    threads[1].join();
    done = true;
    threads[2].join();
    threads[3].join();
    EXPECT_EQ(failures, 0);
    // After 101 writes just the one file may remain, with no temporary file beside it.
    EXPECT_EQ(folder.EntryCount(), 1u);
}
