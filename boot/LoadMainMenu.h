// The full-screen cover shown while the menu scene loads: fades in, loads the scene while it
// shows the percentage, and fades out once the menu has its first view.
#pragma once
#include "platform/Object.h"
#include "platform/UI.h"

class LoadMainMenu : public sky::Component {
public:
    sky::CanvasGroup* canv = nullptr; // the cover's root group; its alpha fades
    sky::Text* progressTx = nullptr;  // "{0}%"
    sky::Image* LoadingImage = nullptr;
    sky::Image* progressBar = nullptr; // filled with the load progress

    void ShowBackground(int sceneIndex);
    void HideBackground();
    sky::Routine LoadScene(int index);

    void Reflect(sky::Fields& f) override;
};
