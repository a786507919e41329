#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/Ranks/RankScriptable.h"

class RankManager;

// The rank-up screen at the start of a level: the badge of the next rank filling up towards it, the
// bonuses before and after, and the claim buttons by where the player stands (first level, rank due,
// on the way, overdue). On closing, the badge flies to its corner of the screen.
class RankUpUI : public engine::Component {
public:
    // What the screen showed this level, for the report.
    enum class Showing { Nothing, FreeClaim, Progress, VideoClaim };
    static inline engine::OwnedEvent<RankUpUI, Showing> shownEvent;

    engine::Ref<engine::Text> rankName;
    engine::Ref<engine::GameObject> rankParent;
    engine::Ref<engine::Transform> rankParentTransformAfterDisabled;
    engine::Ref<engine::GameObject> titleContainer;
    engine::Ref<engine::GameObject> newRankTitleContainer;
    engine::Ref<engine::GameObject> infoContainer;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> claimButtonAds;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Image> rankImage;
    engine::Ref<engine::Image> rankBG;
    engine::Ref<engine::Text> oldRate;
    engine::Ref<engine::Text> oldRange;
    engine::Ref<engine::Text> oldPower;
    engine::Ref<engine::Text> newRate;
    engine::Ref<engine::Text> newRange;
    engine::Ref<engine::Text> newPower;

    static constexpr float kFillSeconds = 2.0f;
    static constexpr float kProgressCloseDelay = 1.0f;

    void FirstRankUp();
    void FirstRankUpTEST();
    // The video claim: asks for the video and closes; the reward reaches the rank manager.
    void ClaimWithVideo();
    void Close();
    Showing CurrentShowing() const { return _showing; }

    // The fill a level shows for the next rank: `from` at once, tweened to `to`; both within 0..1.
    struct Fill {
        float from = 0;
        float to = 0;
    };
    enum class Step { FirstLevel, Due, Progress, OverdueOffer, OverdueSkip };
    static Step StepFor(int level, int lastRankUpLevel);
    static Fill FillFor(Step step, int level, int lastRankUpLevel);

    static void describe(engine::Fields<RankUpUI>& f);

protected:
    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

private:
    engine::Routine WaitForRankThenShow();
    engine::Routine FillThen(Fill fill, Step step);
    void SetUI(const RankScriptable::Rank* next);
    void ShowValues();
    void SetActive(engine::GameObject* object, bool active);
    void SetActive(engine::Button* button, bool active);
    void OfferVideoClaim();

    engine::Ref<RankManager> _rankManager;
    bool _rankUISwitch = true;
    Showing _showing = Showing::Nothing;
};
