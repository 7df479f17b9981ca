// What `vksim --help` and `vksim MODE --help` print, and the options each mode takes.
#pragma once

#include <string>
#include <vector>

namespace sim {

struct ModeHelp {
    const char* name;
    const char* summary;                // one line for the overview
    const char* usage;                  // the mode's options and control lines
    std::vector<std::string> options;   // options that take a value
    std::vector<std::string> flags;     // options without a value
};

const std::vector<ModeHelp>& Modes();
// Null for an unknown mode.
const ModeHelp* FindMode(const std::string& name);
// The overview: every mode with its summary, and how a server stops.
std::string Overview();
// True when an argument asks for help.
bool IsHelpWord(const std::string& word);

}  // namespace sim
