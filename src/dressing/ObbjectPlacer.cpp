/*
 * Holds just the class description, built once on first use, with ToPlaceAt as its one registered
 * field.
 */
#include "dressing/ObbjectPlacer.h"

#include "platform/ClassInfo.h"

namespace game {

const platform::ClassInfo& ObbjectPlacer::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<ObbjectPlacer>("ObbjectPlacer", &platform::Behaviour::StaticClass())
            .Field("ToPlaceAt", &ObbjectPlacer::ToPlaceAt)
            .Build();
    return info;
}

}  // namespace game
