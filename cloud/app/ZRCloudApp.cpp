#include "app/ZRCloudApp.h"

#include <regex>

#include "platform/bitmap_pixels.h"
#include "platform/format.h"
#include "platform/image.h"
#include "platform/wingdi.h"
#include "sdk/codec/base64.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/core/Lock.h"

namespace zrcloud {

CZRCloudApp& CZRCloudApp::Instance()
{
    static CZRCloudApp app;
    return app;
}

HWND CZRCloudApp::GetOpenLoginDlgWnd()
{
    Veko::Utility::LockT<Veko::Utility::RecMutex> lock(m_lock);
    return m_loginDialog;
}

void CZRCloudApp::SetOpenLoginDlgWnd(HWND window)
{
    Veko::Utility::LockT<Veko::Utility::RecMutex> lock(m_lock);
    m_loginDialog = window;
}

void CZRCloudApp::LogHttpResponse(int wParam, const std::wstring& text)
{
    if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">())
        log->WriteToSystemLog(1, platform::FormatW(L"http response,wParam=%d,%s", wParam, text.c_str()), L"", L"ZRCloud");
}

std::unique_ptr<Gdiplus::Bitmap> CZRCloudApp::ImageFromBase64(const std::string& base64)
{
    const std::vector<char> bytes = Veko::Utility::Base64DecodeBytes(base64);
    const platform::PixelBuffer pixels = platform::DecodeImage(std::string_view(bytes.data(), bytes.size()));
    if (pixels.empty()) return nullptr;
    const HBITMAP bitmap = platform::BitmapFromPixels(pixels);
    if (!bitmap) return nullptr;
    auto image = std::make_unique<Gdiplus::Bitmap>(bitmap, HPALETTE());
    DeleteObject(bitmap);
    if (image->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return image;
}

bool CZRCloudApp::IsNumericText(const std::wstring& text)
{
    static const std::wregex numeric(L"^[-+]?[0-9]+(\\.[0-9]+)?$", std::regex::ECMAScript);
    return std::regex_match(text, numeric);
}

}  // namespace zrcloud
