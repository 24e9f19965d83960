// PROVISIONAL: owned by foundation; replaced when the owner's version lands.
// Fixed constants of the game.
#pragma once

struct GameConfig {
    static constexpr int MAX_VIEW_ADS_REWARD = 20; // rewarded adverts offered per day
    static constexpr int BOOST_BONUS_TIME = 3;     // booster matches granted per watched advert
    static constexpr int MAX_ATK_COMBO = 4;        // steps of the attack combo
    static constexpr const char* EFFECT_POOL_NAME = "InGameEffect";
    static constexpr const char* MAP_PATH = "Map/{0}";
    static constexpr const char* NPC_TEMPLATE_PATH = "Characters/AI";
    static constexpr const char* PLAYER_TEMPLATE_PATH = "Characters/PLAYER";
    static constexpr const char* FIGHETR_CONFIG_PATH = "CharacterInfo/{0}";
    static constexpr const char* INTRO_PATH = "UI/Intro/{0}";
    static constexpr const char* MENU_AVATAR_PATH = "UI/MenuAvatar/{0}";
    static constexpr const char* INGAME_AVATAR_PATH = "UI/MenuAvatar/{0}";
    static constexpr int CASINO_TIME_COOLDOWN = 900; // seconds between free casino spins
    static constexpr float RESKIN_CONFIG_SPRITE_SCALE = 15.0f;
};
