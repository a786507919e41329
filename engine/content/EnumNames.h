#pragma once
// How an enum's values appear in content. Every enum that a content field uses says so once, in the
// header that declares it (in the enum's own namespace, after the class for an enum declared inside one):
//   ENGINE_ENUM(PlayerSpeed, {{"Slow", PlayerSpeed::Slow}, {"Medium", PlayerSpeed::Medium}});
// or, for an enum that documents give as a plain number (flags, say):
//   ENGINE_ENUM_NUMBERS(RigidbodyConstraints);
// The codec refuses to compile for an enum with neither, and both macros refuse to compile outside a
// header, or for an enum that already has the other: names declared in one source file only (or in a
// side header only some sources include) would give the codec a different meaning in every other
// translation unit, which the linker resolves silently and differently per build type. (The checks
// are generic lambdas so that each looks the other mark up where it stands, never from a cached answer.)
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E> struct EnumName {
    std::string_view name;
    E value;
};

// Both found by argument-dependent lookup in the enum's namespace.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { engineEnumNames(static_cast<E*>(nullptr)); };
template <class E>
concept NumberEnum = std::is_enum_v<E> && requires { engineEnumNumbersOnly(static_cast<E*>(nullptr)); };

namespace detail {
constexpr bool isHeaderFile(std::string_view path) { return path.ends_with(".h") || path.ends_with(".hpp"); }
} // namespace detail

} // namespace engine

#define ENGINE_ENUM(Type, ...)                                                                                     \
    static_assert(::engine::detail::isHeaderFile(__FILE__),                                                        \
                  "ENGINE_ENUM(" #Type ") belongs in the header that declares the enum");                          \
    static_assert(![]<class E = Type> { return requires { engineEnumNumbersOnly(static_cast<E*>(nullptr)); }; }(), \
                  "ENGINE_ENUM(" #Type ") on an enum already marked ENGINE_ENUM_NUMBERS: one mark per enum");      \
    [[maybe_unused]] inline std::span<const ::engine::EnumName<Type>> engineEnumNames(Type*) {                     \
        static const ::engine::EnumName<Type> names[] = __VA_ARGS__;                                               \
        return names;                                                                                              \
    }                                                                                                              \
    static_assert(true, "")

#define ENGINE_ENUM_NUMBERS(Type)                                                                             \
    static_assert(::engine::detail::isHeaderFile(__FILE__),                                                   \
                  "ENGINE_ENUM_NUMBERS(" #Type ") belongs in the header that declares the enum");             \
    static_assert(![]<class E = Type> { return requires { engineEnumNames(static_cast<E*>(nullptr)); }; }(),  \
                  "ENGINE_ENUM_NUMBERS(" #Type ") on an enum already marked ENGINE_ENUM: one mark per enum"); \
    [[maybe_unused]] constexpr bool engineEnumNumbersOnly(Type*) { return true; }                             \
    static_assert(true, "")
