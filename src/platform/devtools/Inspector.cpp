/*
 * Flattens the engine's scene into rows, keeps a selection among them and turns both into text
 * lines for an overlay. The row list is rebuilt from the live scene on each call, so a row number
 * holds only for the list it came from; what lasts between calls is the selected object and the
 * set of open ones. Moving, selecting by path and toggling change that state. Building the lines
 * reads it, picks the rows near the selection, then prints fields by passing each getter's JSON
 * through the shortener.
 */
#include "platform/devtools/Inspector.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"

namespace platform {

namespace {

// An object stays in the open set while an ancestor is folded, so its branch reappears as it was
// once that ancestor opens again.
void ListRows(const SceneObject& object, int depth, const std::unordered_set<const SceneObject*>& open,
              std::vector<Inspector::Row>& out) {
    const bool isOpen = open.count(&object) != 0;
    out.push_back({const_cast<SceneObject*>(&object), depth, isOpen});
    if (!isOpen) return;
    for (const auto& child : object.children()) ListRows(*child, depth + 1, open, out);
}

std::string ShortValue(const nlohmann::json& v) {
    if (v.is_null()) return "none";
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    // Must come before the general number test, which floats pass too; integers then print in
    // full.
    if (v.is_number_float()) return fmt::format("{:.3f}", v.get<double>());
    if (v.is_number()) return v.dump();
    if (v.is_string()) return fmt::format("\"{}\"", v.get<std::string>());
    if (v.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            // Six elements are shown, then the total: nine numbers give "[1, 2, 3, 4, 5, 6, ... 9
            // in all]", while exactly six print whole. Nested arrays are cut the same way.
            if (i == 6) {
                out += fmt::format("... {} in all", v.size());
                break;
            }
            out += ShortValue(v[i]);
        }
        out += "]";
        return out;
    }
    return v.dump();
}

}  // namespace

std::vector<Inspector::Row> Inspector::Rows() const {
    std::vector<Row> rows;
    for (const auto& root : engine_.roots()) ListRows(*root, 0, open_, rows);
    return rows;
}

SceneObject* Inspector::selected() const { return selected_.get(); }

// Gives -1 when nothing is selected, and also when the selected object sits inside a folded branch
// and so has no row.
int Inspector::selectedRow(const std::vector<Row>& rows) const {
    const SceneObject* s = selected_.get();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].object == s) return static_cast<int>(i);
    return -1;
}

void Inspector::SelectFirst() { selected_ = engine_.roots().empty() ? nullptr : engine_.roots().front().get(); }

void Inspector::Move(int step) {
    const std::vector<Row> rows = Rows();
    if (rows.empty()) {
        selected_ = nullptr;
        return;
    }
    const int at = selectedRow(rows);
    // Without a visible selection any step lands on row 0. Otherwise the ends hold: row 8 of 10
    // moved by 3 stops at 9.
    const int next = std::clamp(at < 0 ? 0 : at + step, 0, static_cast<int>(rows.size()) - 1);
    selected_ = rows[static_cast<std::size_t>(next)].object;
}

void Inspector::openPathTo(SceneObject* object) {
    // Starts at the parent, so the object's own children stay folded or open as they were.
    for (SceneObject* up = object ? object->parent() : nullptr; up; up = up->parent()) open_.insert(up);
}

bool Inspector::Select(std::string_view path) {
    SceneObject* object = engine_.FindByPath(path);
    // An unknown path leaves the selection and the folding untouched.
    if (!object) return false;
    selected_ = object;
    openPathTo(object);
    return true;
}

void Inspector::Toggle() {
    const SceneObject* s = selected_.get();
    if (!s || s->children().empty()) return;
    // erase returns how many entries it removed; 0 means the object was folded, so it is opened.
    if (!open_.erase(s)) open_.insert(s);
}

std::string Inspector::Short(const std::string& json, std::size_t limit) {
    // With exceptions off, text that is not JSON comes back as a discarded value and is shown raw.
    const nlohmann::json v = nlohmann::json::parse(json, nullptr, false);
    std::string out = v.is_discarded() ? json : ShortValue(v);
    // The three dots count towards the limit: at 48, the first 45 bytes are kept.
    if (out.size() > limit) out = fmt::format("{}...", out.substr(0, limit - 3));
    return out;
}

std::vector<Inspector::Line> Inspector::Lines(int treeLines, int fieldLines, double drawSeconds) const {
    using Kind = Line::Kind;
    std::vector<Line> lines;
    // Folded objects a destroyed object left behind are forgotten as they go.
    const std::vector<Row> rows = Rows();
    const int at = selectedRow(rows);
    lines.push_back({fmt::format("Scene ({} roots)  PgUp/PgDn: select  Tab: open  F1: close", engine_.roots().size()),
                     Kind::Heading});
    const int count = static_cast<int>(rows.size());
    // Centres the window on the selection, then pulls it back at the list's end: 30 rows, 10 lines
    // and row 28 selected give 23, cut to 20, so rows 20 to 29 show. For a list shorter than the
    // window the outer max brings the negative start back to 0.
    int first = std::max(0, (at < 0 ? 0 : at) - treeLines / 2);
    first = std::max(0, std::min(first, count - treeLines));
    for (int i = first; i < std::min(count, first + treeLines); ++i) {
        const Row& r = rows[static_cast<std::size_t>(i)];
        const auto& children = r.object->children();
        const char* mark = children.empty() ? "  " : (r.open ? "- " : "+ ");
        std::string text = fmt::format("{:{}}{}{}", "", 2 * r.depth, mark, r.object->name());
        if (!children.empty() && !r.open) text += fmt::format("  ({})", children.size());
        if (!r.object->activeInHierarchy()) text += "  [hidden]";
        lines.push_back({std::move(text), i == at ? Kind::Selected : Kind::Tree});
    }

    const SceneObject* s = selected_.get();
    if (s) {
        const Vec3 p = s->transform().position();
        lines.push_back(
            {fmt::format("{}  at ({:.2f}, {:.2f}, {:.2f})", engine_.PathOf(*s), p.x, p.y, p.z), Kind::Heading});
        // The budget covers component headings and fields, but not the path above them or the
        // closing count. With 5 lines and components of 3 and 4 fields, the first takes 4, the
        // second's heading takes the last, and 4 are reported hidden.
        int left = fieldLines, hidden = 0;
        for (const auto& component : s->components()) {
            const ClassInfo& info = component->classInfo();
            const std::vector<std::string> names = info.FieldNames();
            if (left <= 0) {
                hidden += 1 + static_cast<int>(names.size());
                continue;
            }
            --left;
            lines.push_back({fmt::format("{}{}", info.name(), component->enabled() ? "" : "  (off)"), Kind::Heading});
            for (const std::string& field : names) {
                if (left <= 0) {
                    ++hidden;
                    continue;
                }
                --left;
                const ClassInfo::Getter* getter = info.FindField(field);
                const std::string value = getter ? Short((*getter)(*component).dump()) : "?";
                lines.push_back({fmt::format("  {} = {}", field, value), Kind::Field});
            }
        }
        if (hidden > 0) lines.push_back({fmt::format("  ... {} more lines", hidden), Kind::Field});
    } else {
        lines.push_back({"(nothing selected)", Kind::Heading});
    }

    const Engine::FrameCost& cost = engine_.lastFrameCost();
    lines.push_back({fmt::format("Frame: logic {:.2f} ms, physics {:.2f} ms, drawing {:.2f} ms",
                                 1000 * cost.logicSeconds, 1000 * cost.physicsSeconds, 1000 * drawSeconds),
                     Kind::Cost});
    return lines;
}

}  // namespace platform
