// SubscriberEdits: where watched quote subscribers note their first edit since they were last
// read, so that a reader of many subscribers visits only those that changed.
//
// Threads: Note runs on the editing thread under the subscriber's set lock; Take on the
// reader's thread. m_lock guards m_edited and is taken after a subscriber's set lock, never
// before it.
#pragma once

#include <mutex>
#include <vector>

namespace Veko::Interface {
class QuoteSubscriberI;
}

namespace Veko::Kernel {

class SubscriberEdits {
public:
    void Note(Interface::QuoteSubscriberI* subscriber)
    {
        std::lock_guard lock(m_lock);
        m_edited.push_back(subscriber);
    }
    // The subscribers noted since the last call, each once, in the order of their edits.
    std::vector<Interface::QuoteSubscriberI*> Take()
    {
        std::vector<Interface::QuoteSubscriberI*> edited;
        std::lock_guard lock(m_lock);
        edited.swap(m_edited);
        return edited;
    }

private:
    std::mutex m_lock;
    std::vector<Interface::QuoteSubscriberI*> m_edited;
};

}  // namespace Veko::Kernel
