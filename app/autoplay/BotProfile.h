#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the autoplay plays. "skilled" is the bot the tests and the smoke run know; the others play as
// the players a designer balances for: they miss, hesitate and sometimes take the worse gate.
struct BotProfile {
    std::string name = "skilled";
    float missShare = 0;        // shots deliberately aimed beside the target
    float hesitation = 1;       // factor on the look before a shot and the hold while aiming
    float betterGateShare = 1;  // of the pairs of gates, the share where it steers for the better one
    bool takesOffers = true;    // answers the offers before a run (else leaves them until they go)

    static std::optional<BotProfile> named(std::string_view name);
    static std::vector<std::string> names();
};
