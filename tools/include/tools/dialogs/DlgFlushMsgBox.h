// zrtools::CDlgFlushMsgBox (template 9012): the passing notice of "FlushMSGBox", a borderless
// grey box with rounded corners showing its lines in one colour, translucent (alpha 200) and
// fading by 5 every 100 ms until it asks ReleaseFlushBox to end it at 3000 ms. It takes no input.
//
// The open boxes are the component's set: AddFlushBox keeps a box that was made, and
// ReleaseFlushBox destroys and deletes one that is in it (nothing for one that is not).
//
// Threads: the user-interface thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxgdi.h"

namespace zrtools {

class CDlgFlushMsgBox : public CDialog {
public:
    static constexpr int TemplateId = 9012;
    static constexpr int Steps = 30;
    static constexpr int StepMs = 100;
    static constexpr COLORREF Ground = RGB(79, 79, 79);

    CDlgFlushMsgBox(CWnd* parent, std::wstring text, std::wstring title, COLORREF colour);
    ~CDlgFlushMsgBox() override;

    static const platform::DialogTemplate& Template();
    // Makes the window on the parent given at construction; false when it cannot be made.
    bool CreateBox();

    // The widest line and the sum of the line heights, in the box's font.
    SIZE MeasureText();
    int Alpha() const { return m_alpha; }
    COLORREF Colour() const { return m_colour; }
    const std::wstring& Text() const { return m_text; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    void OnOK() override {}
    void OnCancel() override {}
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::wstring> Lines() const;
    void ApplyAlpha();

    CWnd* m_parent;
    std::wstring m_text;
    std::wstring m_title;
    COLORREF m_colour;
    int m_alpha { 200 };
    CFont m_font;
    bool m_deleteWhenDestroyed { false };

    friend void ReleaseFlushBox(CDlgFlushMsgBox* box);
};

// Keeps a made box among the open ones.
void AddFlushBox(std::unique_ptr<CDlgFlushMsgBox> box);
// Destroys the box's window and deletes it when it is open; nothing otherwise. Safe from the
// box's own handlers.
void ReleaseFlushBox(CDlgFlushMsgBox* box);
// The boxes open now, oldest first.
std::vector<CDlgFlushMsgBox*> OpenFlushBoxes();

}  // namespace zrtools
