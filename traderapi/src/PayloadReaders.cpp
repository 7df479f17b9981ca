// The readers of decoded payloads, which the connection thread calls: answers ("A"/"P" records)
// and pushes.
#include "TraderApiObject.h"

namespace Veko::TraderApi {

// The records of the answers are not read yet: every front is kept.
int TraderApiObject::ProcessData(const char*, bool) { return 1; }

void TraderApiObject::ProcessNotify(const char*) {}

}  // namespace Veko::TraderApi
