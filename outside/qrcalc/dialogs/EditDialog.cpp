#include "FormulaDialogs.h"

namespace qrcalc::dialogs {
int RunEditDialog(int) { return 0; }
int RunManageDialog() { return 0; }
int RunHelpDialog(int) { return 0; }
}  // namespace qrcalc::dialogs
