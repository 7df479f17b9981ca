// CWTransactionDetail: the content window of type "TransactionDetail", the tick detail list a
// page hosts, over its display CDCTransactionDetail (see CWDetailFrame for what it forwards).
//
// Threads: the user-interface thread.
#pragma once

#include "ticks/WDetailFrame.h"

namespace zrfunc {

class CDCTransactionDetail;

class CWTransactionDetail : public CWDetailFrame {
public:
    explicit CWTransactionDetail(const Veko::Interface::ContentWindowParams& params);

    CDCTransactionDetail* Display() const { return display; }

private:
    CDCTransactionDetail* display { nullptr };
};

}  // namespace zrfunc
