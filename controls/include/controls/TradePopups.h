// The pop-ups that the number fields drop down: the price-kind lists (CPriceDlg2, CDlgPrice),
// the stop-profit/stop-loss panel (CDlgProfitLoss) and the number pads (CNumDlg2, CDlgNum).
// Each is made once by its owner field from its built-in template, shown and hidden by it,
// and destroyed with it. These are the parts the fields rely on; the panels' own settings
// dialogs come with the trading-panel controls. UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "controls/LimitDlg.h"

// The version-2 list of price kinds (template 9000, list box 9001). A choice writes the text
// into the owner edit, sends it 40210 with the index and hides the list.
class ZRCTRLS_API CPriceDlg2 : public CUnifyFontDlg2 {
public:
    static constexpr UINT TemplateId = 9000;
    static constexpr UINT ListId = 9001;

    explicit CPriceDlg2(CWnd* parent = nullptr);
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    BOOL OnInitDialog() override;

    // Replaces the texts and the list box's items and sets the width; only with a window.
    void SetPriceList(const std::vector<std::wstring>& texts);
    // Index of the first item equal to `text` (case-sensitive); -1 when none.
    int FindPrice(const std::wstring& text) const;
    int GetWidth() const { return m_nWidth; }

    CWnd* m_pOwnerEdit { nullptr };
    CString m_strLastChosen;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnSelChange();
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }
    DECLARE_MESSAGE_MAP()

    UINT_PTR m_nTimerId { 0 };
    int m_nWidth { 120 };
    std::vector<std::wstring> m_vecPrice;
};

// The version-1 list of price kinds, on the same template; a choice sends 1174.
class ZRCTRLS_API CDlgPrice : public CDialogEx {
public:
    static constexpr UINT TemplateId = 9000;
    static constexpr UINT ListId = 9001;

    explicit CDlgPrice(CWnd* parent = nullptr);
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    BOOL OnInitDialog() override;

    // Keeps the texts at any time; fills the list box when it exists and sets the width.
    void SetStrings(const std::vector<std::wstring>& texts);
    void SetPriceList(const std::vector<std::wstring>& texts) { SetStrings(texts); }
    int FindPrice(const std::wstring& text) const;
    int GetWidth() const { return m_nWidth; }

    CWnd* m_pOwnerEdit { nullptr };
    CString m_strLastChosen;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnSelChange();
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }
    DECLARE_MESSAGE_MAP()

    void FillList();

    UINT_PTR m_nTimerId { 0 };
    int m_nWidth { 120 };
    std::vector<std::wstring> m_vecPrice;
};

// The version-1 stop-profit/stop-loss panel (template 9058): eight quick offsets, the choice
// between ticks ("价位") and price ("价格"), and two links that notify the owner. A click on
// either radio button posts 10000435 (true for ticks) on the normal message centre.
class ZRCTRLS_API CDlgProfitLoss : public CDialogEx {
public:
    static constexpr UINT TemplateId = 9058;
    static constexpr UINT FirstNumId = 3000;
    static constexpr UINT TicksId = 9016;
    static constexpr UINT PriceId = 9017;
    static constexpr UINT SettingLinkId = 9018;
    static constexpr UINT EditLinkId = 9014;

    explicit CDlgProfitLoss(CWnd* parent = nullptr);
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    BOOL OnInitDialog() override;

    // The texts go on the buttons only when there are exactly eight.
    void ApplyNumTexts();
    // Ticks the matching radio button; the offsets and "编辑价位" are enabled only for ticks.
    void SetMode(bool ticks);
    bool GetMode() const { return m_bTicks; }

    CWnd* m_pTarget { nullptr };
    HWND m_hNotifyWnd;
    bool m_bShowLabel { true };
    std::vector<std::wstring> m_vecNum;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnClose() {}
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }
    DECLARE_MESSAGE_MAP()

    void EnableOffsets(bool enable);

    UINT_PTR m_nTimerId { 0 };
    bool m_bTicks { false };
};

// The version-2 number pad (template 9060): a key writes its number into the target edit and
// closes the pad, which posts 48000 to its owner; the owner then destroys it. While it is open
// a mouse hook of the UI thread closes it (posting 48000 too) on a click outside it; one pad is
// open at a time, and a new one closes the one before. With m_bSetting the ten quantities come
// from the trade configuration ("下单数量编辑框数量设置" / "数量编辑框数量设置"), and the settings key
// edits them there (CNumSettingDlg).
class CNumSettingDlg;
class CVkImageButton2;

class ZRCTRLS_API CNumDlg2 : public CUnifyFontDlg2 {
public:
    static constexpr UINT TemplateId = 9060;
    static constexpr UINT FirstNumId = 3000;
    static constexpr UINT SettingButtonId = 3010;
    static constexpr UINT ClosedMessage = 48000;

    explicit CNumDlg2(CWnd* parent = nullptr);
    ~CNumDlg2() override;
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    BOOL OnInitDialog() override;
    // The pad that holds the mouse hook; null when none is open.
    static CNumDlg2* Current();
    // The ten button texts, in button order.
    std::vector<std::wstring> NumberTexts();
    CNumSettingDlg* SettingDialog() const { return m_pSettingDlg; }

    CWnd* m_pTargetEdit { nullptr };
    CWnd* m_pOwner { nullptr };
    RECT m_rcPos {};
    bool m_bSetting { false };
    bool m_bPercent { false };

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnDestroy();
    void OnOK() override { Close(); }
    void OnCancel() override { Close(); }
    DECLARE_MESSAGE_MAP()

    void Close();
    void OnSettings();

private:
    friend LRESULT NumPad2MouseHook(int code, WPARAM wParam, LPARAM lParam);
    void InstallHook();
    void RemoveHook();

    std::vector<std::unique_ptr<CVkImageButton2>> m_buttons;
    CNumSettingDlg* m_pSettingDlg { nullptr };
};

// The version-1 number pad (template 3012): nine quick numbers and the "设置" link, which
// sends 1175 to the notification window. It hides itself after a choice.
class ZRCTRLS_API CDlgNum : public CDialogEx {
public:
    static constexpr UINT TemplateId = 3012;
    static constexpr UINT FirstNumId = 3000;
    static constexpr UINT SettingLinkId = 9013;

    explicit CDlgNum(CWnd* parent = nullptr);
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    BOOL OnInitDialog() override;

    // The texts go on the buttons only when there are exactly nine.
    void ApplyNumTexts();

    CWnd* m_pTarget { nullptr };
    HWND m_hNotifyWnd;
    bool m_bShowSetting { true };
    std::vector<std::wstring> m_vecNum;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnClose() {}
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }
    DECLARE_MESSAGE_MAP()

    UINT_PTR m_nTimerId { 0 };
};
