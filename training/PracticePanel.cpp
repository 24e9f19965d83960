/*
 * Builds and drives the training room's option list. MakeRows pairs a label function with a change
 * function for each row, and BuildRow gives the row its node, button and text. A click and
 * Navigate both end in the row's change function, which acts on the room; Refresh then asks the
 * labels again, so the room stays the single owner of the values. Highlight colours the selected
 * row and has it narrated when its line differs from the one last spoken.
 */
#include "training/PracticePanel.h"

#include "audio/Narrator.h"
#include "foundation/GameDifficultyJson.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "training/PracticeRoom.h"

namespace {

constexpr float kRowHeight = 38, kRowWidth = 520;

const char* DummyLabel(DummyMode m) {
    switch (m) {
    case DummyMode::Stand:
        return "Stand";
    case DummyMode::Block:
        return "Block everything";
    case DummyMode::BlockAfterFirst:
        return "Block after the first hit";
    case DummyMode::Counter:
        return "Counter";
    case DummyMode::Jump:
        return "Jump away";
    case DummyMode::AI:
        return "Fight (AI)";
    case DummyMode::Playback:
        return "Play back recording";
    }
    return "?";
}

const char* OnOff(bool on) {
    return on ? "ON" : "OFF";
}

sky::RectTransform* Place(sky::Node* n, sky::Vec2 pos, sky::Vec2 size) {
    auto* rt = n->AddComponent<sky::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// Adding count before the remainder keeps a step back from 0 positive: with 7 modes, 0 - 1 + 7
// gives 6, the last one. It relies on values numbered from 0 without gaps and on a dir of +1 or
// -1.
template <class E> E Cycle(E v, int count, int dir) {
    return static_cast<E>((static_cast<int>(v) + dir + count) % count);
}

} // namespace

PracticePanel::PracticePanel(PracticeRoom& room) : room_(room) {
    Build();
    Show(false);
}

void PracticePanel::Build() {
    rows_ = MakeRows();
    root_ = sky::engine().CreateNode("PracticePanel");
    root_->AddComponent<sky::Canvas>()->sortingOrder = 800;
    // The extra 90 holds the title and the margins. With 12 rows the box is 12 * 38 + 90 = 546
    // tall, the first row is centred at 273 - 70 = 203 and the last at 203 - 11 * 38 = -215, above
    // the lower edge at -273.
    const float height = kRowHeight * float(rows_.size()) + 90;
    BuildFrame(height);
    for (size_t i = 0; i < rows_.size(); ++i)
        BuildRow(i, height / 2 - 70 - kRowHeight * float(i));
    sky::Node* hint = root_->CreateChild("Hint");
    Place(hint, {0, -height / 2 - 22}, {kRowWidth + 200, 30});
    auto* ht = hint->AddComponent<sky::Text>();
    ht->text = "F1 panel   F frame step   . one frame   R reset   T record";
    ht->fontSize = 16;
    ht->color = {0.8f, 0.85f, 0.95f, 1};
    Refresh();
}

// The functions capture the room by reference and read its options when called, so a row holds no
// copy that could go stale; the room must outlive them. Rows that change an option go through
// SetOption, which checks, saves and applies it.
std::vector<PracticePanel::Row> PracticePanel::MakeRows() {
    PracticeRoom& r = room_;
    auto set = [&r](const std::string& key, const std::string& value) { r.SetOption(key, value); };
    return {
        {"PracticeDummy", [&r] { return std::string("Dummy: ") + DummyLabel(r.options.dummy); },
         [&r, set](int dir) {
             // The count of 7 must match DummyMode. From Stand a step back lands on Playback (6),
             // and without a recording the loop takes one more step, to AI (5).
             DummyMode m = r.options.dummy;
             // Playback is offered only once something was recorded.
             do
                 m = Cycle(m, 7, dir);
             while (m == DummyMode::Playback && r.director.recorded().empty());
             set("practice", PracticeOptions::DummyName(m));
         }},
        {"PracticeLevel", [&r] { return "AI level: " + sky::Json(r.options.dummyLevel).get<std::string>(); },
         [&r, set](int dir) {
             set("dummyLevel", sky::Json(Cycle(r.options.dummyLevel, 4, dir)).get<std::string>());
         }},
        {"PracticeRecord",
         [&r] { return std::string(r.director.recording() ? "Stop recording" : "Record the dummy (10 s)"); },
         [&r](int) {
             // Recording starts with the panel closed: the player's controls move the dummy.
             r.ClosePanel();
             r.ToggleRecording();
         }},
        {"PracticeEnergy",
         [&r] {
             // Indexed by the enum value, so the order must follow EnergyMode, as must the count
             // of 3 given to Cycle below.
             const char* names[] = {"Normal", "Unlimited", "Refilled after each action"};
             return std::string("Energy: ") + names[static_cast<int>(r.options.energy)];
         },
         [&r, set](int dir) { set("energy", PracticeOptions::EnergyName(Cycle(r.options.energy, 3, dir))); }},
        {"PracticeRefill",
         [&r] { return std::string("Refill health after a combo: ") + OnOff(r.options.refillHealth); },
         [&r, set](int) { set("refill", r.options.refillHealth ? "0" : "1"); }},
        {"PracticeHitboxes", [&r] { return std::string("Hit boxes: ") + OnOff(r.options.hitboxes); },
         [&r, set](int) { set("hitboxes", r.options.hitboxes ? "0" : "1"); }},
        {"PracticeInputs", [&r] { return std::string("Input display: ") + OnOff(r.options.inputDisplay); },
         [&r, set](int) { set("inputs", r.options.inputDisplay ? "0" : "1"); }},
        {"PracticeDamage", [&r] { return std::string("Damage panel: ") + OnOff(r.options.damagePanel); },
         [&r, set](int) { set("damagePanel", r.options.damagePanel ? "0" : "1"); }},
        {"PracticeSpeed",
         [&r] {
             return std::string("Speed: ") +
                    (r.options.slowDown == 1 ? "1" : "1/" + std::to_string(r.options.slowDown));
         },
         [&r, set](int dir) {
             const int speeds[] = {1, 2, 4};
             // Turns the divisor into its place in speeds so that it can wrap: from 4 (place 2) a
             // step forward gives (2 + 1 + 3) % 3 = 0, full speed again.
             int i = r.options.slowDown == 4 ? 2 : r.options.slowDown == 2 ? 1 : 0;
             set("speed", std::to_string(speeds[(i + dir + 3) % 3]));
         }},
        {"PracticeFreeze",
         [&r] {
             return std::string("Frame step (") + (r.frozen() ? "frozen: STEP advances" : "running") + ")";
         },
         [&r](int) { r.ToggleFreeze(); }},
        {"PracticeReset", [] { return std::string("Reset positions"); },
         [&r](int) {
             r.ResetPositions();
             r.ClosePanel();
         }},
        {"PracticeClose", [] { return std::string("Close"); }, [&r](int) { r.ClosePanel(); }},
    };
}

void PracticePanel::BuildFrame(float height) {
    sky::Node* dim = root_->CreateChild("Dim");
    auto* dimRt = dim->AddComponent<sky::RectTransform>();
    // Anchors at opposite corners with a zero size difference stretch the dimming over the whole
    // parent, whatever the screen's size.
    dimRt->anchorMin = {0, 0};
    dimRt->anchorMax = {1, 1};
    dimRt->sizeDelta = {0, 0};
    dim->AddComponent<sky::Image>()->color = {0, 0, 0, 0.55f};
    sky::Node* box = root_->CreateChild("Box");
    Place(box, {0, 0}, {kRowWidth + 40, height});
    auto* boxImg = box->AddComponent<sky::Image>();
    boxImg->shape = sky::Image::Shape::RoundRect;
    boxImg->cornerRadius = 14;
    boxImg->color = {0.07f, 0.09f, 0.16f, 0.96f};
    boxImg->outline = {0.45f, 0.6f, 1, 0.9f};
    sky::Node* title = root_->CreateChild("Title");
    Place(title, {0, height / 2 - 30}, {kRowWidth, 40});
    auto* tt = title->AddComponent<sky::Text>();
    tt->text = "PRACTICE";
    tt->fontSize = 30;
    tt->bold = true;
    tt->color = {1, 0.85f, 0.35f, 1};
}

// Row i at height `top`: a button that selects it and moves its choice forward, and its label.
void PracticePanel::BuildRow(size_t i, float top) {
    Row& row = rows_[i];
    row.node = root_->CreateChild(row.name);
    Place(row.node, {0, top}, {kRowWidth, kRowHeight - 6});
    row.back = row.node->AddComponent<sky::Image>();
    row.back->shape = sky::Image::Shape::RoundRect;
    row.back->cornerRadius = 8;
    auto* b = row.node->AddComponent<sky::Button>();
    b->handler = row.name;
    // The listener keeps its own copy of the function and the row number, so it holds no reference
    // into rows_.
    auto change = row.change;
    b->AddListener([this, i, change] {
        selected_ = int(i);
        change(+1);
        Refresh();
    });
    sky::Node* label = row.node->CreateChild("Label");
    row.text = label->AddComponent<sky::Text>();
    row.text->fontSize = 20;
    row.text->align = sky::HAlign::Left;
    row.text->color = {0.95f, 0.97f, 1, 1};
    auto* lrt = label->AddComponent<sky::RectTransform>();
    lrt->anchorMin = {0, 0};
    lrt->anchorMax = {1, 1};
    // The label spans its row less 32 units, which keeps the left-aligned text off the button's
    // edge.
    lrt->sizeDelta = {-32, 0};
}

void PracticePanel::Show(bool on) {
    if (root_) root_->SetActive(on);
    if (!on) return;
    // Forgetting the last spoken line makes Refresh say the highlighted row again, queued behind
    // the panel's name. The selection itself is kept from the last time the panel was open.
    spoken_.clear();
    Narrator::Say("Practice panel");
    Refresh();
}

void PracticePanel::Refresh() {
    for (Row& row : rows_)
        if (row.text) row.text->text = row.label();
    Highlight();
}

void PracticePanel::Highlight() {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].back)
            rows_[i].back->color =
                int(i) == selected_ ? sky::Color{0.25f, 0.38f, 0.75f, 1} : sky::Color{0.14f, 0.17f, 0.27f, 1};
    // The highlighted row is said when it or its value changes (the panel's name goes first).
    if (selected_ < 0 || selected_ >= int(rows_.size())) return;
    // Navigate refreshes on each frame it does not close the panel, so without this comparison the
    // same line would be said over and over. The first line after opening is queued; later ones
    // interrupt, so quick moves do not pile up speech.
    std::string line = rows_[size_t(selected_)].label();
    if (line == spoken_) return;
    Narrator::Say(line, spoken_.empty() ? Narrator::Priority::Queue : Narrator::Priority::Interrupt);
    spoken_ = line;
}

