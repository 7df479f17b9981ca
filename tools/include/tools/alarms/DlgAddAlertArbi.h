// CDlgAddAlertArbi (template 20007): the price alarm of a spread contract, an upper and a lower
// limit on one of three spread prices. It sends nothing to the cloud: 确定 hands a new record
// (new Id, both times now) to the alarm manager, removing the stored one it was opened with,
// and closes whatever the hand-over did.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "controls/VkImageButton2.h"
#include "tools/shell/AmountEdit.h"

namespace zrtools {

class CDlgAddAlertArbi : public CDialog {
public:
    static constexpr int TemplateId = 20007;
    static constexpr int TitleId = 20024, PriceTypeId = 20019, UpBoxId = 20009, DownBoxId = 20010;
    static constexpr int UpInputId = 20017, DownInputId = 20018;
    static constexpr int SoundId = 20023, ListenId = 20022, BrowseId = 20015;

    explicit CDlgAddAlertArbi(const Json::Value& alarm, CWnd* parent = nullptr);

    static const platform::DialogTemplate& Template();
    void SetStock(const Veko::STKPTR& stock) { m_stock = stock; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnBox(UINT id);
    afx_msg void OnListen();
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    void HandOver();

    Json::Value m_alarm;
    Veko::STKPTR m_stock;
    CAmountEdit m_up;
    CAmountEdit m_down;
    CComboBox m_priceType;
    CVkImageButton2 m_listen;
};

}  // namespace zrtools
