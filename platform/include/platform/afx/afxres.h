// Module state and module resources.
//
// Every library (and the program) that uses the framework has one module state: its
// application object, its instance handle and the resources it registered in code when it
// loaded. The module state is found from an address inside the library, so each library
// gets its own without declaring anything. AFX_MANAGE_STATE switches the calling thread to a
// module state for a scope; resource look-ups search the current module, then the program.
//
// Threading: registration runs while a library loads (static initialisation); look-ups and
// switches on the UI thread. The module registry is locked; one module's tables are not.
#pragma once

#include <any>
#include <map>
#include <string>
#include <utility>

#include "platform/image.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

class CWinApp;

enum class AfxResourceKind { Dialog, Menu, Icon, Cursor, Bitmap, Other };

// One library's resources, described in code. Dialog templates and menus are whatever the
// dialog and menu classes keep (held as std::any); icons, cursors and bitmaps are pictures.
class CModuleResources {
public:
    void AddString(UINT id, std::wstring text) { m_strings[id] = std::move(text); }
    const std::wstring* FindString(UINT id) const
    {
        auto it = m_strings.find(id);
        return it == m_strings.end() ? nullptr : &it->second;
    }

    // `name` may be an integer resource (MAKEINTRESOURCEW) or a text name.
    void Add(AfxResourceKind kind, LPCWSTR name, std::any item) { m_items[{ kind, KeyOf(name) }] = std::move(item); }
    void AddBitmap(UINT id, platform::PixelBuffer picture) { Add(AfxResourceKind::Bitmap, MAKEINTRESOURCEW(id), std::move(picture)); }
    void AddIcon(UINT id, platform::PixelBuffer picture) { Add(AfxResourceKind::Icon, MAKEINTRESOURCEW(id), std::move(picture)); }
    void AddCursor(UINT id, platform::PixelBuffer picture) { Add(AfxResourceKind::Cursor, MAKEINTRESOURCEW(id), std::move(picture)); }

    template <class T>
    const T* Find(AfxResourceKind kind, LPCWSTR name) const
    {
        auto it = m_items.find({ kind, KeyOf(name) });
        return it == m_items.end() ? nullptr : std::any_cast<T>(&it->second);
    }

    static std::wstring KeyOf(LPCWSTR name);

private:
    std::map<UINT, std::wstring> m_strings;
    std::map<std::pair<AfxResourceKind, std::wstring>, std::any> m_items;
};

struct AFX_MODULE_STATE {
    const void* m_base { nullptr };  // where the module is mapped; identifies it
    bool m_isProgram { false };
    HINSTANCE m_hCurrentInstanceHandle;
    HINSTANCE m_hCurrentResourceHandle;
    CWinApp* m_pCurrentWinApp { nullptr };
    const wchar_t* m_lpszCurrentAppName { nullptr };
    CModuleResources m_resources;
};

// The module state in force on the calling thread (the program's unless switched).
AFX_MODULE_STATE* AfxGetModuleState();
AFX_MODULE_STATE* AfxGetAppModuleState();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE instance);

namespace platform::afx {
// The module state of the library that holds `address` (the program's for the program).
AFX_MODULE_STATE* ModuleStateAt(const void* address);
// The module state of a loaded module handle; null when none was made for it.
AFX_MODULE_STATE* ModuleStateOf(HINSTANCE instance);
}  // namespace platform::afx

namespace {
// One per translation unit, placed inside the library that compiles it.
[[maybe_unused]] const char afx_module_anchor = 0;
}  // namespace

#define AfxGetStaticModuleState() (::platform::afx::ModuleStateAt(&afx_module_anchor))

// Switches the thread's module state for its lifetime and restores the caller's on every exit.
class AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_previous;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)

// Registers resources of the library that compiles the call.
#define AfxGetStaticResources() (AfxGetStaticModuleState()->m_resources)

// Look-ups through the current module state, then the program's.
const std::wstring* AfxFindStringResource(UINT id);
template <class T>
const T* AfxFindResource(AfxResourceKind kind, LPCWSTR name)
{
    if (const T* found = AfxGetModuleState()->m_resources.Find<T>(kind, name)) return found;
    return AfxGetAppModuleState()->m_resources.Find<T>(kind, name);
}

// Windows' LoadStringW over the registered strings: a null instance is the program;
// `maxCount` 0 is not supported (no read-only pointer into the table).
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount);
