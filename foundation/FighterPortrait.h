// A fighter's portrait in a menu: the avatar image "UI/MenuAvatar/{image}", or, when that file
// is missing, a panel tinted from the fighter's name with its initials, so a roster without
// artwork still reads at a glance.
#pragma once
#include <string>

#include "platform/UI.h"

class FighterPortrait : public sky::Component {
public:
    sky::Image* IMG_AVATAR = nullptr;
    sky::Text* LBL_INITIALS = nullptr;
    sky::Text* LBL_NAME = nullptr; // optional caption under the portrait

    // `image` is the record's avatar name; `name` the fighter's display name.
    void Show(const std::string& image, const std::string& name);
    void Reflect(sky::Fields& f) override;

    // "BLUE MORVAK" -> "BM", "TOLMIR" -> "TO".
    static std::string Initials(const std::string& name);
    // A stable, saturated tint for a name.
    static sky::Color TintFor(const std::string& name);
};

// Shows a portrait on a bare image (and optional initials label) without the component.
void ShowFighterAvatar(sky::Image* img, sky::Text* initials, const std::string& image,
                       const std::string& name);
