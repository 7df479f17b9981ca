#include "ticks/WPriceVolumeDetail.h"

#include "platform/afx/afxwin.h"
#include "ticks/DCPriceVolumeDetail.h"

namespace zrfunc {

CWPriceVolumeDetail::CWPriceVolumeDetail(const Veko::Interface::ContentWindowParams& params) : CWDetailFrame(params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    display = MakeDisplay<CDCPriceVolumeDetail>();
}

}  // namespace zrfunc
