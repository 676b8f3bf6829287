/*
 * Registers RawImage's texture name as a plain field and its uv window as a computed list of
 * floats.
 */
#include "platform/ui/RawImage.h"

#include "platform/ClassInfo.h"

namespace platform {

const ClassInfo& RawImage::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<RawImage>("RawImage", &Graphic::StaticClass())
            .Field("texture", &RawImage::texture)
            .Computed("uvRect",
                      [](const RawImage& r) {
                          // The order is x, y, width, height, so an untouched image reports 0, 0,
                          // 1, 1.
                          return std::vector<float>{r.uvRect.x, r.uvRect.y, r.uvRect.z, r.uvRect.w};
                      })
            .Build();
    return info;
}

}  // namespace platform
