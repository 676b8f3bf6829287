#pragma once
// Loads and checks every content file under an asset folder. A missing file, bad JSON,
// a missing or mistyped field or a value outside its limits gives one message naming the
// file, the field and what was expected; the game shows it and stops instead of running on
// broken data.
#include <optional>
#include <string>

#include "core/Content.h"

namespace game {

struct ContentResult {
    std::optional<Content> content;
    std::string error;  // set when content is empty

    bool ok() const { return content.has_value(); }
    explicit operator bool() const { return ok(); }
};

// The folder name of an installed game under <prefix>/share.
inline constexpr const char* kAppFolder = "slimecity";

// The content folder beside the executable, or of the installed game.
std::string DefaultAssetDir();
// The generated sound clips beside the executable, or of the installed game; empty if none.
std::string DefaultSoundDir();

// Never throws.
ContentResult LoadContent(const std::string& assetDir);

}  // namespace game
