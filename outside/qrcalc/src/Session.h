// The state one engine object keeps between its calls: the bars it was given and what its
// calculations cached. Empty until the engine calculates.
#pragma once

namespace qrcalc {

class Session {
public:
    virtual ~Session() = default;
};

}  // namespace qrcalc
