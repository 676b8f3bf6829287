#pragma once
// Level tracking hooks, called at level start and level complete in Classical mode. No
// tracking back-end is attached, so both do nothing.

namespace game::OrvaneSDK {

class Tracking {
public:
    static void TrackLevelStart(int /*lvl*/) {}
    static void TrackLevelComplete(int /*lvl*/) {}
};

}  // namespace game::OrvaneSDK
