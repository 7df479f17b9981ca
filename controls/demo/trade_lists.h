// The gallery's trade lists, the right part of its trade area: a page row of the trade window
// (委托, 持仓, 成交, each with its count) over an owner-drawn report list of the page, and the
// cancel buttons at the row's far end. A child dialog of the gallery window.
#pragma once

#include <array>
#include <vector>

#include "controls/VKColorButton.h"
#include "controls/VkOwnerDrawList2.h"
#include "controls/VkTabCtrl2.h"
#include "gallery_account.h"
#include "platform/afx/afxdlgs.h"

namespace gallery {

class TradeLists : public CDialog {
public:
    enum Page { Orders, Positions, Fills, PageCount };

    TradeLists();
    ~TradeLists() override;

    bool Make(CWnd* parent, const RECT& rect, CFont& font);
    // The account's rows index `futures`.
    void Show(const Account& account, const std::vector<Row>& futures);
    void ShowPage(int page);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void MakeList(CVkOwnerDrawList2& list, const RECT& rect, UINT id);
    void Paint();

    CVkTabCtrl2 m_tabs;
    std::array<CVkOwnerDrawList2, PageCount> m_lists;
    CVKColorButton m_cancel;
    CVKColorButton m_cancelAll;
    int m_page { Orders };
};

}  // namespace gallery
