/*
 * Builds the TypeInfo through which other code reaches a component's fields, methods and
 * interfaces without knowing its class. Declaring calls wrap member pointers, or the address of a
 * static, in type-erased functions and return the builder, so they chain.
 * ComponentOf<T>::staticType() runs T::describe() on a fresh builder the first time it is asked,
 * takes the result with build() and adds the two pointer flags. The wrappers that use their
 * component cast it to T without a check, so they must only be given components that really are a
 * T.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/TypeInfo.h"

namespace engine {

// Declares, in one place per component type, the fields a layout may set and the methods that
// buttons, delayed calls, routines-by-name and scripts may call.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(std::string name) {
        info_.name = std::move(name);
        info_.type = typeid(T);
        info_.create = [] { return std::unique_ptr<Component>(new T()); };
    }

    // Owner may be T or one of its bases, so a describe() can declare inherited members.
    // FieldTraits<F> supplies the parsing, printing, comparing and copying; the lambdas only find
    // the member inside the given component.
    template <class F, class Owner>
    TypeBuilder& field(std::string name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        using Tr = FieldTraits<F>;
        // The explicit F& return type matters: a deduced one would be a plain F, a copy, and the
        // traits could not write into the component.
        auto get = [member](Component* c) -> F& { return static_cast<T*>(c)->*member; };
        auto cget = [member](const Component* c) -> const F& {
            return static_cast<const T*>(c)->*member;
        };
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Tr::kind;
        f.fromJson = [get](Component* c, const nlohmann::json& j, LoadContext& ctx) {
            return Tr::fromJson(get(c), j, ctx);
        };
        f.fromText = [get](Component* c, std::string_view s) { return Tr::fromText(get(c), s); };
        f.toText = [cget](const Component* c) { return Tr::toText(cget(c)); };
        f.matches = [cget](const Component* c, std::string_view s) {
            return Tr::matches(cget(c), s);
        };
        f.copy = [get, cget](const Component* s, Component* d, const CloneMap& m) {
            Tr::copy(cget(s), get(d), m);
        };
        // std::any_cast needs the exact type, and declaredMember<F, T> asks for F T::*. For a
        // member inherited from a base, &T::x has the type F Base::*, so without this conversion
        // the lookup would return null.
        f.member = static_cast<F T::*>(member);
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A static of the class, shared by every instance; scripts reach it through any instance.
    template <class F>
    TypeBuilder& staticField(std::string name, F* value) {
        using Tr = FieldTraits<F>;
        // fromJson, copy and member stay empty. Every instance uses the same variable, so a clone
        // has nothing to copy, and the wrappers ignore their component argument. The pointer is
        // kept, so the variable must outlive the TypeInfo.
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Tr::kind;
        f.isStatic = true;
        f.fromText = [value](Component*, std::string_view s) { return Tr::fromText(*value, s); };
        f.toText = [value](const Component*) { return Tr::toText(*value); };
        f.matches = [value](const Component*, std::string_view s) { return Tr::matches(*value, s); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A read-only value computed by the component.
    template <class R, class Owner>
    TypeBuilder& property(std::string name, R (Owner::*getter)() const) {
        using V = std::remove_cvref_t<R>;
        using Tr = FieldTraits<V>;
        // Only toText and matches are set. Calling an empty std::function throws, so code that
        // wants to write a field has to test fromText or fromJson first. A getter returning const
        // std::string& uses the traits of std::string, because V drops the reference and const.
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Tr::kind;
        f.toText = [getter](const Component* c) {
            return Tr::toText((static_cast<const T*>(c)->*getter)());
        };
        f.matches = [getter](const Component* c, std::string_view s) {
            return Tr::matches((static_cast<const T*>(c)->*getter)(), s);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The parameter type of the member pointer picks the overload, and with it the ArgKind that
    // parseArg and layout loading check against. A method taking int is recorded as ArgKind::Int.
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)()) {
        return add(std::move(name), ArgKind::None,
                   [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)(int)) {
        // std::get throws std::bad_variant_access when the Arg holds another alternative, even a
        // close one: 2.0f is not accepted for an int. Callers must build the Arg to match
        // MethodInfo::arg.
        return add(std::move(name), ArgKind::Int, [fn](Component& c, const Arg& a) {
            (static_cast<T&>(c).*fn)(std::get<int>(a));
        });
    }
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)(float)) {
        return add(std::move(name), ArgKind::Float, [fn](Component& c, const Arg& a) {
            (static_cast<T&>(c).*fn)(std::get<float>(a));
        });
    }
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)(bool)) {
        return add(std::move(name), ArgKind::Bool, [fn](Component& c, const Arg& a) {
            (static_cast<T&>(c).*fn)(std::get<bool>(a));
        });
    }
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)(std::string)) {
        return add(std::move(name), ArgKind::String, [fn](Component& c, const Arg& a) {
            (static_cast<T&>(c).*fn)(std::get<std::string>(a));
        });
    }
    // The method receives a reference to the string inside the caller's Arg, not a copy, so the
    // reference is good only as long as that Arg.
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)(const std::string&)) {
        return add(std::move(name), ArgKind::String, [fn](Component& c, const Arg& a) {
            (static_cast<T&>(c).*fn)(std::get<std::string>(a));
        });
    }
    // A method with a result, callable by name for its effect (the result is dropped).
    template <class R, class Owner>
    TypeBuilder& method(std::string name, R (Owner::*fn)())
        requires(!std::is_void_v<R> && !std::is_same_v<R, Routine>)
    {
        // The requires clause keeps void methods on the overload above and leaves a Routine result
        // to routine(), which hands it on instead of dropping it.
        return add(std::move(name), ArgKind::None,
                   [fn](Component& c, const Arg&) { (void)(static_cast<T&>(c).*fn)(); });
    }
    // A routine that startRoutine(name) can start.
    template <class Owner>
    TypeBuilder& routine(std::string name, Routine (Owner::*fn)()) {
        MethodInfo m;
        m.name = std::move(name);
        m.isRoutine = true;
        // There are two ways in: routine creates the Routine and gives it to the caller to start,
        // while call starts it on the component itself, so a plain call by name works too. The
        // argument kind stays None.
        m.routine = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
        m.call = [fn](Component& c, const Arg&) { c.startRoutine((static_cast<T&>(c).*fn)()); };
        info_.methods.push_back(std::move(m));
        return *this;
    }

    // The type implements interface I; TypeInfo::as<I> finds it on any component of the type.
    template <class I>
    TypeBuilder& implements() {
        static_assert(std::is_base_of_v<I, T>);
        info_.interfaces.push_back(
            {interfaceKey<I>(), [](Component* c) -> void* { return static_cast<I*>(static_cast<T*>(c)); }});
        return *this;
    }

    // Moves the collected info out, so this must be the last call on a builder.
    TypeInfo build() { return std::move(info_); }

    // The declaration of T as its describe() gives it.
    static TypeInfo described() {
        // Unlike ComponentOf<T>::staticType(), this leaves handlesPress and handlesDrag at their
        // default of true.
        TypeBuilder t(T::kTypeName);
        T::describe(t);
        return t.build();
    }

private:
    TypeBuilder& add(std::string name, ArgKind kind, std::function<void(Component&, const Arg&)> f) {
        MethodInfo m;
        m.name = std::move(name);
        m.arg = kind;
        m.call = std::move(f);
        info_.methods.push_back(std::move(m));
        return *this;
    }
    TypeInfo info_;
};

namespace detail {
using PointerCallback = void (Component::*)(const PointerEvent&);

// A public override changes the member pointer's class; a non-public one is not accessible from
// here, which also means T declared it.
template <class T>
constexpr bool overridesPress() {
    // Naming an inherited member through T gives a pointer to the class that declared it. With no
    // override, &T::onPointerDown has the type PointerCallback; with a public one in T it is void
    // (T::*)(const PointerEvent&), which differs and sets the flag. An override in a class between
    // Component and T counts as well.
    bool any = false;
    if constexpr (requires { &T::onPointerDown; })
        any = any || !std::is_same_v<decltype(&T::onPointerDown), PointerCallback>;
    else
        any = true;
    if constexpr (requires { &T::onPointerUp; })
        any = any || !std::is_same_v<decltype(&T::onPointerUp), PointerCallback>;
    else
        any = true;
    if constexpr (requires { &T::onPointerClick; })
        any = any || !std::is_same_v<decltype(&T::onPointerClick), PointerCallback>;
    else
        any = true;
    return any;
}

// Works like overridesPress, but for the drag callbacks. The two answers are independent: a type
// that overrides only onPointerClick gets true for press and false here, so a drag starting on it
// can go to a view around it.
template <class T>
constexpr bool overridesDrag() {
    bool any = false;
    if constexpr (requires { &T::onBeginDrag; })
        any = any || !std::is_same_v<decltype(&T::onBeginDrag), PointerCallback>;
    else
        any = true;
    if constexpr (requires { &T::onDrag; })
        any = any || !std::is_same_v<decltype(&T::onDrag), PointerCallback>;
    else
        any = true;
    if constexpr (requires { &T::onEndDrag; })
        any = any || !std::is_same_v<decltype(&T::onEndDrag), PointerCallback>;
    else
        any = true;
    return any;
}
}  // namespace detail

// Gives a component class that extends another component class (`Base`, itself declared with
// ComponentOf or this) its own by-name declaration; its describe() declares the base's fields
// and methods too when layouts should reach them.
template <class T, class Base>
class ComponentExtending : public Base {
public:
    // Without these two members T would inherit the ones of Base and report the base's name,
    // fields and methods as its own.
    static const TypeInfo& staticType() { return ComponentOf<T>::staticType(); }
    const TypeInfo& type() const override { return staticType(); }
};

template <class T>
const TypeInfo& ComponentOf<T>::staticType() {
    // Built on the first call and kept for the rest of the program, so references and pointers
    // into it stay valid. The language makes this initialisation happen once even when threads
    // race to it. T::describe() must not ask for T's own staticType(), which would enter the
    // initialisation again.
    static const TypeInfo info = [] {
        TypeBuilder<T> b(T::kTypeName);
        T::describe(b);
        TypeInfo built = b.build();
        built.handlesPress = detail::overridesPress<T>();
        built.handlesDrag = detail::overridesDrag<T>();
        return built;
    }();
    return info;
}

}  // namespace engine
