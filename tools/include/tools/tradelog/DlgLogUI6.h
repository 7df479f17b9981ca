// The light trade log view: CDlgLogUI6 (template 20035), the child dialog of a "LogUI6" window,
// and CDlgLogView6 (template 20034, "日志查看"), the larger pop-up that a double click on it
// opens. Both show the trade log service's short log, newest line first, in an owner-drawn list
// of two untitled columns (time and text) that reads each visible cell from the service as it
// paints and keeps no rows of its own. A new line (58007051) only sets the row count again;
// CDlgLogUI6 does that at most once a second, with one more pass by its timer after a burst.
//
// Threads: the user-interface thread; OnVekoNotify runs on the normal centre's workers and only
// posts TradeLogRefreshMsg to the dialog's window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "controls/VkOwnerDrawList.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/window/MsgReceiver.h"

namespace zrtools {

// What both views share: the list, its colour, its cells and the refresh message.
class TradeLogListDialog : public CDialogEx, public Veko::Kernel::MsgReceiver {
public:
    static constexpr int ListId = 1000;
    static constexpr UINT TradeLogRefreshMsg = 40186;
    static constexpr int TimeColumnWidth = 160;
    static constexpr int TextColumnWidth = 500;
    static constexpr int RowHeight = 20;
    // Single line, vertically centred.
    static constexpr UINT CellFormat = 36;
    // The theme's entry for the texts; black without it.
    static constexpr const wchar_t* TextColourName = L"交易报表常用文字颜色";

    ~TradeLogListDialog() override;

    // The time (column 0) or text (column 1) of the row, row 0 being the newest line; none past
    // the service's lines, for another column or without the service.
    static std::optional<std::wstring> CellText(int row, int column);

    CVkOwnerDrawList& List() { return m_list; }
    COLORREF TextColour() const { return m_textColour; }
    // How often the rows were set from the service, for tests.
    int RefreshCount() const { return m_refreshes; }

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

protected:
    BOOL OnInitDialog() override;
    // The rows of a new line: the throttled or plain refresh.
    virtual void Refresh() = 0;
    // Sets the row count to the service's lines; from 500 on the list starts empty first.
    void SetRowsFromService();
    void PlaceList();

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg LRESULT OnRefreshMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    static void DrawCell(HDC dc, int row, int column, RECT* rect, HFONT font, CWnd* owner, void* user,
                         CVkOwnerDrawList* list);

    CVkOwnerDrawList m_list;
    COLORREF m_textColour { 0 };
    int m_refreshes { 0 };
};

class CDlgLogView6;

class CDlgLogUI6 : public TradeLogListDialog {
public:
    static constexpr int TemplateId = 20035;
    static constexpr UINT_PTR RefreshTimer = 1;
    static constexpr UINT RefreshTimerPeriod = 100;
    static constexpr DWORD RefreshSpacing = 1000;

    CDlgLogUI6();
    ~CDlgLogUI6() override;

    static const platform::DialogTemplate& Template();
    bool CreateOn(HWND parent);

    // Null until the first double click.
    CDlgLogView6* Viewer() const { return m_viewer.get(); }

protected:
    void Refresh() override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnListDoubleClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void RefreshNow();

    DWORD m_lastRefresh { 0 };
    std::unique_ptr<CDlgLogView6> m_viewer;
};

class CDlgLogView6 : public TradeLogListDialog {
public:
    static constexpr int TemplateId = 20034;

    ~CDlgLogView6() override;

    static const platform::DialogTemplate& Template();
    bool CreateOn(HWND parent);

protected:
    BOOL OnInitDialog() override;
    // Keeps the first visible row.
    void Refresh() override;
    void OnOK() override { ShowWindow(SW_HIDE); }
    void OnCancel() override { ShowWindow(SW_HIDE); }
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

}  // namespace zrtools
