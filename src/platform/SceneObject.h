#pragma once
// A node of the scene graph: name, tag, layer, active flag, transform, children, components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace platform {

class Engine;

class SceneObject : public Lifetime {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    Engine& engine() const { return engine_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Physics layer, 0 to 31.
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // --- hierarchy ---
    SceneObject* parent() const { return parent_; }
    // Moves this object under a new parent (null for the scene root). With keepWorldPose the
    // object stays where it is in the world; otherwise its local pose is kept.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children().size()); }
    SceneObject* child(int index) const;
    const std::vector<std::unique_ptr<SceneObject>>& children() const {
        if (gaps_ != 0) closeGaps();
        return children_;
    }
    int siblingIndex() const;
    // Direct or nested child by a "/"-separated path of names, or null.
    SceneObject* FindChild(std::string_view path) const;
    bool IsChildOf(const SceneObject& ancestor) const;

    // Survives scene loads (only meaningful for root objects).
    bool persistent() const { return persistent_; }

    // --- components ---
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children())
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // First component whose class is, or derives from, the named class.
    Component* FindComponentByName(std::string_view className) const;

    bool destroyPending() const { return destroyPending_; }

private:
    friend class Engine;
    friend class Transform;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children()) child->collectInChildren<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> component);
    void refreshActiveInHierarchy();
    std::unique_ptr<SceneObject> detachChild(SceneObject* child);
    // Sibling lists (children and the engine's roots) keep hierarchy order. Each object
    // remembers where it was put, and removals before it only move it down, so it is found
    // near that place instead of by a walk through a street of thousands of objects.
    static void PutLast(std::vector<std::unique_ptr<SceneObject>>& list, std::unique_ptr<SceneObject> object);
    static std::unique_ptr<SceneObject> Take(std::vector<std::unique_ptr<SceneObject>>& list, SceneObject* object);
    std::size_t locateIn(const std::vector<std::unique_ptr<SceneObject>>& list) const;

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object joins the scene
    bool persistent_ = false;
    bool destroyPending_ = false;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    // A child that leaves from the middle leaves an empty slot behind, closed up the next time
    // the children are looked at: a game may take a hundred children out of a parent of
    // thousands in one step, and shifting the rest up after each would cost more than the
    // step itself. Only children() and the members below ever see the slots.
    void closeGaps() const;
    mutable std::vector<std::unique_ptr<SceneObject>> children_;
    mutable std::size_t gaps_ = 0;
    mutable std::size_t indexHint_ = 0;  // where this object last was among its siblings
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
