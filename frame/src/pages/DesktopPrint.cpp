// Printing the desktop: its pixels, inverted so that a dark theme prints light, scaled to fit
// the page and centred. The working folder is never changed here.
#include <vector>

#include "frame/pages/DlgDesktop.h"
#include "platform/commdlg.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace {

constexpr wchar_t DocumentName[] = L"QRCX Print Document";

BITMAPINFO TopDown32(int width, int height)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The window's pixels, inverted, as 32-bit top-down rows; empty when they cannot be read.
std::vector<std::uint32_t> InvertedPixels(HWND window, int width, int height)
{
    std::vector<std::uint32_t> pixels;
    const HDC windowDc = ::GetWindowDC(window);
    if (!windowDc) return pixels;
    const HDC memory = ::CreateCompatibleDC(windowDc);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(windowDc, width, height);
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, windowDc, 0, 0, NOTSRCCOPY);
    ::SelectObject(memory, old);
    BITMAPINFO info = TopDown32(width, height);
    pixels.resize(static_cast<std::size_t>(width) * height);
    if (::GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS) == 0) pixels.clear();
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(window, windowDc);
    return pixels;
}

}  // namespace

LRESULT CDlgDesktop::OnPrint(WPARAM, LPARAM)
{
    PrintDesktop();
    return 0;
}

void CDlgDesktop::PrintDesktop()
{
    RECT window {};
    GetWindowRect(&window);
    const int w = window.right - window.left, h = window.bottom - window.top;
    if (w <= 0 || h <= 0) return;
    const std::vector<std::uint32_t> pixels = InvertedPixels(GetSafeHwnd(), w, h);
    if (pixels.empty()) return;

    PRINTDLGW pd;
    pd.hwndOwner = GetSafeHwnd();
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
    if (!::PrintDlgW(&pd) || !pd.hDC) return;
    const HDC printer = pd.hDC;
    DOCINFOW doc;
    doc.lpszDocName = DocumentName;
    if (::StartDocW(printer, &doc) <= 0) {
        ::DeleteDC(printer);
        return;
    }
    ::StartPage(printer);
    const int pw = ::GetDeviceCaps(printer, HORZRES), ph = ::GetDeviceCaps(printer, VERTRES);
    double scale = 0;
    int x = 0, y = 0;
    if (static_cast<double>(pw) / w < static_cast<double>(ph) / h) {
        scale = static_cast<double>(pw) / w;
        y = static_cast<int>((ph - h * scale) / 2);
    } else {
        scale = static_cast<double>(ph) / h;
        x = static_cast<int>((pw - w * scale) / 2);
    }
    const RECT page { 0, 0, pw, ph };
    ::FillRect(printer, &page, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const BITMAPINFO info = TopDown32(w, h);
    ::StretchDIBits(printer, x, y, static_cast<int>(w * scale), static_cast<int>(h * scale), 0, 0, w, h, pixels.data(), &info,
                    DIB_RGB_COLORS, SRCCOPY);
    ::EndPage(printer);
    ::EndDoc(printer);
    ::DeleteDC(printer);
}
