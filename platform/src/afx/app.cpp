#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "afx_internal.h"
#include "platform/afx/afxapp.h"
#include "platform/afx/afxgdi.h"
#include "platform/afx/afxmenu.h"
#include "platform/module.h"
#include "platform/sync.h"

namespace {

struct ModuleRegistry {
    std::recursive_mutex lock;
    std::unique_ptr<AFX_MODULE_STATE> program;
    std::vector<std::unique_ptr<AFX_MODULE_STATE>> libraries;
    std::vector<CWinApp*> pending;      // library application objects not yet started
    std::vector<CWinApp*> started;      // started and not yet ended, oldest first
    std::vector<CWinApp*> failed;       // whose start failed
    std::vector<CWinApp*> constructed;  // every library application object, oldest first
};

ModuleRegistry& Registry()
{
    static ModuleRegistry* registry = new ModuleRegistry;
    return *registry;
}

thread_local AFX_MODULE_STATE* t_moduleState = nullptr;

int FindProgramBase(dl_phdr_info* info, size_t, void* data)
{
    ElfW(Addr) lowest = ~ElfW(Addr)(0);
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_LOAD) lowest = std::min(lowest, info->dlpi_phdr[i].p_vaddr);
    *static_cast<const void**>(data) = reinterpret_cast<const void*>(info->dlpi_addr + lowest);
    return 1;  // the first entry is the program
}

const void* ProgramBase()
{
    static const void* base = [] {
        const void* found = nullptr;
        ::dl_iterate_phdr(&FindProgramBase, &found);
        return found;
    }();
    return base;
}

const void* BaseOf(const void* address)
{
    Dl_info info {};
    if (!address || !::dladdr(address, &info)) return nullptr;
    return info.dli_fbase;
}

