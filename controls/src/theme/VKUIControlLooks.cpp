#include "controls/VKUIFunctions.h"
#include "controls/VKColorButton.h"
#include "controls/VkImageButton2.h"
#include "platform/afx/afxres.h"

extern "C" int VKUI_InitBtnWithImage2(CVkImageButton2* button, const wchar_t* group, const wchar_t* entry, int splice)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!button || !button->GetSafeHwnd()) return 0;
    button->SetSplicePaint(splice != 0);
    button->Invalidate(TRUE);
    button->LoadImageFile(group ? group : L"", entry ? entry : L"");
    return 0;
}

extern "C" void VKUI_UpdateCommonBtnFixColor(CVKColorButton* button)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!button) return;
    button->SetTextColor(RGB(50, 50, 50));
    button->SetBackColor(RGB(244, 244, 244), CVKColorButton::NoColor, CVKColorButton::NoColor);
    button->SetBorderColor(RGB(50, 50, 50));
    if (button->GetSafeHwnd()) button->Invalidate(TRUE);
}
