// PROVISIONAL: owned by progress; replaced when the owner's version lands.
// Minimal stand-in for the progress record owner: Init only.
#pragma once
#include <functional>

#include "foundation/SingletonMono.h"

class DataManager : public SingletonMono<DataManager> {
public:
    void Init(std::function<void()> _callback) {
        if (_callback) _callback();
    }
};
