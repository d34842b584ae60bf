/*
 * Builds the options window with its delete confirmation, and carries states between its switches
 * and the stores behind them. Build gives the switches and buttons message names, Awake registers
 * a handler under the same names, and a press arrives at its OnClick method through that match.
 * OnEnable pulls the stored states into the switches; the toggle handlers push a flipped one back
 * and redraw it. A toggle's value means "off" throughout, so true is drawn red with the knob left.
 * Deleting goes from the confirmation to a coroutine that wipes the saved data twice around a
 * short wait and then exits.
 */
#include "ui/OptionPanel.h"

#include "app/CommonManager.h"
#include "app/MsgBox.h"
#include "app/SoundManager.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIToggle.h"
#include "services/AnalyticsHelper.h"
#include "ui/LobbyStyle.h"
#include "ui/UIBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::Vector2;

namespace {

// The knob's distance from the middle of its track. At 40, a knob 52 wide reaches to 66, which
// leaves 9 units inside the track's half width of 75.
constexpr float kKnobTravel = 40.0f;
constexpr engine::Vector2 kWindowSize{640, 560};
constexpr int kStateFontSize = 24;

// A sliding switch: green with its knob right while the option is on, red with the knob left
// while it is off.
engine::UIToggle* Switch(GameObject& parent, const char* name, const char* caption, float y,
                         GameObject& receiver, const char* method) {
    UIBuilder::Label(parent, std::string(name) + "Caption", {-120, y}, caption, 34, UIBuilder::kInk)
        ->Bold(true);
    // The track is a sprite on the same object as the toggle, while the knob and the word are its
    // children. ShowSwitch counts on that: it takes the sprite from the toggle's object and finds
    // the children by the names "sprKnob" and "labelState", so a rename here must be made there
    // too.
    GameObject& root = UIBuilder::Node(name, parent, {110, y});
    UIBuilder::Sprite(root, ShapeKind::RoundedBox, {150, 64}, UIBuilder::kGreen, 3);
    UIBuilder::Label(root, "labelState", {-22, 1}, "", kStateFontSize, Color::White(), 5)
        ->Bold(true);
    UIBuilder::Shape(root, "sprKnob", ShapeKind::Circle, {kKnobTravel, 0}, {52, 52}, Color::White(),
                     4);
    auto* toggle = root.AddComponent<engine::UIToggle>();
    // The method is a plain string, so the compiler does not notice a misspelt one; it must equal
    // a name registered in Awake.
    toggle->ChangeMessage(&receiver, method);
    return toggle;
}

}  // namespace

