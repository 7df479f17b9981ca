// The version-1 password edit's key, a setting of the control library: "Key" in section
// "PassEdit" of "ZRCtrls.ini" in the configuration folder, read once per process. A missing
// value, or one that is not exactly 8 lower-case letters or digits, gives the built-in key,
// so records kept under it stay readable.
#pragma once

#include <string>

namespace zrctrls {

const std::wstring& VersionOneKey();
bool IsValidVersionOneKey(const std::wstring& value);
// The next VersionOneKey reads the setting again.
void ForgetVersionOneKeyForTesting();

}  // namespace zrctrls
