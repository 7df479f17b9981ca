// CCloudAccountMgrDlg: the logged-in cloud user's trading accounts, bound ones first (one row
// per seat group of a binding's "SeatSet") and then the logged-in accounts without a binding.
// "绑定" binds the selected logged-in account (its password encrypted under the server's key,
// msgId 6) and queries every logged-in account's bindings afterwards (msgId 9); "解绑" removes
// the selected binding (msgId 7) without a question. Answers find their request by uuid.
//
// Threads: the user-interface thread only; the answers come as WM_CLOUD_HTTP_RESULT.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "controls/CustomCaptionDlg.h"
#include "controls/VkImageButton2.h"
#include "controls/VkOwnerDrawList2.h"
#include "sdk/json/value.h"

namespace zrcloud {

class CCloudAccountMgrDlg : public CCustomCaptionDlg {
public:
    explicit CCloudAccountMgrDlg(CWnd* parent = nullptr);

    INT_PTR DoModal() override;
    LRESULT OnThemeChanged(UINT, LPARAM) override;

    void Bind();
    void Unbind();
    // The rows from the service's bindings and the logged-in accounts.
    void FillRows();
    // Both disabled, then the one that fits the selected row enabled.
    void UpdateButtons(WPARAM code);

    // The cell texts, for the list's painting and the tests.
    std::wstring CellText(int row, int column) const;
    const std::vector<Json::Value>& Rows() const { return m_rows; }
    std::size_t PendingRequests() const { return m_pending.size(); }
    std::wstring StatusText() const;
    CVkOwnerDrawList2& List() { return m_list; }
    CVkImageButton2& BindButton() { return m_bind; }
    CVkImageButton2& UnbindButton() { return m_unbind; }

    // The name of the market kind of login type "67", read as _wtoi reads it.
    static std::wstring MarketKindName(const std::wstring& loginType);

protected:
    BOOL OnInitDialog() override;
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnBindClicked() { Bind(); }
    afx_msg void OnUnbindClicked() { Unbind(); }
    afx_msg LRESULT OnCloudResult(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    static void DrawCell(HDC dc, int row, int column, RECT* rect, HFONT font, CWnd* owner, void* data,
                         CVkOwnerDrawList2* list);
    static void DrawRowBack(HDC dc, int row, RECT* rect, CWnd* owner, CVkOwnerDrawList2* list);
    void OnBound(const Json::Value& record, const Json::Value& reply);
    void OnUnbound(const Json::Value& record, const Json::Value& reply);
    void OnAccountBindings(const Json::Value& record, const Json::Value& reply);
    // A binding request to the binding address, filed as pending under its uuid.
    void Send(int method, const wchar_t* kind, const Json::Value& parameters, const std::string& body, int msgId,
              const Json::Value& pending);
    void QueryEveryAccount();
    void SetStatus(const std::wstring& text);
    int SelectedRow() const;

    CVkImageButton2 m_unbind;
    CVkImageButton2 m_bind;
    std::vector<Json::Value> m_rows;
    CVkOwnerDrawList2 m_list;
    CStatic m_status;
    COLORREF m_textColour { 0 };
    std::wstring m_bindingUrl;
    std::map<std::wstring, Json::Value> m_pending;
};

}  // namespace zrcloud
