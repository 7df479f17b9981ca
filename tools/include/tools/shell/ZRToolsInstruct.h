// ZRToolsInstruct: the tools component's instruction provider. It publishes the 28 tools
// instructions and carries them out (the dispatcher, ZRToolsExecute.cpp): each reads its text
// parameters, consults a service or two, opens a dialog through its slot of ToolsMakers or runs
// another instruction. Only "AddOvlpStk" and "AddBlock" answer something, after OK. ExecuteJson
// runs only "SelfBlockMgr" and "VStockMgrUISet", whose menu entries elsewhere come through it,
// with null parameters or an object of texts; it does nothing for any other name or value. It owns the user-guide window and the guide configuration, read once when it is
// made, and the single diagnosis window.
//
// Made by the component's start, when the instruction service is there: it turns the alarm
// switch on when an alarm manager is registered (at that point none is yet).
//
// Threads: the user-interface thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/component/InstructProviderI.h"
#include "sdk/json/value.h"
#include "tools/shell/GuideText.h"
#include "tools/shell/UserGuideWindow.h"

class CPPToolTip;

namespace zrtools {

class DiagnoseWindow;

class ZRToolsInstruct : public Veko::Interface::InstructProviderI {
public:
    ZRToolsInstruct();
    ~ZRToolsInstruct() override;

    // A new list of the 28 records each time.
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructs(const Veko::Interface::InstructParams& options) override;
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams& params,
                        const Veko::Interface::InstructParams& extra) override;

    UserGuideWindow& GuideWindow() { return m_guideWindow; }
    // The guide file as read at construction (null without one), with the tips switched off since.
    const Json::Value& GuideConfig() const { return m_guide; }
    int MarginX() const { return m_marginX; }
    int MarginY() const { return m_marginY; }
    // The text of a tip entry of the guide file with the caller's argument (its "html" when the
    // template gives nothing).
    std::wstring FormatGuideText(const Json::Value& entry, const std::wstring& argument) const;
    // "ShowUserGuid": the named tip with a pointer at the mouse, or ("Type" "NoAnchor") without one
    // in the main window's lower right corner, within its "MAX_SHOW" and while the tips are on.
    void ShowGuideTip(const Veko::Interface::InstructParams& params);
    void ShowGuideTipNoAnchor(const Veko::Interface::InstructParams& params);
    // "ShowToolTips": a new balloon of the named entry with the caller's "Content", whatever
    // the switch and the counts; it goes when it hides.
    void ShowBalloonTip(const Veko::Interface::InstructParams& params);
    // The named tip's window once made (null before), and how often it was shown in this run.
    CPPToolTip* GuideTipWindow(const std::wstring& name) const;
    int GuideTipShownCount(const std::wstring& name) const { return m_shown.Count(name); }
    // The one-off balloons whose windows are still there.
    std::vector<CPPToolTip*> BalloonWindows() const;
    // "ShowFunctionIntroduce" of the guide file.
    bool IntroductionPending() const { return m_introductionPending; }

private:
    Json::Value Dispatch(const std::wstring& name, const Veko::Interface::InstructParams& params);
    void ShowDiagnose(const Veko::Interface::InstructParams& params);
    void NewFunction(const Veko::Interface::InstructParams& params);
    void ShowNamedTip(const Veko::Interface::InstructParams& params, bool anchored);
    // A tip window owned by `owner` with the guide's margins, receiver and the entry's colour.
    std::unique_ptr<CPPToolTip> MakeTip(HWND owner, const Json::Value& entry, const std::wstring& argument);

    Json::Value m_guide;
    int m_marginX { -1 };
    int m_marginY { -1 };
    bool m_introductionPending { false };
    std::unique_ptr<DiagnoseWindow> m_diagnose;
    std::map<std::wstring, std::unique_ptr<CPPToolTip>> m_tips;
    std::vector<std::unique_ptr<CPPToolTip>> m_balloons;
    GuideShowCounts m_shown;
    UserGuideWindow m_guideWindow { m_guide };
};

}  // namespace zrtools
