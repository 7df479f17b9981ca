// The menus' look: theme colours, font and the five pictures, and the window class.
#include <cmath>
#include <cwchar>
#include <string>

#include "MenuShared.h"
#include "platform/paths.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

namespace {

constexpr const wchar_t* MenuClassName = L"Menu_W";
constexpr const wchar_t* DefaultSkinFolder = L"Skins/Default/";

std::unique_ptr<Gdiplus::Bitmap> LoadPicture(const std::wstring& path)
{
    std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromFile(path.c_str()));
    if (!picture || picture->GetLastStatus() != Gdiplus::Ok || picture->GetWidth() == 0 || picture->GetHeight() == 0)
        return nullptr;
    return picture;
}

// The theme's skin folder with '/', ending in one. The theme file is outside input: a folder
// that climbs out of the program folder or is absolute gives the default skin.
std::wstring SkinFolder(const std::wstring& written)
{
    std::wstring folder = written;
    for (wchar_t& c : folder)
        if (c == L'\\') c = L'/';
    if (!folder.empty() && folder.front() == L'/') folder.erase(0, 1);
    if (folder.empty()) return DefaultSkinFolder;
    const std::wstring wrapped = L"/" + folder + L"/";
    if (wrapped.find(L"/../") != std::wstring::npos || folder.front() == L'/' || folder.find(L':') != std::wstring::npos)
        return DefaultSkinFolder;
    if (folder.back() != L'/') folder += L'/';
    return folder;
}

void LoadPictures(MenuTheme& theme, const std::wstring& folder)
{
    static ULONG_PTR token = 0;
    if (!token) {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    }
    const std::wstring base = platform::GetProgramFolder() + L"/" + folder + L"Menu/";
    const struct {
        std::unique_ptr<Gdiplus::Bitmap>* slot;
        const wchar_t* file;
    } pictures[] = {
        { &theme.checkBox, L"复选框.png" }, { &theme.subMenuFlag, L"SubMenuFlag.png" }, { &theme.checkMark, L"对勾.png" },
        { &theme.close, L"close.png" },     { &theme.pin, L"固定与取消固定.png" },
    };
    for (const auto& p : pictures) {
        p.slot->reset();
        *p.slot = LoadPicture(base + p.file);
    }
}

}  // namespace

MenuTheme& GetMenuTheme()
{
    static MenuTheme theme;
    return theme;
}

void LoadMenuTheme(bool force)
{
    MenuTheme& theme = GetMenuTheme();
    if (theme.loaded && !force) return;
    theme.loaded = true;
    const auto service = Veko::Kernel::GetNamedService<Veko::Interface::ThemeSvcI, L"ThemeSvc">();
    if (!service) return;
    GetThemeColor(theme.background, L"Wnd自绘菜单背景色1");
    GetThemeColor(theme.iconColumn, L"Wnd自绘菜单背景色2");
    GetThemeColor(theme.border, L"Wnd自绘菜单边框线");
    GetThemeColor(theme.text, L"Wnd自绘菜单文字色");
    GetThemeColor(theme.highlight, L"Wnd自绘菜单选中色");
    GetThemeColor(theme.separator, L"Wnd自绘菜单分割线");
    if (GetThemeFont(theme.font, L"Wnd自绘菜单字体"))
        theme.font.lfHeight = static_cast<LONG>(std::lround(theme.font.lfHeight * GetDpiScaleY()));
    const auto current = service->GetCurrentThemeId();
    if (!current || current->empty()) service->SetCurrentTheme(L"default");
    const auto skin = service->GetCurrentSkinPath();
    LoadPictures(theme, SkinFolder(skin ? *skin : std::wstring()));
}

bool RegisterMenuWndClass()
{
    // Classes are kept per module: this library's, whoever shows the menu.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSEXW existing;
    if (!instance || ::GetClassInfoExW(instance, MenuClassName, &existing)) return true;
    WNDCLASSEXW wc;
    wc.style = CS_PARENTDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.hInstance = instance;
    // The platform has no system cursors; a class without one shows the arrow.
    wc.hCursor = HCURSOR();
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = MenuClassName;
    if (!::RegisterClassExW(&wc)) AfxThrowResourceException();
    return true;
}

HFONT CreateMenuFont() { return ::CreateFontIndirectW(&GetMenuTheme().font); }

SIZE MeasureMenuText(const wchar_t* text)
{
    SIZE size {};
    const HDC dc = ::GetDC(HWND());
    const HFONT font = CreateMenuFont();
    const HGDIOBJ old = ::SelectObject(dc, font);
    const int length = text ? static_cast<int>(std::wcslen(text)) : 0;
    // The height of an empty text is the font's, as the extent of nothing gives it.
    ::GetTextExtentPoint32W(dc, text ? text : L"", length, &size);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::ReleaseDC(HWND(), dc);
    size.cx = length ? size.cx + 70 : 0;
    return size;
}
