// What the K-line window asks of its quote subscriber: stopping and renewing the subscription,
// and the paint handshake (a busy flag while the window paints, during which the subscriber
// counts its notifications instead of posting them). The subscriber takes its own lock in
// each of these; it is called from the user-interface thread.
#pragma once

class KLineSubscriberI {
public:
    virtual ~KLineSubscriberI() = default;

    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
    // Empties the pending-counter map.
    virtual void ClearPendingCounters() = 0;
    virtual void SetBusy(bool busy) = 0;
    virtual bool IsBusy() = 0;
    // Counter 1: deferred zoom-in requests; counter 2: series notifications.
    virtual int GetPending(int counter) = 0;
    virtual void ClearPending(int counter) = 0;
    // Counts one zoom-in asked for while the window paints; cancels one.
    virtual void AddPending(int counter) = 0;
    virtual void DropDeferredZoom() = 0;
};
