// PROVISIONAL: owned by battle; replaced when the owner's version lands.
// The battle overlay, as the result screen sees it.
#pragma once
#include "foundation/SingletonMono.h"

class InGameGUI : public SingletonMono<InGameGUI> {
public:
    void HideAll() {}
};