const void* BaseOfLibrary(void* library)
{
    link_map* map = nullptr;
    if (!library || ::dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
    // The link map gives the load bias; the mapped base is where its name resolves.
    Dl_info info {};
    if (map->l_ld && ::dladdr(map->l_ld, &info)) return info.dli_fbase;
    return reinterpret_cast<const void*>(map->l_addr);
}

AFX_MODULE_STATE* ProgramState()
{
    auto& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    if (!r.program) {
        r.program = std::make_unique<AFX_MODULE_STATE>();
        r.program->m_base = ProgramBase();
        r.program->m_isProgram = true;
        r.program->m_hCurrentInstanceHandle = ::GetModuleHandleW(nullptr);
        r.program->m_hCurrentResourceHandle = r.program->m_hCurrentInstanceHandle;
    }
    return r.program.get();
}

// Runs an application object's start under its module state; a CException counts as failure.
bool StartApp(CWinApp* app)
{
    AFX_MANAGE_STATE(app->GetModuleState());
    try {
        if (app->InitInstance()) return true;
        app->ExitInstance();
        return false;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

}  // namespace

struct AfxAppAccess {
    static void MarkStarted(CWinApp* app)
    {
        app->m_initialised = true;
        auto& r = Registry();
        std::lock_guard<std::recursive_mutex> guard(r.lock);
        r.started.push_back(app);
    }
    static void MarkEnded(CWinApp* app)
    {
        app->m_initialised = false;
        auto& r = Registry();
        std::lock_guard<std::recursive_mutex> guard(r.lock);
        std::erase(r.started, app);
    }
    static void MarkFailed(CWinApp* app)
    {
        auto& r = Registry();
        std::lock_guard<std::recursive_mutex> guard(r.lock);
        r.failed.push_back(app);
    }
    static bool Started(const CWinApp* app) { return app->m_initialised; }
};

namespace {

// The exit work of one library application object, under its module state, ending it first
// so that a nested FreeLibrary or a second process end does not run it again.
void EndApp(AFX_MODULE_STATE* state, CWinApp* app)
{
    AfxAppAccess::MarkEnded(app);
    AFX_MANAGE_STATE(state);
    try {
        app->ExitInstance();
    } catch (CException* e) {
        e->Delete();
    }
}

// Starts one library application object under its module state, marking how it went.
bool StartLibraryApp(CWinApp* app)
{
    app->m_hInstance = app->GetModuleState()->m_hCurrentInstanceHandle;
    if (StartApp(app)) {
        AfxAppAccess::MarkStarted(app);
        return true;
    }
    AfxAppAccess::MarkFailed(app);
    return false;
}

// The objects of the library at `base` that ended with its last FreeLibrary while the library
// stayed mapped (a unique symbol keeps the loader from unmapping it), oldest first: a new load
// runs no constructor, so they start again as a fresh library's objects would.
std::vector<CWinApp*> EndedAppsAt(const void* base)
{
    auto& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    std::vector<CWinApp*> ended;
    for (CWinApp* app : r.constructed) {
        if (app->GetModuleState()->m_base != base || AfxAppAccess::Started(app)) continue;
        if (std::find(r.pending.begin(), r.pending.end(), app) != r.pending.end()) continue;
        if (std::find(r.failed.begin(), r.failed.end(), app) != r.failed.end()) continue;
        ended.push_back(app);
    }
    return ended;
}

}  // namespace

// ---- Module states ----
namespace platform::afx {

AFX_MODULE_STATE* ModuleStateAt(const void* address)
{
    const void* base = BaseOf(address);
    if (!base || base == ProgramBase()) return ProgramState();
    auto& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    for (auto& state : r.libraries)
        if (state->m_base == base) return state.get();
    r.libraries.push_back(std::make_unique<AFX_MODULE_STATE>());
    r.libraries.back()->m_base = base;
    return r.libraries.back().get();
}

AFX_MODULE_STATE* ModuleStateOf(HINSTANCE instance)
{
    if (!instance) return ProgramState();
    auto& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    if (ProgramState()->m_hCurrentInstanceHandle == instance) return r.program.get();
    for (auto& state : r.libraries)
        if (state->m_hCurrentInstanceHandle == instance) return state.get();
    return nullptr;
}

bool AttachLibrary(void* library, HMODULE module)
{
    const void* base = BaseOfLibrary(library);
    AFX_MODULE_STATE* own = base ? ModuleStateAt(base) : nullptr;
    // A library mapped still from an earlier load that was freed gets its new load's handle.
    if (own && !own->m_isProgram && module && own->m_hCurrentInstanceHandle != module) {
        if (own->m_hCurrentResourceHandle == own->m_hCurrentInstanceHandle) own->m_hCurrentResourceHandle = module;
        own->m_hCurrentInstanceHandle = module;
    }
    // Libraries that came in with this one start first, in the order they were built.
    bool ok = true;
    for (;;) {
        CWinApp* app = nullptr;
        {
            auto& r = Registry();
            std::lock_guard<std::recursive_mutex> guard(r.lock);
            if (r.pending.empty()) break;
            app = r.pending.front();
            r.pending.erase(r.pending.begin());
        }
        if (!StartLibraryApp(app)) ok = false;
    }
    if (base && base != ProgramBase())
        for (CWinApp* app : EndedAppsAt(base))
            if (!StartLibraryApp(app)) ok = false;
    // A failed load ends what did start, as a library's detach after a refused attach does.
    if (!ok && base && base != ProgramBase()) DetachLibrary(library);
    // A library whose start failed may stay mapped after its close (a unique symbol in it keeps
    // the loader from unloading it); opened again, it runs no constructor and queues no app,
    // yet its application object never started: the load fails as the first one did.
    return ok && !LibraryStartFailed(library);
}

bool LibraryStartFailed(void* library)
{
    const void* base = BaseOfLibrary(library);
    if (!base || base == ProgramBase()) return false;
    auto& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    return std::any_of(r.failed.begin(), r.failed.end(),
                       [&](const CWinApp* app) { return app->GetModuleState()->m_base == base; });
}

void DetachLibrary(void* library)
{
    const void* base = BaseOfLibrary(library);
    if (!base || base == ProgramBase()) return;
    // Every started object of the library ends, the newest first, as at the process end.
    for (;;) {
        CWinApp* app = nullptr;
        {
            auto& r = Registry();
            std::lock_guard<std::recursive_mutex> guard(r.lock);
            const auto newest = std::find_if(r.started.rbegin(), r.started.rend(),
                                             [&](const CWinApp* a) { return a->GetModuleState()->m_base == base; });
            if (newest == r.started.rend()) return;
            app = *newest;
        }
        EndApp(app->GetModuleState(), app);
    }
}

std::vector<CWinApp*> StartedApplicationsOf(HINSTANCE instance)
{
    AFX_MODULE_STATE* state = ModuleStateOf(instance);
    std::vector<CWinApp*> apps;
    if (!state) return apps;
    auto& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    for (CWinApp* app : r.started)
        if (app->GetModuleState() == state) apps.push_back(app);
    return apps;
}

void EndStartedLibraries()
{
    for (;;) {
        CWinApp* app = nullptr;
        {
            auto& r = Registry();
            std::lock_guard<std::recursive_mutex> guard(r.lock);
            if (r.started.empty()) return;
            app = r.started.back();
        }
        EndApp(app->GetModuleState(), app);
    }
}

void ForgetUnmappedModules()
{
    auto& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    std::erase_if(r.libraries, [](const std::unique_ptr<AFX_MODULE_STATE>& state) {
        return BaseOf(state->m_base) != state->m_base;
    });
}

}  // namespace platform::afx

AFX_MODULE_STATE* AfxGetModuleState() { return t_moduleState ? t_moduleState : ProgramState(); }
AFX_MODULE_STATE* AfxGetAppModuleState() { return ProgramState(); }
HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }
HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }
void AfxSetResourceHandle(HINSTANCE instance) { AfxGetModuleState()->m_hCurrentResourceHandle = instance; }

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : m_previous(t_moduleState)
{
    t_moduleState = state;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() { t_moduleState = m_previous; }

// ---- Resources ----
std::wstring CModuleResources::KeyOf(LPCWSTR name)
{
    if (!name) return {};
    if (IS_INTRESOURCE(name)) return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
    return name;
}

const std::wstring* AfxFindStringResource(UINT id)
{
    if (const std::wstring* text = AfxGetModuleState()->m_resources.FindString(id)) return text;
    return AfxGetAppModuleState()->m_resources.FindString(id);
}

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount)
{
    if (!buffer || maxCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    *buffer = 0;
    AFX_MODULE_STATE* state = platform::afx::ModuleStateOf(instance);
    const std::wstring* text = state ? state->m_resources.FindString(id) : nullptr;
    if (!text) {
        SetLastError(1814);  // ERROR_RESOURCE_NAME_NOT_FOUND
        return 0;
    }
    const size_t n = std::min(text->size(), static_cast<size_t>(maxCount - 1));
    std::copy_n(text->begin(), n, buffer);
    buffer[n] = 0;
    return static_cast<int>(n);
}

// ---- Application objects ----
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

CWinThread::CWinThread() : m_nThreadID(GetCurrentThreadId()) {}

BOOL CWinThread::InitInstance() { return FALSE; }
int CWinThread::ExitInstance() { return m_nExitCode; }
CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    return pMsg && pMsg->message != WM_PAINT && pMsg->message != WM_TIMER && pMsg->message != WM_MOUSEMOVE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    (void)lCount;
    CWnd::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CDC::DeleteTempMap();
    CMenu::DeleteTempMap();
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    CWnd* main = GetMainWnd();
    const HWND stop = main ? main->m_hWnd : HWND();
    if (CWnd::WalkPreTranslateTree(stop, pMsg)) return TRUE;
    if (main && stop && pMsg->hwnd && pMsg->hwnd != stop && !::IsChild(stop, pMsg->hwnd))
        return main->PreTranslateMessage(pMsg);
    return FALSE;
}

