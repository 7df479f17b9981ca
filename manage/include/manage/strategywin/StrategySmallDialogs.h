// The strategy platform's two small modal dialogs with their templates' own caption frame:
// the explanation of a strategy ("策略说明", a rich edit) and the variety prompt ("品种",
// "请输入品种"), which writes what was typed into its owner's variety text on OK only.
//
// UI thread only.
#pragma once

#include <string>

#include "platform/afx/afxdlgs.h"

namespace Veko::Strategy {

class DlgStrategyExplain : public CDialogEx {
public:
    explicit DlgStrategyExplain(CWnd* parent = nullptr);

    void SetText(std::wstring text) { m_text = std::move(text); }

protected:
    BOOL OnInitDialog() override;

private:
    std::wstring m_text;
};

}  // namespace Veko::Strategy

class DlgVarietyList : public CDialogEx {
public:
    // `varietyText` is the owner's, written on OK.
    DlgVarietyList(CWnd* owner, std::wstring& varietyText);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::wstring& m_varietyText;
};
