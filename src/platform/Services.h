#pragma once
// A small service locator: the engine holds one instance of each platform service (the
// preference store, audio, vibration, adverts, analytics), provided by the front-end that
// runs the game, so the game reaches them without knowing which back-end is behind them.
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace platform {

class Services {
public:
    template <class T>
    void Provide(std::shared_ptr<T> service) {
        services_[std::type_index(typeid(T))] = std::static_pointer_cast<void>(std::move(service));
    }
    template <class T>
    T* Get() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The service with its ownership, for a caller that stands another in for a while and
    // puts this one back afterwards.
    template <class T>
    std::shared_ptr<T> Shared() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }
    void Clear() { services_.clear(); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace platform
