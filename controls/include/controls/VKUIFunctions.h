// The control library's exported C functions: dressing single controls in the theme's looks,
// the first-generation message box, the trade-password re-checks and the on-screen keyboards.
// Those that make dialogs or map window handles switch to the library's module state for the
// call. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/wintypes.h"

class CString;
class CVKColorButton;
class CVkImageButton2;
class CVkPassEdit;
class CVkPassEdit2;
class CWnd;
namespace Json {
class Value;
}

extern "C" {
// Nothing without a button window. Otherwise splice drawing on for a non-zero `splice`, the
// button invalidated with erasing, then the state pictures "<entry>-..." of `group`. Always 0.
ZRCTRLS_API int VKUI_InitBtnWithImage2(CVkImageButton2* button, const wchar_t* group, const wchar_t* entry, int splice);
// The common fixed look: text RGB(50, 50, 50), face RGB(244, 244, 244) with derived hover and
// pressed shades, a border of RGB(50, 50, 50); repainted. Nothing for a null button.
ZRCTRLS_API void VKUI_UpdateCommonBtnFixColor(CVKColorButton* button);
// Nothing without an edit window. Otherwise the bitmap files of "<prefix>-正常态", "-悬浮态"
// and "-选中态" of the theme group ("交易" for the first generation) become the keyboard
// button's normal, hover and pressed pictures; the edit owns them. A file that does not load
// gives a null picture.
ZRCTRLS_API void VKUI_InitEditWithPwdImage(CVkPassEdit* edit, const CString& prefix);
ZRCTRLS_API void VKUI_InitEditWithPwdImage2(CVkPassEdit2* edit, const wchar_t* group, const wchar_t* prefix);

// The first-generation message box, modal, its text in `color`; the button that ended it (0
// for Escape and the close box). Without a parent: the main trade window, else the frame's
// main window. Placed at the focused trade button when the trade configuration asks for it.
// The focus goes back where it was.
ZRCTRLS_API int VKUI_MsgBox(CWnd* parent, CString text, CString caption, COLORREF color, UINT style);

// The trade-password re-checks, modal; true only when the dialog ended with IDOK. `account`
// carries "EAccountID". The "CheckPwd" forms replace the standard prompt (an empty one leaves
// the template's); only the second generation may leave failures uncounted.
ZRCTRLS_API bool VKUI_CheckPwdWhenTrade2(const Json::Value& account, bool countFailures, int maxFailures);
ZRCTRLS_API bool VKUI_CheckPwd2(const Json::Value& account, const CString& prompt, bool countFailures, int maxFailures);
ZRCTRLS_API bool VKUI_CheckPwdWhenTrade(const Json::Value& account, int maxFailures);
ZRCTRLS_API bool VKUI_CheckPwd(const Json::Value& account, CString prompt, int maxFailures);

// The library's one keyboard of each generation: made under `parent` by the first show (FALSE
// without a parent window or when it cannot be made), retargeted when a target or password
// edit is given, dealt anew, placed beside the target and shown. Move places it again;
// Destroy destroys and forgets it.
ZRCTRLS_API BOOL VKUI_KeyBoardShow2(HWND parent, HWND targetEdit, CWnd* passwordEdit, const RECT* bounds);
ZRCTRLS_API void VKUI_KeyBoardMove2();
ZRCTRLS_API void VKUI_KeyBoardDestroy2();
ZRCTRLS_API BOOL VKUI_KeyBoardShow(HWND parent, HWND targetEdit, CVkPassEdit* passwordEdit);
ZRCTRLS_API void VKUI_KeyBoardMove();
ZRCTRLS_API void VKUI_KeyBoardDestroy();
}
