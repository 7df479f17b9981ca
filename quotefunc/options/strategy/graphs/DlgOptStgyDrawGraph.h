// CDlgOptStgyDrawGraph: the graph host, a child dialog of template 5001 that owns one payoff and
// one probability graph, hands both its size and mouse messages and paints the one it is set to
// show (0 the payoff graph, 1 the probability graph; the owner sets it before creating the
// window). UI thread only.
#pragma once

#include <memory>

#include "options/strategy/graphs/OptionStrategyBlockRect.h"
#include "options/strategy/graphs/OptionStrategyBlockRectGL.h"
#include "platform/afx/afxdlgs.h"

namespace zrfunc::stgy {

class CDlgOptStgyDrawGraph : public CDialog {
public:
    static constexpr UINT TemplateId = 5001;
    static constexpr int PayoffGraph = 0;
    static constexpr int ProbabilityGraph = 1;

    CDlgOptStgyDrawGraph();
    ~CDlgOptStgyDrawGraph() override;

    BOOL Create(CWnd* parent);
    void SetStock(const Veko::STKPTR& stock);

    bool mouseTracked { false };
    int shownGraph { PayoffGraph };
    std::unique_ptr<COptionStrategyBlockRect> payoff;
    std::unique_ptr<COptionStrategyBlockRectGL> probability;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ToBoth(UINT message, WPARAM first, LPARAM second);
};

}  // namespace zrfunc::stgy
