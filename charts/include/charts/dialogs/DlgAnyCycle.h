// The two any-cycle dialogs. CDlgAnyCycle ("自定义周期设置", template 3137) makes a custom cycle
// of n minutes or n days: it stores n in the quote settings, appends the cycle to the options'
// cycle menu ("Menu") and registers its hot key as a search shortcut. CDlgAnyCycleInput
// ("技术分析", template 3104) asks for the minutes or days of a chart's any-minute or any-day
// cycle and stores them. Both read, change and write back the whole option tree.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"

namespace zrgraph {

inline constexpr UINT AnyCycleTemplateId = 3137;
inline constexpr UINT AnyCycleInputTemplateId = 3104;
inline constexpr int AnyCycleCombo = 3138;
inline constexpr int AnyCycleNumberEdit = 3140;
inline constexpr int AnyCycleHotKeyEdit = 3142;
inline constexpr int AnyCycleInputLabel = 3116;
inline constexpr int AnyCycleInputEdit = 3115;

class CDlgAnyCycle : public CDialog {
public:
    CDlgAnyCycle();

    // The hot key of the next custom cycle: "920" without a "Menu" array, else the largest
    // "HotKey" + 1 (kept at the largest int).
    static std::wstring NextHotKey(const Json::Value& options);
    // What the number edit shows after the user typed `text`; `text` itself when it stands.
    static std::wstring NormaliseNumberText(const std::wstring& text);
    // The menu entry of a custom cycle of `count` minutes (or days), added after `existing`
    // entries.
    static Json::Value MakeCycleEntry(int existing, int count, bool minutes, const std::wstring& hotKey);

    const std::wstring& HotKey() const { return m_hotKey; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnConfirm();
    afx_msg void OnNumberChange();
    DECLARE_MESSAGE_MAP()

private:
    std::wstring m_cycle;
    std::wstring m_number;
    std::wstring m_hotKey;
    bool m_normalising { false };
};

class CDlgAnyCycleInput : public CDialog {
public:
    CDlgAnyCycleInput();

    // "KLine_AnyMin" or "KLine_AnyDay", set by the opener before the dialog runs.
    std::wstring m_cycle { L"KLine_AnyMin" };
    // What the user entered, read by the opener after OK; "1" at first.
    std::wstring m_value { L"1" };
    std::wstring m_minutes { L"1" };
    std::wstring m_days { L"1" };

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

}  // namespace zrgraph
