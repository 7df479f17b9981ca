// The option strategy template file as the configuration folder holds it: read, then every
// template's compiled condition evaluated over candidates of small, large and negative values.
// The reader bounds its lines, texts and legs; the evaluation reads only the legs a template
// has and fails a division by zero, so neither may crash, run away or go past four legs.
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "options/strategy/engine/ConditionExpressions.h"
#include "options/strategy/engine/StrategyTemplates.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzsupport::ScratchFolder folder("option_strategy_templates");
    static const bool ready = [] {
        zrfunc::stgy::InitConditionCharClasses();
        return true;
    }();
    (void)ready;
    const auto path = folder / "OptionsStrategyTemplate.ini";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    zrfunc::stgy::LoadStrategyTemplatesFrom(path.wstring());

    zrfunc::stgy::CombinationWork works[3];
    for (int leg = 0; leg < zrfunc::stgy::MaxResultLegs; ++leg) {
        works[0].Strike[leg] = 100 * (leg + 1);
        works[0].Price[leg] = leg;
        works[0].Expiry[leg] = Veko::Utility::VirDate(2027, 3 + leg, 25);
        works[1].Strike[leg] = INT32_MAX - leg;
        works[1].UnderlyingPrice[leg] = INT32_MIN + leg;
        works[2].Price[leg] = -1;
    }
    for (const zrfunc::stgy::StrategyTemplate& strategy : zrfunc::stgy::StrategyTemplates()) {
        if (strategy.Legs.size() > static_cast<std::size_t>(zrfunc::stgy::MaxResultLegs)) std::abort();
        char expected = 'A';
        for (const auto& leg : strategy.Legs)
            if (leg.first != expected++) std::abort();
        if (strategy.Description.size() > zrfunc::stgy::MaxDescriptionBytes) std::abort();
        for (const zrfunc::stgy::CombinationWork& work : works) zrfunc::stgy::EvaluateCondition(strategy, work);
    }
    return 0;
}
