#include <dlfcn.h>
#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "log/LoggerExports.h"

using namespace logtest;

namespace {

using LogOutFn = void (*)(int, int, int, const wchar_t*, const wchar_t*, const wchar_t*);
using CreateLoggerFn = int (*)(unsigned, const wchar_t*, const wchar_t*, bool, bool, bool, bool, bool, bool, unsigned,
                               int, int);
using CloseLoggerFn = void (*)(int);

// As the host and the container load a component: by path, kept local to the library.
void* Load(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

}  // namespace

// The host loads the library early by path; the container later loads the file its descriptor
// names. Both must reach one manager, however the path is spelled.
TEST(LoggerLibrary, EarlyLoadAndContainerLoadShareOneManager)
{
    const fs::path library = LOG_PROBE_LIBRARY;
    const fs::path respelled = library.parent_path() / ".." / library.parent_path().filename() / library.filename();
    void* early = Load(library.string());
    ASSERT_NE(early, nullptr) << dlerror();
    void* later = Load(respelled.string());
    ASSERT_NE(later, nullptr) << dlerror();

    auto earlyGet = reinterpret_cast<GetLoggerMgrFn>(dlsym(early, "GetLoggerMgr"));
    auto laterGet = reinterpret_cast<GetLoggerMgrFn>(dlsym(later, "GetLoggerMgr"));
    ASSERT_TRUE(earlyGet && laterGet);
    EXPECT_EQ(earlyGet(), laterGet());
    // The library's manager is its own, not the one linked into this test.
    EXPECT_NE(earlyGet(), GetLoggerMgr());

    ScratchFolder folder;
    auto create = reinterpret_cast<CreateLoggerFn>(dlsym(later, "CreateLogger"));
    auto logOut = reinterpret_cast<LogOutFn>(dlsym(later, "LogOut"));
    auto close = reinterpret_cast<CloseLoggerFn>(dlsym(later, "CloseLogger"));
    ASSERT_TRUE(create && logOut && close && dlsym(later, "GetLogLevel") && dlsym(later, "GetLogID"));

    Json::Value configuration = Config(folder);
    ASSERT_EQ(earlyGet()->CreateLogger(configuration), 1000);
    EXPECT_EQ(create(1000, L"/elsewhere", L"Again", true, false, false, false, true, false, 1, 1, 1), 1000);
    logOut(1000, 10, 1, L"VekoApp", L"进程启动>>>>>>>>", nullptr);
    close(1000);
    const auto lines = ReadLines(folder.Path() / ("VekoApp_" + std::to_string(TodayDate()) + ".log"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(L" VekoApp L10 T1 [ 进程启动>>>>>>>>"), std::wstring::npos);

    dlclose(later);
    dlclose(early);
}
