/*
 * Keeps a line of UTF-8 text and edits it from the engine's typed input while the field is in
 * typing mode. A press turns the mode on, Update feeds each frame's input to Typed, and Enter or
 * disabling turns it off. The text or mode changes are followed by Show, which redraws the label
 * from both.
 */
#include "ui/admin/TextField.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "ui/UIBuilder.h"

using engine::GameObject;

namespace {

// Whether a byte starts a character of UTF-8 text.
bool StartsCharacter(char c) {
    // Continuation bytes have the form 10xxxxxx: 0xA9 & 0xC0 gives 0x80, so it starts nothing,
    // while 'A' (0x41) gives 0x40 and does.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

}  // namespace

TextField* TextField::Build(GameObject& parent, const std::string& name, engine::Vector2 at,
                            engine::Vector2 size, GameObject& receiver,
                            const std::string& submitMethod) {
    engine::Engine::BuildScope scope(parent.GetEngine());
    GameObject& root = UIBuilder::Node(name, parent, at);
    // The backing takes the pointer, so a press anywhere on it reaches the field.
    UIBuilder::Sprite(root, engine::ShapeKind::RoundedBox, size, UIBuilder::kPaperDim, 3)
        ->RaycastTarget(true);
    auto* field = root.AddComponent<TextField>();
    field->m_label = UIBuilder::Label(root, "labelText", {}, "", 26, UIBuilder::kInk, 5);
    field->m_receiver = &receiver;
    field->m_method = submitMethod;
    field->Show();
    return field;
}

void TextField::Text(std::string text) {
    m_text = std::move(text);
    Show();
}

void TextField::OnPointerClick() {
    if (m_bTyping) return;
    m_bTyping = true;
    m_nStartFrame = engine::Time::FrameCount();
    Show();
}

// Disabling ends the typing without a submit message; the text typed so far is kept.
void TextField::OnDisable() {
    UIPointerTarget::OnDisable();
    m_bTyping = false;
    Show();
}

void TextField::Update() {
    if (!m_bTyping) return;
    // Input is taken in before Enter is checked, so characters arriving in the same frame are part
    // of the submitted text.
    Typed(engine::Input::TypedText());
    if (engine::Input::GetKeyDown(engine::KeyCode::Return) &&
        engine::Time::FrameCount() != m_nStartFrame) {
        m_bTyping = false;
        Show();
        if (m_receiver) m_receiver->SendMessage(m_method);
    }
}

void TextField::Typed(std::string_view typed) {
    if (typed.empty()) return;
    std::size_t i = 0;
    while (i < typed.size()) {
        // One character at a time, so that the length limit never cuts one in two.
        std::size_t end = i + 1;
        while (end < typed.size() && !StartsCharacter(typed[end])) ++end;
        const std::string_view character = typed.substr(i, end - i);
        i = end;
        if (character == "\b") {
            // A backspace drops bytes from the end up to and including a starting byte, so a
            // three-byte character goes whole.
            while (!m_text.empty()) {
                const char last = m_text.back();
                m_text.pop_back();
                if (StartsCharacter(last)) break;
            }
        } else if (static_cast<unsigned char>(character[0]) >= 0x20 &&
                   m_text.size() + character.size() <= MAX_LENGTH) {
            // The limit counts bytes: with 31 held, a two-byte character is dropped, but a
            // one-byte one after it still fits. Control characters below 0x20 are dropped too.
            m_text += character;
        }
    }
    Show();
}

void TextField::Show() {
    if (!m_label) return;
    // One dot stands for one character, not one byte.
    std::size_t nChars = 0;
    for (char c : m_text) nChars += StartsCharacter(c) ? 1 : 0;
    std::string shown;
    for (std::size_t i = 0; i < nChars; ++i) shown += "\u2022";
    m_label->Text(m_bTyping ? shown + "|" : shown);
}
