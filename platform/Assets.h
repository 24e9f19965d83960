// Assets by path under the data folder, cached: "DataTable/ConfigFighter" ->
// data/DataTable/ConfigFighter.json. Object templates are JSON node trees:
//   {"name": "PLAYER", "tag": "Player", "layer": 8, "active": true,
//    "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
//    "components": [{"type": "BoxCollider2D", "size": [60,120]}, ...],
//    "children": [ ...same shape... ]}
// A child may also be {"template": "Effects/Spark", "name": "...", "position": [...]} to nest
// another template. Component types are registered by name with SKY_REGISTER_COMPONENT.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/Json.h"
#include "platform/Object.h"

namespace sky {

struct Texture; // backend-owned image; see Renderer.h
struct AudioClip;

class Assets {
public:
    // The data folder. For the source tree's own data/ the build's generated folder (baked sounds,
    // music and portraits) is searched after it, so build trees never write into the sources.
    static void SetRoot(std::string dataDir);
    static const std::string& Root();
    // The folder searched after the root, or empty; SetRoot picks it, tests may set it.
    static void SetGeneratedRoot(std::string dir);
    static const std::string& GeneratedRoot();
    // Full file path for an asset path and extension (".json", ".png", ".wav"): under the root,
    // or under the generated folder when only that one has the file.
    static std::string PathFor(const std::string& assetPath, const char* ext);
    static bool Exists(const std::string& assetPath, const char* ext = ".json");

    // Parsed JSON, cached. Missing or malformed: an error naming the file.
    static Result<std::shared_ptr<const Json>> LoadJson(const std::string& assetPath);
    // Parsed JSON, not cached, for loaders that keep their own structures made from it and let the
    // document go (a parsed document takes several times the memory of its text). Such a loader
    // keys what it keeps on Generation(), so a cleared cache means a fresh read for it too.
    // With `filter`, each value passes through it as the parser reads it (see JsonFilter).
    static Result<Json> ReadJson(const std::string& assetPath, const JsonFilter& filter = nullptr);
    // Bumped by every ClearCache (and by a change of root): what was made from an asset under an
    // older generation may be stale.
    static uint64_t Generation();
    // Instantiates a template under `parent` (nullptr = a new root of the active scene).
    // Awake/OnEnable run after every field of the whole tree is read and every reference resolved.
    static Result<Node*> Instantiate(const std::string& templatePath, Node* parent = nullptr);
    // Builds a node tree from an in-memory template (tests, scene files); `file` names it in errors.
    static Result<Node*> InstantiateJson(const Json& tmpl, const std::string& file, Node* parent = nullptr);

    static std::shared_ptr<Texture> LoadTexture(const std::string& assetPath); // nullptr when missing
    static std::shared_ptr<AudioClip> LoadClip(const std::string& assetPath);  // nullptr when missing
    static void ClearCache();
};

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Register(const std::string& typeName, Factory f);
    static std::unique_ptr<Component> Create(const std::string& typeName); // nullptr when unknown
    static bool Has(const std::string& typeName);
};

// Registers a default-constructible component type under its class name. Put it in the .cpp.
#define SKY_REGISTER_COMPONENT(T) SKY_REGISTER_COMPONENT_AS(T, #T)
// Registers T under the type name that templates use, where that name differs from the class's.
#define SKY_REGISTER_COMPONENT_AS(T, NAME)                                                                   \
    static const bool sky_registered_##T =                                                                   \
        ::sky::ComponentRegistry::Register(NAME, [] { return std::unique_ptr<::sky::Component>(new T()); })

} // namespace sky
