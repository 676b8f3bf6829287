#include "platform/render/Renderer.h"

namespace platform {

const ClassInfo& Renderer::StaticClass() {
    static const ClassInfo info = ClassBuilder<Renderer>("Renderer", &Component::StaticClass()).Build();
    return info;
}

}  // namespace platform
