/*
 * Switches the gift dialog between a running cooldown and a claim button, according to the time
 * left that NoelGift reports. Setup picks the state and, while time remains, starts CRCooldown,
 * which asks for the remaining time again after each wait instead of counting down itself, so late
 * ticks do not add up. OnClaim unlocks the fighter, refreshes the current view and hides the
 * dialog.
 */
#include "screens/NoelGiftDialog.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "progress/NoelGift.h"
#include "progress/PlayerProgress.h"
#include "screens/DialogManager.h"
#include "screens/ScreenFlow.h"
#include "screens/ViewManager.h"

using namespace ScreenFlow;

int NoelGiftDialog::RemainSeconds() {
    // Long past is simply "claimable": bounded before the cast so no moment can overflow an int.
    double remain = std::clamp(NoelGift::I().GetRemainTime(), -1.0, NoelGift::kCooldownSeconds);
    // The cast cuts towards zero, so 0.9 becomes 0: less than one full second already counts as
    // claimable in Setup and CRCooldown alike.
    return static_cast<int>(remain);
}

std::string NoelGiftDialog::TimeToString(int t) {
    return fmt::format("{:02}:{:02}:{:02}", t / 3600, (t / 60) % 60, t % 60);
}

void NoelGiftDialog::ShowClaimable(bool claimable) {
    SetActive(OKButton ? OKButton->node() : nullptr, !claimable);
    SetActive(ClaimButton ? ClaimButton->node() : nullptr, claimable);
    SetActive(CooldownText ? CooldownText->node() : nullptr, !claimable);
}

void NoelGiftDialog::Setup(DialogParamsPtr) {
    // Setup may run again while an earlier countdown is still going; stopping it first keeps a
    // single loop on the label.
    StopRoutine("CRCooldown");
    int t = RemainSeconds();
    if (t >= 1) {
        ShowClaimable(false);
        SetText(CooldownText, "Cooldown: " + TimeToString(t));
        StartRoutine("CRCooldown", CRCooldown());
    } else {
        ShowClaimable(true);
    }
}

sky::Routine NoelGiftDialog::CRCooldown() {
    for (;;) {
        // Waits first because Setup has just written the current time.
        co_await sky::WaitForSeconds(1);
        int t = RemainSeconds();
        if (t < 1) {
            ShowClaimable(true);
            co_return;
        }
        SetText(CooldownText, "Cooldown: " + TimeToString(t));
    }
}

void NoelGiftDialog::OnClaim() {
    // A second press returns here, so one claim cannot unlock twice while the dialog is closing.
    if (!StartOnce("claim")) return;
    Sound(MenuSoundIndex::CLICK);
    PlayerProgress::I()->UnlockNewCharacter(CurrencyType::ADS, 0, NoelGift::sNoelGiftFighter);
    // Refreshed after the unlock so that the view reads the new state; MenuView decides there
    // whether its gift button stays.
    if (ViewManager::IsInstanceValid()) ViewManager::RefreshView();
    DialogManager::Hide(this);
}

void NoelGiftDialog::OnOK() {
    Sound(MenuSoundIndex::CLICK);
    DialogManager::Hide(this);
}

void NoelGiftDialog::BindHandlers(HandlerTable& t) {
    t.Add("OnOK", this, &NoelGiftDialog::OnOK);
    t.Add("OnClaim", this, &NoelGiftDialog::OnClaim);
}

void NoelGiftDialog::Reflect(sky::Fields& f) {
    BaseDialog::Reflect(f);
    f("OKButton", OKButton);
    f("ClaimButton", ClaimButton);
    f("CooldownText", CooldownText);
}

SKY_REGISTER_COMPONENT(NoelGiftDialog);
