#pragma once
// A hold on SDL subsystems. SDL counts how often each subsystem was started, not who uses it, and frees
// what its first start made (hints and their callbacks, controller mappings, thread state) only in
// SDL_Quit: letting go of the last hold while no subsystem runs quits SDL itself, so a program that
// closes what it opened leaves nothing of SDL behind, and the next hold starts it afresh.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class SdlSubsystem {
public:
    // `flags` are SDL_INIT_* bits. Null, with SDL's reason in `error`, when they cannot start.
    static std::unique_ptr<SdlSubsystem> start(std::uint32_t flags, std::string& error);
    ~SdlSubsystem();
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;

private:
    explicit SdlSubsystem(std::uint32_t flags) : flags_(flags) {}
    std::uint32_t flags_;
};

} // namespace engine
