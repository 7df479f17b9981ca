// The drop shadow of a frameless top-level dialog: CShadow is the per-pixel-alpha layered
// window that shows the shadow ring around one dialog; CShadowDlg owns its shadow (and, when it
// may be resized, its drag frame), keeps them on its rectangle, darkens them while active,
// flashes them when the owner of a modal instance is clicked and answers sizing hit-tests on
// its own border. UI thread only.
#pragma once

#include <memory>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxwin.h"

class CDrager;

// Posted to the dialog to re-render its shadows once an activation change has settled.
inline constexpr UINT ShadowActiveMsg = 40329;

namespace dialogs {
class LayeredCanvas;
}

class ZRCTRLS_API CShadow : public CWnd {
public:
    static constexpr int Margin = 22;  // around the dialog on every side

    CShadow();
    ~CShadow() override;

    // Adds to the batch a move onto `dialog` inflated by Margin.
    void DeferMove(HDWP& batch, const RECT& dialog);
    // The ring of `radius` pixels in `color` (alpha in the top byte), clear under the dialog.
    void DoAlphaBlend(LONG radius, DWORD color);

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    DECLARE_MESSAGE_MAP()

    bool m_focus { false };

private:
    std::unique_ptr<dialogs::LayeredCanvas> m_canvas;  // the rendered pixels, kept for the next render
};

class ZRCTRLS_API CShadowDlg : public CDialogEx {
public:
    static constexpr LONG ShadowRadius = 32;
    static constexpr DWORD ActiveShadowColor = 0x80000000u;
    static constexpr DWORD InactiveShadowColor = 0x40000000u;
    static constexpr UINT_PTR FlashTimer = 43455;
    static constexpr UINT FlashPeriod = 70;  // milliseconds
    static constexpr int FlashToggles = 14;

    CShadowDlg(UINT templateId, CWnd* parent);
    ~CShadowDlg() override;

    BOOL OnInitDialog() override;

    // Both take effect at the next window-position change.
    void SetCanResize(bool canResize) { m_canResize = canResize; }
    void SetForbidShadow(bool forbid) { m_forbidShadow = forbid; }
    void BlendShadows(bool active);

protected:
    void CreateShadows();
    void DestroyShadows();
    void ShowShadows();
    void HideShadows();
    void MoveShadows();
    void AlphaBlends();
    void LayoutShadows();

    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg void OnActivateApp(BOOL active, DWORD thread);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg LRESULT OnShadowActive(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    RECT m_lastRect {};
    std::vector<CShadow*> m_shadows;
    std::vector<CDrager*> m_dragers;
    int m_flashTicks { 0 };
    bool m_flashing { false };
    bool m_canResize { false };
    bool m_shadowsVisible { false };
    bool m_shadowsCreated { false };
    bool m_forbidShadow { false };

private:
    void StopFlashing();
    void ShadowsPos(UINT showOrHide);
};
