// What the cloud's form dialogs (the login, the registration and the password reset) share:
// the texts of their password edits, theme fonts, the configuration of the active trade
// account's seat group, the certification form requests, the picture code and the line under
// each edit. UI thread only.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/wingdi.h"
#include "sdk/json/value.h"

class CWnd;
class CVkPassEdit2;
class CSkinButton2;

namespace Gdiplus {
class Bitmap;
}

namespace zrcloud {

inline constexpr COLORREF EditLineColour = RGB(205, 211, 225);
inline constexpr COLORREF PlaceholderGrey = RGB(128, 128, 128);
inline constexpr wchar_t PasswordDot = 0x25CF;

std::wstring SafeText(CVkPassEdit2& edit);
bool ShowsPlaceholderOrNothing(CVkPassEdit2& edit, const wchar_t* placeholder);
// A theme font with its height times `factor`; false without the entry.
bool ScaledThemeFont(LOGFONTW& font, const wchar_t* name, double factor);
// A font of the theme font's height, weight and face, in the default character set.
HFONT MakeFont(const LOGFONTW& font);
int WindowId(HWND window);

// The cloud configuration of the active trade account's seat group (null without one), and
// that seat group.
Json::Value SeatGroupCloudConfig(std::wstring& seatGroup);
// A certification form (method 1) to `url` for the window, under the message id.
void QueueForm(const std::wstring& url, const std::string& body, HWND window, int msgId);

// The picture code: its id and the picture a button shows.
class CaptchaPicture {
public:
    CaptchaPicture();
    ~CaptchaPicture();

    // Takes the picture of a "//getCode" answer onto the button; false (and nothing changed)
    // when it holds none that decodes.
    bool Take(const Json::Value& content, CSkinButton2& button);
    // The button lets the picture go first.
    void Release(CSkinButton2& button);
    const std::wstring& Id() const { return m_id; }
    bool HasPicture() const { return m_picture != nullptr; }

private:
    std::wstring m_id;
    std::unique_ptr<Gdiplus::Bitmap> m_picture;
};

// A one-pixel line one pixel under each shown edit, as wide as `first`.
void DrawEditLines(HDC dc, CWnd& dialog, CWnd& first, std::initializer_list<CWnd*> edits);

}  // namespace zrcloud
