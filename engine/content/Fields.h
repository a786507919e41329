#pragma once
// The builder a type's describe() fills in:
//   static void describe(engine::Fields<Gate>& f) {
//       f.base<Trigger>();                        // the base's fields and methods first
//       f.field("money", &Gate::money);
//       f.method("Open", &Gate::Open);            // content-callable, at most one parameter
//   }
// A field may carry the values it accepts (Range.h, Count.h), and check() states a rule between
// fields; content that breaks either is refused with the file and field named.
#include "engine/content/Count.h"
#include "engine/content/Range.h"
#include "engine/content/TypeDescription.h"
#include "engine/content/ValueCodec.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

namespace engine {

namespace detail {

template <class V> bool outsideRange(const V& value, const Range& range) {
    if constexpr (std::is_arithmetic_v<V>) {
        return !range.holds(static_cast<double>(value));
    } else if constexpr (requires { typename V::value_type; V::length(); }) {
        for (glm::length_t i = 0; i < V::length(); ++i)
            if (outsideRange(value[i], range)) return true;
        return false;
    } else {
        for (const auto& element : value)
            if (outsideRange(element, range)) return true;
        return false;
    }
}

template <class M> struct MethodTraits;
template <class R, class C, class... A> struct MethodTraits<R (C::*)(A...)> {
    using Class = C;
    using Arguments = std::tuple<A...>;
};
template <class R, class C, class... A> struct MethodTraits<R (C::*)(A...) const> : MethodTraits<R (C::*)(A...)> {};
template <class R, class C, class... A> struct MethodTraits<R (C::*)(A...) noexcept> : MethodTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MethodTraits<R (C::*)(A...) const noexcept> : MethodTraits<R (C::*)(A...)> {};

} // namespace detail

template <class T> class Fields {
public:
    explicit Fields(TypeDescription& description) : description_(description) {}

    // A member of T or of one of its bases.
    template <class C, class V>
        requires std::is_base_of_v<C, T>
    Fields& field(std::string name, V C::*member) {
        static_assert(Encodable<V>, "this field type has no content codec");
        description_.addField(FieldAccess(
            std::move(name),
            [member](void* object, const JsonValue& json, ReadContext& context) {
                return readValue(json, static_cast<T*>(object)->*member, context);
            },
            [member](const void* object, JsonWriter& out) { writeValue(out, static_cast<const T*>(object)->*member); },
            [member](const void* from, void* to, CopyContext& context) {
                copyValue(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member, context);
            }));
        return *this;
    }

    // A numeric member (or a vector or list of numbers) that must lie within `range`.
    template <class C, class V>
        requires std::is_base_of_v<C, T> && (std::is_arithmetic_v<V> || std::is_arithmetic_v<typename V::value_type>)
    Fields& field(std::string name, V C::*member, Range range) {
        static_assert(Encodable<V>, "this field type has no content codec");
        description_.addField(FieldAccess(
            std::move(name),
            [member, range](void* object, const JsonValue& json, ReadContext& context) {
                V value = static_cast<T*>(object)->*member;
                if (!readValue(json, value, context)) return false;
                if (detail::outsideRange(value, range)) return context.errors.fail("expected " + range.expected());
                static_cast<T*>(object)->*member = std::move(value);
                return true;
            },
            [member](const void* object, JsonWriter& out) { writeValue(out, static_cast<const T*>(object)->*member); },
            [member](const void* from, void* to, CopyContext& context) {
                copyValue(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member, context);
            }));
        return *this;
    }

    // A list member whose length must lie within `count`. Read in place, so references into its
    // elements settle where they stay; a refused list fails the whole read anyway.
    template <class C, class V>
        requires std::is_base_of_v<C, T> && requires(const V& list) { list.size(); }
    Fields& field(std::string name, V C::*member, Count count) {
        static_assert(Encodable<V>, "this field type has no content codec");
        description_.addField(FieldAccess(
            std::move(name),
            [member, count](void* object, const JsonValue& json, ReadContext& context) {
                V& list = static_cast<T*>(object)->*member;
                if (!readValue(json, list, context)) return false;
                if (!count.holds(list.size())) return context.errors.fail(count.refusal(list.size()));
                return true;
            },
            [member](const void* object, JsonWriter& out) { writeValue(out, static_cast<const T*>(object)->*member); },
            [member](const void* from, void* to, CopyContext& context) {
                copyValue(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member, context);
            }));
        return *this;
    }

    // A value behind a getter and a setter (the setter keeps the type's own rules, such as clamping).
    // Either may be a member function of T or of a base, or a callable taking the object.
    template <class Getter, class Setter> Fields& property(std::string name, Getter getter, Setter setter) {
        using Value = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        static_assert(Encodable<Value>, "this property type has no content codec");
        description_.addField(FieldAccess(
            std::move(name),
            [setter](void* object, const JsonValue& json, ReadContext& context) {
                Value value{};
                if (!readValue(json, value, context)) return false;
                std::invoke(setter, *static_cast<T*>(object), value);
                return true;
            },
            propertyWriter<Value>(getter), propertyCopier<Value>(getter, setter)));
        return *this;
    }

    // The same, for a numeric value (or a vector of numbers) that must lie within `range`.
    template <class Getter, class Setter> Fields& property(std::string name, Getter getter, Setter setter, Range range) {
        using Value = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        static_assert(Encodable<Value>, "this property type has no content codec");
        description_.addField(FieldAccess(
            std::move(name),
            [getter, setter, range](void* object, const JsonValue& json, ReadContext& context) {
                Value value(std::invoke(getter, *static_cast<const T*>(object)));
                if (!readValue(json, value, context)) return false;
                if (detail::outsideRange(value, range)) return context.errors.fail("expected " + range.expected());
                std::invoke(setter, *static_cast<T*>(object), value);
                return true;
            },
            propertyWriter<Value>(getter), propertyCopier<Value>(getter, setter)));
        return *this;
    }

    // How a property is written and copied, with or without a range: through its getter and setter.
    template <class Value, class Getter> static auto propertyWriter(Getter getter) {
        return [getter](const void* object, JsonWriter& out) {
            writeValue(out, Value(std::invoke(getter, *static_cast<const T*>(object))));
        };
    }
    template <class Value, class Getter, class Setter> static auto propertyCopier(Getter getter, Setter setter) {
        return [getter, setter](const void* from, void* to, CopyContext&) {
            std::invoke(setter, *static_cast<T*>(to), Value(std::invoke(getter, *static_cast<const T*>(from))));
        };
    }

    // A rule between fields, checked once all of them are read; when `rule` is false the read fails
    // with `reason` at `field`.
    template <class Rule>
        requires std::is_invocable_r_v<bool, Rule, const T&>
    Fields& check(std::string field, std::string reason, Rule rule) {
        description_.addCheck(ObjectCheck(std::move(field), std::move(reason), [rule = std::move(rule)](const void* object) {
            return std::invoke(rule, *static_cast<const T*>(object));
        }));
        return *this;
    }

    template <class M>
        requires std::is_member_function_pointer_v<M>
    Fields& method(std::string name, M member) {
        using Traits = detail::MethodTraits<M>;
        using Arguments = typename Traits::Arguments;
        static_assert(std::is_base_of_v<typename Traits::Class, T>, "a method of this type or of a base");
        static_assert(std::tuple_size_v<Arguments> <= 1, "content can pass at most one argument");
        if constexpr (std::tuple_size_v<Arguments> == 0) {
            description_.addMethod(MethodAccess(std::move(name), std::nullopt, [member](void* object, const void*) {
                std::invoke(member, *static_cast<T*>(object));
            }));
        } else {
            using P = std::remove_cvref_t<std::tuple_element_t<0, Arguments>>;
            static_assert(Encodable<P>, "this parameter type has no content codec");
            MethodAccess::Parameter parameter{
                typeid(P),
                [](const JsonValue& json, ReadContext& context) -> std::shared_ptr<void> {
                    auto value = std::make_shared<P>();
                    if (!readValue(json, *value, context)) return nullptr;
                    return value;
                },
                [](JsonWriter& out, const void* argument) { writeValue(out, *static_cast<const P*>(argument)); },
                [](const void* argument, CopyContext& context) -> std::shared_ptr<void> {
                    auto value = std::make_shared<P>();
                    copyValue(*static_cast<const P*>(argument), *value, context);
                    return value;
                }};
            description_.addMethod(
                MethodAccess(std::move(name), std::move(parameter), [member](void* object, const void* argument) {
                    std::invoke(member, *static_cast<T*>(object), *static_cast<const P*>(argument));
                }));
        }
        return *this;
    }

    // Includes a base class's fields and methods (from B::describe) at this point.
    template <class B> Fields& base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "B must be a base of T");
        const TypeDescription& inherited = descriptionOf<B>();
        for (const FieldAccess& field : inherited.fields()) description_.addField(field.rebased(&toBase<B>));
        for (const MethodAccess& method : inherited.methods()) description_.addMethod(method.rebased(&toBase<B>));
        for (const ObjectCheck& check : inherited.checks()) description_.addCheck(check.rebased(&toBase<B>));
        return *this;
    }

