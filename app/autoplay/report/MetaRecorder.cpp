/*
 * Reports ranks and the monster line by two routes. Events set what was claimed or shown, while
 * the held rank and its bonuses are read again on each observed frame, so the last reading is the
 * one that remains. levelBegan writes defaults first.
 */
#include "app/autoplay/report/MetaRecorder.h"

#include "meta/MonsterProgress/MonsterProgression.h"
#include "meta/Ranks/RankManager.h"
#include "meta/Ranks/RankUpUI.h"

namespace {

const char* screenName(RankUpUI::Showing showing) {
    switch (showing) {
    case RankUpUI::Showing::FreeClaim: return "free claim";
    case RankUpUI::Showing::Progress: return "progress";
    case RankUpUI::Showing::VideoClaim: return "video claim";
    // Shares the final return, which also covers a value outside the enumerators.
    case RankUpUI::Showing::Nothing: break;
    }
    return "nothing";
}

} // namespace

MetaRecorder::MetaRecorder() {
    record(RankManager::rankUpEvent, [](ReportLevel& level, int rank, int) { level.setFigure("rankClaimed", rank); });
    record(RankUpUI::shownEvent,
           [](ReportLevel& level, RankUpUI::Showing showing) { level.setFigure("rankScreen", screenName(showing)); });
    record(MonsterProgression::shownEvent, [](ReportLevel& level, int) { level.setFigure("progressionShown", true); });
}

void MetaRecorder::levelBegan(ReportLevel& level, engine::World&) {
    // Stays at -1 until a frame finds the rank manager present and ready; rankBonuses is absent
    // until then.
    level.setFigure("rankHeld", -1);
    level.setFigure("rankScreen", screenName(RankUpUI::Showing::Nothing));
    level.setFigure("progressionShown", false);
}

void MetaRecorder::frameObserved(ReportLevel& level, engine::World&) {
    const RankManager* ranks = RankManager::Instance();
    if (!ranks || !ranks->Ready()) return;
    level.setFigure("rankHeld", ranks->GetRankInt());
    // The current rank may be null, and all three bonuses are then reported as 0.
    const RankScriptable::Rank* rank = ranks->GetCurrentRank();
    level.setFigure("rankBonuses", engine::JsonValue::object()
                                       .set("rate", rank ? rank->rateIncrease : 0.0f)
                                       .set("range", rank ? rank->rangeIncrease : 0.0f)
                                       .set("power", rank ? rank->powerIncrease : 0.0f));
}
