/*
 * Ties the rank ladder's config to its C++ fields and hands out single ranks by index. Callers get
 * a pointer into `ranks`, so it holds only while that vector is unchanged.
 */
#include "meta/Ranks/RankScriptable.h"

#include "BoatScriptable/ConfigAsset.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

void RankScriptable::Rank::describe(engine::Fields<Rank>& f) {
    f.field("name", &Rank::name);
    f.field("mat", &Rank::mat);
    f.field("image", &Rank::image);
    f.field("rateIncrease", &Rank::rateIncrease, engine::Range::atLeast(0));
    f.field("rangeIncrease", &Rank::rangeIncrease, engine::Range::atLeast(0));
    f.field("powerIncrease", &Rank::powerIncrease, engine::Range::atLeast(0));
}

void RankScriptable::describe(engine::Fields<RankScriptable>& f) {
    f.field("ranks", &RankScriptable::ranks, engine::Count{1});
}

// With five ranks, index 4 gives the last and 5 gives nullptr. RankManager's starting index of -1
// gives nullptr too, meaning no rank yet.
const RankScriptable::Rank* RankScriptable::At(int index) const {
    if (index < 0 || index > LastIndex()) return nullptr;
    return &ranks[static_cast<std::size_t>(index)];
}

static const bool rankTableRegistered = registerConfigAsset<RankScriptable>();
