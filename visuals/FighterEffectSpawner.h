// Takes effect instances from the battle's shared pool "InGameEffect", places them relative to the
// fighter's body, and shows and hides the energy auras.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <set>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Pool.h"
#include "platform/StateArchive.h"

// Only a pointer to it is held here, so this declaration is enough; code that calls into it needs
// the full definition.
class AudioHandle;

struct FighterEffectItem {
    std::string objectTemplate;
    sky::Vec3 offset;
};
// nlohmann finds this overload through the namespace of FighterEffectItem, so the two must stay in
// the same namespace for conversion from JSON to compile.
void from_json(const nlohmann::json& j, FighterEffectItem& e);

class FighterEffectSpawner : public sky::Component {
public:
    sky::Node* ownNode = nullptr;
    sky::Node* spriteNode = nullptr;
    sky::Node* effectPoint = nullptr;
    AudioHandle* audioHandle = nullptr;
    std::string ghostTemplate;
    FighterEffectItem auraEffect;
    FighterEffectItem chargeKiGround1Effect, chargeKiGround2Effect;
    FighterEffectItem transformAuraEffect;
    FighterEffectItem superAuraFx;
    FighterEffectItem jumpFX;
    FighterEffectItem moveFX;
    FighterEffectItem smokeFX;
    FighterEffectItem groundSmash;
    FighterEffectItem blockFx;
    // Starts null, like the node and audio pointers above, and must be set before anything is
    // taken from the pool.
    sky::SpawnPool* effectPool = nullptr;
    std::vector<sky::Node*> objectSpawn;
    sky::Vec3 effectScaleSize{1, 1, 1};

    void Init();
    void RegisterEffect(const std::string& objectTemplate, int preloadAmount, int limitAmount);
    sky::Node* SpawnEffect(const std::string& objectTemplate);
    void DespawnEffect(sky::Node* instance);
    void DespawnEffects(std::vector<sky::Node*>& list);
    sky::Vec3 CalculateSpawnPosition(sky::Vec3 offset);
    void ShowAura(bool isShow, bool isOnGround, sky::Color color);
    void ShowAuraTransform(bool isShow, sky::Color color);
    void ActiveSuperAuraFX();
    void SpawnJumpFX();
    void SpawnMoveFX(bool isFlip);
    void SpawnSmokeFX();
    void SpawnBlockFX(sky::Vec3 position);
    int superAuraCount() const { return superAuras_; }

    // Tints every drawn part of an effect instance (sprites, particles, skeletons).
    static void Tint(sky::Node* instance, sky::Color color);

    // The auras the fighter keeps out (its states take them back), for a saved fight.
    void Persist(sky::StateArchive& ar);

    void Reflect(sky::Fields& f) override;

private:
    sky::Node* SpawnItemAtOffset(const FighterEffectItem& item);
    sky::Node* SpawnAuraLike(const FighterEffectItem& item, sky::Color color);
    // Being a set, it holds a template name once however often it is inserted.
    std::set<std::string> registered_;
    int superAuras_ = 0;
};
