// CEventT<ManualReset>: one unnamed event of the platform layer, made non-signalled by the
// constructor and closed by the destructor. With ManualReset 1 it stays signalled until reset;
// with 0 one waiting thread consumes each signal. Users signal and wait through GetHandle()
// (SetEvent, ResetEvent, WaitForSingleObject, WaitForMultipleObjects) from any thread; waits
// with a time-out follow the layer's clock.
#pragma once

#include "platform/sync.h"

namespace Veko::Matrix {

template <int ManualReset>
class CEventT {
public:
    CEventT() : m_event(::CreateEventW(nullptr, ManualReset ? TRUE : FALSE, FALSE, nullptr)) {}
    virtual ~CEventT()
    {
        if (m_event) ::CloseHandle(m_event);
    }
    CEventT(const CEventT&) = delete;
    CEventT& operator=(const CEventT&) = delete;

    HANDLE GetHandle() const { return m_event; }

private:
    HANDLE m_event;
};

}  // namespace Veko::Matrix
