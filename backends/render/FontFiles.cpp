/*
 * Resolves the regular and bold font paths once and hands out a reference to the same static
 * result. In the browser build the paths are constants. Elsewhere Find loads a fontconfig
 * configuration of its own, runs Match for each face and destroys the configuration again, so only
 * copied strings outlive it. A failed lookup is kept too, with its reason, and is not retried.
 */
#include "backends/render/FontFiles.h"

#include <filesystem>

#ifdef __EMSCRIPTEN__
// The browser build carries its two fonts in its preloaded files, at these paths.
namespace sky {
const std::optional<FontFiles>& FindFontFiles(std::string*) {
    static const std::optional<FontFiles> files =
        FontFiles{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    return files;
}
} // namespace sky
#else
#include <fontconfig/fontconfig.h>

namespace sky {

namespace {

// The file fontconfig picks for a pattern ("DejaVu Sans:bold"), if it is a readable file.
std::optional<std::string> Match(FcConfig* config, const char* pattern) {
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!p) return std::nullopt;
    // Both substitutions have to run before FcFontMatch, which expects a pattern already completed
    // by the configuration's rules and the defaults.
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    FcPattern* m = FcFontMatch(config, p, &result);
    std::optional<std::string> file;
    FcChar8* path = nullptr;
    // `path` points into `m`, so it is copied into `file` before `m` is destroyed.
    if (m && FcPatternGetString(m, FC_FILE, 0, &path) == FcResultMatch && path) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(reinterpret_cast<const char*>(path), ec))
            file = reinterpret_cast<const char*>(path);
    }
    if (m) FcPatternDestroy(m);
    FcPatternDestroy(p);
    return file;
}

struct Lookup {
    std::optional<FontFiles> files;
    std::string why;
};

Lookup Find() {
    Lookup l;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        l.why = "fontconfig cannot load its configuration";
        return l;
    }
    auto regular = Match(config, "DejaVu Sans");
    auto bold = Match(config, "DejaVu Sans:bold");
    FcConfigDestroy(config);
    if (!regular) {
        l.why = "fontconfig finds no font for \"DejaVu Sans\" (install fonts-dejavu-core)";
        return l;
    }
    l.files = FontFiles{*regular, bold ? *bold : *regular};
    return l;
}

} // namespace

const std::optional<FontFiles>& FindFontFiles(std::string* why) {
    static const Lookup found = Find();
    // Written on each call, so a successful lookup clears the caller's string.
    if (why) *why = found.why;
    return found.files;
}

} // namespace sky
#endif
