/*
 * Holds the steps the cloud dialogs share between their controls, the theme, the account services
 * and the request queue. SeatGroupCloudConfig goes from the active account to its seat group and
 * on to that group's configuration, while QueueForm hands a form to the cloud service with the
 * window and id its answer should go to. CaptchaPicture owns the decoded bitmap that a button
 * merely borrows, so its order of swapping and releasing matters.
 */
#include "dialogs/CloudDialogParts.h"

#include "app/CloudCalls.h"
#include "app/ZRCloudApp.h"
#include "controls/SkinButton2.h"
#include "controls/VkPassEdit2.h"
#include "platform/codec.h"
#include "platform/gdiplus.h"
#include "sdk/component/EntityAccountI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/SeatCfgSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/JsonGetters.h"
#include "service/MemberText.h"

namespace zrcloud {

namespace Interface = Veko::Interface;

std::wstring SafeText(CVkPassEdit2& edit)
{
    CString text;
    edit.GetSafeText(text);
    return text.GetString();
}

// Typed text that equals the hint counts as no input, because the edit's content is the sole thing
// compared.
bool ShowsPlaceholderOrNothing(CVkPassEdit2& edit, const wchar_t* placeholder)
{
    const std::wstring text = SafeText(edit);
    return text.empty() || text == placeholder;
}

bool ScaledThemeFont(LOGFONTW& font, const wchar_t* name, double factor)
{
    if (!GetThemeFont(font, name)) return false;
    // The cast cuts off the fraction and keeps the sign: a height of -15 at factor 1.25 gives
    // -18.75 and becomes -18.
    font.lfHeight = static_cast<LONG>(static_cast<double>(font.lfHeight) * factor);
    return true;
}

// The caller owns the returned handle and has to delete it. Italic or underline set in `font` is
// not carried over.
HFONT MakeFont(const LOGFONTW& font)
{
    return CreateFontW(font.lfHeight, 0, 0, 0, font.lfWeight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, font.lfFaceName);
}

// Narrows the handle to 32 bits first, then reinterprets it as signed, so a handle with the top
// bit set comes out as a negative number.
int WindowId(HWND window) { return static_cast<int>(static_cast<std::uint32_t>(window)); }

Json::Value SeatGroupCloudConfig(std::wstring& seatGroup)
{
    // Cleared first, so the caller never sees an old group when one of the lookups below fails.
    seatGroup.clear();
    const auto engine = Veko::Kernel::GetNamedService<Interface::VKTEngineI, L"VKTEngine">();
    if (!engine) return {};
    const Json::Value active = engine->GetActiveAccount(nullptr);
    const auto manager = Veko::Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    if (!active.isNull() && manager) {
        if (const auto account = manager->GetEntityAccount(JsonGetValue(active, L"EAccountID", Json::Value())))
            seatGroup = MemberText(account->GetOption(L""), L"SeatGroup");
    }
    const auto seats = Veko::Kernel::GetNamedService<Interface::SeatCfgSvcI, L"SeatCfgSvc">();
    if (seatGroup.empty() || !seats) return {};
    Json::Value cfg;
    seats->GetSeatGroupConfig(cfg, seatGroup);
    return cfg;
}

void QueueForm(const std::wstring& url, const std::string& body, HWND window, int msgId)
{
    const auto cloud = Cloud();
    // Without the cloud service nothing is queued, and the window gets no answer for this id.
    if (!cloud) return;
    Interface::CloudRequest request;
    request.method = 1;
    request.url = platform::WideToAnsi(url);
    request.body = body;
    request.hwnd = WindowId(window);
    request.msgId = msgId;
    cloud->AddRequest(request);
}

// The constructor and destructor are defined here because the header merely declares
// Gdiplus::Bitmap, and unique_ptr needs the complete type to delete it.
CaptchaPicture::CaptchaPicture() = default;

CaptchaPicture::~CaptchaPicture() = default;

bool CaptchaPicture::Take(const Json::Value& content, CSkinButton2& button)
{
    const Json::Value code = content.isObject() ? content[L"codeImage"] : Json::Value();
    std::unique_ptr<Gdiplus::Bitmap> picture =
        CZRCloudApp::ImageFromBase64(platform::WideToAnsi(MemberText(code, L"image")));
    if (!picture) return false;
    // The button borrows the picture: it takes the new one before the old one goes.
    button.SetBgImageInfo(picture.get(), 1);
    m_picture = std::move(picture);
    // The id changes together with the picture, so Id() names the picture the button shows.
    m_id = MemberText(code, L"id");
    if (button.GetSafeHwnd()) button.Invalidate();
    return true;
}

// Drops the bitmap but keeps m_id.
void CaptchaPicture::Release(CSkinButton2& button)
{
    button.SetBgImageInfo(nullptr, 1);
    m_picture.reset();
}

void DrawEditLines(HDC dc, CWnd& dialog, CWnd& first, std::initializer_list<CWnd*> edits)
{
    if (!first.GetSafeHwnd()) return;
    CRect line;
    first.GetWindowRect(&line);
    dialog.ScreenToClient(&line);
    const HPEN pen = CreatePen(PS_SOLID, 1, EditLineColour);
    const platform::AnyGdiObject old = SelectObject(dc, pen);
    for (CWnd* edit : edits) {
        if (!edit->GetSafeHwnd() || !edit->IsWindowVisible()) continue;
        CRect r;
        edit->GetWindowRect(&r);
        dialog.ScreenToClient(&r);
        // The height comes from each edit and the width from `first`. With r.bottom at 100 the
        // line is drawn at y = 101.
        MoveToEx(dc, line.left, r.bottom + 1, nullptr);
        LineTo(dc, line.right, r.bottom + 1);
    }
    // The old pen goes back into the DC first, since a pen must not be deleted while it is
    // selected.
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace zrcloud
