/*
 * Turns Bullet's contact manifolds into begin, stay and end trigger calls on behaviours. After the
 * simulation, collectContacts compares the pairs touching now with the list kept from the last
 * step and fills events, which deliverEvents hands to both colliders through deliver and send.
 * When a collider leaves the world, endContactsOf queues its ends in pendingEnds, delivered after
 * the step's events or at the start of the next step. The contact list must stay sorted by key,
 * because the comparison walks both lists just once.
 */
#include "platform/physics/PhysicsWorldInternal.h"

#include <algorithm>

namespace platform {

namespace {

bool Dying(const Collider& c) { return c.destroyPending() || c.object().destroyPending(); }

// The order of the ids does not matter: 7 and 3, or 3 and 7, both give 3 in the high half and 7 in
// the low half.
std::uint64_t PairKey(std::uint32_t idA, std::uint32_t idB) {
    return (std::uint64_t(std::min(idA, idB)) << 32) | std::max(idA, idB);
}

}  // namespace

void PhysicsWorld::Impl::endContactsOf(Collider& c) {
    const bool silent = Dying(c);
    // remove_if keeps the remaining contacts in order, so the list stays sorted for the next
    // comparison. If either collider is dying, the contact goes without an end event.
    auto gone = std::remove_if(contacts.begin(), contacts.end(), [&](const Contact& k) {
        if (k.a != &c && k.b != &c) return false;
        Collider* other = k.a == &c ? k.b : k.a;
        if (!silent && !Dying(*other)) pendingEnds.push_back({EventType::End, Ref<Collider>(k.a), Ref<Collider>(k.b)});
        return true;
    });
    contacts.erase(gone, contacts.end());
}

void PhysicsWorld::Impl::collectContacts() {
    found.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // A rigid body's user pointer holds a Rigidbody, so the tag must be checked before the
        // casts below.
        if (o0->getUserIndex() != detail::kColliderTag || o1->getUserIndex() != detail::kColliderTag) continue;
        auto* a = static_cast<Collider*>(o0->getUserPointer());
        auto* b = static_cast<Collider*>(o1->getUserPointer());
        if (!a->isTrigger() && !b->isTrigger()) continue;
        bool touching = false;
        // Bullet also keeps points for shapes that are near but still apart; only a distance of
        // zero or less counts as touching.
        for (int j = 0; j < points && !touching; ++j) touching = m->getContactPoint(j).getDistance() <= 0.f;
        if (!touching) continue;
        if (a->id_ > b->id_) std::swap(a, b);
        found.push_back({PairKey(a->id_, b->id_), a, b});
    }
    std::sort(found.begin(), found.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
    // A pair found twice would otherwise give a second event in the merge below.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                found.end());

    events.clear();
    auto event = [&](EventType type, const Contact& k) {
        events.push_back({type, Ref<Collider>(k.a), Ref<Collider>(k.b)});
    };
    std::size_t i = 0, j = 0;
    // With old keys {1, 3} and new keys {3, 5}, this gives End for 1, Stay for 3 and Begin for 5.
    while (i < contacts.size() || j < found.size()) {
        if (j == found.size() || (i < contacts.size() && contacts[i].key < found[j].key)) {
            event(EventType::End, contacts[i++]);
        } else if (i == contacts.size() || found[j].key < contacts[i].key) {
            event(EventType::Begin, found[j++]);
        } else {
            event(EventType::Stay, found[j++]);
            ++i;
        }
    }
    contacts.swap(found);
}

void PhysicsWorld::Impl::deliver(Event& e) {
    // An event found this step reaches both sides even if a hook on the first side takes
    // the second out of the world: its end follows, so begins and ends always pair up.
    // Objects on their way out hear nothing more.
    auto live = [&]() -> bool {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        return a && b && !Dying(*a) && !Dying(*b);
    };
    if (!live()) return;
    send(*e.a.get(), e.b, e.type, live);
    if (!live()) return;
    send(*e.b.get(), e.a, e.type, live);
}

template <class Live>
void PhysicsWorld::Impl::send(Collider& self, const Ref<Collider>& other, EventType type, Live& live) {
    receivers.clear();
    auto gather = [&](SceneObject& o) {
        for (const auto& comp : o.components())
            if (auto* beh = comp->asBehaviour()) receivers.emplace_back(beh);
    };
    gather(self.object());
    // A collider already out of the world has no proxy to remember its carrier, so its parents are
    // searched instead.
    Rigidbody* carrier = self.proxy_ ? self.proxy_->carrier : CarrierOf(self);
    if (carrier && &carrier->object() != &self.object()) gather(carrier->object());
    const std::size_t count = receivers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* beh = receivers[i].get();
        if (!beh || !beh->started() || !beh->isActiveAndEnabled() || beh->destroyPending()) continue;
        // Checked again before each hook, since the one before may have destroyed either collider;
        // this also keeps the dereference below valid.
        if (!live()) return;
        Collider& o = *other.get();
        switch (type) {
            case EventType::Begin: beh->OnTriggerBegin(o); break;
            case EventType::Stay: beh->OnTriggerStay(o); break;
            case EventType::End: beh->OnTriggerEnd(o); break;
        }
    }
}

void PhysicsWorld::Impl::deliverPendingEnds() {
    // End hooks may end further contacts; keep going until none are left.
    while (!pendingEnds.empty()) {
        // Hooks may append to pendingEnds, which would invalidate a loop running over it directly.
        std::vector<Event> batch;
        batch.swap(pendingEnds);
        for (Event& e : batch) deliver(e);
    }
}

void PhysicsWorld::Impl::deliverEvents() {
    // Hooks may add colliders and so reuse the scratch list: deliver from a copy.
    std::vector<Event> batch;
    batch.swap(events);
    for (Event& e : batch) deliver(e);
    // Hands the emptied buffer back, so its capacity serves the next step.
    batch.clear();
    events.swap(batch);
    deliverPendingEnds();
}

}  // namespace platform
