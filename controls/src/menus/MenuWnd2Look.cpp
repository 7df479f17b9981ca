// The look shared by every pop-up menu: theme colours and font, the five pictures and painting.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "controls/MenuWnd2.h"
#include "platform/gdiplus.h"
#include "platform/paths.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/TextSplit.h"

COLORREF CMenuWnd2::m_clrBlack1 = 0;
COLORREF CMenuWnd2::m_clrBlack2 = 0;
COLORREF CMenuWnd2::m_clrFrameLine = 0;
COLORREF CMenuWnd2::m_clrText = 0;
COLORREF CMenuWnd2::m_clrShadow = 0;
COLORREF CMenuWnd2::m_clrSelItemColor = 0;
COLORREF CMenuWnd2::m_clrSpiltLine = 0;
LOGFONTW CMenuWnd2::m_lfFont;
int CMenuWnd2::m_iFontSize = 0;
wchar_t CMenuWnd2::m_szFont[260] = {};
bool CMenuWnd2::m_bLoadedColor = false;
Gdiplus::Bitmap* CMenuWnd2::m_pImage = nullptr;
Gdiplus::Bitmap* CMenuWnd2::m_pImage_SubMenuFlag = nullptr;
Gdiplus::Bitmap* CMenuWnd2::m_pImage_GFlag = nullptr;
Gdiplus::Bitmap* CMenuWnd2::m_pImage_CloseFlag = nullptr;
Gdiplus::Bitmap* CMenuWnd2::m_pImage_GD = nullptr;

