/*
 * Checks how Windows-style library calls work on shared objects, from turning a DLL name into a
 * file name to loading it, finding exports and counting loads. The probe library lies beside the
 * test program, so paths are built from the running executable's folder. A handle lives until it
 * has been freed as often as it was loaded. Names of Windows system libraries lead to the platform
 * library itself, and a null name stands for the program.
 */
#include "platform/module.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sysinfo.h"

namespace fs = std::filesystem;

namespace {

std::wstring TestFolder() { return fs::canonical("/proc/self/exe").parent_path().wstring(); }

}  // namespace

TEST(Module, DllNameMapsToTheSharedLibraryBesideIt)
{
    struct Case {
        const wchar_t* name;
        const char* file;
    };
    // Backslashes become slashes, a .dll ending in either case becomes .so, and the file name
    // gains a lib prefix: Abc gives libAbc.so. A name that is already a shared object, such as
    // libz.so.1, stays as it is.
    const Case cases[] = {
        { L"C:\\x\\Components\\ZRSvc.dll", "C:/x/Components/libZRSvc.so" },
        { L"/opt/a/VKTradeAPI_CTP.DLL", "/opt/a/libVKTradeAPI_CTP.so" },
        { L"glyphshim.dll", "libglyphshim.so" },
        { L"Abc", "libAbc.so" },
        { L"/opt/a/libz.so.1", "/opt/a/libz.so.1" },
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ModuleFileFor(c.name), c.file);
}

TEST(Module, LoadsFindsExportsAndCountsLoads)
{
    const std::wstring path = TestFolder() + L"/ModuleProbe.dll";
    // Asking for a handle does not load the library, so this must come before the first load.
    EXPECT_FALSE(GetModuleHandleW(path.c_str()));
    HMODULE a = LoadLibraryW(path.c_str());
    ASSERT_TRUE(a);
    // The same handle comes back, but the load count rises to two, which is why two frees are
    // needed below.
    HMODULE b = LoadLibraryW(L"ModuleProbe.dll");  // bare name: the program folder first
    EXPECT_EQ(a, b);
    EXPECT_EQ(GetModuleHandleW(L"ModuleProbe.dll"), a);

    auto answer = reinterpret_cast<int (*)()>(GetProcAddress(a, "ModuleProbeAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(a, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    // A plain dlsym on a handle also searches the library's dependencies and would find malloc in
    // the C library.
    EXPECT_EQ(GetProcAddress(a, "malloc"), nullptr) << "a dependency's export is not the module's";

    wchar_t name[512];
    const DWORD n = GetModuleFileNameW(a, name, 512);
    EXPECT_EQ(std::wstring(name, n), TestFolder() + L"/libModuleProbe.so");
    wchar_t shortName[8];
    // A buffer of 8 holds 7 characters and the terminator; the return value is then the buffer
    // size, not the length of the path.
    EXPECT_EQ(GetModuleFileNameW(a, shortName, 8), 8u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::wstring(shortName), (TestFolder() + L"/libModuleProbe.so").substr(0, 7));

    EXPECT_TRUE(FreeLibrary(a));
    EXPECT_TRUE(FreeLibrary(b));
    EXPECT_FALSE(FreeLibrary(a)) << "the handle is stale after its last load";
    EXPECT_FALSE(GetModuleHandleW(path.c_str()));
}

TEST(Module, MissingLibraryFailsCleanly)
{
    EXPECT_FALSE(LoadLibraryW(L"NoSuchLibrary.dll"));
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_FALSE(LoadLibraryW(L""));
    EXPECT_EQ(GetProcAddress(HMODULE(), "x"), nullptr);
}

// A library cut short (a broken copy or download) is refused, not mapped: reading its missing
// pages would end the process with SIGBUS.
TEST(Module, ATruncatedLibraryFailsCleanly)
{
    const fs::path folder = fs::path(testing::TempDir()) / ("truncated-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path whole = fs::path(TestFolder()) / "libModuleProbe.so";
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Above 8192 bytes, half the file is more than 4096, so the three cuts below differ. The
    // 32-byte one ends inside the ELF header.
    ASSERT_GT(bytes.size(), 8192u);
    for (const std::size_t cut : { std::size_t { 32 }, std::size_t { 4096 }, bytes.size() / 2 }) {
        const fs::path file = folder / ("libCut" + std::to_string(cut) + ".so");
        std::ofstream(file, std::ios::binary) << bytes.substr(0, cut);
        EXPECT_FALSE(LoadLibraryW(file.wstring().c_str())) << cut;
        EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    }
    fs::remove_all(folder);
}

TEST(Module, SystemLibraryNamesAreThePlatformLibrary)
{
    HMODULE user32 = LoadLibraryW(L"User32.DLL");
    HMODULE kernel32 = LoadLibraryW(L"kernel32.dll");
    HMODULE ntdll = LoadLibraryW(L"NTDLL");
    ASSERT_TRUE(user32);
    EXPECT_EQ(user32, kernel32);
    EXPECT_EQ(user32, ntdll);
    EXPECT_EQ(GetModuleHandleW(L"dbghelp.dll"), user32);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetNtVersionNumbers")),
              reinterpret_cast<void*>(&RtlGetNtVersionNumbers));
    // The platform library may use this function, but a lookup must not pass it off as its own
    // export.
    EXPECT_EQ(GetProcAddress(kernel32, "pthread_create"), nullptr);
    wchar_t name[512];
    const DWORD n = GetModuleFileNameW(kernel32, name, 512);
    EXPECT_TRUE(std::wstring(name, n).ends_with(L"/libplatform.so"));
    FreeLibrary(user32);
    FreeLibrary(kernel32);
    FreeLibrary(ntdll);
}

TEST(Module, NullNameIsTheProgram)
{
    HMODULE self = GetModuleHandleW(nullptr);
    ASSERT_TRUE(self);
    wchar_t name[512];
    const DWORD n = GetModuleFileNameW(self, name, 512);
    EXPECT_EQ(fs::path(std::wstring(name, n)), fs::canonical("/proc/self/exe"));
    // A null handle names the program too, so the length matches the one got through its real
    // handle.
    EXPECT_EQ(GetModuleFileNameW(HMODULE(), name, 512), n);
}
