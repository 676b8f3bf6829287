#pragma once
// Field values as the automation driver and the in-game inspector read them: plain JSON for
// numbers, text, vectors, colours, lists and references (a scene object or component as its
// path). Included where inspection is used: class tables (ClassInfo.h) and the inspector.
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class Component;
class SceneObject;

// Path of an object for inspection ("Canvas/Panel[1]/Label"), or null for none.
nlohmann::json InspectObjectPath(const SceneObject* object);
nlohmann::json InspectComponentPath(const Component* component);

// --- value conversion for inspection ----------------------------------------------------------
template <class T>
nlohmann::json Inspect(const T& value);

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
}  // namespace detail

template <class T>
nlohmann::json Inspect(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return nlohmann::json::array({value.x, value.y});
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return nlohmann::json::array({value.x, value.y, value.z});
    } else if constexpr (std::is_same_v<T, Quat>) {
        return nlohmann::json::array({value.x, value.y, value.z, value.w});
    } else if constexpr (std::is_same_v<T, Color>) {
        return nlohmann::json::array({value.r, value.g, value.b, value.a});
    } else if constexpr (detail::IsVector<T>::value) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : value) out.push_back(Inspect(item));
        return out;
    } else if constexpr (detail::IsRef<T>::value) {
        return Inspect(value.get());
    } else if constexpr (std::is_pointer_v<T>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_base_of_v<SceneObject, Pointee>)
            return InspectObjectPath(value);
        else if constexpr (std::is_base_of_v<Component, Pointee>)
            return InspectComponentPath(value);
        else
            return value ? nlohmann::json("<pointer>") : nlohmann::json(nullptr);
    } else {
        return nlohmann::json("<not inspectable>");
    }
}

}  // namespace platform
