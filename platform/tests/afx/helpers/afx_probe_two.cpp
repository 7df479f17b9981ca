// A library with two application objects, as a component whose module carries a second one:
// each counts itself running from its start to its exit and tells the observer of its exit.
// Built once kept mapped after its close (PROBE_RESIDENT) and once not.
#include "platform/afx/afxwin.h"

namespace {

using Observer = void (*)(const wchar_t* event, const wchar_t* text);
Observer g_observer = nullptr;
int g_running = 0;

class CProbeApp : public CWinApp {
public:
    explicit CProbeApp(const wchar_t* name) : m_name(name) {}
    BOOL InitInstance() override
    {
        CWinApp::InitInstance();
        ++g_running;
        return TRUE;
    }
    int ExitInstance() override
    {
        --g_running;
        if (g_observer) g_observer(L"exit", m_name);
        return CWinApp::ExitInstance();
    }

private:
    const wchar_t* m_name;
};

CProbeApp theApp(L"first");
CProbeApp theSecondApp(L"second");

}  // namespace

#if PROBE_RESIDENT
struct __attribute__((visibility("default"))) ProbeTwoResident {
    static inline int value = 1;
};
extern "C" __attribute__((visibility("default"))) int* ProbeResidentValue() { return &ProbeTwoResident::value; }
#endif

extern "C" __attribute__((visibility("default"))) void ProbeSetObserver(Observer observer) { g_observer = observer; }

extern "C" __attribute__((visibility("default"))) int ProbeRunning() { return g_running; }

// 1 when the framework finds the first object as the module's application object.
extern "C" __attribute__((visibility("default"))) int ProbeFirstIsCurrent()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxGetApp() == &theApp ? 1 : 0;
}
