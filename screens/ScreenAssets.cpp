#include "screens/ScreenAssets.h"

#include "platform/Assets.h"
#include "platform/Log.h"

void ReleaseTextures(const std::vector<std::string>& assetPaths) {
    // The engine's asset cache has no per-texture release yet, so a listed texture stays cached
    // (it is shared, and small next to the frame); the lists are kept in the layouts so a release
    // call can be dropped in here without touching any screen. No screen lists one today.
    for (const std::string& path : assetPaths)
        if (!path.empty()) sky::Log::Info("[Screens] texture kept in the cache: " + path);
}
