// PROVISIONAL: owned by foundation; replaced when the owner's version lands.
// A shared look for user-interface images; the grey-out material marks locked or used items.
#pragma once
#include "platform/UI.h"

struct UIMaterial {
    bool grayscale = false;
    void ApplyTo(sky::Image* img) const {
        if (img) img->grayscale = grayscale;
    }
};
