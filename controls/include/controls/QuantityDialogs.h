// The settings dialogs of the order quantities: CNumSettingDlg edits the ten quick quantities of
// the version-2 number pad (a positive integer, or a percentage of 1% to 100%); CDlgSetNum the
// nine keyboard and five quick quantities of the order board and whether the quick ones show;
// CDlgProfitLossSetNum the eight keyboard quantities of the profit-loss offsets. Each is modal:
// the caller sets the lists, runs DoModal and reads them back after IDOK. Every button opens an
// in-place edit over itself. VKUI_DlgSetNum and VKUI_DlgSetProfitLossNum run the last two.
// UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "controls/LimitDlg.h"
#include "platform/afx/afxctrls.h"

class CVkImageButton2;

class ZRCTRLS_API CNumSettingDlg : public CUnifyFontDlg2 {
public:
    static constexpr UINT TemplateId = 9016;
    static constexpr UINT FirstNumId = 3000;
    static constexpr UINT EditId = 9003;
    static constexpr int Count = 10;

    explicit CNumSettingDlg(CWnd* parent = nullptr);
    ~CNumSettingDlg() override;
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    // A positive integer without a leading zero, optionally followed by one "%".
    static bool IsQuantityText(const std::wstring& text);
    CWnd* EditingButton() const { return m_pEditing; }

    std::vector<std::wstring> m_vecNum;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

    void OpenEdit(UINT buttonId);
    void OnEditKillFocus();

private:
    void CloseEdit(const std::wstring* newText);

    std::vector<std::unique_ptr<CVkImageButton2>> m_buttons;
    CWnd* m_pEditing { nullptr };
};

class ZRCTRLS_API CDlgSetNum : public CDialogEx {
public:
    static constexpr UINT TemplateId = 9057;
    static constexpr UINT FirstKeyboardId = 3000;
    static constexpr UINT FirstQuickId = 3009;
    static constexpr UINT ShowQuickId = 9015;
    static constexpr UINT KeyboardEditId = 9016;
    static constexpr UINT QuickEditId = 9017;
    static constexpr int KeyboardCount = 9;
    static constexpr int QuickCount = 5;

    explicit CDlgSetNum(CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    void SetQucikNum(std::vector<std::wstring>& numbers) { m_vecQuick = numbers; }
    std::vector<std::wstring> GetQucikNum() { return m_vecQuick; }
    void SetKeyboardNum(std::vector<std::wstring>& numbers) { m_vecKeyboard = numbers; }
    std::vector<std::wstring> GetKeyboardNum() { return m_vecKeyboard; }
    void SetShowQuickNum(bool show) { m_bShowQuick = show; }
    bool GetShowQuickNum() { return m_bShowQuick; }
    static bool GetVkCheckBoxStatus(CButton& button) { return button.GetCheck() == BST_CHECKED; }

    void initQuickNumCtrl();
    void initKeyboardNumCtrl();
    void SaveQuickNum();
    void SaveKeyBoardNum();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnBnClickedQuickBtn(UINT id);
    void OnBnClickedKeyBoardNumBtn(UINT id);
    void OnBnClickedOk();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void Save();
    void OpenEdit(UINT id, UINT editId, UINT firstId, int count);

    std::vector<std::wstring> m_vecQuick;
    std::vector<std::wstring> m_vecKeyboard;
    bool m_bShowQuick { false };
    RECT m_rcEdit {};
    HWND m_hEditing {};
    int m_nEditing { -1 };
};

class ZRCTRLS_API CDlgProfitLossSetNum : public CDialogEx {
public:
    static constexpr UINT TemplateId = 9059;
    static constexpr UINT FirstId = 3000;
    static constexpr UINT EditId = 9016;
    static constexpr int Count = 8;

    explicit CDlgProfitLossSetNum(CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    void SetKeyboardNum(std::vector<std::wstring>& numbers) { m_vecKeyboard = numbers; }
    std::vector<std::wstring> GetKeyboardNum() { return m_vecKeyboard; }
    void initKeyboardNumCtrl();
    void SaveKeyBoardNum();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnBnClickedKeyBoardNumBtn(UINT id);
    void OnBnClickedOk();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Save() { SaveKeyBoardNum(); }

    std::vector<std::wstring> m_vecKeyboard;
    RECT m_rcEdit {};
    HWND m_hEditing {};
    int m_nEditing { -1 };
};
