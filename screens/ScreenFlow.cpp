#include "screens/ScreenFlow.h"

#include "foundation/GlobalGUI.h"
#include "platform/UI.h"

namespace ScreenFlow {

void FadeThen(Action then) {
    GlobalGUI* gui = GlobalGUI::I();
    if (gui->loadUIView) {
        gui->loadUIView->StartoadView(std::move(then));
    } else if (then) {
        then();
    }
}

void FadeOut() {
    GlobalGUI* gui = GlobalGUI::I();
    if (gui->loadUIView) gui->loadUIView->EndLoadView(nullptr);
}

void Sound(MenuSoundIndex s) {
    AudioManager::I()->PlaySound(s);
}
void StartMusic(MusicIndex m) {
    AudioManager::I()->PlayMusic(m);
}
void StopMusic() {
    AudioManager::I()->StopMusic();
}

void SetGray(sky::Image* img, bool gray) {
    if (!img) return;
    if (gray)
        GlobalGUI::I()->GrayscaleMaterial.ApplyTo(img);
    else
        img->grayscale = false;
}

void SetActive(sky::Node* n, bool on) {
    if (n) n->SetActive(on);
}

void SetText(sky::Text* label, const std::string& s) {
    if (label) label->text = s;
}

} // namespace ScreenFlow
