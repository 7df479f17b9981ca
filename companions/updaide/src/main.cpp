// UpdAide: the update assistant, started by the updater once it has downloaded an update. No
// window and no argument; see UpdateAssistant.h.
#include "updaide/UpdateAssistant.h"

int main() { return updaide::RunUpdateAssistant(); }
