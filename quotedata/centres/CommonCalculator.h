// The base of the option and bond calculators that the calculator registry hands out. A plain
// calculator (type 0) does nothing; calculators live until the process ends.
#pragma once

namespace Veko {

class CommonCalculator {
public:
    CommonCalculator() = default;
    CommonCalculator(const CommonCalculator&) = delete;
    CommonCalculator& operator=(const CommonCalculator&) = delete;
    virtual ~CommonCalculator() = default;
};

}  // namespace Veko
