// The frame's notice window (template 9007 on CVkDlg): a resizable, modeless window with the
// notice titles on the left and the shown notice on the right, in a read-only text box or, for
// a web address, in an embedded "VekoWeb" content window. It reads the notices the frame
// stored in the user's "Notice" folder (one "<id>.json" each, with "id", "title" and
// "content"), steps through them with wrapping previous and next buttons and can delete them
// all. One per process: the frame makes it on first use, then only hides and shows it.
//
// The control library has a notice dialog of the same name for its own callers; this one is
// the frame's and lives in the frame's namespace.
//
// User-interface thread only.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls/VkButton.h"
#include "controls/VkDlg.h"
#include "platform/afx/afxctrls.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Interface {
class ContentWindowI;
}

namespace zrframe {

class CDlgNotice : public CVkDlg {
public:
    static constexpr UINT TemplateId = 9007;
    enum ControlId : int {
        IdList = 9005,
        IdContent = 9010,
        IdPrevious = 1173,
        IdNext = 9006,
        IdDelete = 1178,
    };
    // More notices read than this: only this many of the greatest ids are listed.
    static constexpr std::size_t MostListed = 50;

    explicit CDlgNotice(CWnd* parent = nullptr);
    ~CDlgNotice() override;

    BOOL OnInitDialog() override;

    // 2 lists the notices (the only layout there is; 1 would show a single one).
    void SetDisplayMode(int mode) { m_nDisplayMode = mode; }
    int GetDisplayMode() const { return m_nDisplayMode; }

    // Shows the list's controls, places the text box and the web window, empties the notices
    // and the list and starts at notice 0.
    void ResetList();
    // Reads the notice folder afresh into the list and shows the first notice.
    void LoadNotices();
    // A pushed notice at the end of the list; RefreshList shows it.
    void AppendNotice(const Json::Value& notice);
    // The list box from the notices; the first one shown.
    void RefreshList();

    const std::vector<Json::Value>& Notices() const { return m_vecNotices; }
    int CurrentIndex() const { return m_nCurIndex; }
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& WebWindow() const { return m_webWindow; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSelectNotice();
    afx_msg void OnPrevious();
    afx_msg void OnNext();
    afx_msg void OnDeleteAll();
    DECLARE_MESSAGE_MAP()

private:
    void ShowNotice(int index);
    // The text box and the web window beside the list, over the rest of the client width.
    void PlaceContent();
    // Hides the window and forgets its notices; the files stay.
    void HideAndForget();
    void Forget();

    int m_nDisplayMode { 0 };
    std::vector<Json::Value> m_vecNotices;
    std::set<std::wstring> m_setIds;
    std::map<std::wstring, Json::Value> m_mapNotices;
    int m_nCurIndex { 0 };
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> m_webWindow;

    CListBox m_listTitles;
    CEdit m_editContent;
    CVkButton m_btnPrevious;
    CVkButton m_btnNext;
    CVkButton m_btnOk;
    CVkButton m_btnDelete;
};

// What both openers do first: a notice window of the list layout, created from template 9007
// over the parent, centred on it and hidden; null when it cannot be made.
CDlgNotice* CreateNoticeWindow(CWnd* parent);

}  // namespace zrframe
