/*
 * Writes how the runner part ended straight from events, keeping no state: a crash sets both
 * endings, while the fight's start sets only runnerEnding.
 */
#include "app/autoplay/report/FinishRecorder.h"

#include "LevelEnd/Setup/StartShooting.h"
#include "Project/Finish/LevelEndCube.h"

FinishRecorder::FinishRecorder() {
    record(LevelEndCube::burstEvent, [](ReportLevel& level) { level.countFigure("cubesDestroyed"); });
    record(LevelEndCube::killEvent, [](ReportLevel& level) {
        level.setFigure("runnerEnding", "crashed");
        level.setFigure("ending", "crashed");
    });
    record(StartShooting::startShootingEvent, [](ReportLevel& level) { level.setFigure("runnerEnding", "cleared"); });
}
