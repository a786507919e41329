#pragma once
#include "engine/core/Object.h"

#include <unordered_map>

namespace engine {

// The originals and copies of one live-object copy: a reference into the copied hierarchy is moved
// to the copy's counterpart, any other reference is kept as it is.
class CopyContext {
public:
    void map(const Object& original, Object& copy) { copies_[&original] = &copy; }

    Object* remap(Object* original) const {
        if (!original) return nullptr;
        const auto found = copies_.find(original);
        return found == copies_.end() ? original : found->second;
    }
    template <class T> T* remap(T* original) const {
        if (!original) return nullptr;
        return dynamic_cast<T*>(remap(static_cast<Object*>(original)));
    }

private:
    std::unordered_map<const Object*, Object*> copies_;
};

} // namespace engine
