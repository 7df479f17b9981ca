// A component-like library: an application object, a string 101 and an observer of its
// start and exit work. Built three times with different texts and outcomes.
#include <cwchar>

#include "platform/afx/afxwin.h"

namespace {

using Observer = void (*)(const wchar_t* event, const wchar_t* text);
Observer g_observer = nullptr;

class CProbeApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        CWinApp::InitInstance();
        // Resource look-ups during start-up see this library's module state.
        CString text;
        text.LoadString(101);
        m_startText = text;
        if (PROBE_FAILS == 1) AfxThrowResourceException();
        return PROBE_FAILS == 2 ? FALSE : TRUE;
    }
    int ExitInstance() override
    {
        if (g_observer) g_observer(L"exit", PROBE_TEXT);
        return CWinApp::ExitInstance();
    }
    CString m_startText;
};

CProbeApp theApp;

}  // namespace

#if PROBE_FAILS == 1
// A unique symbol keeps the loader from unmapping the library at its close, as a component's
// inline variables can: the failed library stays mapped between two loads.
struct __attribute__((visibility("default"))) ProbeResident {
    static inline int value = 1;
};
extern "C" __attribute__((visibility("default"))) int* ProbeResidentValue() { return &ProbeResident::value; }
#endif

namespace {

const bool g_registered = [] {
    AfxGetStaticResources().AddString(101, PROBE_TEXT);
    return true;
}();

}  // namespace

// A window class of the library, handed to the program as a plain object.
class CProbeLibWnd : public CWnd {
    DECLARE_DYNAMIC(CProbeLibWnd)
};
IMPLEMENT_DYNAMIC(CProbeLibWnd, CWnd)

extern "C" __attribute__((visibility("default"))) CObject* ProbeMakeWindowObject() { return new CProbeLibWnd; }

extern "C" __attribute__((visibility("default"))) void ProbeSetObserver(Observer observer) { g_observer = observer; }

extern "C" __attribute__((visibility("default"))) AFX_MODULE_STATE* ProbeModuleState() { return AfxGetStaticModuleState(); }

// The text the application object found at start-up, and whether it is its module's app.
extern "C" __attribute__((visibility("default"))) int ProbeStartText(wchar_t* buffer, int size)
{
    std::wcsncpy(buffer, theApp.m_startText.GetString(), static_cast<size_t>(size - 1));
    buffer[size - 1] = 0;
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxGetApp() == &theApp ? 1 : 0;
}
