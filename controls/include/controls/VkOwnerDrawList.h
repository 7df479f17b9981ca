// CVkOwnerDrawList: the owner-drawn report list of the class "OWERLISTVIEW": a title row, a
// scrollable body of rows and cells and an optional foot row, all painted by the list through
// its layout core. It keeps its rows itself (stored-data mode) or only their count, the caller
// drawing each cell through callbacks (owner-drawn-data mode, m_bOwnerDrawData). UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class CCustomScrollBar;

// Sent or posted to the list's parent: wParam an event code, lParam the list.
constexpr UINT OwnerDrawListMsg = 5147;
class OwnerDrawListCore;
class OwnerDrawRows;
class COwerDrawListEdit;
class COwerDrawListComboBox;
class CVkOwnerDrawList;

struct OwnerDrawColumn {
    wchar_t title[256] {};
    int width { 0 };
    // Stored before titleFormat, while AddColumn takes titleFormat first. Both are UINT, so
    // swapping them in a brace initialiser or a call compiles without complaint.
    UINT cellFormat { 0 };
    UINT titleFormat { 0 };
    int dropList { 0 };  // 1: a title click goes to the owner, and the title shows a drop arrow
};

// The two text buffers alone take 2 × 256 wide characters, 1024 bytes a cell on Windows. A list of
// 10000 rows and 10 columns therefore needs over 102 million bytes in stored-data mode;
// owner-drawn-data mode avoids this by keeping only the row count.
struct OwnerDrawCell {
    // A COLORREF colour is 0x00bbggrr, so a value with the high byte set can't collide with a real
    // colour, and black (0) stays usable as an explicit choice. Test for it before handing the
    // value to GDI, which gives a nonzero high byte its own meaning.
    static constexpr COLORREF Unset = 0x01000000;
    wchar_t text[256] {};
    // 32 bits in 64-bit builds too, so a pointer does not fit; store an index or an id instead.
    DWORD data { 0 };
    COLORREF back { Unset };
    bool editable { false };
    // All zero until the cell has been drawn. PtInRect fails for an empty rectangle, so a hit test
    // with it can't match a cell that was never painted.
    RECT painted {};  // in body coordinates, written by the default drawing
    BYTE button { 0 };
    COLORREF textColor { Unset };
    wchar_t tip[256] {};
};

// The click on an interactive cell of an owner-drawn list: its mouse state (4 idle, 2 pressed,
// 3 released over the pressed cell), the pressed cell and its rectangle.
struct OwnerDrawCellClick {
    // -1, -1 stands for no cell, since 0, 0 can be a real one.
    POINT pressedCell { -1, -1 };
    RECT pressedRect {};
    int state { 4 };
};

// The mouse at rest over an owner-drawn list: the last counted move, and whether the tip was
// asked since.
struct OwnerDrawRest {
    // Starts at 1, as if the tip had already been asked, so a fresh list at rest does not count as
    // waiting for one.
    int asked { 1 };
    DWORD lastMoveTick { 0 };
    POINT last {};
};

// Its core, rows, editor, chooser and two scroll bars are owned through unique_ptr. The owner
// window, the user data and the array are plain pointers, which do not keep their targets alive.
class ZRCTRLS_API CVkOwnerDrawList : public CWnd {
public:
    using DrawHeadFn = void (*)(HDC, UINT index, RECT& rect, const OwnerDrawColumn* column, UINT titleFormat,
                                CWnd* owner);
    using DrawCellFn = void (*)(HDC, int row, int column, RECT* rect, HFONT contentFont, CWnd* owner, void* userData,
                                CVkOwnerDrawList* list);
    using CellMouseFn = void (*)(HDC, int x, int y, int column, int row, RECT* cellRect, int* state, void* userData);
    using DrawRowBkFn = void (*)(UINT row, HDC, RECT* rowRect, CWnd* owner);
    using DrawRowHeadFn = int (*)(HDC, int row, int column, RECT* rect, HFONT contentFont, CWnd* owner,
                                  void* userData, CVkOwnerDrawList* list);
    using ShowTipFn = int (*)(int row, int column, int x, int y, CWnd* owner, wchar_t* buffer);