OptionPanel* OptionPanel::Build(GameObject& parent, int nDepth) {
    engine::Engine::BuildScope scope(parent.GetEngine());
    GameObject& window = UIBuilder::Node("OptionPanel", parent);
    auto* panel = window.AddComponent<OptionPanel>();
    GameObject& frame =
        LobbyStyle::Window(window, "Window", kWindowSize, "Options", nDepth, window);
    // The rows stand 80 apart (170, 90, 10, -70), which leaves 16 units between tracks 64 high.
    // The receiver is the window, for that is the object carrying the panel.
    panel->tgBgm = Switch(frame, "tgBgm", "Music", 170, window, "OnClickToggleBGM");
    panel->tgSound = Switch(frame, "tgSound", "Sound", 90, window, "OnClickToggleSound");
    panel->tgShake = Switch(frame, "tgShake", "Shake", 10, window, "OnClickToggleShake");
    panel->tgAim = Switch(frame, "tgAim", "Aim line", -70, window, "OnClickToggleAim");
    UIBuilder::Shape(frame, "sprLine", ShapeKind::Box, {0, -125}, {520, 3}, UIBuilder::kPaperDim,
                     2);
    UIBuilder::Button(frame, "btnSecede", {0, -195}, {360, 72}, UIBuilder::kGrey, "Delete my data",
                      &window, "OnClickSecedeConfirm", {}, {.nFontSize = 28});

    // The confirmation, over the options.
    GameObject& popup = UIBuilder::Node("objSecedePopup", frame);
    // Depth 7 puts the dimming over all that Build adds to the frame outside the popup: the
    // switches end at 5 and the caption of "btnSecede" at 2 + 4 = 6. As a raycast target over the
    // full window size it also takes the presses meant for the options beneath.
    UIBuilder::Shape(popup, "sprDim", ShapeKind::RoundedBox, {}, kWindowSize,
                     Color::Black().WithAlpha(0.35f), 7)
        ->RaycastTarget(true);
    // A border made of two boxes: 536 x 316 behind 520 x 300 shows 8 units at the sides. The shift
    // of -4 makes it 4 at the top and 12 at the bottom, like a raised card.
    UIBuilder::Shape(popup, "sprFrame", ShapeKind::RoundedBox, {0, -4}, {536, 316}, UIBuilder::kInk,
                     8);
    UIBuilder::Shape(popup, "sprBack", ShapeKind::RoundedBox, {}, {520, 300}, UIBuilder::kPaper, 8);
    engine::UILabel* warning = UIBuilder::Label(
        popup, "labelText", {0, 50},
        "Leave the game for good?\nYour level, gold and characters\nwill be deleted.", 28,
        UIBuilder::kInk, 9);
    warning->MaxWidth(480.0f);
    UIBuilder::Button(popup, "btnSecedeOk", {-110, -90}, {190, 68}, UIBuilder::kRed, "Delete",
                      &window, "OnClickSecedeOk", {}, {.nFontSize = 28, .nDepth = 9});
    UIBuilder::Button(popup, "btnSecedeCancel", {110, -90}, {190, 68}, UIBuilder::kGreen, "Keep",
                      &window, "OnClickSecedeCancel", {}, {.nFontSize = 28, .nDepth = 9});
    panel->objSecedePopup = &popup;
    popup.SetActive(false);

    window.SetActive(false);
    return panel;
}

// Build sends nothing named "OnClickClose" itself; the window frame gets the panel's object as its
// receiver, and the handler stands ready under that name.
void OptionPanel::Awake() {
    RegisterMessage("OnClickToggleBGM", [this] { OnClickToggleBGM(); });
    RegisterMessage("OnClickToggleSound", [this] { OnClickToggleSound(); });
    RegisterMessage("OnClickToggleShake", [this] { OnClickToggleShake(); });
    RegisterMessage("OnClickToggleAim", [this] { OnClickToggleAim(); });
    RegisterMessage("OnClickSecedeConfirm", [this] { OnClickSecedeConfirm(); });
    RegisterMessage("OnClickSecedeCancel", [this] { OnClickSecedeCancel(); });
    RegisterMessage("OnClickSecedeOk", [this] { OnClickSecedeOk(); });
    RegisterMessage("OnClickClose", [this] { OnClickClose(); });
}

void OptionPanel::OnEnable() {
    // Setting a switch sends its message, which stores the same value again: harmless.
    SoundManager* sound = SoundManager::instance();
    // The flag matters to OnClickToggleAim alone. Writing the shown value back there would replace
    // the stored AUTO with a plain on or off, merely because the panel was opened.
    m_bShowingStored = true;
    if (tgBgm) tgBgm->Value(sound->MUTE_BGM());
    if (tgSound) tgSound->Value(sound->MUTE_SOUND());
    if (tgShake) tgShake->Value(PrefsManager::SHAKE_OFF());
    if (tgAim) tgAim->Value(PrefsManager::AIM_LINE() == 0);
    m_bShowingStored = false;
    // Drawn here directly as well, so that the look does not hang on a message having been sent
    // for a value that did not change.
    for (engine::UIToggle* toggle : {tgBgm.Get(), tgSound.Get(), tgShake.Get()}) {
        if (toggle != nullptr) ShowSwitch(*toggle);
    }
    ShowAimSwitch();
}

