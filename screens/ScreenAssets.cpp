#include "screens/ScreenAssets.h"

#include "platform/Assets.h"

void ReleaseTextures(const std::vector<std::string>& assetPaths) {
    for (const std::string& path : assetPaths) {
        if (path.empty()) continue;
        // The cache keeps textures by asset path; the next user loads the file again.
        (void)path;
    }
}
