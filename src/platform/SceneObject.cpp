/*
 * Keeps the scene tree consistent: who owns which object, in what sibling order, and whether it
 * counts as active. Ownership moves as a unique_ptr between a parent's child list and the engine's
 * roots: detachChild or Take lifts an object out and PutLast appends it elsewhere. Both removals
 * find it with locateIn, starting from an index that may be out of date. SetActive and SetParent
 * finish in refreshActiveInHierarchy, which tells the engine and walks down the tree.
 */
#include "platform/SceneObject.h"

#include <algorithm>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    // Clamping comes before the comparison, so asking for 40 on an object already in layer 31
    // changes nothing and the physics world is not told.
    layer = std::clamp(layer, 0, 31);
    if (layer == layer_) return;
    layer_ = layer;
    // Its colliders were paired under the old layer's rules.
    if (!components_.empty()) engine_.physics().ObjectLayerChanged(*this);
}

SceneObject* SceneObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children()[static_cast<std::size_t>(index)].get();
}

int SceneObject::siblingIndex() const {
    const auto& siblings = parent_ ? parent_->children() : engine_.roots();
    const std::size_t i = locateIn(siblings);
    return i < siblings.size() ? static_cast<int>(i) : -1;
}

// Returns list.size() when the object is absent, which the callers test for. With a hint of 5 and
// two earlier siblings gone, slots 5, 4 and 3 are tried; empty slots simply do not match.
std::size_t SceneObject::locateIn(const std::vector<std::unique_ptr<SceneObject>>& list) const {
    const std::size_t n = list.size();
    if (n == 0) return n;
    // Down from the hint first (earlier siblings leaving shift this one down), then up.
    const std::size_t start = std::min(indexHint_, n - 1);
    for (std::size_t i = start + 1; i-- > 0;)
        if (list[i].get() == this) return indexHint_ = i;
    for (std::size_t i = start + 1; i < n; ++i)
        if (list[i].get() == this) return indexHint_ = i;
    return n;
}

void SceneObject::PutLast(std::vector<std::unique_ptr<SceneObject>>& list, std::unique_ptr<SceneObject> object) {
    // A newcomer may already have been looked at; its new parent can no longer skip a move
    // on the grounds that nothing below it was.
    if (object->parent_) object->parent_->transform_.unfresh();
    object->indexHint_ = list.size();
    list.push_back(std::move(object));
}

std::unique_ptr<SceneObject> SceneObject::Take(std::vector<std::unique_ptr<SceneObject>>& list, SceneObject* object) {
    const std::size_t i = object->locateIn(list);
    if (i >= list.size()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(list[i]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    return owned;
}

// An empty path yields this object. Of several children with the same name only the first is
// followed: for "a/b", if the first "a" has no "b" the result is null, even when a later "a" has
// one.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : current->children())
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

Component* SceneObject::FindComponentByName(std::string_view className) const {
    for (const auto& c : components_)
        if (!c->destroyPending() && c->classInfo().IsA(className)) return c.get();
    return nullptr;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.object_ = this;
    components_.push_back(std::move(component));
    forgetLookups();
    engine_.onAttached(*this, ref);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void SceneObject::refreshActiveInHierarchy() {
    const bool now = activeSelf_ && !destroyPending_ && (parent_ ? parent_->activeInHierarchy_ : true);
    // An unchanged flag ends the walk, since the objects below depend on this one only through it.
    // Otherwise it is stored before the children are visited, because they read it.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    engine_.onObjectActiveChanged(*this, now);
    for (std::size_t i = 0; i < children().size(); ++i) children()[i]->refreshActiveInHierarchy();
}

// Searches children_ directly, as children() would close the gaps after each removal. From A, B,
// C, taking B leaves A, empty, C with gaps_ at 1; taking C next just shortens the list.
std::unique_ptr<SceneObject> SceneObject::detachChild(SceneObject* child) {
    const std::size_t i = child->locateIn(children_);
    if (i >= children_.size()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(children_[i]);
    if (i + 1 == children_.size())
        children_.pop_back();  // the last child (destruction goes last to first): no gap
    else
        ++gaps_;
    return owned;
}

void SceneObject::closeGaps() const {
    std::erase(children_, nullptr);
    gaps_ = 0;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    if (newParent == this || (newParent && newParent->IsChildOf(*this))) return;  // would make a cycle

    // The world pose has to be read before parent_ changes, because afterwards the transform would
    // answer relative to the new parent.
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();

    std::unique_ptr<SceneObject> self;
    if (parent_) {
        self = parent_->detachChild(this);
    } else {
        self = Take(engine_.roots_, this);
    }
    if (!self) return;
    parent_ = newParent;
    if (newParent) {
        persistent_ = false;
        PutLast(newParent->children_, std::move(self));
    } else {
        PutLast(engine_.roots_, std::move(self));
    }

    if (keepWorldPose) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        const Vec3 parentScale = newParent ? newParent->transform().lossyScale() : Vec3(1);
        Vec3 local = worldScale;
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. A parent axis of
        // 0 cannot be divided by, so the world value is used as it is.
        for (int i = 0; i < 3; ++i) local[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
        transform_.setLocalScale(local);
    } else {
        transform_.markDirty();
    }
    refreshActiveInHierarchy();
}

}  // namespace platform
