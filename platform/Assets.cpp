// Assets by path, the JSON cache, the component registry and the template builder.
#include "platform/Assets.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/EngineInternal.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Renderer.h"

namespace sky {

namespace {
// The maps are keyed by asset path, not by file, so their entries hold only for the current pair
// of directories. A texture or clip entry may be null, which records a load that failed.
struct Cache {
    std::string root, generated;
    std::unordered_map<std::string, std::shared_ptr<const Json>> json;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
    uint64_t generation = 0;
};
Cache& C() {
    static Cache c;
    return c;
}
// A function-local static is created on first use, so a component can register itself during
// static initialisation, before this file's own globals would be ready.
std::unordered_map<std::string, ComponentRegistry::Factory>& Registry() {
    static std::unordered_map<std::string, ComponentRegistry::Factory> r;
    return r;
}
} // namespace

namespace {
// Only the default data directory has a generated companion. Any other root gets an empty string,
// which switches the fallback in PathFor off. The match is on the text of the path, so another
// spelling of the same directory does not count.
std::string GeneratedFor(const std::string& dataDir) {
#ifdef SKYCLASH_GENERATED_DATA_DIR
    if (dataDir == SKYCLASH_DEFAULT_DATA_DIR) return SKYCLASH_GENERATED_DATA_DIR;
#endif
    (void)dataDir;
    return {};
}
// stat follows symbolic links, so a link to a regular file counts; a directory or a failed stat
// does not.
bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

// Another root can hold different files under the same asset paths, so the caches are dropped.
// GeneratedFor must read dataDir before it is moved from.
void Assets::SetRoot(std::string dataDir) {
    if (dataDir != C().root) ClearCache();
    C().generated = GeneratedFor(dataDir);
    C().root = std::move(dataDir);
}

// The default root is set on first use, so callers need no set-up call. SetRoot must not call this
// function, or the two would recurse while the root is empty.
const std::string& Assets::Root() {
    if (C().root.empty()) SetRoot(SKYCLASH_DEFAULT_DATA_DIR);
    return C().root;
}

void Assets::SetGeneratedRoot(std::string dir) {
    // Settles the root first; otherwise the first later call to Root would run SetRoot and
    // overwrite the directory given here.
    Root();
    if (dir != C().generated) ClearCache();
    C().generated = std::move(dir);
}

const std::string& Assets::GeneratedRoot() {
    Root();
    return C().generated;
}

// Adds the extension unless the path already ends in it, so "ui/logo" and "ui/logo.png" with
// ".png" name the same file. A file under the root wins over a generated one. If neither exists
// the root's path is returned, so error messages point there.
std::string Assets::PathFor(const std::string& assetPath, const char* ext) {
    std::string rel = "/" + assetPath;
    std::string e = ext ? ext : "";
    // The size test comes first because the subtraction is unsigned and would wrap for a path
    // shorter than its extension.
    if (rel.size() < e.size() || rel.compare(rel.size() - e.size(), e.size(), e) != 0) rel += e;
    std::string p = Root() + rel;
    if (!C().generated.empty() && !IsFile(p)) {
        std::string g = C().generated + rel;
        if (IsFile(g)) return g;
    }
    return p;
}

bool Assets::Exists(const std::string& assetPath, const char* ext) {
    return IsFile(PathFor(assetPath, ext));
}

Result<Json> Assets::ReadJson(const std::string& assetPath, const JsonFilter& filter) {
    std::string file = PathFor(assetPath, ".json");
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone is not reported as a missing
    // asset but goes on to ReadJsonFile and gets its error.
    if (::lstat(file.c_str(), &st) != 0 && errno == ENOENT)
        return Result<Json>::Fail(file + ": missing asset '" + assetPath + "'");
    return filter ? ReadJsonFile(file, {JsonBound::kGameData}, filter)
                  : ReadJsonFile(file, {JsonBound::kGameData});
}

// Goes up with each ClearCache, so code that keeps something derived from an asset can compare
// numbers to learn that its copy may be stale.
uint64_t Assets::Generation() {
    return C().generation;
}

// Only successes are cached: after a failure the next call reads the file again, so a repaired
// file is picked up without clearing the cache. The document is shared and const, as every caller
// gets the same one.
Result<std::shared_ptr<const Json>> Assets::LoadJson(const std::string& assetPath) {
    auto& cache = C().json;
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    auto parsed = ReadJson(assetPath);
    if (!parsed) return Result<std::shared_ptr<const Json>>::Fail(parsed.error());
    auto doc = std::make_shared<const Json>(std::move(parsed.value()));
    cache[assetPath] = doc;
    return doc;
}

std::shared_ptr<Texture> Assets::LoadTexture(const std::string& assetPath) {
    if (assetPath.empty()) return nullptr;
    auto& cache = C().textures;
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    Engine* e = Engine::Current();
    // Returns without caching, so the same path can still load once a backend exists.
    if (!e || !e->backend()) return nullptr;
    auto tex = e->backend()->render().LoadTexture(PathFor(assetPath, ".png"));
    if (!tex) Log::Warning(PathFor(assetPath, ".png") + ": missing image '" + assetPath + "'");
    // A null result is stored as well, so a missing image is looked up and warned about once, not
    // at each request, until the cache is cleared.
    cache[assetPath] = tex;
    return tex;
}

std::shared_ptr<AudioClip> Assets::LoadClip(const std::string& assetPath) {
    if (assetPath.empty()) return nullptr;
    auto& cache = C().clips;
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    Engine* e = Engine::Current();
    if (!e || !e->backend()) return nullptr;
    // The browser's download carries its sounds as Ogg Vorbis beside no WAV.
    std::string file = PathFor(assetPath, ".wav");
    // The WAV is preferred when both exist. With neither, the name stays the .wav one and the
    // backend is asked for that.
    if (!IsFile(file) && Exists(assetPath, ".ogg")) file = PathFor(assetPath, ".ogg");
    auto clip = e->backend()->audio().LoadClip(file, assetPath);
    cache[assetPath] = clip;
    return clip;
}

// Only the cache's own references go; a texture, clip or document still held elsewhere lives on,
// and the next load makes a second copy.
void Assets::ClearCache() {
    ++C().generation;
    C().json.clear();
    C().textures.clear();
    C().clips.clear();
}

// ---------------------------------------------------------------------------------------------
// Component registry

bool ComponentRegistry::Register(const std::string& typeName, Factory f) {
    // emplace keeps an existing entry, so the first factory registered under a name stays and a
    // duplicate gets false.
    auto [it, inserted] = Registry().emplace(typeName, std::move(f));
    return inserted;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    auto it = Registry().find(typeName);
    if (it == Registry().end()) return nullptr;
    std::unique_ptr<Component> c = it->second();
    // The factory does not know the name it was registered under, so it is stamped on here.
    if (c) detail::Access::typeName(c.get()) = typeName;
    return c;
}

bool ComponentRegistry::Has(const std::string& typeName) {
    return Registry().count(typeName) > 0;
}

// ---------------------------------------------------------------------------------------------
// Template builder

namespace {

// Shared by one whole build, nested templates included. Errors are collected rather than ending
// the build at the first, so one attempt reports them together. The Fields stay until every node
// exists and references can be resolved, and keep owns the loaded documents meanwhile, even if the
// cache drops them.
struct BuildCtx {
    std::vector<std::unique_ptr<Fields>> fields;
    std::vector<std::shared_ptr<const Json>> keep;
    std::vector<std::string> errors;
    std::vector<std::string> stack; // template paths being built, to refuse cycles
};

// With sixteen templates open, BuildNode refuses a seventeenth and reports it with the same
// message as a cycle.
constexpr int kMaxNesting = 16;

// The scene matters only without a parent, which is why children are built with a null scene. The
// name is a placeholder until a "name" key replaces it.
Node* MakeNode(Node* parent, Scene* scene) {
    if (parent) return parent->CreateChild("GameObject");
    return scene->CreateRoot("GameObject");
}

void ApplyKeys(BuildCtx& ctx, const Json& j, const std::string& file, const std::string& prefix, Node* node,
               Node* fileRoot);

// Builds one node and its subtree, or records an error and returns null. An entry with "template"
// builds that file first and then applies its own keys on top; any other entry starts from an
// empty node. A null fileRoot marks the top node of a file, which then becomes the root for that
// file's references.
Node* BuildNode(BuildCtx& ctx, const Json& j, const std::string& file, const std::string& prefix,
                Node* parent, Scene* scene, Node* fileRoot) {
    if (!j.is_object()) {
        ctx.errors.push_back(file + ": " + (prefix.empty() ? std::string("(root)") : prefix) +
                             ": expected a node object");
        return nullptr;
    }
    Node* node = nullptr;
    if (auto t = j.find("template"); t != j.end()) {
        if (!t->is_string()) {
            ctx.errors.push_back(file + ": " + prefix + "template: expected an asset path");
            return nullptr;
        }
        std::string path = t->get<std::string>();
        // The stack holds only templates still being built. If A contains B and B contains A, the
        // second A is found and refused, while two siblings may both use A because it is popped in
        // between.
        if (std::find(ctx.stack.begin(), ctx.stack.end(), path) != ctx.stack.end() ||
            static_cast<int>(ctx.stack.size()) >= kMaxNesting) {
            ctx.errors.push_back(file + ": " + prefix + "template: '" + path + "' nests itself");
            return nullptr;
        }
        auto doc = Assets::LoadJson(path);
        if (!doc) {
            // A template asked for by path (not nested in a file) is named by its own error.
            if (ctx.stack.empty() && prefix.empty() && !fileRoot && j.size() == 1)
                ctx.errors.push_back(doc.error());
            else
                ctx.errors.push_back(file + ": " + prefix + "template: " + doc.error());
            return nullptr;
        }
        ctx.keep.push_back(doc.value());
        ctx.stack.push_back(path);
        // The null fileRoot and empty prefix start the nested file afresh: its references resolve
        // inside itself and its errors carry its own path.
        node = BuildNode(ctx, *doc.value(), Assets::PathFor(path, ".json"), "", parent, scene, nullptr);
        ctx.stack.pop_back();
        if (!node) return nullptr;
        // Overrides written here resolve their references against this file's root.
        ApplyKeys(ctx, j, file, prefix, node, fileRoot ? fileRoot : node);
        return node;
    }
    node = MakeNode(parent, scene);
    ApplyKeys(ctx, j, file, prefix, node, fileRoot ? fileRoot : node);
    return node;
}

// One entry of a node's "components": made by its type name, its fields read from the entry (each
// must be read), attached to the node. A bad entry is reported and left out.
void AttachComponent(BuildCtx& ctx, const Json& cj, const std::string& file, const std::string& prefix,
                     const std::string& at, Node* node, Node* fileRoot) {
    auto fail = [&](const std::string& where, const std::string& why) {
        ctx.errors.push_back(file + ": " + prefix + where + ": " + why);
    };
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
        fail(at, "expected {\"type\": \"Name\", ...}");
        return;
    }
    std::string type = cj["type"].get<std::string>();
    auto comp = ComponentRegistry::Create(type);
    if (!comp) {
        fail(at + ".type", "unknown component type '" + type + "'");
        return;
    }
    if (auto en = cj.find("enabled"); en != cj.end()) {
        if (!en->is_boolean())
            fail(at + ".enabled", "expected true or false");
        else
            detail::Access::enabledFlag(comp.get()) = en->get<bool>();
    }
    auto f = std::make_unique<Fields>(cj, file, prefix + at + "(" + type + ").", fileRoot);
    // The fields are read before the node takes ownership of the component, and the check for
    // leftover keys must follow Reflect, since only then is it known which were read.
    comp->Reflect(*f);
    f->CheckAllConsumed();
    node->AttachComponent(std::move(comp));
    // Kept after the component is attached, because BuildTemplate still has to resolve its
    // references and collect its errors.
    ctx.fields.push_back(std::move(f));
}

// The node's own keys (name, tag, layer, active, transform); false when `key` is none of them.
bool ApplyNodeKey(const std::string& key, const Json& v, Node* node,
                  const std::function<void(const std::string&)>& fail) {
    if (key == "name")
        node->setName(v.get<std::string>());
    else if (key == "tag")
        node->tag = v.get<std::string>();
    else if (key == "layer") {
        int layer = v.get<int>();
        if (layer < 0 || layer > 31)
            fail("layer must be 0..31");
        else
            node->layer = layer;
    } else if (key == "active")
        detail::Access::activeSelf(node) = v.get<bool>();
    else if (key == "position")
        node->setLocalPosition(v.get<Vec3>());
    else if (key == "rotation")
        node->setLocalEulerAngles(v.get<Vec3>());
    else if (key == "scale")
        node->setLocalScale(v.get<Vec3>());
    else
        return false;
    // Also true for a layer out of range: the key was recognised, so ApplyKeys must not report it
    // again as unknown.
    return true;
}

// Applies an entry's keys to a node that already exists, either new or just built from a template.
// On a templated node a "components" entry makes a further component; it does not edit one that
// the template made.
void ApplyKeys(BuildCtx& ctx, const Json& j, const std::string& file, const std::string& prefix, Node* node,
               Node* fileRoot) {
    auto fail = [&](const std::string& key, const std::string& why) {
        ctx.errors.push_back(file + ": " + prefix + key + ": " + why);
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        // Reading a value of the wrong type throws. Catching it per key turns it into one error
        // with that key's name, and the remaining keys are still checked.
        try {
            if (key == "template" ||
                ApplyNodeKey(key, v, node, [&](const std::string& why) { fail(key, why); }))
                continue;
            if ((key == "components" || key == "children") && !v.is_array()) {
                fail(key, "expected an array");
            } else if (key == "components") {
                for (size_t i = 0; i < v.size(); ++i)
                    AttachComponent(ctx, v[i], file, prefix, "components[" + std::to_string(i) + "]", node,
                                    fileRoot);
            } else if (key == "children") {
                // A child that fails returns null, which is ignored here: its error is already in
                // ctx, and its siblings are still built.
                for (size_t i = 0; i < v.size(); ++i)
                    BuildNode(ctx, v[i], file, prefix + "children[" + std::to_string(i) + "].", node, nullptr,
                              fileRoot);
            } else {
                fail(key, "unknown key");
            }
        } catch (const std::exception& e) {
            fail(key, std::string("wrong type: ") + e.what());
        }
    }
}

std::string JoinErrors(const std::vector<std::string>& errors) {
    std::string out;
    for (const auto& e : errors) {
        if (!out.empty()) out += "\n";
        out += e;
    }
    return out;
}

} // namespace

namespace detail {

// Builds a whole tree or nothing, and does not wake it; Wake does that for the public functions.
// Without a parent or a scene the node goes into the active scene, which needs a running engine.
Result<Node*> BuildTemplate(const Json& tmpl, const std::string& file, Node* parent, Scene* scene,
                            bool forceInactive) {
    if (!parent && !scene) {
        Engine* e = Engine::Current();
        if (!e) return Result<Node*>::Fail(file + ": no engine to instantiate into");
        scene = e->activeScene();
    }
    BuildCtx ctx;
    Node* root = nullptr;
    {
        ActivationBatch batch;
        root = BuildNode(ctx, tmpl, file, "", parent, scene, nullptr);
        // References wait until the full tree stands, so a component can refer to a node that is
        // written later in the file.
        for (auto& f : ctx.fields) {
            f->ResolveRefs();
            for (auto& e : f->errors())
                ctx.errors.push_back(e);
        }
        if (root && forceInactive) Access::activeSelf(root) = false;
    }
    // One error anywhere discards the entire tree, so callers never receive a half-built object.
    if (!ctx.errors.empty() || !root) {
        if (root) DiscardTree(root);
        if (ctx.errors.empty()) ctx.errors.push_back(file + ": could not be built");
        return Result<Node*>::Fail(JoinErrors(ctx.errors));
    }
    return root;
}

Result<Node*> BuildTemplateFile(const std::string& path, Node* parent, Scene* scene, bool forceInactive) {
    // Wrapping the path in a one-key entry sends the outermost file through the same code as a
    // nested one. Its path therefore lands on the stack, and a file that includes itself is caught
    // at the first repeat.
    Json ref = Json{{"template", path}};
    return BuildTemplate(ref, path, parent, scene, forceInactive);
}

} // namespace detail

// Wakes a built tree. A component may destroy its own new object at once in Awake (a duplicate of
// a persistent object): the caller then gets an error instead of a dangling pointer.
static Result<Node*> Wake(Node* root, const std::string& file) {
    // Taken before waking, because afterwards root may dangle and only this record can tell
    // whether it does.
    auto life = root->liveness();
    detail::WakeTree(root);
    if (!life->alive) return Result<Node*>::Fail(file + ": the new object destroyed itself while waking");
    return root;
}

// The file argument only labels errors, as the JSON is already in memory. A failed build is logged
// and also returned, while the error from Wake is returned without a log entry.
Result<Node*> Assets::InstantiateJson(const Json& tmpl, const std::string& file, Node* parent) {
    auto r = detail::BuildTemplate(tmpl, file, parent, nullptr, false);
    if (!r) {
        Log::Error(r.error());
        return r;
    }
    return Wake(r.value(), file);
}

// Goes through the JSON cache, so repeated calls for one template build new nodes without reading
// the file again.
Result<Node*> Assets::Instantiate(const std::string& templatePath, Node* parent) {
    auto r = detail::BuildTemplateFile(templatePath, parent, nullptr, false);
    if (!r) {
        Log::Error(r.error());
        return r;
    }
    return Wake(r.value(), templatePath);
}

} // namespace sky
