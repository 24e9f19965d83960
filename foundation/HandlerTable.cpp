/*
 * Connects the buttons of a layout to the methods named in their handler strings.
 * BindLayoutHandlers collects the buttons under the root, splits each string into name and
 * optional integer, finds the nearest HandlerHost and looks the name up in that host's table. A
 * button that fails a step adds an error and is skipped, so one run reports the problems of the
 * whole layout.
 */
#include "foundation/HandlerTable.h"

#include <charconv>

#include "platform/Object.h"
#include "platform/UI.h"

namespace {

// The closest component at or above `n` that owns handlers, stopping at `root`.
HandlerHost* OwnerOf(sky::Node* n, sky::Node* root) {
    // The root is examined before the loop stops, so a host on the root counts, while one above it
    // is not considered.
    for (sky::Node* at = n; at; at = at->parent()) {
        for (auto& c : at->components())
            if (auto* host = dynamic_cast<HandlerHost*>(c.get())) return host;
        if (at == root) break;
    }
    return nullptr;
}

void Collect(sky::Node* n, std::vector<sky::Button*>& out) {
    for (auto& c : n->components())
        if (auto* b = dynamic_cast<sky::Button*>(c.get())) out.push_back(b);
    for (sky::Node* ch : n->children())
        Collect(ch, out);
}

} // namespace

void SetTakesInput(sky::Node* root, bool on) {
    if (!root) return;
    auto* group = root->GetComponent<sky::CanvasGroup>();
    if (!group) {
        // Without a group nothing has been switched off here, so one is added only when input has
        // to be blocked.
        if (on) return; // nothing blocks it
        group = root->AddComponent<sky::CanvasGroup>();
    }
    group->interactable = on;
}

std::vector<std::string> BindLayoutHandlers(sky::Node* root, const std::string& file) {
    std::vector<std::string> errors;
    if (!root) return errors;
    std::vector<sky::Button*> buttons;
    Collect(root, buttons);
    // Each host fills its table once, on the first button that needs it, and its other buttons
    // reuse that table.
    std::map<HandlerHost*, HandlerTable> tables;
    for (sky::Button* b : buttons) {
        if (b->handler.empty()) continue;
        std::string name = b->handler;
        int arg = 0;
        bool hasArg = false;
        // "OnSelectMode:2" becomes the name "OnSelectMode" with arg 2 and hasArg true; without a
        // colon the whole string is the name.
        if (auto colon = name.find(':'); colon != std::string::npos) {
            std::string digits = name.substr(colon + 1);
            name.resize(colon);
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), arg);
            // The digits must be used up entirely: "2x" stops early, and an empty text after the
            // colon or a number too large for int sets ec.
            if (ec != std::errc() || p != digits.data() + digits.size()) {
                errors.push_back(file + ": button '" + b->node()->name() + "': bad handler argument '" +
                                 digits + "'");
                continue;
            }
            hasArg = true;
        }
        HandlerHost* host = OwnerOf(b->node(), root);
        if (!host) {
            errors.push_back(file + ": button '" + b->node()->name() + "': no screen owns handler '" + name +
                             "'");
            continue;
        }
        auto [it, fresh] = tables.try_emplace(host);
        if (fresh) host->BindHandlers(it->second);
        const HandlerTable::Entry* e = it->second.Find(name);
        if (!e) {
            errors.push_back(file + ": button '" + b->node()->name() + "': unbound handler '" + name + "'");
            continue;
        }
        if (e->takesArg != hasArg) {
            errors.push_back(file + ": button '" + b->node()->name() + "': handler '" + name +
                             (e->takesArg ? "' needs an integer argument" : "' takes no argument"));
            continue;
        }
        // The function is copied into the listener because the tables end with this call. The copy
        // still holds a raw pointer to the host, which must therefore outlive any tap on the
        // button.
        b->AddListener([fn = e->fn, arg] { fn(arg); });
    }
    return errors;
}
