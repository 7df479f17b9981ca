// CDlgSmartKeyBoard ("智能键盘", template 20033): the keyboard wizard's popup, a top-level
// window on the desktop with the input line (edit 20025) and the result grid (a CCustomGrid,
// "Search Result", id 1179, over the hidden static 20055). What is typed is searched with the
// search service while the user types; choosing a row closes the popup and hands the result
// record to the caller's answer routine, after the window is gone.
//
// The service that made it (SearchUII) owns it: every close goes through the service's
// CloseSearch, which destroys the window and deletes the object. A close asked for inside one
// of the popup's own handlers (the input line's change, the grid's callback, the window's
// close) is posted to the popup and done from its queue, so no handler runs on a deleted
// object.
//
// Threads: the user-interface thread only. Late results reach it through its
// SmartSearchUser as the message LateSearchItemsMsg.
#pragma once

#include <memory>
#include <string>

#include "controls/CustomGrid.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/component/SearchServiceI.h"
#include "sdk/component/SearchUII.h"
#include "sdk/core/Handle.h"

namespace zrtools {

class SmartSearchUser;

class CDlgSmartKeyBoard : public CDialog {
public:
    static constexpr UINT TemplateId = 20033;
    static constexpr int InputId = 20025;
    static constexpr int GridAreaId = 20055;
    static constexpr UINT GridId = 1179;
    static constexpr int InputLimit = 128;
    // The popup's size for a 96-DPI screen.
    static constexpr int DesignWidth = 295;
    static constexpr int DesignHeight = 340;
    static constexpr COLORREF SelectedRowColor = RGB(156, 156, 156);

    explicit CDlgSmartKeyBoard(Veko::Interface::SearchUII& owner);
    ~CDlgSmartKeyBoard() override;

    static const platform::DialogTemplate& Template();

    // Creates the (hidden) top-level window, owned by `owner` when one is given, else on the
    // desktop; false when it cannot be made. An owned popup keeps the keyboard when the X
    // server reports late that its owner had it, and stays above it.
    bool CreatePopup(HWND owner);
    // Sizes the popup for the screen's DPI with its bottom-right corner on the point; a corner
    // with a coordinate 0 sizes it in place.
    void PlaceAt(POINT corner);
    void SetAnswer(Veko::Interface::SearchAnswerFn answer, void* user);
    // Shows the popup and appends the character to the input line (dropped once it is full),
    // which searches the new text.
    void TypeCharacter(wchar_t character);
    bool InputHasFocus() const;

    // The popup's keys: Backspace on an empty line, Enter, Escape, the paging keys and the wheel.
    BOOL PreTranslateMessage(MSG* msg) override;

    // What tests and the benchmark look at.
    CCustomGrid& Grid() { return m_grid; }
    CEdit& Input() { return m_input; }
    const Veko::Interface::SearchResults& Items() const { return m_items; }
    bool IsWideLayout() const { return m_wide; }
    std::int32_t SearchId() const { return m_searchId; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnInputChange();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
    afx_msg LRESULT OnLateItems(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPostedClose(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    enum class SearchOutcome { Open, Closes };

    void LoadTheme();
    void SetUpGrid(const RECT& area);
    void ShowOnTop();
    SearchOutcome Search(const std::wstring& text);
    void UpdateGrid();
    void ChooseLayout();
    // Builds the result of the active row (or empties the line for a row without an item).
    // False when no choice was made.
    bool TakeActiveRow();
    // Takes the answer, has the service destroy the popup, then answers; `this` is gone after.
    void Close(bool focusContentWindow);
    void PostClose(bool focusContentWindow);
    std::wstring InputText() const;

    static void DrawCellThunk(void* user, CCustomGrid* grid, HDC dc, int row, int col, int left, int top, int right,
                              int bottom);
    static void GridNotifyThunk(void* user, UINT id, UINT message, WPARAM wParam, LPARAM lParam);
    void DrawCell(HDC dc, int row, int col, const RECT& cell);
    void OnGridNotify(const NMHDR& header, LPARAM record);
    static LRESULT MouseHook(int code, WPARAM wParam, LPARAM lParam);
    bool Owns(HWND window) const;

    Veko::Interface::SearchUII& m_owner;
    CEdit m_input;
    CCustomGrid m_grid;
    Veko::Interface::SearchResults m_items;
    std::int32_t m_searchId { -1 };
    std::wstring m_lastSearched;
    std::wstring m_textBefore;
    Veko::Interface::SearchResult m_result;
    Veko::Interface::SearchAnswerFn m_answer { nullptr };
    void* m_user { nullptr };
    Veko::Utility::Handle<SmartSearchUser> m_searchUser;
    bool m_closing { false };
    bool m_wide { false };
    RECT m_inputRect {};

    COLORREF m_codeColor { RGB(0x1A, 0x3D, 0x8F) };
    COLORREF m_instructionColor { RGB(0x7A, 0x2E, 0x8C) };
    COLORREF m_indicatorColor { RGB(0x1E, 0x6B, 0x34) };
    COLORREF m_shortcutColor { RGB(0x8C, 0x4A, 0x12) };
    COLORREF m_backColor { RGB(255, 255, 255) };
    COLORREF m_textColor { RGB(4, 4, 4) };
    COLORREF m_mainTagColor { RGB(0xFF, 0x3B, 0x3B) };
    CBrush m_backBrush;
    CBrush m_selectedBrush;
    CFont m_font;
    CFont m_tagFont;
    SIZE m_tagSize {};
};

}  // namespace zrtools
