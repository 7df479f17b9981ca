/*
 * Tells the owning list to end the choice when the combo box loses the focus.
 */
#include "lists/OwerDrawListComboBox.h"

#include "controls/VkOwnerDrawList.h"

COwerDrawListComboBox::~COwerDrawListComboBox()
{
    if (m_hWnd) DestroyWindow();
}

LRESULT COwerDrawListComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KILLFOCUS && m_list) {
        const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
        // Called after the base handling, so the combo box has finished with the message.
        m_list->EndCombox();
        return result;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}
