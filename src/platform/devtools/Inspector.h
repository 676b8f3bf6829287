#pragma once
// The development inspector's view of the running game: the scene's objects as a tree, the
// selected object's components with their inspectable fields read live through the class
// tables, and what the last frame cost. It only reads; nothing it does reaches the game.
//
// Objects are folded by default, except the way down to the selection, so a city of a few
// thousand children stays a short list; Toggle() opens or folds the selected object.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/Ref.h"

namespace platform {

class Engine;
class SceneObject;

class Inspector {
public:
    explicit Inspector(Engine& engine) : engine_(engine) {}

    struct Row {
        SceneObject* object = nullptr;
        int depth = 0;
        bool open = false;  // its children are listed below it
    };
    // The objects as listed now, roots first, depth first.
    std::vector<Row> Rows() const;

    SceneObject* selected() const;
    // Moves the selection by step rows (clamped to the list).
    void Move(int step);
    void SelectFirst();
    // Selects the object at this path (as the driver names them) and opens the way to it.
    bool Select(std::string_view path);
    // Opens or folds the selected object.
    void Toggle();

    struct Line {
        std::string text;
        enum class Kind { Tree, Selected, Heading, Field, Cost } kind = Kind::Tree;
    };
    // What the overlay shows: at most treeLines rows of the tree around the selection, then the
    // selection's components and fields (at most fieldLines), then the frame's cost.
    std::vector<Line> Lines(int treeLines, int fieldLines, double drawSeconds) const;

    // A field's value, short enough for one line: numbers to three decimals, long lists cut.
    static std::string Short(const std::string& json, std::size_t limit = 48);

private:
    void openPathTo(SceneObject* object);
    int selectedRow(const std::vector<Row>& rows) const;

    Engine& engine_;
    Ref<SceneObject> selected_;
    std::unordered_set<const SceneObject*> open_;
};

}  // namespace platform
