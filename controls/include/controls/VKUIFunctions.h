// The control library's exported C functions: the message boxes, notices, trade-password
// re-checks, on-screen keyboards, number dialogs and function windows, the query throttle, the
// arrow keys' walk through a panel, moving groups of controls, the theme's looks of single
// controls, the order buttons' colours and the typed hot-key names. Those that make dialogs or
// map window handles switch to the library's module state for the call. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/wintypes.h"

class CString;
class CVKColorButton;
class CVkButton;
class CVkButton2;
class CVkImageButton;
class CVkImageButton2;
class CVkPassEdit;
class CVkPassEdit2;
class CWnd;
namespace Json {
class Value;
}
namespace Veko::Interface {
class ContainerI;
struct VKTFunctionRecord;
}  // namespace Veko::Interface

// One control of a panel's focus table. Kinds: 1 edit; 2 editable combo box (the focus is in
// its inner edit, control 1001); 3 drop-down combo box; 5 never focused; 7 list control; 4 and 6
// other focusable controls. An entry without a control window is skipped.
struct VKUIFocusEntry {
    CWnd* control;
    int kind;
};

extern "C" {
// The first call stores the container and loads both theme stores; later calls do nothing.
ZRCTRLS_API void VKUI_Init(Veko::Interface::ContainerI* container);
// Destroys the first-generation keyboard.
ZRCTRLS_API void VKUI_Release();
// Reloads the first-generation theme store's colours.
ZRCTRLS_API void VKUI_UpdateTheme();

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
// The same with text runs ({"text", "Size", "Weight", "Fonts", "Color"}) and the parent as given.
ZRCTRLS_API int VKUI_MsgBoxEx(CWnd* parent, Json::Value content, CString caption, UINT style);
// The second-generation box; without a parent the active window owns it. No anchor.
ZRCTRLS_API int VKUI_MsgBox2(CWnd* parent, const CString& text, const CString& caption, COLORREF color, UINT style);
// A fading notice centred on the parent's window, which it does not wait for; 0, or -1 when
// its window cannot be made. Without a parent it has no owner.
ZRCTRLS_API int VKUI_FlushMsgBox(CWnd* parent, CString text, CString caption, COLORREF color);
ZRCTRLS_API int VKUI_FlushMsgBoxEx(CWnd* parent, Json::Value content, CString caption);
ZRCTRLS_API int VKUI_FlushMsgBox2(CWnd* parent, const CString& text, const CString& caption, COLORREF color);
// The modal notice dialog: kind 1 one notice (the title as window text), kind 2 a list of
// {"Caption", "Source", "DeadLine", "Content"}.
ZRCTRLS_API void VKUI_PopNotice(int displayKind, CString title, CString content);
ZRCTRLS_API void VKUI_PopNotices(int displayKind, const Json::Value& notices);

// The trade-password re-checks, modal; TRUE only when the dialog ended with IDOK. `account`
// carries "EAccountID". The "CheckPwd" forms replace the standard prompt (an empty one leaves
// the template's); only the second generation may leave failures uncounted.
ZRCTRLS_API BOOL VKUI_CheckPwdWhenTrade2(const Json::Value& account, bool countFailures, int maxFailures);
ZRCTRLS_API BOOL VKUI_CheckPwd2(const Json::Value& account, const CString& prompt, bool countFailures, int maxFailures);
ZRCTRLS_API BOOL VKUI_CheckPwdWhenTrade(const Json::Value& account, int maxFailures);
ZRCTRLS_API BOOL VKUI_CheckPwd(const Json::Value& account, CString prompt, int maxFailures);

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

// The trading panels' number-setting dialogs, modal; TRUE and the caller's values changed only
// when the dialog ended with IDOK.
ZRCTRLS_API BOOL VKUI_DlgSetNum(std::vector<std::wstring>& keyboardNumbers, std::vector<std::wstring>& quickNumbers,
                                bool& showQuickNumbers);
ZRCTRLS_API BOOL VKUI_DlgSetProfitLossNum(std::vector<std::wstring>& keyboardNumbers);

// A trade add-in's function window in a modeless host owned by the record's window, titled with
// the record's name, kept until it closes; its handle, or HWND -1 when it cannot be made.
ZRCTRLS_API HWND VKUI_PopupFunc(HWND functionWindow, CString serviceName, Veko::Interface::VKTFunctionRecord* record);
// The same in a modal host; without a function window the service ("Veko.Platform.Service." +
// the name) makes it first. The host's result, or -1 without the service or a record. The second
// generation hosts "银期转账" in its caption dialog.
ZRCTRLS_API int VKUI_DomodalFunc(HWND functionWindow, CString serviceName, Veko::Interface::VKTFunctionRecord* record,
                                 const Json::Value* parameters, Json::Value* result, Json::Value* extra);
ZRCTRLS_API int VKUI_DoModalFunc(HWND functionWindow, const CString* serviceName,
                                 Veko::Interface::VKTFunctionRecord* record, const Json::Value* parameters,
                                 Json::Value* result, Json::Value* extra);

// The trade engine's query throttle ("Control", "LimitFrequencyTime" seconds, 0 for none): true
// and the query recorded when enough time passed; otherwise false, the last query time left, and
// the interval shown in a red notice (asNotice) or message box, respectively in the label.
// Raise NullHandleException without the trade engine.
ZRCTRLS_API bool VKUI_CheckLimitFrequency(CWnd* parent, int context, bool asNotice);
ZRCTRLS_API bool VKUI_CheckLimitFrequencyStatic(void* unused, CWnd* label, int context);

// Moves the focus from the table's current entry (the one holding the focus) to the next
// (direction 1) or previous (0) entry that may take it, wrapping; a list control first moves
// its selection. The focused control's identifier; -1 for a null table, `active` 0, a count
// below 1 or no current entry; -2 without focus or when no other entry may take it; 0 while a
// drop-down combo box is open.
ZRCTRLS_API int VKUI_KeyUpOrDown(VKUIFocusEntry* table, int count, int active, int direction);
// 1 when the focus window is `window` or lies inside it.
ZRCTRLS_API int VKUI_IsFocusInWnd(void* unused, HWND window);
// Adds `delta` to the top (axis 0) or left (axis 1) edge of each control in its parent; other
// axes move nothing. 0, or -1 for a null array.
ZRCTRLS_API int VKUI_CtrlsMove(CWnd** controls, int count, int delta, int axis);
// Sets that edge to `position`, then invalidates every control. 0, or -1 for a null array.
ZRCTRLS_API int VKUI_CtrlsMoveTo(CWnd** controls, int count, int position, int axis);

// The trade skin's bitmap file of `entry`, the caller's to delete; null when it does not load.
ZRCTRLS_API void VKUI_InitBmp(HBITMAP* out, const CString& entry);
// The trade skin's picture of `entry` through the picture cache, `imageCount` frames (a count
// below 1 keeps the button's).
ZRCTRLS_API void VKUI_InitBtnWithImage(CVkImageButton* button, const CString& entry, int imageCount);
// The same, then the window text as picture text in RGB(232, 232, 232), selected in white.
ZRCTRLS_API void VKUI_InitBtnLoginTypeWithImage(CVkImageButton* button, const CString& entry, int imageCount);
// The marks "<prefix>未选中-..." and "<prefix>选中-..."; the radio button shows its normal
// picture also pressed and hovered.
ZRCTRLS_API void VKUI_InitBtnWithRadio(CVkButton* button, const CString& prefix);
ZRCTRLS_API void VKUI_InitBtnWithCheck(CVkButton* button, const CString& prefix);
// The three face parts "<prefix>左侧区", "中间区", "右侧区" (drawn when at least as wide as
// high), respectively "<prefix>上侧区", "中间区", "下侧区" (drawn when higher than wide).
ZRCTRLS_API void VKUI_InitBtnWithLeftMidRightImage(CVkButton* button, const CString& prefix);
ZRCTRLS_API void VKUI_InitBtnWithTopMidBottomImage(CVkButton* button, const CString& prefix);
// Face, height, weight 700 or 400 and colour. Nothing for a null button.
ZRCTRLS_API void VKUI_SetBtnTxt(CVkButton* button, CString faceName, int height, BOOL bold, COLORREF color);
// The theme's order-button text font, its height scaled vertically, and the buy or sell text
// colour; a colour the theme lacks leaves the button's. Nothing for a null button.
ZRCTRLS_API void VKUI_InitOperateBuyBtnFont(CVkButton* button);
ZRCTRLS_API void VKUI_InitOperateSellBtnFont(CVkButton* button);
// The theme's common font, scaled horizontally, and the buy text colour. Nothing without a
// button window.
ZRCTRLS_API void VKUI_InitOperateBuyBtnFont2(CVkButton2* button);
// Nothing without a button window. Otherwise splice drawing on for a non-zero `splice`, the
// button invalidated with erasing, then the state pictures "<entry>-..." of `group`. Always 0.
ZRCTRLS_API int VKUI_InitBtnWithImage2(CVkImageButton2* button, const wchar_t* group, const wchar_t* entry, int splice);
// The same with the background strip of `imageCount` frames.
ZRCTRLS_API void VKUI_InitBtnWithImage2_Ex(CVkImageButton2* button, const wchar_t* group, const wchar_t* entry,
                                           int imageCount, int splice);

// The order buttons' text and face colours from the first-generation theme store; repainted.
// Nothing for a null button.
ZRCTRLS_API void VKUI_UpdateBuyBtnColor(CVKColorButton* button);
ZRCTRLS_API void VKUI_UpdateSellBtnColor(CVKColorButton* button);
ZRCTRLS_API void VKUI_UpdateCloseBtnColor(CVKColorButton* button);
ZRCTRLS_API void VKUI_UpdateCloseAllBtnColor(CVKColorButton* button);
ZRCTRLS_API void VKUI_UpdateCloseBuyBtnColor(CVKColorButton* button);
ZRCTRLS_API void VKUI_UpdateCloseSellBtnColor(CVKColorButton* button);
ZRCTRLS_API void VKUI_UpdateBackhandBtnColor(CVKColorButton* button);
ZRCTRLS_API void VKUI_UpdateCancelBtnColor(CVKColorButton* button);
ZRCTRLS_API void VKUI_UpdateConditionBtnColor(CVKColorButton* button);
// The common look, with the control border colour as border.
ZRCTRLS_API void VKUI_UpdateCommonBtnColor(CVKColorButton* button);
// The common fixed look: text RGB(50, 50, 50), face RGB(244, 244, 244) with derived hover and
// pressed shades, a border of RGB(50, 50, 50); repainted. Nothing for a null button.
ZRCTRLS_API void VKUI_UpdateCommonBtnFixColor(CVKColorButton* button);

// When the control's text is the name of a configured trade hot key ("name=Xvalue" in the trade
// configuration), the text becomes the value and the parent hears WM_COMMAND (id, 5). Raises
// NullHandleException without the trade configuration.
ZRCTRLS_API void VKUI_OnHotKey(CWnd* edit);
}