BOOL CWinThread::PumpMessage()
{
    MSG msg;
    if (!::GetMessageW(&msg, HWND(), 0, 0)) {
        m_nExitCode = static_cast<int>(msg.wParam);
        return FALSE;
    }
    if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

int CWinThread::Run()
{
    LONG idleCount = 0;
    bool idle = true;
    for (;;) {
        MSG peek;
        while (idle && !::PeekMessageW(&peek, HWND(), 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) idle = false;
        }
        if (!PumpMessage()) return ExitInstance();
        if (IsIdleMessage(&peek)) {
            idle = true;
            idleCount = 0;
        }
    }
}

CWinApp::CWinApp(const wchar_t* lpszAppName)
{
    if (lpszAppName) m_appName = lpszAppName;
    m_moduleState = platform::afx::ModuleStateAt(this);
    if (!m_moduleState->m_pCurrentWinApp) m_moduleState->m_pCurrentWinApp = this;
    m_hInstance = m_moduleState->m_hCurrentInstanceHandle;
    if (!m_moduleState->m_isProgram) {
        auto& r = Registry();
        std::lock_guard<std::recursive_mutex> guard(r.lock);
        r.pending.push_back(this);
        r.constructed.push_back(this);
    }
    if (m_appName.empty()) {
        wchar_t path[1024] {};
        ::GetModuleFileNameW(m_hInstance, path, 1024);
        std::wstring name(path);
        name = name.substr(name.find_last_of(L'/') == std::wstring::npos ? 0 : name.find_last_of(L'/') + 1);
        if (name.rfind(L"lib", 0) == 0) name.erase(0, 3);
        if (const auto dot = name.find(L'.'); dot != std::wstring::npos) name.resize(dot);
        m_appName = name;
    }
    m_pszAppName = m_appName.c_str();
    if (!m_moduleState->m_lpszCurrentAppName) m_moduleState->m_lpszCurrentAppName = m_pszAppName;
}

CWinApp::~CWinApp()
{
    auto& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    // A library unmapped without its last FreeLibrary takes its objects with it: none stays listed.
    std::erase(r.pending, this);
    std::erase(r.started, this);
    std::erase(r.failed, this);
    std::erase(r.constructed, this);
    if (m_moduleState->m_pCurrentWinApp == this) m_moduleState->m_pCurrentWinApp = nullptr;
    if (m_moduleState->m_lpszCurrentAppName == m_pszAppName) m_moduleState->m_lpszCurrentAppName = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return m_nExitCode; }

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    const auto* picture = AfxFindResource<platform::PixelBuffer>(AfxResourceKind::Icon, MAKEINTRESOURCEW(nIDResource));
    return picture ? platform::afx::IconFromPicture(*picture, false) : HICON();
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    const auto* picture = AfxFindResource<platform::PixelBuffer>(AfxResourceKind::Cursor, MAKEINTRESOURCEW(nIDResource));
    return picture ? platform::afx::SharedCursorFromPicture(*picture) : HCURSOR();
}

