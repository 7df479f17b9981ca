// CDlgTestSpeed ("网络测速"): the quote server groups and their real-time data servers as the
// server-manager library knows them, each server's speed, the outside speed test LinkProbe, a
// search over group and server names, and the choice of one preferred server, optionally the
// only one to connect to. OK stores the choice in "Server.ini" [Server] (LockedOnServer,
// LockServerOnly), which the next login reads; Cancel stores nothing. Without the library
// bound both lists stay empty. UI thread only.
#pragma once

#include <string>

#include "controls/StyleListCtrl.h"
#include "controls/VkImageButton.h"
#include "platform/afx/afxwin.h"
#include "speedtest/ServerCatalogue.h"
#include "ui/EditWithButton.h"

namespace Veko::Login {

inline constexpr UINT_PTR SpeedTestTimer = 1000;
inline constexpr UINT SpeedTestPeriod = 200;
inline constexpr const wchar_t* SearchPlaceholder = L"输入站点或服务器名查找";
inline constexpr const wchar_t* PreferredMark = L"✔";

class CDlgTestSpeed : public CDialogEx {
public:
    explicit CDlgTestSpeed(CWnd* parent = nullptr);
    ~CDlgTestSpeed() override;

    INT_PTR DoModal() override;
    BOOL PreTranslateMessage(MSG* message) override;

    // For its owner and tests.
    const ServerCatalogue& Catalogue() const { return m_catalogue; }
    const std::wstring& PreferredServer() const { return m_preferred; }
    const std::wstring& CurrentGroup() const { return m_currentGroup; }
    CStyleListCtrl& GroupList() { return m_groupList; }
    CStyleListCtrl& ServerList() { return m_serverList; }
    CEditWithButton& SearchBox() { return m_search; }
    bool IsTesting() const { return m_probe > 0; }

    void Search(const std::wstring& text);
    void ShowServers(const std::wstring& groupKey);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnServerClick(NMHDR* header, LRESULT* result);
    afx_msg void OnGroupClick(NMHDR* header, LRESULT* result);
    afx_msg void OnSpeedTestClicked();
    afx_msg void OnFindClicked();
    afx_msg void OnClearClicked();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT type);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void LoadServers();
    void RefreshStatus();
    void SetUpLists();
    void FillGroupList();
    void StartTest();
    void EndProbe();
    void EnterTyping();
    void PlaceClearButton();
    void ChoosePreferred(int row);
    std::wstring SearchText() const;

    CStyleListCtrl m_groupList;
    CStyleListCtrl m_serverList;
    CEditWithButton m_search;
    CVkImageButton m_clearButton;
    ServerCatalogue m_catalogue;
    SpeedTexts m_speedTexts;
    std::wstring m_currentGroup;
    std::wstring m_preferred;
    int m_probe { 0 };
    COLORREF m_searchColor { RGB(128, 128, 128) };
    int m_clearWidth { 0 };
    CFont m_listFont;
};

}  // namespace Veko::Login
