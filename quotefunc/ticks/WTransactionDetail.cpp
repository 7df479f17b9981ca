#include "ticks/WTransactionDetail.h"

#include "platform/afx/afxwin.h"
#include "ticks/DCTransactionDetail.h"

namespace zrfunc {

CWTransactionDetail::CWTransactionDetail(const Veko::Interface::ContentWindowParams& params) : CWDetailFrame(params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    display = MakeDisplay<CDCTransactionDetail>();
}

}  // namespace zrfunc
