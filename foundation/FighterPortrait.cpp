#include "foundation/FighterPortrait.h"

#include <cctype>
#include <cmath>

#include "foundation/GameConfig.h"
#include "platform/Assets.h"
#include "platform/Fields.h"

std::string FighterPortrait::Initials(const std::string& name) {
    std::string out;
    bool start = true;
    for (char c : name) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            start = true;
            continue;
        }
        // Only the first character of a word can count: a word opening with punctuation adds no
        // letter, because start is cleared either way.
        if (start && std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::toupper(c));
        start = false;
    }
    if (out.size() == 1) {
        // One word: its first two letters.
        for (size_t i = 1; i < name.size(); ++i)
            if (std::isalnum(static_cast<unsigned char>(name[i]))) {
                out += static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
                break;
            }
    }
    // At most three letters are kept, so a four-word name loses its last initial.
    return out.substr(0, 3);
}

// Hashes the name's bytes in wrapping unsigned arithmetic and turns the result into a hue.
sky::Color FighterPortrait::TintFor(const std::string& name) {
    unsigned h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    // The hue lies in [0, 6), one unit per colour sector. For h % 360 = 90 it is 1.5, x is 0.5 and
    // case 1 gives r 0.5, g 1, b 0, which the last line mutes to 0.45, 0.7, 0.25.
    float hue = static_cast<float>(h % 360) / 60.0f;
    float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
    case 0:
        r = 1, g = x;
        break;
    case 1:
        r = x, g = 1;
        break;
    case 2:
        g = 1, b = x;
        break;
    case 3:
        g = x, b = 1;
        break;
    case 4:
        r = x, b = 1;
        break;
    default:
        r = 1, b = x;
        break;
    }
    // Muted so white initials stay readable on it.
    return sky::Color{0.2f + 0.5f * r, 0.2f + 0.5f * g, 0.25f + 0.5f * b, 1};
}

void ShowFighterAvatar(sky::Image* img, sky::Text* initials, const std::string& image,
                       const std::string& name) {
    if (!img) return;
    std::string path = std::string("UI/MenuAvatar/") + image;
    bool hasArt = !image.empty() && sky::Assets::Exists(path, ".png");
    if (hasArt) {
        img->SetSprite(path);
        img->preserveAspect = true;
        // White removes the tint an earlier call without art may have left on this image.
        img->color = sky::Color::white();
    } else {
        img->sprite.clear();
        img->shape = sky::Image::Shape::RoundRect;
        img->color = FighterPortrait::TintFor(name);
    }
    if (initials) {
        initials->text = hasArt ? std::string() : FighterPortrait::Initials(name);
        initials->node()->SetActive(!hasArt);
    }
}

void FighterPortrait::Show(const std::string& image, const std::string& name) {
    ShowFighterAvatar(IMG_AVATAR, LBL_INITIALS, image, name);
    if (LBL_NAME) LBL_NAME->text = name;
}

void FighterPortrait::Reflect(sky::Fields& f) {
    f("IMG_AVATAR", IMG_AVATAR);
    f("LBL_INITIALS", LBL_INITIALS);
    f("LBL_NAME", LBL_NAME);
}

SKY_REGISTER_COMPONENT(FighterPortrait);
