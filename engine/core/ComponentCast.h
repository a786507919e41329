#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

// dynamic_cast for component lookups, which run over every component of every object. A cast walks
// the class graph and compares type names, with a strcmp for each type of internal linkage; its answer
// depends only on the object's dynamic type and the wanted type, so it is remembered per dynamic type
// as a pointer offset (fixed for a complete object of a given type), in a small direct-mapped table:
// a collision only costs one more real cast.
template <class T, class Base> T* componentCast(Base* object) {
    static_assert(std::is_polymorphic_v<Base>);
    if (object == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<T, Base>) {
        return object;
    } else {
        static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
        struct Known {
            const std::type_info* type; // null: empty
            std::ptrdiff_t offset;
        };
        thread_local std::array<Known, 256> known{}; // zero-filled: no initialisation guard on each use
        const std::type_info* dynamicType = &typeid(*object);
        Known& slot = known[(reinterpret_cast<std::uintptr_t>(dynamicType) >> 4) % known.size()];
        if (slot.type != dynamicType) {
            T* cast = dynamic_cast<T*>(object);
            slot = {dynamicType, cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(object) : kNotA};
        }
        if (slot.offset == kNotA) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + slot.offset);
    }
}

} // namespace engine
