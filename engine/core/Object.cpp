/*
 * Hands out rising instance ids from 1 and marks the shared life token dead on destruction.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : life_(std::make_shared<LifeToken>()), instanceId_(nextInstanceId++) {}

Object::~Object() { life_->alive = false; }

} // namespace engine
