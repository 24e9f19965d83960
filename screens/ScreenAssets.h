// Small asset helpers shared by the screens: freeing a screen's listed textures when it goes back
// to its pool, and a placeholder for missing portraits.
#pragma once
#include <string>
#include <vector>

// Drops the listed textures (empty entries are skipped) from the asset cache.
void ReleaseTextures(const std::vector<std::string>& assetPaths);
