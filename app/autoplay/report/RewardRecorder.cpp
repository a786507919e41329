/*
 * Copies the end-of-level reward and the screen the level was left from into figures as their
 * events arrive. It keeps no state, and a repeated event overwrites the earlier values.
 */
#include "app/autoplay/report/RewardRecorder.h"

#include "LevelEnd/Reward/FinishUI.h"
#include "LevelEnd/Reward/MultiplyLevelEndMoney.h"

#include <string>

RewardRecorder::RewardRecorder() {
    record(MultiplyLevelEndMoney::multipliedEvent,
           [](ReportLevel& level, float multiplier, float levelMoney, float extra) {
               level.setFigure("multiplier", multiplier);
               level.setFigure("levelMoney", levelMoney);
               level.setFigure("multipliedExtra", extra);
           });
    record(FinishUI::levelLeftEvent,
           [](ReportLevel& level, const std::string& screen) { level.setFigure("endScreen", screen); });
}
