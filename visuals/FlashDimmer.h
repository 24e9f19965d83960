// Keeps a flash-like effect (hit sparks, muzzle flashes) as bright as its template, or dims it when
// the player asked for fewer flashes. It remembers the template's colours on first use, so a pooled
// instance shown again is never dimmed twice.
#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

class FlashDimmer : public sky::Component {
public:
    // Effects whose template name holds one of these words are flashes.
    static bool IsFlash(const std::string& objectTemplate);
    // Applies the current setting to a freshly shown instance.
    static void Apply(sky::Node* instance);

private:
    void Remember();
    void RememberTree(sky::Node* n);
    void Set(float brightness);
    struct Saved {
        sky::Component* c;
        sky::Color a, b;
    };
    std::vector<Saved> saved_;
    bool remembered_ = false;
};
