#pragma once
// Base of everything attached to a scene object: behaviours, colliders, renderers, UI parts.
#include <string_view>

#include "platform/Ref.h"

namespace platform {

class Behaviour;
class ClassInfo;
class SceneObject;
class Transform;

class Component : public Lifetime {
public:
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    // False only for a component made on its own, outside any object.
    bool isAttached() const { return object_ != nullptr; }
    Transform& transform() const;

    // Whether the component itself is switched on. Components without an enabled state
    // (e.g. transforms) ignore it.
    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Name and inspectable fields of the concrete class.
    virtual const ClassInfo& classInfo() const { return StaticClass(); }
    static const ClassInfo& StaticClass();
    std::string_view typeName() const;

    // The component as a behaviour, or null. The engine asks this of every component it
    // switches on, off or destroys; a virtual call costs far less than a cast that walks the
    // class hierarchy.
    virtual Behaviour* asBehaviour() { return nullptr; }

    // Whether the component is scheduled for destruction at the end of this frame.
    bool destroyPending() const { return destroyPending_; }

protected:
    Component() = default;

    // Hooks for engine-side subclasses; behaviours get richer ones.
    virtual void onAttached() {}
    virtual void onActiveChanged(bool /*activeAndEnabled*/) {}
    virtual void onDetached() {}

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool destroyPending_ = false;
};

}  // namespace platform

// Declares the class table of a component class. Define StaticClass() in the .cpp file, with
// ClassBuilder (ClassInfo.h).
#define PLATFORM_CLASS(Class)                                                         \
public:                                                                               \
    static const ::platform::ClassInfo& StaticClass();                                \
    const ::platform::ClassInfo& classInfo() const override { return StaticClass(); } \
                                                                                      \
private:
