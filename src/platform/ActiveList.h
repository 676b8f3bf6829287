#pragma once
// A list of the live, active members of one component class, so the renderer, the UI and the
// camera lookups do not walk the whole scene graph every frame. Members add themselves when
// they become active and enabled and remove themselves when they stop being so or die; removal
// swaps the last member into the gap, so both are O(1) and order is not preserved.
//
// Each engine keeps its own lists (ActiveComponents), so two engines never see each other's
// objects and a test's objects do not outlive its engine.
#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

class ActiveListBase {
public:
    virtual ~ActiveListBase() = default;
};

template <class T>
class ActiveList : public ActiveListBase {
public:
    void Add(T* item, std::size_t& slot) {
        if (slot != npos) return;
        slot = items_.size();
        items_.push_back(item);
    }
    void Remove(T* item, std::size_t& slot) {
        if (slot == npos || slot >= items_.size() || items_[slot] != item) {
            slot = npos;
            return;
        }
        T* last = items_.back();
        items_[slot] = last;
        last->activeSlot_ = slot;
        items_.pop_back();
        slot = npos;
    }
    const std::vector<T*>& items() const { return items_; }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    std::vector<T*> items_;
};

// One engine's lists, one per component class that keeps one.
class ActiveComponents {
public:
    template <class T>
    ActiveList<T>& Of() const {
        const std::size_t id = ClassSlot<T>();
        if (id >= lists_.size()) lists_.resize(id + 1);
        if (!lists_[id]) lists_[id] = std::make_unique<ActiveList<T>>();
        return static_cast<ActiveList<T>&>(*lists_[id]);
    }

private:
    static std::size_t NextClassSlot();
    template <class T>
    static std::size_t ClassSlot() {
        static const std::size_t slot = NextClassSlot();
        return slot;
    }
    // Made on first use, so a lookup through a const engine can still find an empty list.
    mutable std::vector<std::unique_ptr<ActiveListBase>> lists_;
};

}  // namespace platform
