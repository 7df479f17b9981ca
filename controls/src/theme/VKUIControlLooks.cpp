#include "controls/VKUIFunctions.h"

#include <string>

#include "common/SdkNames.h"
#include "controls/VKColorButton.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VkButton.h"
#include "controls/VkButton2.h"
#include "controls/VkImageButton.h"
#include "controls/VkImageButton2.h"
#include "platform/afx/afxres.h"
#include "platform/afx/afxstr.h"
#include "platform/format.h"
#include "sdk/ui/ThemeValues.h"

namespace {

constexpr wchar_t TradeGroup[] = L"交易";

std::wstring TradeSkinPath(const std::wstring& entry) { return GetSkinFileOnDisk(TradeGroup, entry); }

// A bitmap file as it is, any other picture through the picture cache, which keeps its own
// whole: the caller gets a copy of its own.
HBITMAP LoadPartBitmap(const wchar_t* pattern, const CString& prefix)
{
    const std::wstring path = TradeSkinPath(platform::FormatW(pattern, prefix.GetString()));
    return CVKTCtrlConfig::GetBitmapHandle(path, false, true);
}

void SetFaceColors(CVKColorButton* button, COLORREF text, COLORREF back)
{
    button->SetTextColor(text);
    button->SetBackColor(back, CVKColorButton::NoColor, CVKColorButton::NoColor);
}

void ApplyOrderColors(CVKColorButton* button, COLORREF back)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!button) return;
    SetFaceColors(button, CVKTCtrlConfig::m_clrBtnText, back);
    if (button->GetSafeHwnd()) button->Invalidate(TRUE);
}

void ApplyCommonColors(CVKColorButton* button, COLORREF text, COLORREF back, COLORREF border)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!button) return;
    SetFaceColors(button, text, back);
    button->SetBorderColor(border);
    if (button->GetSafeHwnd()) button->Invalidate(TRUE);
}

void ApplyOperateFont(CVkButton* button, const wchar_t* colorName)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!button) return;
    // A colour the theme lacks leaves the button's own.
    COLORREF color = 0;
    if (GetThemeColor(color, colorName)) button->SetTextColor(color);
    LOGFONTW font {};
    GetThemeFont(font, L"交易面板操作按钮文字");
    int height = font.lfHeight;
    DpiScaleYInPlace(height);
    button->SetTextFont(height, font.lfWeight, font.lfFaceName);
}

}  // namespace

extern "C" void VKUI_InitBmp(HBITMAP* out, const CString& entry)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!out) return;
    const std::wstring path = TradeSkinPath(entry.GetString());
    *out = path.empty() ? HBITMAP()
                        : HBITMAP(::LoadImageW(HINSTANCE(), path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

extern "C" void VKUI_InitBtnWithImage(CVkImageButton* button, const CString& entry, int imageCount)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!button) return;
    button->LoadImageFile(TradeSkinPath(entry.GetString()), imageCount);
}

extern "C" void VKUI_InitBtnLoginTypeWithImage(CVkImageButton* button, const CString& entry, int imageCount)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!button) return;
    VKUI_InitBtnWithImage(button, entry, imageCount);
    CString text;
    if (button->GetSafeHwnd()) button->GetWindowText(text);
    button->SetImageText(text.GetString());
    button->SetTextColor(RGB(232, 232, 232));
    button->SetSelectTextColor(RGB(255, 255, 255));
}

extern "C" void VKUI_InitBtnWithRadio(CVkButton* button, const CString& prefix)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!button) return;
    // Normal, hover and pressed show the normal picture; then the disabled one.
    HBITMAP marks[2][4] {};
    const wchar_t* const normal[2] = { L"%s未选中-正常态", L"%s选中-正常态" };
    const wchar_t* const disabled[2] = { L"%s未选中-禁用态", L"%s选中-禁用态" };
    for (int row = 0; row < 2; ++row) {
        const HBITMAP shown = LoadPartBitmap(normal[row], prefix);
        marks[row][0] = marks[row][1] = marks[row][2] = shown;
        marks[row][3] = LoadPartBitmap(disabled[row], prefix);
    }
    button->SetRadioButtonBmps(marks);
}

extern "C" void VKUI_InitBtnWithCheck(CVkButton* button, const CString& prefix)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!button) return;
    // In the slots the button reads: normal, hover, pressed, disabled.
    const wchar_t* const names[2][4] = {
        { L"%s未选中-正常态", L"%s未选中-悬浮态", L"%s未选中-选中态", L"%s未选中-禁用态" },
        { L"%s选中-正常态", L"%s选中-悬浮态", L"%s选中-选中态", L"%s选中-禁用态" },
    };
    HBITMAP marks[2][4] {};
    for (int row = 0; row < 2; ++row)
        for (int slot = 0; slot < 4; ++slot) marks[row][slot] = LoadPartBitmap(names[row][slot], prefix);
    button->SetCheckButtonBmps(marks);
}

