// The library's one on-screen keyboard of each generation, and the pictures of the password
// edits' keyboard buttons.
#include "controls/VKTCtrlConfig.h"
#include "controls/VKUIFunctions.h"
#include "controls/VkDlgKeyBoard.h"
#include "controls/VkPassEdit.h"
#include "controls/VkPassEdit2.h"
#include "platform/afx/afxres.h"
#include "platform/afx/afxstr.h"
#include "platform/wingdi.h"
#include "sdk/ui/ThemeValues.h"

namespace {

template <class KeyBoard>
KeyBoard*& Kept()
{
    static KeyBoard* keyboard = nullptr;
    return keyboard;
}

// A kept keyboard whose window went (with its owner, say) is deleted and forgotten.
template <class KeyBoard>
void ForgetWindowless()
{
    KeyBoard*& keyboard = Kept<KeyBoard>();
    if (keyboard && !::IsWindow(keyboard->GetSafeHwnd())) {
        delete keyboard;
        keyboard = nullptr;
    }
}

// Made under the owner when there is none; null when it cannot be made.
template <class KeyBoard, class... Args>
KeyBoard* KeptOrMade(CWnd* owner, Args&&... args)
{
    KeyBoard*& keyboard = Kept<KeyBoard>();
    if (keyboard) return keyboard;
    auto* made = new KeyBoard(owner, std::forward<Args>(args)...);
    if (!made->CreateIndirect(made->m_lpDialogTemplate, owner)) {
        delete made;
        return nullptr;
    }
    return keyboard = made;
}

template <class KeyBoard>
void Retarget(KeyBoard& keyboard, HWND targetEdit, CEdit* passwordEdit)
{
    if (targetEdit) keyboard.SetEditWnd(targetEdit);
    if (passwordEdit) keyboard.SetPasswordEdit(passwordEdit);
    keyboard.InitKeyBoard();
    keyboard.Location();
    keyboard.ShowWindow(SW_SHOW);
}

template <class KeyBoard>
void Destroy()
{
    KeyBoard*& keyboard = Kept<KeyBoard>();
    if (!keyboard) return;
    if (::IsWindow(keyboard->GetSafeHwnd())) keyboard->DestroyWindow();
    delete keyboard;
    keyboard = nullptr;
}

template <class KeyBoard>
void Move()
{
    if (KeyBoard* keyboard = Kept<KeyBoard>()) keyboard->Location();
}

// The three state pictures "<prefix>-正常态", "-悬浮态" and "-选中态" of the group as bitmaps.
template <class Edit>
void SetKeyboardPictures(Edit* edit, const wchar_t* group, const wchar_t* prefix)
{
    if (!edit || !edit->GetSafeHwnd()) return;
    HBITMAP pictures[3];
    const wchar_t* states[] = { L"%s-正常态", L"%s-悬浮态", L"%s-选中态" };
    for (int i = 0; i < 3; ++i) {
        CString name;
        name.Format(states[i], prefix ? prefix : L"");
        // The skins ship PNG pictures, which the library's own loader reads as well as bitmaps.
        pictures[i] = CVKTCtrlConfig::GetBitmapHandle(GetSkinFileOnDisk(group ? group : L"", name.GetString()), false, false);
    }
    edit->SetBitmap(pictures[0], pictures[1], pictures[2]);
}

}  // namespace

extern "C" BOOL VKUI_KeyBoardShow2(HWND parent, HWND targetEdit, CWnd* passwordEdit, const RECT* bounds)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ForgetWindowless<CVkDlgKeyBoard2>();
    if (!parent || !::IsWindow(parent)) return FALSE;
    CVkDlgKeyBoard2* keyboard = KeptOrMade<CVkDlgKeyBoard2>(CWnd::FromHandle(parent), bounds ? *bounds : RECT {});
    if (!keyboard) return FALSE;
    if (bounds) keyboard->UpdatePosLimit(*bounds);
    Retarget(*keyboard, targetEdit, dynamic_cast<CEdit*>(passwordEdit));
    return TRUE;
}

extern "C" void VKUI_KeyBoardMove2()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Move<CVkDlgKeyBoard2>();
}

extern "C" void VKUI_KeyBoardDestroy2()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Destroy<CVkDlgKeyBoard2>();
}

extern "C" BOOL VKUI_KeyBoardShow(HWND parent, HWND targetEdit, CVkPassEdit* passwordEdit)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ForgetWindowless<CVkDlgKeyBoard>();
    if (!parent || !::IsWindow(parent)) return FALSE;
    CVkDlgKeyBoard* keyboard = KeptOrMade<CVkDlgKeyBoard>(CWnd::FromHandle(parent));
    if (!keyboard) return FALSE;
    Retarget(*keyboard, targetEdit, passwordEdit);
    return TRUE;
}

extern "C" void VKUI_KeyBoardMove()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Move<CVkDlgKeyBoard>();
}

extern "C" void VKUI_KeyBoardDestroy()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Destroy<CVkDlgKeyBoard>();
}

extern "C" void VKUI_InitEditWithPwdImage2(CVkPassEdit2* edit, const wchar_t* group, const wchar_t* prefix)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    SetKeyboardPictures(edit, group, prefix);
}

extern "C" void VKUI_InitEditWithPwdImage(CVkPassEdit* edit, const CString& prefix)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    SetKeyboardPictures(edit, L"交易", prefix.GetString());
}
