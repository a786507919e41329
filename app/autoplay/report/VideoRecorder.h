#pragma once
#include "app/autoplay/report/Recorder.h"

// Rewarded videos, whatever offered them (revive, boosters, offers, shop, ranks, the reward screen).
// Figures: videosWatched (videos earned in the level; absent when none was).
class VideoRecorder : public Recorder {
public:
    // Listens to the publishing SDK installed now: the run installs it before the report.
    VideoRecorder();
};
