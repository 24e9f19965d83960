// Draws the loaded scenes: the world under the main camera (by sorting order, then tree order),
// then every canvas (by its sorting order), which draws its own subtree.
#include <algorithm>

#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Renderer.h"

namespace sky {

namespace {
bool IsCanvasComponent(const Component* c) {
    return c->IsCanvas() || c->typeName() == "Canvas";
}

void Collect(Node* n, std::vector<Component*>& world, std::vector<Component*>& canvases) {
    if (!n->activeSelf() || n->IsDestroyed()) return;
    for (auto& c : n->components()) {
        if (!c->enabled() || c->IsDestroyed()) continue;
        if (IsCanvasComponent(c.get())) {
            canvases.push_back(c.get());
            return; // the canvas draws everything below it
        }
    }
    for (auto& c : n->components())
        if (c->enabled() && !c->IsDestroyed() && c->IsRenderable()) world.push_back(c.get());
    for (Node* ch : n->children())
        Collect(ch, world, canvases);
}
} // namespace

void RenderScene(Engine& engine, Renderer& r) {
    std::vector<Component*> world, canvases;
    for (Scene* s : {engine.persistentScene(), engine.activeScene()})
        if (s)
            for (Node* root : s->roots())
                Collect(root, world, canvases);
    Camera* cam = Camera::main();
    RenderContext ctx{r, cam ? cam->view() : CameraView{}, false};
    r.SetClip(Rect{});
    r.Clear(cam ? cam->backgroundColor : Color::black());
    auto byOrder = [](Component* a, Component* b) { return a->SortingOrder() < b->SortingOrder(); };
    std::stable_sort(world.begin(), world.end(), byOrder);
    for (Component* c : world) {
        r.SetBlend(Blend::Alpha);
        c->Render(ctx);
    }
    std::stable_sort(canvases.begin(), canvases.end(), byOrder);
    ctx.ui = true;
    for (Component* c : canvases) {
        r.SetBlend(Blend::Alpha);
        c->Render(ctx);
    }
    r.SetBlend(Blend::Alpha);
}

} // namespace sky