private:
    template <class B> static void* toBase(void* object) { return static_cast<B*>(static_cast<T*>(object)); }

    TypeDescription& description_;
};

template <class T> const TypeDescription& descriptionOf() {
    static const TypeDescription description = [] {
        TypeDescription made(typeid(T));
        if constexpr (requires(Fields<T>& fields) { T::describe(fields); }) {
            Fields<T> fields(made);
            T::describe(fields);
        } else if constexpr (requires(Fields<T>& fields) { describeType(fields); }) {
            // A description kept beside the type rather than in it (engine modules whose headers
            // stay free of content code): a free describeType(Fields<T>&) found by argument lookup,
            // declared in the type's header and defined in the module's registration file.
            Fields<T> fields(made);
            describeType(fields);
        } else {
            // No silent empty description: a describeType defined in one source file only would give this
            // function a different meaning in every translation unit that cannot see it.
            static_assert(!requires { &T::describe; },
                          "T::describe does not take engine::Fields<T>&: declare static void describe(engine::Fields<T>&) "
                          "(include engine/content/Fields.h first; a derived type calls f.base<Base>() in it)");
            static_assert(requires { &T::describe; },
                          "T has no description: give it static void describe(engine::Fields<T>&), or declare "
                          "void describeType(engine::Fields<T>&); in its header and define it in a source file");
        }
        return made;
    }();
    return description;
}

} // namespace engine
