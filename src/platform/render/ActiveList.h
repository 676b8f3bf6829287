#pragma once
// A list of the live, active members of one component class, so the renderer and camera
// lookups do not walk the whole scene graph every frame. Members add themselves when they
// become active and enabled and remove themselves when they stop being so or die; removal
// swaps the last member into the gap, so both are O(1) and order is not preserved.
#include <cstddef>
#include <vector>

namespace platform {

template <class T>
class ActiveList {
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

}  // namespace platform
