/*
 * Looks up members by name with a linear scan and objects by id through the index map; both return
 * null on a miss.
 */
#include "Quirn/Save/ObjectGraph.h"

namespace Quirn::Common {

const MemberInfo* ClassInfo::member(std::string_view memberName, std::size_t* index) const {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == memberName) {
            if (index) {
                *index = i;
            }
            return &members[i];
        }
    }
    return nullptr;
}

// The pointer is into a vector, so adding an object can invalidate it.
const GraphObject* ObjectGraph::find(int32_t id) const {
    auto found = indexById.find(id);
    return found == indexById.end() ? nullptr : &objects[found->second];
}

} // namespace Quirn::Common
