// The full-screen cover shown while the battle scene loads; the battle hides it once the fighters
// are in place.
#pragma once
#include <functional>

#include "platform/Object.h"
#include "platform/UI.h"

class LoadBattle : public sky::Component {
public:
    sky::CanvasGroup* canv = nullptr;
    sky::Text* progressTx = nullptr;
    sky::Image* LoadingImage = nullptr;
    sky::Image* progressBar = nullptr;

    // Fades in, then starts loading the battle scene and calls callback.
    void EnterBattle(std::function<void()> callback);
    void HideLoadBattle();
    sky::Routine StartLoadScene();

    void Reflect(sky::Fields& f) override;
};
