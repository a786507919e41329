/*
 * Counts each reward the publishing SDK signals towards the level's videosWatched, ignoring the
 * string.
 */
#include "app/autoplay/report/VideoRecorder.h"

#include "engine/services/PublishingSdk.h"

#include <string>

VideoRecorder::VideoRecorder() {
    record(engine::PublishingSdk::instance().rewarded,
           [](ReportLevel& level, const std::string&) { level.countFigure("videosWatched"); });
}
