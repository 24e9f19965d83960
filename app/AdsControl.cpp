// Fallback for the advertising service's script hook, used only while no advertising layer is
// linked in; the real one (platform/Ads.cpp) replaces it.
#include <nlohmann/json.hpp>

#include "platform/Log.h"

__attribute__((weak)) void AdsScriptControl(const nlohmann::json& action) {
    sky::Log::Errorf("script: no advertising service to control ({})", action.dump());
}
