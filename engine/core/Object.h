#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// Shared by an object and every Ref to it; flips once when the object is gone.
struct LifeToken {
    bool alive = true;
};

// Thrown when game code reaches through an empty or destroyed reference; the guarded
// call that did it is logged and ended, the game goes on.
class MissingReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Base of everything a Ref can point to (objects and components).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool isAlive() const { return life_->alive; }
    std::uint64_t instanceId() const { return instanceId_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

protected:
    void markDead() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
    std::uint64_t instanceId_;
};

} // namespace engine
