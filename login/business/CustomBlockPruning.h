// The end of a normal post-login run, when the name tables are current: every instrument that
// no longer exists leaves the user's custom block "CUSTOM_BLOCK_ID_3" and the recently viewed
// block "CUSTOM_BLOCK_RECENT_VIEW"; a block is saved only when it lost a key. A spread that the
// virtual-contract manager still keeps is no missing instrument.
//
// The keys are walked on a copy, so a block changed meanwhile by another thread (each guards
// itself) is never walked while it changes. Threads: the login thread.
#pragma once

namespace Veko::Interface {
class BaseQuoteDataSvcI;
}

namespace Veko::Login {

void PruneCustomBlocks(Interface::BaseQuoteDataSvcI& data);

}  // namespace Veko::Login
