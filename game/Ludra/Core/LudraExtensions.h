#pragma once
// Small text and array helpers shared by the race screens and the opponents' set-up.
#include "Ludra/Core/LudraRandom.h"

#include <chrono>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Ludra::Core {

class LudraExtensions {
public:
    // "1h 2m", "1m 5s", "0m": seconds only under an hour, minutes always under an hour.
    static std::string ToTimeString(float seconds);
    // Same form from a span's hour, minute and second components; whole days are not shown.
    static std::string ToTimeString(std::chrono::seconds span);
    // "1st", "2nd", "3rd", and "th" for every other number (so 11th and 21th).
    static std::string ToOrdinaryNumber(int number);

    template <class T> static void Shuffle(LudraRandom& rng, std::span<T> array) {
        for (std::size_t n = array.size(); n >= 2; --n) {
            const int k = rng.Next(static_cast<int>(n));
            std::swap(array[n - 1], array[static_cast<std::size_t>(k)]);
        }
    }
    template <class T> static void Shuffle(LudraRandom& rng, std::vector<T>& array) {
        Shuffle(rng, std::span<T>(array));
    }

private:
    static std::string ComposeTimeString(long long hours, long long minutes, long long seconds);
};

} // namespace Ludra::Core
