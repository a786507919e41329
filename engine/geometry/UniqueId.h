#pragma once
#include <atomic>
#include <cstdint>

namespace engine {

// An id that a copy does not share: GPU caches key resources by it, so a copied mesh or a new mesh
// at a freed address is never mistaken for an old one.
class UniqueId {
public:
    UniqueId() : value_(next()) {}
    UniqueId(const UniqueId&) : value_(next()) {}
    UniqueId& operator=(const UniqueId&) { return *this; }
    std::uint64_t value() const { return value_; }

private:
    static std::uint64_t next() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
    std::uint64_t value_;
};

} // namespace engine
