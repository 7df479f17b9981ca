/*
 * Draws a clickable help picture beside a dialog button and opens the help page behind it. Load
 * must come first, as it fetches the picture and the address; Paint then records where the picture
 * landed, and Click compares the mouse point with that place. The address comes from an ini file,
 * with a configured home page as fallback, and is opened only if it passes the web address check.
 */
#include "tools/vstock/VStockHelpMark.h"

#include <vector>

#include "platform/afx/afxwin.h"
#include "platform/gdiplus.h"
#include "platform/ini.h"
#include "platform/process.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/JsonGetters.h"

namespace zrtools {

namespace {

constexpr int HelpMarkDrop = 4;

std::wstring HelpHomePage()
{
    const Json::Value settings = Veko::Utility::ReadJsonFile(GetCfgFolder() + L"/Tools.json", {});
    return JsonGetWString(settings, L"HelpHomePage", DefaultHelpHomePage);
}

}  // namespace

std::wstring ReadVStockHelpAddress(const wchar_t* key, unsigned units)
{
    // With no room there would be no terminated text to return from the buffer.
    if (units == 0) return {};
    std::vector<wchar_t> buffer(units, L'\0');
    const std::wstring fallback = HelpHomePage();
    const std::wstring file = GetCfgFolder() + L"/help/help.ini";
    // A missing key yields the home page. The call cuts the text to units - 1 characters and ends
    // it with a null, so the buffer can be read as a string.
    GetPrivateProfileStringW(L"HELP", key, fallback.c_str(), buffer.data(), units, file.c_str());
    return buffer.data();
}

bool OpenVStockHelp(const std::wstring& address, const std::wstring& window)
{
    if (address.empty()) return false;
    if (!platform::IsWebAddress(address)) {
        // Logging is optional: without the service the address is still refused.
        if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">())
            log->WriteToSystemLog(1, window + L"|帮助地址不是网页地址，未打开|" + address, L"", L"ZRTools");
        return false;
    }
    return platform::OpenDocument(address);
}

void VStockHelpMark::Load(const wchar_t* key, unsigned units)
{
    m_picture = GetSkinImage(L"交易", L"交易帮助问号");
    m_address = ReadVStockHelpAddress(key, units);
    // An empty rectangle contains no point, so clicks miss until the next Paint.
    m_place = {};
}

void VStockHelpMark::Paint(CWnd& dialog, HDC dc, int buttonId, Side side, int gap)
{
    if (!m_picture || !dc) return;
    CWnd* button = dialog.GetDlgItem(buttonId);
    if (!button) return;
    CRect edge;
    button->GetWindowRect(&edge);
    dialog.ScreenToClient(&edge);
    const int width = static_cast<int>(m_picture->GetWidth());
    const int height = static_cast<int>(m_picture->GetHeight());
    const int left = side == Side::LeftOf ? edge.left - gap : edge.right + gap;
    const int top = edge.top + HelpMarkDrop;
    // Composed off-screen over the paint context's background, then copied in one go.
    const HDC memory = ::CreateCompatibleDC(dc);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(dc, width, height);
    // The former bitmap is kept to be put back later, because a bitmap still selected into a
    // device context must not be deleted.
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    const HBRUSH ground = ::CreateSolidBrush(::GetBkColor(dc));
    const RECT whole { 0, 0, width, height };
    ::FillRect(memory, &whole, ground);
    ::DeleteObject(ground);
    {
        // The inner block ends the Graphics object before the copy, so its drawing is finished and
        // the memory context released.
        Gdiplus::Graphics graphics(memory);
        graphics.DrawImage(m_picture, 0, 0, width, height);
    }
    ::BitBlt(dc, left, top, width, height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    // Client coordinates of the dialog, so Click needs its point in the same system.
    m_place = { left, top, left + width, top + height };
}

bool VStockHelpMark::Click(POINT point, const std::wstring& window) const
{
    // The right and bottom edges do not count as inside. False can also mean that the address was
    // not opened.
    if (!m_picture || !::PtInRect(&m_place, point)) return false;
    return OpenVStockHelp(m_address, window);
}

}  // namespace zrtools
