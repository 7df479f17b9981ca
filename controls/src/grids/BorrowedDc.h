// A CDC over a device context that stays the caller's. Internal to the library.
#pragma once

#include "platform/afx/afxwin.h"

class BorrowedDc : public CDC {
public:
    explicit BorrowedDc(HDC dc) { Attach(dc); }
    ~BorrowedDc() override { Detach(); }
};
