// Race looks key the screens' maps: their order must follow the templates' paths, never the heap.
#include "Ludra/Race/SkinRaceData.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ErrorContext.h"
#include "engine/content/Template.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using Ludra::Race::SkinRaceData;

namespace {

// The tests build race looks from two parsed templates and compare them directly and as map keys.
// SetUp registers the templates under two paths in an order that contradicts their addresses, so a
// comparison by pointer gives the wrong answer. TearDown takes both paths out of the registry,
// which outlives each test.
std::shared_ptr<engine::Template> screenTemplate() {
    engine::ErrorContext errors(engine::ReadMode::Strict, "screen.json");
    auto made = engine::Template::parse(R"({ "root": { "name": "Screen" } })", errors);
    EXPECT_TRUE(made) << errors.message();
    return made;
}

// One template fills all four fields, so looks made from it differ only where a test then changes
// a field.
SkinRaceData lookOf(const std::shared_ptr<engine::Template>& screens) { return {screens, screens, screens, screens}; }

class RaceLooks : public ::testing::Test {
protected:
    // Two templates named so that their paths sort the other way round from their addresses.
    void SetUp() override {
        auto first = screenTemplate(), second = screenTemplate();
        // std::less gives a total order even for pointers to unrelated objects, which the plain
        // operator does not promise. After the swap, first is at the higher address and gets the
        // path that sorts first.
        if (std::less<>{}(first.get(), second.get())) std::swap(first, second);
        engine::AssetRegistry::insert(kEarlier, first);
        engine::AssetRegistry::insert(kLater, second);
        earlier = first;
        later = second;
    }
    void TearDown() override {
        engine::AssetRegistry::release(kEarlier);
        engine::AssetRegistry::release(kLater);
    }

    static constexpr const char* kEarlier = "templates/test/looks/a_screen.json";
    static constexpr const char* kLater = "templates/test/looks/b_screen.json";
    std::shared_ptr<engine::Template> earlier, later; // earlier lives at the higher address
};

} // namespace

TEST_F(RaceLooks, OrderByTheirTemplatesPathsWhereverTheTemplatesLive) {
    const SkinRaceData a = lookOf(earlier), b = lookOf(later);
    EXPECT_LT(a, b);
    EXPECT_GT(b, a);
    // The later look is inserted first and also has the lower address, so neither insertion order
    // nor pointer order could put the value 1 in front.
    std::map<SkinRaceData, int> screens{{b, 2}, {a, 1}};
    EXPECT_EQ(screens.begin()->second, 1) << "the screens' maps are walked in path order";
}

TEST_F(RaceLooks, CompareScreenByScreenInTheOrderOfTheirFields) {
    SkinRaceData sameButIcon = lookOf(earlier);
    sameButIcon.RaceMainIconUI = later;
    // An empty field must still compare, without its path being looked up through a null template.
    SkinRaceData noIcon = lookOf(earlier);
    noIcon.RaceMainIconUI = nullptr;
    SkinRaceData laterJoin = lookOf(earlier);
    laterJoin.JoinRacePopup = later;

    EXPECT_EQ(lookOf(earlier), lookOf(earlier));
    EXPECT_EQ(lookOf(earlier) <=> lookOf(earlier), std::strong_ordering::equal);
    EXPECT_LT(lookOf(earlier), sameButIcon);
    EXPECT_LT(noIcon, lookOf(earlier)) << "a missing screen orders first";
    // The two fields disagree here: sameButIcon has the earlier join screen but the later icon,
    // laterJoin the reverse. Only the field compared first can settle it.
    EXPECT_LT(sameButIcon, laterJoin) << "the join screen decides before the icon";
}
