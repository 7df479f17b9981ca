// The two sequences of the post-login work.
//
// Normal: the session is prepared (no automatic reconnection, "LoginBusinessOK" false,
// non-concurrent mode), configuration and block files are fetched, the packet templates are
// read again, market information and name tables are brought up to date, base data, blocks,
// the virtual-instrument session, option data and metadata are handled on worker threads that
// are waited for in a fixed order, and the session goes back to its normal mode. True only
// when it ran to its end; a run that returns early leaves the session in the first state.
//
// Offline: everything comes from what earlier sessions stored; the session is not used and
// the result is always false.
//
// Each step is followed by a check of the run flag; a cleared flag ends the run there without
// a further report. Threads: the login thread.
#pragma once

namespace Veko::Login {

class BusinessRun;

bool RunNormalSequence(BusinessRun& run);
bool RunOfflineSequence(BusinessRun& run);

}  // namespace Veko::Login
