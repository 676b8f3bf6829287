// Driver commands that read the game: behaviour fields, objects, texts, analytics, activity.
#include <climits>
#include <string>

#include <fmt/format.h>

#include "DriverCommands.h"
#include "DriverHost.h"
#include "game/Game.h"
#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"

namespace app {

namespace {

// Written as [x, y, z], so a script picks the parts by position.
Answer Vector(const platform::Vec3& v) { return Answer::array({v.x, v.y, v.z}); }

// Used in GetCommand's error message; an object without components gives "none", so the message
// still reads as a sentence.
std::string ComponentNames(const platform::SceneObject& object) {
    std::string names;
    for (const auto& c : object.components()) {
        if (!names.empty()) names += ", ";
        names += c->typeName();
    }
    return names.empty() ? "none" : names;
}

// What a player sees of the UI parts on one object.
Answer UiState(const platform::SceneObject& object) {
    // Starts as an object so that one with no UI parts answers {} rather than null. A key is
    // present only if its component is.
    Answer ui = Answer::object();
    // Both kinds of text share the "text" key; when an object carries both, the Text wins and the
    // WorldText is not reported.
    if (auto* text = object.GetComponent<platform::Text>())
        ui["text"] = text->text;
    else if (auto* label = object.GetComponent<platform::WorldText>())
        ui["text"] = label->text;
    if (auto* image = object.GetComponent<platform::Image>()) ui["fillAmount"] = image->fillAmount();
    if (auto* slider = object.GetComponent<platform::Slider>()) ui["value"] = slider->value();
    if (auto* field = object.GetComponent<platform::InputField>()) ui["input"] = field->text();
    if (auto* selectable = object.GetComponent<platform::Selectable>())
        ui["interactable"] = selectable->IsInteractable();
    return ui;
}

// Entries from index `since` on, of a list whose first `dropped` entries are no longer kept.
template <class List>
Answer Since(const List& entries, std::uint64_t total, std::int64_t since) {
    Answer out = Answer::array();
    // `total` counts every entry ever made, so what is no longer in the list was dropped from its
    // front. With 150 made and 100 kept, 50 are gone.
    const std::uint64_t dropped = total - entries.size();
    // Turns a running number into a position in the kept list. With 50 dropped, `since` 120 starts
    // at position 70, while 30 starts at 0 because entries 30 to 49 are gone. Comparing first
    // keeps the unsigned subtraction from wrapping; callers ensure that `since` is not negative.
    const std::uint64_t from = static_cast<std::uint64_t>(since) > dropped ? static_cast<std::uint64_t>(since) - dropped
                                                                           : 0;
    // A `since` at or past the total starts beyond the end and gives an empty array, not an error.
    for (std::uint64_t i = from; i < entries.size(); ++i) out.push_back(Answer(entries[static_cast<std::size_t>(i)]));
    return out;
}

// "sound" matches "sound.play" and "sound.stop"; "sound.play" matches only itself.
bool KindMatches(const std::string& kind, const std::string& filter) {
    if (kind == filter) return true;
    // The length test comes first so that the index of the dot is within the string. Requiring the
    // dot keeps "sound" from matching a kind such as "soundtrack.play".
    return kind.size() > filter.size() && kind.compare(0, filter.size(), filter) == 0 && kind[filter.size()] == '.';
}

}  // namespace

Answer GetCommand(DriverSession& session, const DriverArgs& args) {
    const std::string path = args.String("path");
    const std::string name = args.String("component");
    // Absent means every field the class lists; an empty list is taken literally and gives no
    // fields.
    const auto wanted = args.OptStringList("fields");
    const platform::SceneObject& object = session.ObjectAt(path);
    const platform::Component* component = object.FindComponentByName(name);
    if (!component)
        throw CommandError(
            fmt::format("\"{}\" has no component \"{}\" (it has: {})", path, name, ComponentNames(object)));
    const platform::ClassInfo& info = component->classInfo();
    const std::vector<std::string> names = wanted ? *wanted : info.FieldNames();
    Answer fields = Answer::object();
    for (const auto& field : names) {
        const auto* getter = info.FindField(field);
        // One unknown name fails the whole command, so a script never gets a partial answer that
        // hides a misspelt field.
        if (!getter) throw CommandError(fmt::format("{} has no field \"{}\"", info.name(), field));
        // Answer keeps insertion order, so the fields come back in the order asked for, or in the
        // class's own order.
        fields[field] = (*getter)(*component);
    }
    return Answer{{"component", std::string(info.name())}, {"fields", std::move(fields)}};
}

Answer ObjectCommand(DriverSession& session, const DriverArgs& args) {
    const std::string path = args.String("path");
    auto& engine = session.engine();
    const platform::SceneObject& object = session.ObjectAt(path);
    Answer children = Answer::array();
    // Children are given as full paths, ready to be used as "path" in the next command.
    for (const auto& child : object.children()) children.push_back(engine.PathOf(*child));
    Answer components = Answer::array();
    // Runs parallel to `components`: entry i of one belongs to entry i of the other, so both must
    // be filled in the same loop.
    Answer enabled = Answer::array();
    for (const auto& c : object.components()) {
        components.push_back(std::string(c->typeName()));
        enabled.push_back(c->enabled());
    }
    return Answer{{"path", engine.PathOf(object)},
                  {"active", object.activeSelf()},
                  {"activeInHierarchy", object.activeInHierarchy()},
                  {"position", Vector(object.transform().position())},
                  {"scale", Vector(object.transform().localScale())},
                  {"tag", object.tag()},
                  {"children", std::move(children)},
                  {"components", std::move(components)},
                  {"enabled", std::move(enabled)},
                  {"ui", UiState(object)}};
}

Answer FindObjectsCommand(DriverSession& session, const DriverArgs& args) {
    // After this check exactly one field is present, which is what lets the visitor below
    // dereference `component` whenever `name` is empty.
    if (args.Has("name") == args.Has("component")) throw CommandError("expected one of \"name\" or \"component\"");
    const auto name = args.OptString("name");
    const auto component = args.OptString("component");
    auto& engine = session.engine();
    Answer paths = Answer::array();
    Answer active = Answer::array();
    engine.visit([&](platform::SceneObject& object) {
        // Names must match in full. Finding nothing is not an error: both arrays come back empty.
        const bool match = name ? object.name() == *name : object.FindComponentByName(*component) != nullptr;
        if (!match) return;
        paths.push_back(engine.PathOf(object));
        // Inactive matches are reported too; this array, parallel to `paths`, tells them apart.
        active.push_back(object.activeInHierarchy());
    });
    return Answer{{"paths", std::move(paths)}, {"active", std::move(active)}};
}

Answer TextsCommand(DriverSession& session, const DriverArgs&) {
    auto& engine = session.engine();
    Answer texts = Answer::array();
    engine.visit([&](platform::SceneObject& object) {
        // Only what is showing counts: an object hidden by itself or by a parent is skipped here,
        // and a disabled text on a visible object is skipped below.
        if (!object.activeInHierarchy()) return;
        // Every text component gives its own entry, so one path can appear several times.
        for (const auto* text : object.GetComponents<platform::Text>())
            if (text->enabled()) texts.push_back({{"path", engine.PathOf(object)}, {"text", text->text}});
        for (const auto* label : object.GetComponents<platform::WorldText>())
            if (label->enabled()) texts.push_back({{"path", engine.PathOf(object)}, {"text", label->text}});
    });
    return Answer{{"texts", std::move(texts)}};
}

Answer EventsCommand(DriverSession& session, const DriverArgs& args) {
    const std::int64_t since = args.OptInt("since", 0, INT64_MAX).value_or(0);
    auto* analytics = session.engine().services().Get<platform::AnalyticsService>();
    if (!analytics) throw CommandError("the game runs without an analytics service");
    // "count" includes reports no longer kept, so passing it as the next "since" yields just the
    // reports made after this answer.
    return Answer{{"events", Since(analytics->reports(), analytics->reportCount(), since)},
                  {"count", analytics->reportCount()}};
}

Answer LogCommand(DriverSession& session, const DriverArgs& args) {
    const std::int64_t since = args.OptInt("since", 0, INT64_MAX).value_or(0);
    const auto kind = args.OptString("kind");
    const auto& activity = session.engine().activity();
    const auto& entries = activity.entries();
    // Cut by index before filtering by kind, so "since" counts entries of all kinds and means the
    // same with or without a filter.
    Answer log = Since(entries, activity.total(), since);
    if (kind) {
        // With a filter, entries that are not objects or have no "kind" are left out, unless the
        // filter is itself the empty string. The kept ones are moved, since the old list is
        // replaced right after.
        Answer kept = Answer::array();
        for (auto& entry : log)
            if (entry.is_object() && KindMatches(entry.value("kind", ""), *kind)) kept.push_back(std::move(entry));
        log = std::move(kept);
    }
    // The total of all entries rather than the number returned, so it remains right as the next
    // "since" even when the filter kept nothing.
    return Answer{{"log", std::move(log)}, {"count", activity.total()}};
}

}  // namespace app