void PracticePanel::Navigate() {
    if (sky::Input::GetBackKeyDown()) {
        room_.ClosePanel();
        return;
    }
    const int n = int(rows_.size());
    float v = sky::Input::GetAxis("Vertical"), h = sky::Input::GetAxis("Horizontal");
    // Edges only: a held stick moves the highlight once.
    if (v < -0.5f && lastVertical_ >= -0.5f) selected_ = (selected_ + 1) % n;
    // Adding n - 1 is one step back that cannot go negative: from row 0 of 12 it gives 11.
    if (v > 0.5f && lastVertical_ <= 0.5f) selected_ = (selected_ + n - 1) % n;
    int dir = 0;
    if (h > 0.5f && lastHorizontal_ <= 0.5f) dir = 1;
    if (h < -0.5f && lastHorizontal_ >= -0.5f) dir = -1;
    // Read after the stick, so ATK steps forward even if the stick is pushed left in the same
    // frame.
    if (sky::Input::GetButtonDown("ATK")) dir = 1;
    lastVertical_ = v;
    lastHorizontal_ = h;
    // The on/off rows and the action rows ignore the direction, so left and right do the same
    // there.
    if (dir != 0 && selected_ >= 0 && selected_ < n) rows_[size_t(selected_)].change(dir);
    Refresh();
}
