#include "Quirn/Save/ObjectGraph.h"

namespace Quirn::Common {

namespace {

// Beyond these a save file is not one of ours; the next read starts afresh instead of keeping the room.
constexpr std::size_t keptObjects = 64;
constexpr std::size_t keptValues = 256;

template <class T> void releaseIfOver(std::vector<T>& list, std::size_t kept) {
    if (list.capacity() > kept) {
        list = {};
    }
}

} // namespace

const GraphObject* ObjectGraph::find(int32_t id) const {
    const uint32_t* index = indexById.find(id);
    return index ? &objects[*index] : nullptr;
}

const MemberInfo* ObjectGraph::member(const ClassInfo& info, std::string_view memberName, std::size_t* index) const {
    const std::span<const MemberInfo> all = membersOf(info);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].name == memberName) {
            if (index) {
                *index = i;
            }
            return &all[i];
        }
    }
    return nullptr;
}

std::string_view ObjectGraph::keepName(std::string name) {
    if (namesUsed_ == names_.size()) {
        names_.emplace_back();
    }
    names_[namesUsed_] = std::move(name);
    return names_[namesUsed_++];
}

void ObjectGraph::clear() {
    rootId = 0;
    classes.clear();
    members.clear();
    objects.clear();
    values.clear();
    indexById.clear();
    namesUsed_ = 0;
}

void ObjectGraph::trim() {
    clear();
    releaseIfOver(classes, keptObjects);
    releaseIfOver(members, keptValues);
    releaseIfOver(objects, keptObjects);
    releaseIfOver(values, keptValues);
    indexById.trim();
    if (names_.size() > keptObjects) {
        names_.clear();
        names_.shrink_to_fit();
    }
}

} // namespace Quirn::Common
