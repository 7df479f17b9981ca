// CVkListBox2: the second-generation list box. In the second-generation look it takes the
// theme's common text font when subclassed; in both looks it frames itself in the theme's
// second border colour. Everything else is the standard list box. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class ZRCTRLS_API CVkListBox2 : public CListBox {
public:
    CVkListBox2() = default;
    ~CVkListBox2() override;

    HFONT GetOwnFont() const { return m_hFont; }

protected:
    void PreSubclassWindow() override;
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()

    HFONT m_hFont { nullptr };
};
