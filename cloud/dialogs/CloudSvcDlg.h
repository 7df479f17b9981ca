// CCloudSvcDlg: the logged-in cloud user's services. The login name; "上传自选合约" and "下载自选合约"
// ask for the time of the last backup (msgId 11), then, after the user's OK, upload the local
// custom blocks (msgId 13) or replace them by the backup (msgId 12); "绑定交易账号" and "修改密码"
// close the dialog and open the account manager or the password reset, deferred; "退出" logs the
// cloud user out after "确定要退出云账号？". Every question that would change the blocks or the
// login has Cancel as its default button, so a run nobody answers changes nothing.
//
// Threads: the user-interface thread only; the answers come as WM_CLOUD_HTTP_RESULT.
#pragma once

#include <string>
#include <vector>

#include "controls/CustomCaptionDlg.h"
#include "controls/SkinButton2.h"
#include "dialogs/SkinButton2Ex.h"
#include "sdk/json/value.h"

namespace zrcloud {

// "%4d-%02d-%02d %02d:%02d:%02d" of a "timstamp" of 14 digits; the text as it came otherwise.
std::wstring BackupTimeText(const std::wstring& stamp);
// The upload body of the local custom blocks; an empty array without the quote data service.
Json::Value CustomBlocksBody();
// Replaces the local custom blocks by the backup's ("data" an array or an object); false, and
// nothing changed, when "data" is neither. The ids of the restored blocks.
bool RestoreCustomBlocks(const Json::Value& data, std::vector<std::wstring>& restored);

class CCloudSvcDlg : public CCustomCaptionDlg {
public:
    explicit CCloudSvcDlg(CWnd* parent = nullptr);

    INT_PTR DoModal() override;
    LRESULT OnThemeChanged(UINT, LPARAM) override;

    void AskLastUpdate(bool upload);
    std::wstring StatusText() const;
    std::wstring AccountText() const;
    CSkinButton2Ex& UploadButton() { return m_upload; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnUploadClicked() { AskLastUpdate(true); }
    afx_msg void OnDownloadClicked() { AskLastUpdate(false); }
    afx_msg void OnBindClicked();
    afx_msg void OnLogoutClicked();
    afx_msg void OnPasswordClicked();
    afx_msg LRESULT OnCloudResult(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnProgress(WPARAM, LPARAM) { return 1; }
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    void OnLastUpdate(const Json::Value& reply);
    void OnBackupAnswer(int msgId, const Json::Value& reply);
    void Leave(const wchar_t* instruction);

    CSkinButton2 m_logout;
    CSkinButton2 m_password;
    CSkinButton2Ex m_upload;
    CSkinButton2Ex m_download;
    CSkinButton2Ex m_bind;
    CStatic m_account;
    CStatic m_status;
    std::wstring m_address;
    bool m_uploading { false };
};

}  // namespace zrcloud
