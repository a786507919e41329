#pragma once
// Names for an enum's values in content ("Medium" rather than 1). Write the macro in the enum's own
// namespace (after the class, for an enum declared inside one), in the header that declares it:
//   ENGINE_ENUM(PlayerSpeed, {{"Slow", PlayerSpeed::Slow}, {"Medium", PlayerSpeed::Medium}});
// An enum without names is read and written as its number.
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E> struct EnumName {
    std::string_view name;
    E value;
};

// Found by argument-dependent lookup in the enum's namespace.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { engineEnumNames(static_cast<E*>(nullptr)); };

} // namespace engine

#define ENGINE_ENUM(Type, ...)                                                                  \
    [[maybe_unused]] inline std::span<const ::engine::EnumName<Type>> engineEnumNames(Type*) {  \
        static const ::engine::EnumName<Type> names[] = __VA_ARGS__;                            \
        return names;                                                                           \
    }                                                                                           \
    static_assert(true, "")
