// CWPriceVolumeDetail: the content window of type "PriceVolumeDetail", the price-volume
// distribution a page hosts, over its display CDCPriceVolumeDetail (see CWDetailFrame for what
// it forwards). At pre-destroy the display lets its grids go and ends its subscription.
//
// Threads: the user-interface thread.
#pragma once

#include "ticks/WDetailFrame.h"

namespace zrfunc {

class CDCPriceVolumeDetail;

class CWPriceVolumeDetail : public CWDetailFrame {
public:
    explicit CWPriceVolumeDetail(const Veko::Interface::ContentWindowParams& params);

    CDCPriceVolumeDetail* Display() const { return display; }

private:
    CDCPriceVolumeDetail* display { nullptr };
};

}  // namespace zrfunc
