#pragma once
// A one-line text entry (the player's name). Typing appends at the end, up to the character
// limit (counted in characters, not bytes); control characters are dropped.
#include <string>
#include <string_view>

#include "platform/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/Signal.h"

namespace platform {

class Text;

class InputField : public Selectable {
    PLATFORM_CLASS(InputField)
public:
    // The label that shows the typed text, and the hint shown while the text is empty.
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Setting the text cuts it to the limit and calls onValueChanged if it changed.
    void setText(std::string_view text);
    int characterLimit() const { return characterLimit_; }
    // 0 means no limit. Lowering the limit cuts the current text.
    void setCharacterLimit(int limit);

    bool isFocused() const { return focused_; }
    // Focus starts editing; it needs the field to be interactable.
    bool Focus();
    // Ends editing and calls onEndEdit with the text.
    void Unfocus();

    // The text that typing utf8 after `base` would give, by the same rules as TypeText.
    std::string WithTyped(std::string_view base, std::string_view utf8) const;

    // Editing while focused; each returns whether the text changed.
    bool TypeText(std::string_view utf8);
    bool Backspace();
    // Return: ends editing.
    void Submit() { Unfocus(); }

    // Refreshes the shown label and the placeholder's visibility.
    void UpdateLabel();

    // Number of UTF-8 characters in s.
    static int CharacterCount(std::string_view s);
    // Text as typing would have let it in: well-formed UTF-8 only, no control characters
    // (C0, DEL or C1, which terminals obey), at most `limit` characters (0: no limit). For
    // text that arrives from elsewhere, such as a stored name.
    static std::string OneLine(std::string_view text, int limit);

private:
    void onActiveChanged(bool activeAndEnabled) override;
    void change(std::string next);

    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
};

}  // namespace platform
