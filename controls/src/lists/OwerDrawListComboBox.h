// COwerDrawListComboBox: the owner-drawn list's in-place chooser; losing the focus or a new
// selection closes it through the list.
#pragma once

#include "platform/afx/afxctrls.h"

class CVkOwnerDrawList;

class COwerDrawListComboBox : public CComboBox {
public:
    explicit COwerDrawListComboBox(CVkOwnerDrawList* list) : m_list(list) {}
    ~COwerDrawListComboBox() override;

    POINT m_cell { -1, -1 };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CVkOwnerDrawList* m_list;
};
