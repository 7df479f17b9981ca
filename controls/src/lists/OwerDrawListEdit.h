// COwerDrawListEdit: the in-place editor of the first-generation owner-drawn lists. With its
// digits-only flag it takes digits, one ".", backspace and, when its spin control allows
// negatives, one "-" (and "l"); in spin mode a CSpinSelfCtrl (id 7500) sits in a 20-pixel strip
// at its right. Outside spin mode, losing the focus ends the edit through the list.
#pragma once

#include <functional>
#include <memory>

#include "platform/afx/afxctrls.h"

class CSpinSelfCtrl;

class COwerDrawListEdit : public CEdit {
public:
    explicit COwerDrawListEdit(std::function<void()> endEditing);
    ~COwerDrawListEdit() override;

    // Whether the character may go into the text as it stands.
    bool Accepts(wchar_t c) const;
    CSpinSelfCtrl* Spin() const { return m_spin.get(); }

    int m_digitsOnly { 1 };
    int m_spinMode { 0 };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void PlaceSpin();

    std::function<void()> m_endEditing;
    HFONT m_font { nullptr };
    RECT m_screenRect {};
    std::unique_ptr<CSpinSelfCtrl> m_spin;
};
