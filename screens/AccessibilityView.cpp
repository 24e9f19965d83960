/*
 * Shows the accessibility options and changes them on a press. Setup reloads the shared
 * AccessOptions record and draws it; after that each option handler changes one field of the
 * record, saves it and calls Show to redraw. The view keeps no copy of the settings, so the labels
 * follow whatever AccessOptions::Current() holds. BindHandlers and Reflect tie the handlers and
 * label pointers to their text names.
 */
#include "screens/AccessibilityView.h"

#include "audio/Narrator.h"
#include "foundation/AccessOptions.h"
#include "foundation/ColourPalette.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "screens/ScreenFlow.h"
#include "screens/ViewManager.h"

using namespace ScreenFlow;

namespace {

const char* OnOff(bool on) {
    return on ? "ON" : "OFF";
}

// The pointer to member picks the field, so one function serves every on/off option. It changes
// the shared record but cannot reach the labels: the caller must run Show afterwards, or the
// screen keeps the old word.
void Flip(bool AccessOptions::*field) {
    Sound(MenuSoundIndex::CLICK);
    AccessOptions& o = AccessOptions::Current();
    o.*field = !(o.*field);
    o.Save();
}

} // namespace

// The reload comes first because Show reads the record as it stands at that moment.
void AccessibilityView::Setup(ViewParamsPtr) {
    AccessOptions::Reload();
    Show();
}

// Rewrites every label, not just the changed one, so handlers need not know which text belongs to
// their option.
void AccessibilityView::Show() {
    const AccessOptions& o = AccessOptions::Current();
    SetText(LBL_HOLDPUSH, OnOff(o.holdToPush));
    SetText(LBL_SHAKE, OnOff(o.noShake));
    SetText(LBL_FLASH, OnOff(o.reducedFlashes));
    SetText(LBL_CONTRAST, OnOff(o.highContrast));
    SetText(LBL_HITBOX, OnOff(o.hitboxes));
    SetText(LBL_READOUT, OnOff(o.readouts));
    // Narration switched on where the device has no voice says so on its switch.
    SetText(LBL_NARRATION, o.narration && Narrator::Unavailable() ? "ON (NO VOICE)" : OnOff(o.narration));
    SetText(LBL_STEREO, OnOff(o.stereoCues));
    SetText(LBL_DISTANCE, OnOff(o.distanceCue));
    SetText(LBL_COLOUR, std::string(ColourPalette::Name(ColourPalette::FromStored(o.colourMode))));
}

void AccessibilityView::WalkedIn() {
    FadeOut();
}

void AccessibilityView::OnHoldToPush() {
    Flip(&AccessOptions::holdToPush);
    Show();
}
void AccessibilityView::OnShake() {
    Flip(&AccessOptions::noShake);
    Show();
}
void AccessibilityView::OnFlashes() {
    Flip(&AccessOptions::reducedFlashes);
    Show();
}
void AccessibilityView::OnContrast() {
    Flip(&AccessOptions::highContrast);
    Show();
}
void AccessibilityView::OnHitboxes() {
    Flip(&AccessOptions::hitboxes);
    Show();
}
void AccessibilityView::OnReadouts() {
    Flip(&AccessOptions::readouts);
    Show();
}

void AccessibilityView::OnNarration() {
    Flip(&AccessOptions::narration);
    // Said whichever way it went, so a player who turned it off by mistake hears how to undo it.
    Narrator::SayAlways(AccessOptions::Current().narration ? "Narration on" : "Narration off");
    Show();
}
void AccessibilityView::OnStereo() {
    Flip(&AccessOptions::stereoCues);
    Show();
}
void AccessibilityView::OnDistance() {
    Flip(&AccessOptions::distanceCue);
    Show();
}
void AccessibilityView::OnColour() {
    Sound(MenuSoundIndex::CLICK);
    AccessOptions& o = AccessOptions::Current();
    // Steps to the next mode and wraps: from kColourModes - 1 the sum equals kColourModes, whose
    // remainder is 0, the first mode.
    o.colourMode = (o.colourMode + 1) % kColourModes;
    o.Save();
    Show();
}

void AccessibilityView::OnClose() {
    Sound(MenuSoundIndex::BACK);
    // The lambda captures nothing, so it does not depend on this view still existing when it runs.
    FadeThen([] { ViewManager::SwitchPrevious(); });
}

// The compiler does not check the quoted names against the methods, so renaming a handler means
// keeping both in step by hand.
void AccessibilityView::BindHandlers(HandlerTable& t) {
    t.Add("OnHoldToPush", this, &AccessibilityView::OnHoldToPush);
    t.Add("OnShake", this, &AccessibilityView::OnShake);
    t.Add("OnFlashes", this, &AccessibilityView::OnFlashes);
    t.Add("OnContrast", this, &AccessibilityView::OnContrast);
    t.Add("OnHitboxes", this, &AccessibilityView::OnHitboxes);
    t.Add("OnReadouts", this, &AccessibilityView::OnReadouts);
    t.Add("OnNarration", this, &AccessibilityView::OnNarration);
    t.Add("OnStereo", this, &AccessibilityView::OnStereo);
    t.Add("OnDistance", this, &AccessibilityView::OnDistance);
    t.Add("OnColour", this, &AccessibilityView::OnColour);
    t.Add("OnClose", this, &AccessibilityView::OnClose);
}

void AccessibilityView::Reflect(sky::Fields& f) {
    // The override replaces the base version, so without this call the fields View reflects itself
    // would be left out.
    View::Reflect(f);
    f("LBL_HOLDPUSH", LBL_HOLDPUSH)("LBL_SHAKE", LBL_SHAKE)("LBL_FLASH", LBL_FLASH);
    f("LBL_CONTRAST", LBL_CONTRAST)("LBL_HITBOX", LBL_HITBOX)("LBL_READOUT", LBL_READOUT);
    f("LBL_NARRATION", LBL_NARRATION)("LBL_STEREO", LBL_STEREO)("LBL_DISTANCE", LBL_DISTANCE);
    f("LBL_COLOUR", LBL_COLOUR);
}

SKY_REGISTER_COMPONENT(AccessibilityView);
