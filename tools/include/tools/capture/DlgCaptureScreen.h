// CDlgCaptureScreen (template 162): the screen capture. It freezes the virtual screen as it
// was at construction, lets the user pick a rectangle of it, draw rectangles, ellipses, arrows,
// texts and curves in it, and copies it to the clipboard or saves it as PNG, BMP or JPEG. Its
// palettes (CDlgCaptureTools, CDlgCaptureColor) act on it directly.
//
// Threads: the user-interface thread, inside its own modal loop (or a test's pump when made
// with CreateCapture).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxgdi.h"
#include "tools/capture/CaptureShape.h"
#include "tools/capture/CustomTrack.h"
#include "tools/shell/TipEdit.h"

class CRichEditCtrl;

namespace zrtools {

class CDlgCaptureTools;
class CDlgCaptureColor;

class CDlgCaptureScreen : public CDialog {
public:
    static constexpr int TemplateId = 162;
    static constexpr int PanelId = 1030;
    static constexpr int IconId = 5003;
    static constexpr COLORREF FrameColour = RGB(0, 0, 255);

    // Grabs the virtual screen now, before any window of the capture exists.
    explicit CDlgCaptureScreen(CWnd* owner);
    ~CDlgCaptureScreen() override;

    static const platform::DialogTemplate& Template();
    // The capture as a modeless window (tests pump it); DoModal runs it as the instruction does.
    bool CreateCapture();

    // What the palettes ask for.
    void SetTool(int tool);
    void Undo();
    void Copy();
    void Save();
    // Ends the capture and lets the owner drop below topmost windows again.
    void Close();
    void SetColour(COLORREF colour) { m_colour = colour; }
    void SetWidths(BYTE width);

    // The state the windows show.
    int Tool() const { return m_tool; }
    COLORREF Colour() const { return m_colour; }
    BYTE ShapeWidth() const { return m_shapeWidth; }
    BYTE CurveWidth() const { return m_curveWidth; }
    bool HasSelection() const { return m_selectionExists; }
    bool Selecting() const { return m_selecting; }
    bool Ended() const { return m_ended; }
    // The normalised selection, window client points.
    CRect Selection() const;
    const std::vector<CaptureShape>& Shapes() const { return m_shapes; }
    std::size_t TextBoxCount() const { return m_textBoxes.size(); }
    CRichEditCtrl* TextBox(std::size_t index) const;
    const CString& PanelLine(int index) const { return m_panel.m_lines[index]; }
    CTipEdit& Panel() { return m_panel; }
    CDlgCaptureTools* ToolsPalette() const { return m_toolsPalette.get(); }
    CDlgCaptureColor* ColourPalette() const { return m_colourPalette.get(); }
    const CRect& VirtualScreen() const { return m_virtualScreen; }
    CCustomTrack& Tracker() { return m_tracker; }

    // The panel's lines for the pointer where it is now; repaints around the panel.
    void UpdatePanel();
    void HidePalettes();
    // Paints what a repaint paints (the snapshot, the selection, the shapes) on `dc`.
    void PaintCapture(CDC& dc);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    void EndCapture();
    void Discard();
    void PlacePalettes();
    void AddTextBox(CPoint at);
    void DestroyTextBox(CRichEditCtrl& box);
    void DestroyTextBoxes();
    void PaintShape(CDC& dc, const CaptureShape& shape) const;
    // The selection cut out of a fresh grab of the virtual screen; null for an empty selection.
    HBITMAP GrabSelection();
    // What the screen shows now, into the snapshot.
    void GrabScreen();
    void ButtonUp(CPoint point);

    CWnd* m_owner;
    CRect m_virtualScreen;
    HBITMAP m_snapshot;
    HDC m_snapshotDc;
    HGDIOBJ m_snapshotOld;
    CCustomTrack m_tracker { *this };
    bool m_selecting { false };
    bool m_selectionExists { false };
    bool m_moved { false };
    CPoint m_selectionStart;
    int m_tool { CaptureNoTool };
    bool m_drawing { false };
    CPoint m_startPoint;
    CPoint m_lastPoint;
    COLORREF m_colour { RGB(255, 0, 0) };
    BYTE m_shapeWidth { 1 };
    BYTE m_curveWidth { 1 };
    std::vector<CaptureShape> m_shapes;
    std::vector<std::unique_ptr<CRichEditCtrl>> m_textBoxes;
    CTipEdit m_panel;
    std::unique_ptr<CDlgCaptureTools> m_toolsPalette;
    std::unique_ptr<CDlgCaptureColor> m_colourPalette;
    bool m_modeless { false };
    bool m_ended { false };
};

// Runs the capture modally over `owner` (the instruction "ScreenCapture").
void RunCaptureScreen(HWND owner);

}  // namespace zrtools
