#pragma once
// The one event type: a list of listeners called in the order they were connected.
//
// A listener that may end before the signal connects with Connect and keeps the Connection it
// returns; the connection ends with that handle (when it is destroyed, moved over or told to
// Disconnect), so a dead listener is never called. A listener that lives as long as the
// signal's owner (a button's own click handler, set up by the scene that holds the button)
// uses AddListener, and ends with the signal.
//
// Rules while Invoke runs (tests/platform/SignalTest.cpp holds them):
// - a listener connected during the call is first called by the next Invoke;
// - a connection that ends before its turn is not called;
// - RemoveAllListeners empties the list for later calls, but the call under way still
//   reaches the listeners it started with (a press is dispatched whole);
// - the signal may be destroyed by one of its listeners: the call stops there, safely.
// Connections may outlive their signal; ending them then does nothing.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace signal_detail {

struct SlotBase {
    bool ended = false;  // never to be called again
    bool listed = true;  // still in the signal's list for later calls
};

struct ListBase {
    std::vector<std::shared_ptr<SlotBase>> slots;
    bool alive = true;  // false once the signal is gone
    void Remove(const SlotBase* slot) {
        for (auto it = slots.begin(); it != slots.end(); ++it) {
            if (it->get() == slot) {
                slots.erase(it);
                return;
            }
        }
    }
    void Clear() {
        for (auto& slot : slots) slot->listed = false;
        slots.clear();
    }
    void EndAll() {
        alive = false;
        for (auto& slot : slots) slot->ended = true;
    }
};

}  // namespace signal_detail

// Ends one listener's connection when it goes. Move-only; a default one is connected to
// nothing.
class Connection {
public:
    Connection() = default;
    ~Connection() { Disconnect(); }
    Connection(Connection&& other) noexcept : list_(std::move(other.list_)), slot_(std::move(other.slot_)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            list_ = std::move(other.list_);
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Disconnect() {
        if (auto slot = slot_.lock()) {
            slot->ended = true;
            slot->listed = false;
            if (auto list = list_.lock()) list->Remove(slot.get());
        }
        list_.reset();
        slot_.reset();
    }
    bool connected() const {
        auto slot = slot_.lock();
        return slot && slot->listed && !slot->ended && !list_.expired();
    }

private:
    template <class...>
    friend class Signal;
    Connection(std::weak_ptr<signal_detail::ListBase> list, std::weak_ptr<signal_detail::SlotBase> slot)
        : list_(std::move(list)), slot_(std::move(slot)) {}

    std::weak_ptr<signal_detail::ListBase> list_;
    std::weak_ptr<signal_detail::SlotBase> slot_;
};

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    ~Signal() { list_->EndAll(); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // A listener whose Connection the caller keeps; an empty listener connects nothing.
    [[nodiscard]] Connection Connect(Listener listener) {
        auto slot = add(std::move(listener));
        if (!slot) return {};
        return Connection(list_, slot);
    }
    // A listener that lasts as long as the signal.
    void AddListener(Listener listener) { add(std::move(listener)); }

    void RemoveAllListeners() { list_->Clear(); }
    std::size_t listenerCount() const { return list_->slots.size(); }

    void Invoke(Args... args) const {
        if (list_->slots.empty()) return;
        // The copies keep the list and each listener alive through the call, whatever the
        // listeners do to this signal or to themselves.
        const auto list = list_;
        const auto snapshot = list->slots;
        for (const auto& base : snapshot) {
            if (!list->alive) return;
            if (base->ended) continue;
            static_cast<const Slot&>(*base).listener(args...);
        }
    }

private:
    struct Slot : signal_detail::SlotBase {
        explicit Slot(Listener l) : listener(std::move(l)) {}
        Listener listener;
    };

    std::shared_ptr<Slot> add(Listener listener) {
        if (!listener) return nullptr;
        auto slot = std::make_shared<Slot>(std::move(listener));
        list_->slots.push_back(slot);
        return slot;
    }

    std::shared_ptr<signal_detail::ListBase> list_ = std::make_shared<signal_detail::ListBase>();
};

}  // namespace platform
