// What the manager tests share: the platform services' stage with the recording services the
// managers call (options, instructions, user behaviour, the frame service and a user folder of
// the test's own under an installation root of its own), rows read back from a list, and the
// answer to a dialog that a manager opens inside its own modal loop.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "frame/dialogs/DlgSetName.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/PageFiles.h"
#include "platform/afx/afxcmn.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/reader.h"

namespace frametest {

inline Json::Value ParseJson(const std::wstring& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// The path as the dialogs take it (the test runs in the C locale, so no wstring()).
inline std::wstring Wide(const std::filesystem::path& path) { return platform::Utf8ToWide(path.string()); }

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline std::vector<std::wstring> Column(CListCtrl& list, int column)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, column).GetString());
    return texts;
}

inline std::vector<int> ItemData(CListCtrl& list)
{
    std::vector<int> data;
    for (int i = 0; i < list.GetItemCount(); ++i) data.push_back(static_cast<int>(list.GetItemData(i)));
    return data;
}

inline void Select(CListCtrl& list, int row)
{
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

inline int Selected(CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }

// Plays the user of the next dialog captioned `caption` that runs while it lives: `act` gets
// the dialog on its first idle turn (it ends the dialog itself).
class NestedDialogAnswer {
public:
    NestedDialogAnswer(std::wstring caption, std::function<void(HWND)> act)
    {
        m_spy = platform::headless::AddMessageSpy([this, caption = std::move(caption), act = std::move(act)](
                                                      const platform::headless::SpyRecord& r) {
            if (m_done || r.message != WM_KICKIDLE || TextOf(r.hwnd) != caption) return;
            m_done = true;
            act(r.hwnd);
        });
    }
    ~NestedDialogAnswer() { platform::headless::RemoveMessageSpy(m_spy); }
    bool Answered() const { return m_done; }

private:
    int m_spy { 0 };
    bool m_done { false };
};

// The naming dialog's user types the name and confirms, or cancels with an empty name.
inline std::function<void(HWND)> TypeName(std::wstring name)
{
    return [name = std::move(name)](HWND dialog) {
        if (name.empty()) {
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        ::SetDlgItemTextW(dialog, CDlgSetName::IdName, name.c_str());
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    };
}

class ManagerTest : public DialogTest {
protected:
    ManagerTest()
    {
        FrameOptions::ResetForTesting();
        users->dataFolder = (install.Root() / "User").wstring();
        std::filesystem::create_directories(install.Root() / "User" / "UICfg");
        std::filesystem::create_directories(install.Root() / "Cfg" / "UICfg");
        frame->mainWnd = HWND();
    }
    ~ManagerTest() override
    {
        FrameOptions::ResetForTesting();
        GetSharedPageList() = Json::Value();
    }

    std::filesystem::path UserUICfg() const { return install.Root() / "User" / "UICfg"; }
    std::filesystem::path InstallUICfg() const { return install.Root() / "Cfg" / "UICfg"; }
    // A plain UTF-8 file (no byte-order mark).
    static void WriteFile(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Scripted answers for the next boxes and file dialogs, in order.
    static void Answer(std::vector<platform::DialogAnswer> answers) { platform::ScriptDialogAnswers(std::move(answers)); }
    static std::vector<std::wstring> BoxTexts()
    {
        std::vector<std::wstring> texts;
        for (const auto& box : platform::ShownMessageBoxes()) texts.push_back(box.text);
        return texts;
    }
    std::vector<std::uint32_t> Posted() const { return stage.kit.normal->Ids("Post"); }

    InstallRoot install { "screen_managers" };
    Handle<RecordingOptionSvc> options { stage.Add<RecordingOptionSvc>() };
    Handle<FakeUserMgrSvc> users { stage.Add<FakeUserMgrSvc>() };
    Handle<RecordingInstructSvc> instructions { stage.Add<RecordingInstructSvc>() };
    Handle<RecordingUserBehavior> behaviour { stage.Add<RecordingUserBehavior>() };
    Handle<FakeUIFrame> frame { stage.Add<FakeUIFrame>() };
};

}  // namespace frametest