CWinApp* AfxGetApp()
{
    if (CWinApp* app = AfxGetModuleState()->m_pCurrentWinApp) return app;
    return AfxGetAppModuleState()->m_pCurrentWinApp;
}

CWinThread* AfxGetThread() { return AfxGetApp(); }

CWnd* AfxGetMainWnd()
{
    CWinThread* thread = AfxGetThread();
    return thread ? thread->GetMainWnd() : nullptr;
}

const wchar_t* AfxGetAppName()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pszAppName : L"";
}

BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    if (CWinThread* thread = AfxGetThread()) return thread->PreTranslateMessage(pMsg);
    return CWnd::WalkPreTranslateTree(HWND(), pMsg);
}

BOOL AfxPumpMessage()
{
    if (CWinThread* thread = AfxGetThread()) return thread->PumpMessage();
    MSG msg;
    if (!::GetMessageW(&msg, HWND(), 0, 0)) return FALSE;
    if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

BOOL AfxInitPendingLibraries() { return platform::afx::AttachLibrary(nullptr, HMODULE()) ? TRUE : FALSE; }

int AfxWinMain()
{
    if (!AfxInitPendingLibraries()) return -1;
    CWinApp* app = AfxGetAppModuleState()->m_pCurrentWinApp;
    if (!app) return -1;
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