extern "C" void VKUI_InitBtnWithLeftMidRightImage(CVkButton* button, const CString& prefix)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!button) return;
    button->SetHButtonBmps(LoadPartBitmap(L"%s左侧区", prefix), LoadPartBitmap(L"%s中间区", prefix),
                           LoadPartBitmap(L"%s右侧区", prefix));
}

extern "C" void VKUI_InitBtnWithTopMidBottomImage(CVkButton* button, const CString& prefix)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!button) return;
    button->SetVButtonBmps(LoadPartBitmap(L"%s上侧区", prefix), LoadPartBitmap(L"%s中间区", prefix),
                           LoadPartBitmap(L"%s下侧区", prefix));
}

extern "C" void VKUI_SetBtnTxt(CVkButton* button, CString faceName, int height, BOOL bold, COLORREF color)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!button) return;
    button->SetTextFont(height, bold ? 700 : 400, faceName.GetString());
    button->SetTextColor(color);
}

extern "C" void VKUI_InitOperateBuyBtnFont(CVkButton* button) { ApplyOperateFont(button, L"交易面板买入按钮文字颜色"); }

extern "C" void VKUI_InitOperateSellBtnFont(CVkButton* button) { ApplyOperateFont(button, L"交易面板卖出按钮文字颜色"); }

extern "C" void VKUI_InitOperateBuyBtnFont2(CVkButton2* button)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!button || !button->GetSafeHwnd()) return;
    COLORREF color = 0;
    const bool hasColor = GetThemeColor(color, L"交易面板买入按钮文字颜色");
    LOGFONTW font {};
    GetThemeFont(font, L"通用文字字体");
    int height = font.lfHeight;
    font.lfHeight = DpiScaleXInPlace(height);
    button->SetTextFont(font);
    if (hasColor) button->SetTextColor(color);
}

extern "C" int VKUI_InitBtnWithImage2(CVkImageButton2* button, const wchar_t* group, const wchar_t* entry, int splice)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!button || !button->GetSafeHwnd()) return 0;
    button->SetSplicePaint(splice != 0);
    button->Invalidate(TRUE);
    button->LoadImageFile(group ? group : L"", entry ? entry : L"");
    return 0;
}

extern "C" void VKUI_InitBtnWithImage2_Ex(CVkImageButton2* button, const wchar_t* group, const wchar_t* entry,
                                          int imageCount, int splice)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!button || !button->GetSafeHwnd()) return;
    button->SetSplicePaint(splice != 0);
    button->Invalidate(TRUE);
    button->LoadBackImageFile(group ? group : L"", entry ? entry : L"", imageCount);
}

extern "C" void VKUI_UpdateBuyBtnColor(CVKColorButton* button) { ApplyOrderColors(button, CVKTCtrlConfig::m_clrBtnBuy); }

extern "C" void VKUI_UpdateSellBtnColor(CVKColorButton* button)
{
    ApplyOrderColors(button, CVKTCtrlConfig::m_clrBtnSell);
}

extern "C" void VKUI_UpdateCloseBtnColor(CVKColorButton* button)
{
    ApplyOrderColors(button, CVKTCtrlConfig::m_clrBtnClose);
}

extern "C" void VKUI_UpdateCloseAllBtnColor(CVKColorButton* button)
{
    ApplyOrderColors(button, CVKTCtrlConfig::m_clrBtnCloseAll);
}

extern "C" void VKUI_UpdateCloseBuyBtnColor(CVKColorButton* button)
{
    ApplyOrderColors(button, CVKTCtrlConfig::m_clrBtnCloseBuy);
}

extern "C" void VKUI_UpdateCloseSellBtnColor(CVKColorButton* button)
{
    ApplyOrderColors(button, CVKTCtrlConfig::m_clrBtnCloseSell);
}

extern "C" void VKUI_UpdateBackhandBtnColor(CVKColorButton* button)
{
    ApplyOrderColors(button, CVKTCtrlConfig::m_clrBtnBackhand);
}

extern "C" void VKUI_UpdateCancelBtnColor(CVKColorButton* button)
{
    ApplyOrderColors(button, CVKTCtrlConfig::m_clrBtnCancel);
}

extern "C" void VKUI_UpdateConditionBtnColor(CVKColorButton* button)
{
    ApplyOrderColors(button, CVKTCtrlConfig::m_clrBtnCondition);
}

extern "C" void VKUI_UpdateCommonBtnColor(CVKColorButton* button)
{
    ApplyCommonColors(button, CVKTCtrlConfig::m_clrBtnCommonText, CVKTCtrlConfig::m_clrBtnCommonBack,
                      CVKTCtrlConfig::m_clrCtrlBorder);
}

extern "C" void VKUI_UpdateCommonBtnFixColor(CVKColorButton* button)
{
    ApplyCommonColors(button, RGB(50, 50, 50), RGB(244, 244, 244), RGB(50, 50, 50));
}
