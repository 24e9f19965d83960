// The quick fade cover used between two views of the menu scene.
#pragma once
#include <functional>

#include "platform/Object.h"
#include "platform/UI.h"

class LoadUIView : public sky::Component {
public:
    sky::CanvasGroup* canv = nullptr;

    void StartoadView(std::function<void()> callback); // fade in, then callback
    void EndLoadView(std::function<void()> callback);  // fade out, callback, then deactivate

    void Reflect(sky::Fields& f) override;
};
