// CDlgSetCom ("通讯设置"): the proxy of the quote connection: whether one is used, its type,
// address and port, and whether it needs a user and password. It edits the object "ProxyCfg"
// of "ProxyCfg.json" (in the user's data folder, else the configuration folder), which the
// login service reads when it starts a login; the file is written only by OK, with "ProxyCfg"
// as its only top-level member (its own unknown members stay) and the password protected.
// UI thread only.
#pragma once

#include <string>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxwin.h"
#include "sdk/json/value.h"

namespace Veko::Login {

inline constexpr int ProxyHttp = 3;
inline constexpr int ProxySocks4 = 2;
inline constexpr int ProxySocks5 = 1;

class CDlgSetCom : public CDialogEx {
public:
    // Reads the file.
    explicit CDlgSetCom(CWnd* parent = nullptr);

    INT_PTR DoModal() override;
    // What OK writes (or wrote), for tests.
    const Json::Value& Settings() const { return m_proxyCfg; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnUseProxyClicked();
    afx_msg void OnUseAuthClicked();
    DECLARE_MESSAGE_MAP()

private:
    void EnableProxyFields(bool enable);
    void EnableAuthFields(bool enable);
    std::wstring ItemText(int id) const;
    bool IsChecked(int id) const;

    std::wstring m_path;
    Json::Value m_proxyCfg;
    CComboBox m_type;
};

}  // namespace Veko::Login
