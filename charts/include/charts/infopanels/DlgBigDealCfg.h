// CDlgBigDealCfg ("大单提取", template 4008): the big-deal standard of the item information
// window's trade list, and whether it holds for every such window and across restarts. It reads
// and writes "大单提取配置" of the global options; the caller reads `standard`, `persistent` and
// `changed` after OK. RunBigDealCommand is what the combined window's big-deal command does with
// it over an item information window.
//
// Threads: the user-interface thread.
#pragma once

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"

class CWnd;

namespace Veko::Interface {
class ContentWindowI;
}

namespace zrgraph {

inline constexpr UINT BigDealCfgTemplateId = 4008;
inline constexpr int BigDealStandardEdit = 4000;
inline constexpr int BigDealStandardSpin = 4001;
inline constexpr int BigDealPersistentCheck = 4002;
// Every item information window rereads the stored standard.
inline constexpr std::uint32_t BigDealSettingsChanged = 10000883;

struct _tagBigDealInfo {
    // In display volume units; 0 shows every trade.
    unsigned int standard { 0 };
    // "大单提取功能始终有效".
    int persistent { 0 };
};

class CDlgBigDealCfg : public CDialogEx, public _tagBigDealInfo {
public:
    // `current` is the calling window's standard, which the dialog shows.
    CDlgBigDealCfg(CWnd* parent, unsigned int current);

    // Whether OK changed the stored settings or the standard.
    bool changed { false };
    CSpinButtonCtrl m_spin;
    CEdit m_edit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnConfirm();
    DECLARE_MESSAGE_MAP()
};

// Asks `itemInfo` for its standard ("GetBigDealValue"), runs the dialog over `parent` and, after
// OK with a change, tells that window ("BigDealChanged") or, for a persistent standard, every
// item information window (10000883 through the normal message centre). Whether it changed.
bool RunBigDealCommand(Veko::Interface::ContentWindowI& itemInfo, CWnd* parent);

}  // namespace zrgraph