namespace {

constexpr std::size_t MaxPath = 259;

int MenuWnd2LookScaled(double n) { return static_cast<int>(std::lround(n * GetDpiScaleX())); }

// The menu font: made for each use, deleted by the caller.
HFONT MakeMenuFont(int overrideSize, const wchar_t* face, const LOGFONTW& themeFont)
{
    if (overrideSize > 0)
        return ::CreateFontW(overrideSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    return ::CreateFontIndirectW(&themeFont);
}

Gdiplus::Bitmap* LoadPicture(const std::wstring& path)
{
    auto* picture = Gdiplus::Bitmap::FromFile(path.c_str());
    if (picture && picture->GetLastStatus() == Gdiplus::Ok && picture->GetWidth() > 0) return picture;
    delete picture;
    return nullptr;
}

int Width(Gdiplus::Bitmap* b) { return static_cast<int>(b->GetWidth()); }
int Height(Gdiplus::Bitmap* b) { return static_cast<int>(b->GetHeight()); }

void DrawPart(Gdiplus::Graphics& g, Gdiplus::Bitmap* picture, int x, int y, int srcX, int width, int height)
{
    g.DrawImage(picture, Gdiplus::Rect(x, y, width, height), srcX, 0, width, height, Gdiplus::UnitPixel);
}

void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

}  // namespace

void CMenuWnd2::LoadColor()
{
    if (m_bLoadedColor) return;
    m_bLoadedColor = true;
    if (!Veko::Kernel::GetNamedService<Veko::Interface::ThemeSvcI, L"ThemeSvc">()) return;
    GetThemeColor(m_clrBlack1, L"Wnd自绘菜单背景色1");
    GetThemeColor(m_clrBlack2, L"Wnd自绘菜单背景色2");
    GetThemeColor(m_clrFrameLine, L"Wnd自绘菜单边框线");
    GetThemeColor(m_clrText, L"Wnd自绘菜单文字色");
    GetThemeColor(m_clrShadow, L"Wnd自绘菜单阴影色");
    GetThemeColor(m_clrSelItemColor, L"Wnd自绘菜单选中色");
    GetThemeColor(m_clrSpiltLine, L"Wnd自绘菜单分割线");
    GetThemeFont(m_lfFont, L"Wnd自绘菜单字体");
    SetCheckPNGFile((platform::GetProgramFolder() + L"/Skins/Default/").c_str());
}

void CMenuWnd2::SetCheckPNGFile(const wchar_t* folder)
{
    std::wstring base = folder ? folder : L"";
    if (base.empty())
        base = L"Skins/Default/";
    else if (base.back() != L'/' && base.back() != L'\\')
        base += L'/';
    base += L"菜单/";
    if (base.size() + std::wcslen(L"固定与取消固定.png") > MaxPath) return;

    static ULONG_PTR token = 0;
    if (!token) {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    }
    const struct {
        Gdiplus::Bitmap** slot;
        const wchar_t* file;
    } pictures[] = {
        { &m_pImage, L"复选框.png" },    { &m_pImage_SubMenuFlag, L"子菜单标志.png" },
        { &m_pImage_GFlag, L"对勾.png" }, { &m_pImage_CloseFlag, L"关闭.png" },
        { &m_pImage_GD, L"固定与取消固定.png" },
    };
    for (const auto& p : pictures)
        if (!*p.slot) *p.slot = LoadPicture(base + p.file);
}

void CMenuWnd2::SetFont(const wchar_t* face, int height)
{
    std::wmemset(m_szFont, 0, 260);
    if (face) std::wcsncpy(m_szFont, face, 259);
    m_iFontSize = height;
}

void CMenuWnd2::SetDefaultFont()
{
    m_bLoadedColor = false;
    m_iFontSize = 0;
    std::wmemset(m_szFont, 0, 260);
    LoadColor();
}

SIZE CMenuWnd2::GetMenuItemWidth(const wchar_t* text)
{
    SIZE size {};
    const HDC dc = ::GetDC(HWND());
    const HFONT font = MakeMenuFont(m_iFontSize, m_szFont, m_lfFont);
    const HGDIOBJ old = ::SelectObject(dc, font);
    if (text) ::GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::ReleaseDC(HWND(), dc);
    size.cx += MenuWnd2LookScaled(55);
    return size;
}

void CMenuWnd2::OnPaint(HDC dc) { PaintMenu(dc); }

void CMenuWnd2::PaintMenu(HDC target)
{
    const HWND hwnd = GetSafeHwnd();
    RECT client {};
    if (!hwnd || !target) return;
    ::GetClientRect(hwnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const bool check = m_nMenuMode == 1;
    if (width <= 0 || height <= 0 || !(check ? m_pImage : m_pImage_GFlag)) return;

    // The platform's memory bitmaps are all 32-bit; the picture is the same.
    const HDC dc = ::CreateCompatibleDC(target);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(target, width, height);
    const HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    ::SetBkMode(dc, TRANSPARENT);

    const HBRUSH back = ::CreateSolidBrush(m_clrBlack1);
    ::FillRect(dc, &client, back);
    const HPEN shadow = ::CreatePen(PS_SOLID, 1, m_clrShadow);
    const HGDIOBJ oldPen = ::SelectObject(dc, shadow);
    Line(dc, client.right - 1, client.top + 1, client.right - 1, client.bottom);
    Line(dc, client.left + 1, client.bottom - 1, client.right, client.bottom - 1);
    const HBRUSH frame = ::CreateSolidBrush(m_clrFrameLine);
    const RECT border { client.left, client.top, client.right - 1, client.bottom - 1 };
    ::FrameRect(dc, &border, frame);

    const HFONT font = MakeMenuFont(m_iFontSize, m_szFont, m_lfFont);
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetTextColor(dc, m_clrText);
    const HBRUSH hover = ::CreateSolidBrush(m_clrSelItemColor);
    const HBRUSH second = ::CreateSolidBrush(m_clrBlack2);
    const HPEN split = ::CreatePen(PS_SOLID, 1, m_clrSpiltLine);

    Gdiplus::Graphics g(dc);
    const int textLeft = MenuWnd2LookScaled(check ? 30 : 25);
    const int textRight = MenuWnd2LookScaled(11);
    const int imageLeft = MenuWnd2LookScaled(7);
    for (size_t i = 0; i < m_vecItems.size(); ++i) {
        MenuWnd2Item& item = m_vecItems[i];
        const RECT& r = item.rcItem;
        const int itemHeight = r.bottom - r.top;
        RECT text { r.left + textLeft, r.top, r.right - textRight, r.bottom };
        const int imageX = r.left + imageLeft;
        if (item.dwStyle & MenuItemWindow) continue;
        const RECT empty { r.left, r.top, r.left, r.bottom };
        ::FillRect(dc, &empty, second);
        const bool hovered = static_cast<int>(i) == m_nHoverItem;
        const RECT inner { r.left + 1, r.top + 1, r.right - 2, r.bottom - 1 };
        if (hovered) ::FillRect(dc, &inner, hover);
        if (item.dwStyle & MenuItemSeparator) {
            ::SelectObject(dc, split);
            const int y = (r.top + r.bottom) / 2;
            Line(dc, text.left, y, text.right, y);
            continue;
        }
        if (!check && item.byCheck != 0) {
            DrawPart(g, m_pImage_GFlag, imageX, r.top + (itemHeight - Height(m_pImage_GFlag)) / 2, 0,
                     Width(m_pImage_GFlag), Height(m_pImage_GFlag));
        } else if (check && item.byCheck != Menuw_NoCheckBox) {
            Gdiplus::Bitmap* strip = item.byPinImage == 1 ? m_pImage_GD : m_pImage;
            const int frames = item.byPinImage == 1 ? 2 : 3;
            if (strip) {
                const int frameWidth = Width(strip) / frames;
                DrawPart(g, strip, imageX, r.top + (itemHeight - Height(strip)) / 2, frameWidth * item.byCheck,
                         frameWidth, Height(strip));
            }
        }
        if (item.eType == Menuw_SubMenu && m_pImage_SubMenuFlag) {
            const int w = Width(m_pImage_SubMenuFlag);
            const int h = Height(m_pImage_SubMenuFlag);
            DrawPart(g, m_pImage_SubMenuFlag, text.right - w, text.top + (text.bottom - text.top - h) / 2, 0, w, h);
        }
        if (!item.strIconSpec.empty()) {
            std::vector<std::wstring> parts;
            SplitText(item.strIconSpec, L"|", parts, true);
            if (parts.size() == 2 && std::count(item.strIconSpec.begin(), item.strIconSpec.end(), L'|') == 1) {
                if (Gdiplus::Bitmap* icon = GetSkinImage(parts[0], parts[1]))
                    DrawPart(g, icon, r.left + 1, r.top + 1, 0, Width(icon), Height(icon));
            }
        }
        ::DrawTextW(dc, item.strText.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER);
        if (hovered && (item.dwStyle & MenuItemCloseButton) && item.eType != Menuw_SubMenu && m_pImage_CloseFlag) {
            const int w = Width(m_pImage_CloseFlag);
            const int h = Height(m_pImage_CloseFlag);
            const int right = inner.right - 2;
            const int top = inner.top + (inner.bottom - inner.top - h) / 2;
            DrawPart(g, m_pImage_CloseFlag, right - w, top, 0, w, h);
            item.rcButton = RECT { right - w, top, right, top + h };
        }
    }
    ::BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);

    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(back);
    ::DeleteObject(shadow);
    ::DeleteObject(frame);
    ::DeleteObject(font);
    ::DeleteObject(hover);
    ::DeleteObject(second);
    ::DeleteObject(split);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}