    CVkOwnerDrawList();
    // Must be defined where the forward-declared classes are complete: destroying the unique_ptr
    // members needs their full types, so an inline or defaulted body here would not compile for
    // users of this header.
    ~CVkOwnerDrawList() override;

    BOOL Create(RECT& rect, CWnd* parent, UINT id);
    void InitScrollBar();

    // Columns.
    void AddColumn(wchar_t* title, int width, UINT titleFormat, UINT cellFormat);
    void ResetColumn();
    int GetColumnCount() const;
    wchar_t* GetColumnString(UINT i);
    int GetFieldNum() const;
    DWORD GetFieldWidht(int a, int b) const;
    RECT GetHeadRect(UINT column) const;

    // Rows and cells, stored-data mode.
    int InsertItem(const wchar_t* text);
    int InsertItemDraw(const wchar_t* text, bool relayout);
    // Row and column are unsigned here and in the other cell methods, while GetCurSel and the cell
    // points are signed. A -1 passed on unchecked arrives as 4294967295, so test for it first.
    void SetItemTxt(UINT row, UINT column, const wchar_t* text);
    void SetTipMsg(UINT row, UINT column, wchar_t* text);
    void SetCellBmpButton(UINT row, UINT column, BYTE state);
    BYTE GetCellBmpButtonStatus(UINT row, UINT column) const;
    wchar_t* GetItemTxt(UINT row, UINT column);
    void SetCellColor(UINT row, UINT column, COLORREF colour);
    void SetCellTxtColor(UINT row, UINT column, COLORREF colour);
    void SetCellEdit(UINT row, UINT column, int editable);
    void SetItemData(UINT row, UINT column, DWORD data);
    DWORD GetItemData(UINT row, UINT column) const;
    void RemoveAt(UINT row);
    void ResetContent();
    void RemoveAll();
    int GetItemCount() const;
    int GetItemCountS() const;
    void ManualScrollbar();

    // Rows in general.
    void OwerDrawData();
    void SetItemCount(int count, BOOL redraw);
    void SetItemHeight(int h);
    // The pointer carries no length: `heights` must have at least `n` readable entries.
    void SetItemsHeight(int* heights, int n);
    int GetItemHeight(int row) const;
    void SetTitleHeight(int h);
    void SetFootHeight(int h);
    int GetTitleHight() const;
    int GetCurSel() const;
    void SetCurSel(int row);
    int GetRowStart() const;
    void SetStartRow(int y);
    void SetvoidPoint(void* data);
    void SetArrayPoint(void* array);
    // Despite the general name, this takes a painter of row backgrounds, the same type as
    // m_pfnDrawRowBk.
    void SetEvent(DrawRowBkFn callback);

    // Appearance.
    void SetBackColor(COLORREF colour);
    void SetHeadBackColor(COLORREF colour);
    void SetSelColor(COLORREF colour);
    void SetCellFrameColor(COLORREF colour);
    COLORREF GetHeadTextColor() const;
    COLORREF GetRowTextColor() const;
    COLORREF GetCellFrameColor() const;
    void SetFont(const wchar_t* titleFace, int titleHeight, int titleWeight, const wchar_t* contentFace,
                 int contentHeight, int contentWeight);
    void DrawBKDefault();
    void SetAlternateDrawBk();
    void SetCustomBkCol(int column);
    void SetShowTip(bool show);
    void SetShowTipStr(std::wstring text);
    void SetSortFlag(int column, int direction);
    void SetFirstColumCheckBoxType(bool on);
    void SetFixedColor(COLORREF colour);
    COLORREF GetFixedColor() const;
    void SetScrollBarBKColor(COLORREF colour);
    void SetScrollBarBlockLowColor(COLORREF colour);
    void SetScrollBarBlockHighColor(COLORREF colour);
    void SetScrollBarArrowLowColor(COLORREF colour);
    void SetScrollBarArrowHighColor(COLORREF colour);
    void SetScrollBarArrowUnableColor(COLORREF colour);
    void SetColorScheme(int scheme);
    void SetRButtonSel(bool on);
    void SetOwerdrawScroll();

