/*
 * Holds a one-line UTF-8 text and the rules for editing it. Edits from setText, a new limit,
 * typing and Backspace all end in change(), which cuts to the limit, stores the text, refreshes
 * the label and then tells listeners. TypeText and Backspace do nothing without focus, so Focus()
 * must have succeeded before them.
 */
#include "platform/ui/InputField.h"

#include "platform/ClassInfo.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The first `limit` characters of s (whole UTF-8 sequences only).
std::string CutToCharacters(std::string_view s, int limit) {
    if (limit <= 0) return std::string(s);
    int count = 0;
    std::size_t i = 0;
    for (; i < s.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            // Stopping at the next lead byte, not as soon as the count is reached, keeps the last
            // character's continuation bytes: limit 1 on the bytes C3 A9 61 returns C3 A9.
            if (count == limit) break;
            ++count;
        }
    }
    return std::string(s.substr(0, i));
}

// Length of the well-formed UTF-8 sequence at s[i] (1 to 4), or 0 when it is malformed.
std::size_t SequenceLength(std::string_view s, std::size_t i, char32_t& code) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        code = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, code = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, code = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, code = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, so a sequence cut short by the end of s counts as malformed and is
    // not read past the end.
    if (i + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(b)) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, such as C0 80 for code 0 (below min 0x80), surrogates, and codes
    // beyond Unicode's range.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string InputField::OneLine(std::string_view text, int limit) {
    std::string out;
    out.reserve(text.size());
    int count = 0;
    // The limit counts only characters that are kept, so dropped controls and stray bytes use up
    // none of it.
    for (std::size_t i = 0; i < text.size() && (limit <= 0 || count < limit);) {
        char32_t code = 0;
        const std::size_t length = SequenceLength(text, i, code);
        if (length == 0) {  // a stray byte: skip it alone
            ++i;
            continue;
        }
        if (code >= 0x20 && code != 0x7F && !(code >= 0x80 && code <= 0x9F)) {
            out.append(text.substr(i, length));
            ++count;
        }
        i += length;
    }
    return out;
}

const ClassInfo& InputField::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<InputField>("InputField", &Selectable::StaticClass())
            .Computed("text", [](const InputField& f) { return f.text(); })
            .Computed("characterLimit", [](const InputField& f) { return f.characterLimit(); })
            .Computed("isFocused", [](const InputField& f) { return f.isFocused(); })
            .Build();
    return info;
}

int InputField::CharacterCount(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

void InputField::change(std::string next) {
    next = CutToCharacters(next, characterLimit_);
    // Same text after the cut: the label is refreshed but no listener hears of it.
    if (next == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(next);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::setText(std::string_view text) { change(std::string(text)); }

void InputField::setCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    change(text_);
}

bool InputField::Focus() {
    if (!IsInteractable()) return false;
    focused_ = true;
    return true;
}

void InputField::Unfocus() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls Unfocus() again returns at once and
    // onEndEdit is not repeated.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

std::string InputField::WithTyped(std::string_view base, std::string_view utf8) const {
    std::string typed;
    typed.reserve(utf8.size());
    // Testing single bytes cannot split a character, as every byte of a multi-byte sequence is
    // 0x80 or above.
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) continue;  // one line, no control characters
        typed.push_back(ch);
    }
    if (characterLimit_ > 0) {
        // With limit 5 and base "Anna", typing "bel" has room for 1 and gives "Annab".
        const int room = characterLimit_ - CharacterCount(base);
        if (room <= 0) return CutToCharacters(base, characterLimit_);
        typed = CutToCharacters(typed, room);
    }
    return std::string(base) + typed;
}

bool InputField::TypeText(std::string_view utf8) {
    if (!focused_ || !IsInteractable()) return false;
    const std::string before = text_;
    const std::string next = WithTyped(text_, utf8);
    if (next == before) return false;
    change(next);
    // Compared again because a listener run by change() may have set the text back.
    return text_ != before;
}

bool InputField::Backspace() {
    if (!focused_ || !IsInteractable() || text_.empty()) return false;
    // Steps back over continuation bytes to the lead byte: for 61 C3 A9, end goes from 2 to 1 and
    // 61 remains.
    std::size_t end = text_.size() - 1;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
    change(text_.substr(0, end));
    return true;
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.get()) label->text = text_;
    if (Text* hint = placeholder.get()) hint->object().SetActive(text_.empty());
}

void InputField::onActiveChanged(bool activeAndEnabled) {
    // A field that disappears while being edited just loses focus; its listeners are not
    // called from inside a deactivation or an unload.
    if (!activeAndEnabled) focused_ = false;
}

}  // namespace platform
