// The start-up chain of the boot scene: frame rate, tweening, tables, progress, match defaults,
// a half-second pause, then the menu scene behind its cover.
#pragma once
#include "platform/Object.h"

class BootGameManager : public sky::Component {
public:
    void Awake() override;
    void Start() override;

    void EndInitConfig();
    void OnInitDataDone();
    void OnGameDataDone();
    sky::Routine InitGame();
};
