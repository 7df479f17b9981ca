// The indicator manager: the groups, and for the chosen group its indicators with their title,
// placement, whether the system's or the user's file is in use, and the compile error the
// catalogue kept for their files. A last entry lists every file that did not compile. From
// here formulas are made, edited, deleted (user files only) and put back to the system's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afxwin.h"

namespace qrcalc::dialogs {

struct ManagerRow {
    int number { 0 };        // 0: a file that did not compile
    std::wstring userFile;   // the file of this name in the user folder, if any
    bool systemFile { false };  // a system file of this name is there
    std::wstring text;       // as listed
};

// The rows of a group; the position after the last group gives the files that did not compile.
std::vector<ManagerRow> ManagerRows(int group);
// The entries of the group list.
std::vector<std::wstring> ManagerGroups();

class CFormulaManageDlg : public CDialog {
public:
    explicit CFormulaManageDlg(CWnd* parent);
    ~CFormulaManageDlg() override;

    bool Changed() const { return m_changed; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillGroups();
    void FillRows(int keepSelection);
    void EnableButtons();
    const ManagerRow* Selected() const;
    int SelectedGroup() const;
    void RemoveUserFile(bool restore);

    std::vector<ManagerRow> m_rows;
    bool m_changed { false };
    std::unique_ptr<platform::DialogTemplate> m_template;
};

}  // namespace qrcalc::dialogs
