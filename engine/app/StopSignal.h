#pragma once

namespace engine {

// SIGINT and SIGTERM as a request to stop the run: the handler only records which signal came, and the
// frame loop asks each frame, so the run leaves through its normal exit (reports, saves) within a frame.
// The handler replaces any installed before it; SDL installs its own only where none is, and turns the
// signal into a quit event that only a window's event pump would see.
class StopSignal {
public:
    // Once per process, before anything else starts. A second signal of either kind ends the process
    // at once (the handler is reset after the first), for a run stuck inside one frame.
    static void install();
    // The signal that asked to stop, 0 while none has.
    static int received();
    // The exit status a stopped process reports by convention: 128 + the signal.
    static int exitStatus() { return 128 + received(); }
};

} // namespace engine