    // The drop list under a title cell.
    void ListBox_SetColumn(int on, int column);
    void ListBox_Show(int show, UINT column, int rows, int maxHeight);
    void ListBox_AddString(const wchar_t* text, DWORD data);
    DWORD ListBox_GetItemData(int i);
    int ListBox_GetSelectedItem();
    void ListBox_GetString(int i, wchar_t* buffer);
    void ListBox_ResetContent();
    void ListBox_SetSelectedItem(int i);

    static void InitListView();

    // Editing in place.
    void EndEdit();
    void EndCombox();
    void HideEdit();
    BOOL IsEditing() const;
    // The caller supplies the text because in owner-drawn-data mode the list stores none to start
    // the editor from.
    void OwerDrawShowEdit(POINT cell, const wchar_t* text, int dLeft, int dRight, int dTop, int dBottom);
    POINT GetEditTxt(wchar_t* buffer, int max);
    POINT GetLastModify() const;
    void OwerDrawShowCombox(POINT cell, const std::vector<std::wstring>& items, int dLeft, int dRight);
    POINT GetComboxText(wchar_t* buffer, int max);
    void InitLastModefy();

    // Mouse state and geometry.
    POINT GetMousePoint() const;
    POINT GetNowDownCell() const;
    int GetLastMouseDonwHead() const;
    POINT GetLastCellMouseOn() const;
    // Takes a position and gives a cell, the reverse direction of GetCellRect. POINT serves for
    // both meanings, so the compiler won't notice when one is passed for the other.
    POINT GetCell(POINT point);
    RECT GetCellRect(POINT cell) const;
    POINT GetXOffsetCell() const;
    int IsOnHead(POINT point) const;

    void SetSpinEidt(bool on);
    void SetEditTxt(wchar_t* value, int decimals, double step, bool allowNegative);
    // The list remains the owner: don't delete the result or keep it beyond the list's life.
    COwerDrawListEdit* Editor() const { return m_editor.get(); }

    void GoToLastPage();
    void DrawFrame(HBRUSH brush);
    CCustomScrollBar* VerticalBar() const { return m_vBar.get(); }

    // Check state of a row's check box (owner-drawn check-box column).
    bool IsRowChecked(int row) const;

    // The callbacks are plain function pointers, so a lambda with captures can't be assigned.
    // Context comes only through the arguments, and these differ: the head, foot, row background
    // and tip callbacks get the owner window but no user data, the cell mouse callback gets user
    // data but no owner.
    DrawHeadFn m_pfnDrawHead { nullptr };
    DrawCellFn m_pfnDrawCell { nullptr };
    // Column comes before row here, the opposite of DrawCellFn and DrawRowHeadFn. All are int, so
    // a mix-up compiles. The state is passed by pointer, so the callback can change it as well as
    // read it.
    CellMouseFn m_pfnCellMouse { nullptr };
    DrawRowBkFn m_pfnDrawRowBk { nullptr };
    DrawRowHeadFn m_pfnDrawRowHead { nullptr };
    ShowTipFn m_pfnShowTip { nullptr };
    DrawHeadFn m_pfnDrawFoot { nullptr };

    int m_bOwnerDrawData { 0 };

    // The core, for the list's own drawing and for tests; null before creation.
    OwnerDrawListCore* Core() const { return m_core.get(); }

protected:
    // The class declares no message map, so the messages it handles itself are picked out here.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int OnCreateList();
    void OnDestroyList();
    void OnSizeList(int cx, int cy);
    void ScrollBar();
    OwnerDrawCell* CellAt(UINT row, UINT column);
    const OwnerDrawCell* CellAt(UINT row, UINT column) const;
    OwnerDrawCell* GrownCell(UINT row, UINT column);
    void EnsureCheckBit(int row);
    void DrawCheckImage(HDC dc, int x, int y, bool checked) const;

