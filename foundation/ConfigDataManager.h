// PROVISIONAL: owned by foundation; replaced when the owner's version lands.
// The loaded configuration tables, reached by every layer.
#pragma once
#include <memory>

#include "foundation/ConfigAI.h"
#include "foundation/SingletonMono.h"

class ConfigDataManager : public SingletonMono<ConfigDataManager> {
public:
    static inline std::shared_ptr<ConfigAI> configAI;
};