void OptionPanel::ShowAimSwitch() {
    if (!tgAim) return;
    // The plain look comes first, as it resets the word, its size and its place; AUTO then
    // replaces those three. Once the player has flipped the switch, this look is all that is
    // drawn.
    ShowSwitch(*tgAim);
    // Untouched, the line shows on the first stages only: neither plain on nor off.
    if (PrefsManager::AIM_LINE() != PrefsManager::AIM_LINE_AUTO) return;
    if (GameObject* state = tgAim->gameObject().Find("labelState")) {
        auto* label = state->GetComponent<engine::UILabel>();
        label->Text("AUTO");
        // The longer word, clear of the knob.
        label->FontSize(kStateFontSize - 4);
        state->transform().LocalPosition({-26, 1, 0});
    }
}

// Draws a switch from its value alone and stores nothing. Size and place of the word are set on
// each call, because ShowAimSwitch may have left the smaller AUTO there.
void OptionPanel::ShowSwitch(engine::UIToggle& toggle) {
    const bool bOff = toggle.Value();
    if (auto* track = toggle.GetComponent<engine::UISprite>()) {
        track->Color(bOff ? UIBuilder::kRed : UIBuilder::kGreen);
    }
    if (GameObject* knob = toggle.gameObject().Find("sprKnob")) {
        // The knob and the word take opposite sides: on puts the knob at 40 and the word at -22,
        // off puts them at -40 and 22.
        knob->transform().LocalPosition({bOff ? -kKnobTravel : kKnobTravel, 0, 0});
    }
    if (GameObject* state = toggle.gameObject().Find("labelState")) {
        auto* label = state->GetComponent<engine::UILabel>();
        label->Text(bOff ? "OFF" : "ON");
        label->FontSize(kStateFontSize);
        state->transform().LocalPosition({bOff ? 22.0f : -22.0f, 1, 0});
    }
}

// By the time the handler runs the toggle holds its new value, which is passed on as the mute
// state without inversion.
void OptionPanel::OnClickToggleBGM() {
    if (!tgBgm) return;
    SoundManager::instance()->SetMuteBgm(tgBgm->Value());
    ShowSwitch(*tgBgm);
}

void OptionPanel::OnClickToggleSound() {
    if (!tgSound) return;
    SoundManager::instance()->SetMuteSound(tgSound->Value());
    ShowSwitch(*tgSound);
}

void OptionPanel::OnClickToggleShake() {
    if (!tgShake) return;
    PrefsManager::SHAKE_OFF(tgShake->Value());
    ShowSwitch(*tgShake);
}

void OptionPanel::OnClickToggleAim() {
    if (!tgAim || m_bShowingStored) return;
    // Inverted, since the toggle says "off" while the store says whether the line shows: a toggle
    // value of true stores false, which OnEnable reads back as 0 and shows as off. The store must
    // be written before ShowAimSwitch, which reads it to decide on AUTO.
    PrefsManager::AIM_LINE(!tgAim->Value());
    ShowAimSwitch();
}

void OptionPanel::OnClickSecedeConfirm() {
    if (objSecedePopup) objSecedePopup->SetActive(true);
}

void OptionPanel::OnClickSecedeCancel() {
    if (objSecedePopup) objSecedePopup->SetActive(false);
}

// Runs as a coroutine because the quitting needs a pause of SECEDE_QUIT_DELAY seconds, during
// which the game goes on drawing its frames.
void OptionPanel::OnClickSecedeOk() {
    StartCoroutine(coSecede());
}

engine::Coroutine OptionPanel::coSecede() {
    engine::Log::Debug("> Secede : Cloud Data Clear");
    MsgBox::instance()->Waiting();
    // The level is read before the wipe, so the report names the level being given up.
    AnalyticsHelper::Secede(DataManager::instance()->LEVEL());
    PrefsManager::DataAllClear();
    co_await engine::WaitForSeconds{SECEDE_QUIT_DELAY};
    // The lobby keeps running meanwhile (the ticket clock, the day's first start): whatever it
    // wrote since is wiped too, so that the next start is a fresh install.
    PrefsManager::DataAllClear();
    CommonManager::instance()->Exit();
}

// The confirmation is hidden along with the panel; otherwise it would still be active inside it
// and show at the next opening.
void OptionPanel::OnClickClose() {
    if (objSecedePopup) objSecedePopup->SetActive(false);
    gameObject().SetActive(false);
}
