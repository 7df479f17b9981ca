// The formula editor: the header fields, a grid of 16 parameters, the reference lines, the
// statements and the help text of one indicator. "测试公式" compiles the text and tells where it
// fails; OK is refused while it does not compile. The file is saved in the user's folder, so a
// system formula gains a user copy of its name and the system file stays as it was.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Catalogue.h"
#include "FormulaDraft.h"
#include "platform/afx/afxwin.h"

namespace qrcalc::dialogs {

class CFormulaEditDlg : public CDialog {
public:
    // `number` 0 makes a new formula; `origin` is the file the draft was read from, if any.
    CFormulaEditDlg(int number, FormulaDraft draft, std::optional<IndicatorOrigin> origin, CWnd* parent);
    ~CFormulaEditDlg() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    FormulaDraft ReadDraft() const;
    bool NameAcceptable(const std::wstring& name);
    bool Save(const DraftCheck& check, const std::wstring& name);

    int m_number;
    FormulaDraft m_draft;
    std::optional<IndicatorOrigin> m_origin;
    std::vector<std::wstring> m_groups;
    std::unique_ptr<platform::DialogTemplate> m_template;
};

// Runs the editor of an indicator, or of a new formula in `group` when `number` is 0; nonzero
// when it saved.
int OpenFormulaEditor(int number, int group, CWnd* parent);
// The group names of the catalogue, by id.
std::vector<std::wstring> CatalogueGroupNames();

}  // namespace qrcalc::dialogs
