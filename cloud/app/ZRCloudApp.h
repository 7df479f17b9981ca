// The cloud component's application object: the handle of the open cloud login dialog, and the
// small operations the cloud dialogs share. One per library.
//
// Threads: any; a recursive lock guards the dialog handle, which the login dialog (UI thread)
// and the message handlers (the centres' workers) read and write.
#pragma once

#include <memory>
#include <string>

#include "platform/gdiplus.h"
#include "sdk/core/RecMutex.h"

namespace zrcloud {

class CZRCloudApp {
public:
    static CZRCloudApp& Instance();

    HWND GetOpenLoginDlgWnd();
    void SetOpenLoginDlgWnd(HWND window);

    // "http response,wParam=%d,%s" into the system log (logger 1, module "ZRCloud").
    static void LogHttpResponse(int wParam, const std::wstring& text);
    // The picture that the Base64 text holds; null when it does not decode. The bitmap owns
    // its pixels.
    static std::unique_ptr<Gdiplus::Bitmap> ImageFromBase64(const std::string& base64);
    // "^[-+]?[0-9]+(\.[0-9]+)?$" over the whole text.
    static bool IsNumericText(const std::wstring& text);

private:
    CZRCloudApp() = default;

    Veko::Utility::RecMutex m_lock;
    HWND m_loginDialog {};
};

}  // namespace zrcloud
