// ZRConfigInstruct: the settings component's instructions. "PopupSettingDlg" runs the settings
// dialog modally, on the page its parameters ask for ("MainTab", "SubTab", "DefaultShortCut");
// "PopupShortCutCfgDlg" runs it on the shortcut-key page through the instruction service;
// "SetOnlyTodayKData" turns on "内容窗口.K线.仅当日分钟线" and tells everyone.
//
// Threads: Execute on the thread that runs the instruction, the frame's user-interface thread.
#pragma once

#include <memory>
#include <string>

#include "sdk/component/InstructProviderI.h"

namespace zrconfig {

inline constexpr std::uint32_t SettingsOpenedEvent = 212;
inline constexpr std::uint32_t ShortcutSettingsOpenedEvent = 214;

class ZRConfigInstruct : public Veko::Interface::InstructProviderI {
public:
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructs(const Veko::Interface::InstructParams& options) override;
    // None of the instructions runs through the JSON form.
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    // Always null; an unknown name does nothing.
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams& params,
                        const Veko::Interface::InstructParams& extra) override;

    // The leading decimal number of a parameter text, 0 without one; digits past the range of
    // int give a number no category or page has.
    static int LeadingNumber(const std::wstring& text);

private:
    void PopupSettingDlg(const Veko::Interface::InstructParams& params);
    void PopupShortCutCfgDlg(const Veko::Interface::InstructParams& params);
    void SetOnlyTodayKData();
};

}  // namespace zrconfig
