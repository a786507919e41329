/*
 * A plain reward record, an amount with a picture and an id, made readable from the config through
 * its describe.
 */
#pragma once
#include "Ludra/Core/ConfigRecordCodec.h"
#include "Ludra/Core/PictureRef.h"

#include <string>

namespace Ludra::Race {

struct RewardData {
    int Amount = 0;
    Core::PictureRef Icon;
    std::string Id;

    static void describe(engine::Fields<RewardData>& f);
    bool Check(engine::ErrorContext& errors) const;
};

} // namespace Ludra::Race

LUDRA_CONFIG_RECORD(Ludra::Race::RewardData);
