// Window classes: local ones keyed by (module, name), process-wide CS_GLOBALCLASS ones, and
// the built-in classes of the standard controls. Look-up goes local, global, built-in.
#include "user_state.h"

#include <cwctype>

namespace platform::user {
namespace {

bool SameName(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

std::shared_ptr<WindowClass> FindInScope(const std::wstring& name, HINSTANCE module, WindowClass::Scope scope)
{
    for (auto& c : State().classes) {
        if (c->scope != scope || !SameName(c->name, name)) continue;
        if (scope == WindowClass::Scope::Local && c->module != module) continue;
        return c;
    }
    return nullptr;
}

ATOM RegisterLocked(const WNDCLASSEXW& wc, WindowClass::Scope scope)
{
    auto& s = State();
    const std::wstring name = ClassNameFromArg(wc.lpszClassName);
    if (name.empty() || wc.cbClsExtra < 0 || wc.cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindInScope(name, wc.hInstance, scope)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    c->name = name;
    c->module = wc.hInstance;
    c->scope = scope;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->clsExtra = wc.cbClsExtra;
    c->wndExtra = wc.cbWndExtra;
    c->icon = wc.hIcon;
    c->iconSmall = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    if (reinterpret_cast<std::uintptr_t>(wc.lpszMenuName) >= 0x10000) c->menuName = wc.lpszMenuName;
    c->atom = s.nextAtom++;
    s.classes.push_back(c);
    return c->atom;
}

}  // namespace

std::shared_ptr<WindowClass> FindClassLocked(const std::wstring& name, HINSTANCE module)
{
    if (auto c = FindInScope(name, module, WindowClass::Scope::Local)) return c;
    if (auto c = FindInScope(name, module, WindowClass::Scope::Global)) return c;
    return FindInScope(name, module, WindowClass::Scope::System);
}

}  // namespace platform::user

using namespace platform::user;

ATOM RegisterClassExW(const WNDCLASSEXW* wc)
{
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> guard(State().mutex);
    return RegisterLocked(*wc, (wc->style & CS_GLOBALCLASS) ? WindowClass::Scope::Global : WindowClass::Scope::Local);
}

ATOM platform::RegisterSystemClass(const WNDCLASSEXW& wc)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    return RegisterLocked(wc, WindowClass::Scope::System);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance)
{
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    const std::wstring name = ClassNameFromArg(className);
    auto c = FindInScope(name, instance, WindowClass::Scope::Local);
    if (!c) c = FindInScope(name, instance, WindowClass::Scope::Global);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (c->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    std::erase(s.classes, c);
    return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* out)
{
    if (!out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(State().mutex);
    auto c = FindClassLocked(ClassNameFromArg(className), instance);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    out->cbSize = sizeof(WNDCLASSEXW);
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->clsExtra;
    out->cbWndExtra = c->wndExtra;
    out->hInstance = c->module;
    out->hIcon = c->icon;
    out->hIconSm = c->iconSmall;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    out->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
    out->lpszClassName = c->name.c_str();
    return c->atom;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    if (!w || !buffer || maxCount <= 0) return 0;
    const std::wstring name = IsDesktop(hwnd) ? L"#32769" : w->cls->name;
    const int n = std::min<int>(static_cast<int>(name.size()), maxCount - 1);
    std::copy_n(name.data(), n, buffer);
    buffer[n] = 0;
    return n;
}

ULONG_PTR GetClassLongPtrW(HWND hwnd, int index)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    if (!w || !w->cls) return 0;
    const WindowClass& c = *w->cls;
    switch (index) {
    case GCL_STYLE: return c.style;
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c.wndExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c.clsExtra);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCLP_HCURSOR: return c.cursor.value;
    case GCLP_HICON: return c.icon.value;
    case GCLP_HICONSM: return c.iconSmall.value;
    case GCLP_HBRBACKGROUND: return c.background.value;
    case GCLP_HMODULE: return c.module.value;
    case GCW_ATOM: return c.atom;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
}

ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    if (!w || !w->cls) return 0;
    WindowClass& c = *w->cls;
    ULONG_PTR old = 0;
    const auto v32 = static_cast<std::uint32_t>(value);
    switch (index) {
    case GCL_STYLE: old = c.style; c.style = v32; break;
    case GCLP_WNDPROC: old = reinterpret_cast<ULONG_PTR>(c.proc); c.proc = reinterpret_cast<WNDPROC>(value); break;
    case GCLP_HCURSOR: old = c.cursor.value; c.cursor = HCURSOR(v32); break;
    case GCLP_HICON: old = c.icon.value; c.icon = HICON(v32); break;
    case GCLP_HICONSM: old = c.iconSmall.value; c.iconSmall = HICON(v32); break;
    case GCLP_HBRBACKGROUND: old = c.background.value; c.background = HBRUSH(v32); break;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
    return old;
}
