#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>

namespace engine {
class Template;
}

// The floating damage number after a hit: it rises from where the hit's first chunk came loose,
// reads a hundred per chunk lost (plus a little noise), and big hits get their colour, a punch, a
// camera shake and a sound.
class ShootFeedback : public engine::Component {
public:
    static constexpr int kPerChunk = 100;
    static constexpr int kNoise = 50; // 0 to 49 added
    static constexpr std::uint64_t kNoiseStream = 0xda4a6e;
    static constexpr int kMidAbove = 500;
    static constexpr int kHighFrom = 1000;
    static constexpr float kTowardsCamera = 25.0f;
    static constexpr float kMoveSeconds = 0.75f;
    // From the text's appearance to its removal: the tween's rise and fade.
    static constexpr double kTextSeconds = 2.2;

    enum class Tier { Low, Mid, High };

    engine::Color lowDamageColor = engine::Color::white();
    engine::Color midDamageColor = engine::Color::white();
    engine::Color highDamageColor = engine::Color::white();
    std::shared_ptr<engine::Template> damageText;
    engine::Ref<engine::AudioSource> bigHitSound;
    engine::Ref<engine::GameObject> positiveFeedback;
    float cooldown = 2.0f;

    // A number was shown: its value and tier, for the run report.
    static inline engine::OwnedEvent<ShootFeedback, int> damageShownEvent;

    static void describe(engine::Fields<ShootFeedback>& f);

    static Tier TierOf(int count);
    const engine::Color& ColorOf(Tier tier) const;
    void SetFeedback(glm::vec3 position, int count);
    void StartShowFeedback(int count);

protected:
    void onStart() override;

private:
    engine::Routine StartShow();
    void Shake();

    bool _hit = false;
    double _firstHitTime = 0;
    double _lastHitTime = 0;
    int _count = 0;
    glm::vec3 _pos{0.0f};
};
