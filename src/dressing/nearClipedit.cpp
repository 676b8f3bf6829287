/*
 * Fills two text fields from the camera's lens at start, then on each update parses their text and
 * copies the numbers back to the lens. The two float members sit in between and carry the values
 * from one update to the next.
 */
#include "dressing/nearClipedit.h"

#include <charconv>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/ClassInfo.h"
#include "platform/render/VirtualCamera.h"
#include "platform/NumberParse.h"
#include "platform/ui/InputField.h"

namespace game {

const platform::ClassInfo& nearClipedit::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<nearClipedit>("nearClipedit", &platform::Behaviour::StaticClass())
            .Field("nearvalue", &nearClipedit::nearvalue)
            .Field("farValue", &nearClipedit::farValue)
            .Build();
    return info;
}

namespace {

// The whole text as a finite number; a half-typed or stray entry is no number at all.
bool ParseNumber(const std::string& text, float* out) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && *first == ' ') ++first;
    while (last > first && last[-1] == ' ') --last;
    // Empty or all spaces counts as no number.
    if (first == last) return false;
    float value = 0;
    auto [end, error] = platform::FromChars(first, last, value);
    // The parse must use up the whole text: "0.3x" stops at the x and is refused, as are
    // infinities and NaN. The output is written only past this test.
    if (error != std::errc() || end != last || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

}  // namespace

void nearClipedit::OnStart() {
    auto* c = cam.get();
    if (!c) return;
    nearvalue = c->lens.nearClipPlane;
    farValue = c->lens.farClipPlane;
    // The default format gives the shortest text that reads back as the same float, so the first
    // update leaves the lens unchanged.
    if (auto* f = NearInput.get()) f->setText(fmt::format("{}", nearvalue));
    if (auto* f = FarInput.get()) f->setText(fmt::format("{}", farValue));
}

void nearClipedit::OnUpdate() {
    // Text that is not a number keeps the last good value.
    if (auto* f = NearInput.get()) ParseNumber(f->text(), &nearvalue);
    if (auto* f = FarInput.get()) ParseNumber(f->text(), &farValue);
    auto* c = cam.get();
    if (!c) return;
    if (c->lens.nearClipPlane != nearvalue) c->lens.nearClipPlane = nearvalue;
    if (c->lens.farClipPlane != farValue) c->lens.farClipPlane = farValue;
}

}  // namespace game
