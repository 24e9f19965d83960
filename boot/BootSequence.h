// The start-up chain of the boot scene: frame rate, tweening, tables, progress, match defaults,
// a half-second pause, then the menu scene behind its cover. It sits on the boot scene's persistent
// managers node and makes sure the managers it calls live there, so none of them is lost when
// the first scene change replaces the boot scene.
#pragma once
#include "platform/Object.h"

class BootSequence : public sky::Component {
public:
    void Awake() override;
    void Start() override;

    void EndInitConfig();
    sky::Routine InitGame();

private:
    // Runs the layers' start-up steps from `index` on, then the menu's.
    void RunStep(size_t index);
};
