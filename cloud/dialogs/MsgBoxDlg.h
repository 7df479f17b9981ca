// CMsgBoxDlg: the viewer of the cloud's stored messages, one at a time, newest first. "上一条"
// and "下一条" page over the store, skipping messages without content; the counter reads
// "shown/count". Message 41001 (new messages came) extends the count and leaves the shown
// message as it is. UI thread only.
#pragma once

#include "controls/CustomCaption2Dlg.h"
#include "controls/VkImageButton2.h"
#include "platform/afx/afxrichedit.h"

namespace zrcloud {

inline constexpr UINT WM_CLOUD_NEW_MESSAGES = 41001;

class CMsgBoxDlg : public CCustomCaption2Dlg {
public:
    explicit CMsgBoxDlg(CWnd* parent = nullptr);

    INT_PTR DoModal() override;
    void OnSize(UINT type, int cx, int cy) override;

    // The message shown at or next from `index` in the direction; -1 (and nothing changed)
    // when none is. An index of -1 means the newest.
    int Show(int index, bool backwards);
    int ShownIndex() const { return m_shown; }
    int KeptCount() const { return m_count; }
    std::wstring CounterText() const;
    std::wstring MessageText() const;
    CVkImageButton2& PreviousButton() { return m_previous; }
    CVkImageButton2& NextButton() { return m_next; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPrevious();
    afx_msg void OnNext();
    afx_msg void OnCloseClicked() { OnCancel(); }
    afx_msg LRESULT OnNewMessages(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CRichEditCtrl m_text;
    CVkImageButton2 m_previous;
    CVkImageButton2 m_next;
    CVkImageButton2 m_close;
    CStatic m_counter;
    int m_shown { -1 };
    int m_count { 0 };
};

}  // namespace zrcloud
