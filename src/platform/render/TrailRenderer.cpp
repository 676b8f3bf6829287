#include "platform/render/TrailRenderer.h"

#include "platform/ClassInfo.h"
#include "platform/Engine.h"

namespace platform {

const ClassInfo& TrailRenderer::StaticClass() {
    static const ClassInfo info = ClassBuilder<TrailRenderer>("TrailRenderer", &Behaviour::StaticClass())
                                      .Field("emitting", &TrailRenderer::emitting)
                                      .Field("time", &TrailRenderer::time)
                                      .Field("startWidth", &TrailRenderer::startWidth)
                                      .Field("endWidth", &TrailRenderer::endWidth)
                                      .Field("startColor", &TrailRenderer::startColor)
                                      .Field("endColor", &TrailRenderer::endColor)
                                      .Computed("pointCount", [](const TrailRenderer& t) { return t.points().size(); })
                                      .Build();
    return info;
}

TrailRenderer::~TrailRenderer() {
    if (activeSlot_ != ActiveList<TrailRenderer>::npos) ActiveListOf(*this).Remove(this, activeSlot_);
}

void TrailRenderer::OnEnable() { ActiveListOf(*this).Add(this, activeSlot_); }

void TrailRenderer::OnDisable() {
    ActiveListOf(*this).Remove(this, activeSlot_);
    // A trail that comes back on starts fresh rather than drawing a line across the gap.
    points_.clear();
}

float TrailRenderer::AgeOf(const TrailPoint& p) const { return static_cast<float>(now_ - p.time); }

void TrailRenderer::OnLateUpdate() { Record(transform().position(), engine().time().time); }

void TrailRenderer::Record(const Vec3& position, double now) {
    now_ = now;
    while (!points_.empty() && now - points_.back().time > time) points_.pop_back();
    if (!emitting) return;
    // The newest point is a live head that follows the object; it becomes a kept point once it
    // is minVertexDistance away from the previous kept one, however small each frame's step.
    if (points_.size() < 2 || glm::length(position - points_[1].position) >= minVertexDistance)
        points_.push_front({position, now});
    else
        points_.front() = {position, now};
}

}  // namespace platform
