// The framework's palette object and CDC's palette selection.
#include "platform/afx/afxpalette.h"

IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    if (!pPalette) return nullptr;
    return CPalette::FromHandle(::SelectPalette(m_hDC, *pPalette, bForceBackground));
}
