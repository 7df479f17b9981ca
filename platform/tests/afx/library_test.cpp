/*
 * Loads small probe libraries by their Windows names and checks what the framework does with them
 * at load, in use, at unload and at process end. A typical test calls LoadLibraryW, fetches
 * exported functions through Proc, installs an observer, frees the library and compares the
 * reported events. In-process tests collect events in the list behind Events(), which outlives a
 * test and has to be cleared before use. The death tests print them to standard error instead,
 * because their statements run in a child process. Strings registered at start-up under 101 and
 * 102 stand for the program's own resources, against which the libraries' strings are told apart.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/afx/afxwin.h"
#include "platform/codec.h"
#include "platform/module.h"
#include "platform/process.h"

namespace {

using Observer = void (*)(const wchar_t*, const wchar_t*);
using SetObserverFn = void (*)(Observer);
using ModuleStateFn = AFX_MODULE_STATE* (*)();
using StartTextFn = int (*)(wchar_t*, int);

// The observer is a plain function pointer with no context argument, so its findings need a place
// both it and the tests can reach. The list lives until the process ends, so a test that reads it
// clears it first.
std::vector<std::wstring>& Events()
{
    static std::vector<std::wstring> events;
    return events;
}

void Observe(const wchar_t* event, const wchar_t* text) { Events().push_back(std::wstring(event) + L" " + text); }

// The cast is unchecked: F has to match the exported function's real signature, and a name that is
// not exported gives a null pointer.
template <class F>
F Proc(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(GetProcAddress(module, name));
}

// Runs during static initialisation, so both strings exist before any test body. The probe
// libraries carry a 101 of their own, which hides this one under their state; 102 is found here
// only.
const bool g_programString = [] {
    AfxGetStaticResources().AddString(101, L"program text");
    AfxGetStaticResources().AddString(102, L"program only");
    return true;
}();

TEST(AfxLibrary, InitInstanceRaisingAResourceExceptionFailsTheLoad)
{
    // Reset first, so that the code read after the load is known to come from it and not from an
    // earlier call.
    SetLastError(0);
    EXPECT_FALSE(LoadLibraryW(L"AfxProbeBad.dll"));
    EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
    // A second try fails the same way: the failed load left nothing behind.
    EXPECT_FALSE(LoadLibraryW(L"AfxProbeBad.dll"));
    EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
    SetLastError(0);
    EXPECT_FALSE(LoadLibraryW(L"AfxProbeRefuses.dll"));  // InitInstance answering FALSE
    EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
    // A library whose start failed must not stay findable by name either.
    EXPECT_FALSE(GetModuleHandleW(L"AfxProbeBad.dll"));
}

TEST(AfxLibrary, LoadedLibraryStartsInItsOwnStateAndGetsItsExitWorkAtUnload)
{
    // Events of an earlier test would otherwise be taken for this library's.
    Events().clear();
    HMODULE module = LoadLibraryW(L"AfxProbeA.dll");
    ASSERT_TRUE(module);
    wchar_t text[64];
    auto startText = Proc<StartTextFn>(module, "ProbeStartText");
    ASSERT_NE(startText, nullptr);
    EXPECT_EQ(startText(text, 64), 1);  // the library's app is AfxGetApp() under its state
    EXPECT_STREQ(text, L"first text");
    Proc<SetObserverFn>(module, "ProbeSetObserver")(&Observe);

    // A repeated load gives the same handle and adds one reference, so the first FreeLibrary only
    // balances it and the exit work waits for the second.
    HMODULE again = LoadLibraryW(L"AfxProbeA.dll");
    EXPECT_EQ(again, module);
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_TRUE(Events().empty());  // still loaded once
    EXPECT_TRUE(FreeLibrary(module));
    // Observe joins event and text with a space: "exit" and "first text" give "exit first text".
    // One entry also shows that the exit work ran once.
    EXPECT_EQ(Events(), (std::vector<std::wstring> { L"exit first text" }));
}

// Both objects of a library start at each load and end, the newest first, at each last free;
// the resident library runs no constructor at its second load, the other is mapped anew.
TEST(AfxLibrary, EveryObjectOfALibraryStartsAtEachLoadAndEndsAtEachFree)
{
    // Both names go through the same checks, so the two ways of coming back after a free must look
    // alike from outside.
    for (const wchar_t* name : { L"AfxProbeTwo.dll", L"AfxProbeTwoResident.dll" }) {
        // The second round is the real test: it shows that a full free leaves the library able to
        // start again.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(testing::Message() << platform::WideToUtf8(name) << " round " << round);
            Events().clear();
            HMODULE module = LoadLibraryW(name);
            ASSERT_TRUE(module);
            EXPECT_EQ(Proc<int (*)()>(module, "ProbeRunning")(), 2);
            EXPECT_EQ(platform::afx::StartedApplicationsOf(module).size(), 2u);
            EXPECT_EQ(Proc<int (*)()>(module, "ProbeFirstIsCurrent")(), 1);
            // Set again in each round, since a library mapped anew has lost the pointer given to
            // its earlier copy.
            Proc<SetObserverFn>(module, "ProbeSetObserver")(&Observe);
            EXPECT_TRUE(FreeLibrary(module));
            // The second object ends before the first, the reverse of the order in which they
            // started.
            EXPECT_EQ(Events(), (std::vector<std::wstring> { L"exit second", L"exit first" }));
        }
    }
    // The resident one stayed mapped, so its second round started objects no constructor made.
    void* resident = ::dlopen("libAfxProbeTwoResident.so", RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD loads nothing: it gives a handle only if the library is still mapped, so
    // non-null proves that the last FreeLibrary left it in place.
    EXPECT_NE(resident, nullptr);
    // A successful dlopen takes a reference of its own even with RTLD_NOLOAD, which has to be
    // given back.
    if (resident) ::dlclose(resident);
}

TEST(AfxLibrary, EachLibraryFindsItsOwnStringUnderTheModuleStateGuard)
{
    HMODULE a = LoadLibraryW(L"AfxProbeA.dll");
    HMODULE b = LoadLibraryW(L"AfxProbeB.dll");
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    AFX_MODULE_STATE* stateA = Proc<ModuleStateFn>(a, "ProbeModuleState")();
    AFX_MODULE_STATE* stateB = Proc<ModuleStateFn>(b, "ProbeModuleState")();
    // If both libraries shared one state, the string checks below could not tell them apart.
    ASSERT_NE(stateA, stateB);
    EXPECT_EQ(stateA->m_hCurrentInstanceHandle, a);

    CString text;
    {
        // The guard holds to the end of the enclosing block, which is why each switch of state
        // sits in its own braces.
        AFX_MANAGE_STATE(stateA);
        EXPECT_EQ(AfxGetInstanceHandle(), a);
        EXPECT_TRUE(text.LoadString(101));
        EXPECT_EQ(text, L"first text");
        EXPECT_TRUE(text.LoadString(102));  // not in the library: the program's
        EXPECT_EQ(text, L"program only");
        {
            AFX_MANAGE_STATE(stateB);
            EXPECT_TRUE(text.LoadString(101));
            EXPECT_EQ(text, L"second text");
        }
        EXPECT_TRUE(text.LoadString(101));  // restored on leaving the inner scope
        EXPECT_EQ(text, L"first text");
    }
    EXPECT_TRUE(text.LoadString(101));
    EXPECT_EQ(text, L"program text");
    // 999 is registered nowhere, so the fallback to the program's strings finds nothing either.
    EXPECT_FALSE(text.LoadString(999));

    wchar_t buffer[6];
    // Six elements hold five characters and the terminator: "second text" becomes "secon", and the
    // result counts the five without the terminator.
    EXPECT_EQ(LoadStringW(b, 101, buffer, 6), 5);  // cut to the buffer
    EXPECT_STREQ(buffer, L"secon");
    // A null instance stands for the program itself, so 101 is "program text" here, cut to
    // "progr".
    EXPECT_EQ(LoadStringW(HINSTANCE(), 101, buffer, 6), 5);
    EXPECT_STREQ(buffer, L"progr");
    EXPECT_EQ(LoadStringW(a, 999, buffer, 6), 0);

    EXPECT_TRUE(FreeLibrary(b));
    EXPECT_TRUE(FreeLibrary(a));
}

TEST(AfxLibrary, ObjectsOfALibraryClassAreKnownAcrossTheBoundary)
{
    HMODULE module = LoadLibraryW(L"AfxProbeA.dll");
    ASSERT_TRUE(module);
    // The object is made by library code and its class lives there, so it has to be deleted before
    // the library is freed: the destructor would be unmapped otherwise.
    CObject* object = Proc<CObject* (*)()>(module, "ProbeMakeWindowObject")();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(object->IsKindOf(RUNTIME_CLASS(CWinApp)));
    EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, "CProbeLibWnd");
    // C++ type information has to agree with the framework's run-time classes across the library
    // boundary, for a cast that succeeds and for one that fails.
    EXPECT_NE(dynamic_cast<CWnd*>(object), nullptr);
    EXPECT_EQ(dynamic_cast<CDC*>(object), nullptr);
    delete object;
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(AfxLibrary, ModuleStateGuardRestoresWhenAnExceptionPasses)
{
    AFX_MODULE_STATE* before = AfxGetModuleState();
    AFX_MODULE_STATE other;
    try {
        AFX_MANAGE_STATE(&other);
        EXPECT_EQ(AfxGetModuleState(), &other);
        // Unwinding destroys the guard before the handler runs, so the state is already back when
        // the exception is caught.
        AfxThrowResourceException();
    } catch (CException* e) {
        // The framework throws pointers to exception objects, so the handler has to release what
        // it caught.
        e->Delete();
    }
    EXPECT_EQ(AfxGetModuleState(), before);
}

TEST(AfxLibrary, BitmapsRegisteredInCodeLoadThroughCBitmap)
{
    // Two opaque pixels in one row, red and blue. Width and height differ, so swapped dimensions
    // would show up below.
    platform::PixelBuffer picture { 2, 1, { 0xFFFF0000u, 0xFF0000FFu } };
    AfxGetStaticResources().AddBitmap(300, picture);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(300));
    BITMAP info {};
    ASSERT_GT(bitmap.GetBitmap(&info), 0);
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 1);
    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(301));

    AfxGetStaticResources().AddIcon(400, picture);
    // LoadIcon is a member of the application object, so this part needs one to exist in the
    // program.
    ASSERT_NE(AfxGetApp(), nullptr);
    const HICON icon = AfxGetApp()->LoadIcon(400);
    ASSERT_TRUE(icon);
    ICONINFO iconInfo;
    EXPECT_TRUE(GetIconInfo(icon, &iconInfo));
    DestroyIcon(icon);
    EXPECT_FALSE(AfxGetApp()->LoadIcon(401));
}

}  // namespace

// Used in the death tests: the parent process cannot see the child's event list, but it can match
// what the child writes to standard error. The brackets mark where each event starts and ends.
void ObserveOnStandardError(const wchar_t* event, const wchar_t* text)
{
    std::fprintf(stderr, "[%ls %ls]", event, text);
    std::fflush(stderr);
}

// Installs the observer right after the load, so that it is in place whenever the exit work comes.
// A failed load is passed on as a null handle.
HMODULE LoadObserved(const wchar_t* name)
{
    HMODULE module = LoadLibraryW(name);
    if (module) Proc<SetObserverFn>(module, "ProbeSetObserver")(&ObserveOnStandardError);
    return module;
}

// An updater started by a component is ended by that component's exit work: the process end
// has to run it even though the libraries are never freed.
TEST(AfxLibraryDeathTest, ProcessEndRunsTheExitWorkOfLibrariesStillLoadedNewestFirst)
{
    // The pattern is anchored at both ends, so a missing, repeated or extra report fails the test.
    // A is loaded first and B second, hence "second text" comes first; code 3 shows that the exit
    // work leaves the exit code alone.
    EXPECT_EXIT(
        {
            LoadObserved(L"AfxProbeA.dll");
            LoadObserved(L"AfxProbeB.dll");
            ExitProcess(3);
        },
        ::testing::ExitedWithCode(3), "^\\[exit second text\\]\\[exit first text\\]$");
}

TEST(AfxLibraryDeathTest, ALibraryFreedBeforeTheProcessEndsGetsItsExitWorkOnce)
{
    // A reports during FreeLibrary and B during ExitProcess, so the order is the reverse of the
    // test above. A second report from A at the process end would break the anchored pattern.
    EXPECT_EXIT(
        {
            HMODULE a = LoadObserved(L"AfxProbeA.dll");
            LoadObserved(L"AfxProbeB.dll");
            FreeLibrary(a);
            ExitProcess(0);
        },
        ::testing::ExitedWithCode(0), "^\\[exit first text\\]\\[exit second text\\]$");
}