    // Static members have no `this`, so the hooks depend on the untyped `owner` argument for their
    // object. It must be cast back to exactly the pointer type that was registered.
    static void DrawTitleHook(HDC titleDC, HDC imageDC, UINT column, RECT& rect, void* owner);
    static void DrawCellHook(HDC bodyDC, bool firstColumn, UINT row, UINT column, RECT& rect, void* owner);
    static void DrawFootHook(HDC footDC, HDC imageDC, UINT column, RECT& rect, void* owner);
    static void DrawRowBkHook(UINT row, HDC bodyDC, RECT* rect, void* owner);
    static void ScrollCallback(void* owner, CCustomScrollBar* bar, int vertical, int position);
    void DrawStoredCell(HDC dc, UINT row, UINT column, RECT& rect);
    void DrawOwnerCell(HDC dc, UINT row, UINT column, RECT& rect);
    void Press(char button, int x, int y);
    void Release(char button, int x, int y);
    void Move(int x, int y);
    void RestCheck();
    void Wheel(int delta);
    void VerticalScroll(int code, int position, HWND bar);
    void ScrollTo(int position);
    void ToggleChecks(int x, int y);
    void Notify(UINT code, CWnd* to);
    void PostCode(int code);
    void SendCode(int code);
    void CornerFill();

    bool m_rButtonSel { true };
    // A raw GDI handle: unlike the unique_ptr members, it releases nothing when the member itself
    // goes away.
    HBITMAP m_checkBitmap { nullptr };
    BITMAP m_checkInfo {};
    // Kept apart from the cells, as owner-drawn-data mode has no stored rows to hold the marks.
    // vector<bool> packs its bits, so no bool pointer or reference to an element can be taken.
    std::vector<bool> m_checks;
    bool m_allChecked { false };
    bool m_checkColumn { false };
    bool m_checkColumnPending { true };
    std::unique_ptr<CCustomScrollBar> m_vBar;
    std::unique_ptr<CCustomScrollBar> m_hBar;
    bool m_vBarShown { false };
    bool m_hBarShown { false };
    std::unique_ptr<OwnerDrawRows> m_rows;
    std::unique_ptr<COwerDrawListEdit> m_editor;
    std::unique_ptr<COwerDrawListComboBox> m_combo;
    // Held by value, so the object exists even while it has no window. Check its window handle,
    // not its address, before sending it messages.
    CListBox m_dropList;
    OwnerDrawRest m_rest;
    HDC m_dc { nullptr };
    UINT m_id { 0 };
    CWnd* m_owner { nullptr };
    OwnerDrawCellClick m_click;
    DWORD m_sortFlag { 0xFFFF };
    // Red, green and blue are all 0x55 (85), a dark grey that reads the same in RGB and COLORREF
    // byte order.
    COLORREF m_fixedColor { 0x555555 };
    // Titles are arrays inside the elements, so when the vector grows they can move with it. Don't
    // hold a pointer to a column or its title across an insertion.
    std::vector<OwnerDrawColumn> m_columns;
    bool m_ownerDrawScroll { false };
    // Members are destroyed in reverse order, so a core still held then goes before the columns,
    // rows, editor and scroll bars declared above it. Their destructors must not reach back into
    // it.
    std::unique_ptr<OwnerDrawListCore> m_core;
    // A void pointer has no type to destroy, so the lifetime of the data stays with whoever
    // supplied it.
    void* m_pUserData { nullptr };
    void* m_array { nullptr };
    POINT m_mouse { -1, -1 };
    POINT m_nowDown { -1, -1 };
    int m_lastHead { -1 };
    POINT m_lastCell { -1, -1 };
    POINT m_editCell { -1, -1 };
};
