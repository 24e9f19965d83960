// Every view and dialog of the menu, shown with the longest texts of the game's data in every
// place a data text goes (the longest fighter name for every fighter, and so on): no text may
// leave its box, even at its smallest allowed size, no button label may break where it was not
// written to, no text may come closer than a few units to a button it is not part of, and no two
// buttons a player sees may overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "battle/InGameManager.h"
#include "battle/MatchSetup.h"
#include "foundation/ConfigBattleMap.h"
#include "foundation/ConfigDailyMission.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigGameMode.h"
#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Renderer.h"
#include "progress/DateTimeHelper.h"
#include "screens/DialogManager.h"
#include "screens/MenuView.h"
#include "screens/ViewManager.h"
#include "tests/screens/ScreensFixture.h"

namespace {

template <class Row, class Field> void Longest(std::vector<Row>& rows, Field Row::*field) {
    if (rows.empty()) return;
    Field longest = (*std::max_element(
                        rows.begin(), rows.end(),
                        [&](const Row& a, const Row& b) { return (a.*field).size() < (b.*field).size(); })).*
                    field;
    for (Row& r : rows)
        r.*field = longest;
}

class LayoutFitTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        Start(true, true);
        engine->CreateNode("Config")->AddComponent<ConfigTables>()->Init(nullptr);
        ASSERT_TRUE(ConfigTables::configFighter && ConfigTables::configDailyMission);
        Longest(ConfigTables::configFighter->records, &ConfigFighterRecord::name);
        Longest(ConfigTables::configBattleMap->records, &ConfigBattleMapRecord::name);
        Longest(ConfigTables::configGameMode->records, &ConfigGameModeRecord::rule);
        Longest(ConfigTables::configDailyMission->records, &ConfigDailyMissionRecord::desciption);
        sky::Ads::RecordConsent(true);
        auto scene = sky::Assets::LoadJson("Scenes/MainScene");
        ASSERT_TRUE(scene.ok()) << scene.error();
        for (auto& root : (*scene.value())["roots"])
            ASSERT_TRUE(sky::Assets::InstantiateJson(root, "MainScene").ok());
        Steps(3);
        // The largest balances a player may reach without overflowing the counters.
        PlayerProgress::I()->saveData.vesk = 9999999;
        PlayerProgress::I()->saveData.diamond = 99999;
        PlayerProgress::I()->saveData.doubleDailyTaskReward = true; // the largest mission reward, doubled
        PlayerProgress::I()->saveData.lastLogin = DateTimeHelper::GetTimeNow(); // no new-day reset
    }

    // The problems of one screen's subtree, each naming the widget.
    std::vector<std::string> Check(sky::Node* root, const std::string& screen) {
        std::vector<std::string> problems;
        sky::Renderer* r = engine->backend()->render().BeginFrame();
        if (!r) return {"no renderer"};
        struct Seen {
            sky::Node* node;
            sky::Rect rect;
        };
        std::vector<Seen> buttons, texts, images;
        Visit(root, [&](sky::Node* n) {
            sky::UIFrame f = sky::FrameOf(n);
            for (sky::Text* t : n->GetComponents<sky::Text>()) {
                if (!t->enabled() || t->text.empty() || t->EffectiveAlpha() <= 0.01f) continue;
                if (!t->FitsIn(*r, {f.local.w, f.local.h}))
                    problems.push_back(screen + ": text \"" + t->text + "\" leaves its box " + Path(n));
                texts.push_back({n, Drawn(*r, *t, f)});
                // A button's label reads on the lines it was written on: "REVIVE (5 DIAMONDS)"
                // must not break into "(5" and "DIAMONDS)". Only a written line break splits it.
                auto* b = n->GetComponentInParent<sky::Button>();
                size_t written = static_cast<size_t>(std::count(t->text.begin(), t->text.end(), '\n')) + 1;
                if (b && b->IsClickable() &&
                    t->Lines(*r, f.local.w, t->FittedSize(*r, {f.local.w, f.local.h})).size() > written)
                    problems.push_back(screen + ": button label \"" + t->text + "\" breaks " + Path(n));
            }
            if (auto* b = n->GetComponent<sky::Button>(); b && b->IsClickable())
                buttons.push_back({n, f.CanvasBounds()});
            else if (auto* img = n->GetComponent<sky::Image>();
                     img && img->enabled() && img->EffectiveAlpha() > 0.01f && !FillsParent(n))
                images.push_back({n, f.CanvasBounds()});
        });
        engine->backend()->render().EndFrame();
        auto overlap = [](sky::Rect a, sky::Rect b) {
            float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
            float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
            return w > 1 && h > 1;
        };
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j)
                if (overlap(buttons[i].rect, buttons[j].rect))
                    problems.push_back(screen + ": buttons overlap " + Path(buttons[i].node) + " and " +
                                       Path(buttons[j].node));
        // A button laid over a panel it does not belong to (a row, a card). Panels behind it (its
        // ancestors) and art inside it are its own.
        for (const Seen& b : buttons)
            for (const Seen& img : images)
                if (!IsUnder(b.node, img.node) && !IsUnder(img.node, b.node) &&
                    img.node->parent() == b.node->parent() && overlap(b.rect, img.rect))
                    problems.push_back(screen + ": button " + Path(b.node) + " lies over " + Path(img.node));
        // Drawn text runs into another text or into a button it is not part of.
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i + 1; j < texts.size(); ++j)
                if (overlap(texts[i].rect, texts[j].rect))
                    problems.push_back(screen + ": texts touch " + Path(texts[i].node) + " and " +
                                       Path(texts[j].node));
            for (const Seen& b : buttons)
                if (!IsUnder(texts[i].node, b.node) && overlap(Grown(texts[i].rect, kTextAir), b.rect))
                    problems.push_back(screen + ": text " + Path(texts[i].node) + " runs into button " +
                                       Path(b.node));
        }
        return problems;
    }
    void ForEveryScreen(const std::function<std::vector<std::string>(sky::Node*, const std::string&)>& check,
                        std::vector<std::string>& problems);
    // Every button and slider takes presses in a thumb-sized area (its own bounds, grown to the touch
    // target on a phone): two such areas that overlap leave a thumb between them to either.
    std::vector<std::string> Thumbs(sky::Node* root, const std::string& screen, float thumb) {
        std::vector<std::string> problems;
        struct Target {
            sky::Node* node;
            sky::Rect area;
        };
        std::vector<Target> targets;
        Visit(root, [&](sky::Node* n) {
            bool pressed = false;
            if (auto* btn = n->GetComponent<sky::Button>(); btn && btn->IsClickable()) pressed = true;
            if (auto* sl = n->GetComponent<sky::Slider>(); sl && sl->enabled()) pressed = true;
            if (!pressed) return;
            sky::Rect area = sky::UI::TouchArea(sky::FrameOf(n));
            if (area.w < thumb - 0.5f || area.h < thumb - 0.5f)
                problems.push_back(screen + ": under a thumb " + Path(n));
            targets.push_back({n, area});
        });
        for (size_t i = 0; i < targets.size(); ++i)
            for (size_t j = i + 1; j < targets.size(); ++j) {
                // The keys of an on-screen keyboard sit edge to edge, as on a phone's own keyboard.
                sky::Node* keys = targets[i].node->parent();
                if (keys && keys == targets[j].node->parent() && keys->name() == "Keys") continue;
                const sky::Rect a = targets[i].area, b = targets[j].area;
                float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
                float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
                if (w > 1 && h > 1)
                    problems.push_back(screen + ": a thumb between " + Path(targets[i].node) + " and " +
                                       Path(targets[j].node) + " may press either");
            }
        return problems;
    }
    // Active nodes that are on screen (a view parked off-screen is not).
    static void Visit(sky::Node* n, const std::function<void(sky::Node*)>& fn) {
        if (!n->activeSelf()) return;
        sky::Rect b = sky::FrameOf(n).CanvasBounds();
        bool onScreen =
            b.x < sky::Renderer::Width() && b.y < sky::Renderer::Height() && b.x + b.w > 0 && b.y + b.h > 0;
        if (!onScreen && n->GetComponent<sky::RectTransform>()) return;
        fn(n);
        for (sky::Node* ch : n->children())
            Visit(ch, fn);
    }
    // A background stretched over its parent (a bar, a panel's face) carries the buttons on it.
    static bool FillsParent(sky::Node* n) {
        auto* rt = n->GetComponent<sky::RectTransform>();
        return !rt ||
               (rt->anchorMin.x == 0 && rt->anchorMin.y == 0 && rt->anchorMax.x == 1 && rt->anchorMax.y == 1);
    }
    // A text needs air from a button next to it, or it reads as part of the button.
    static constexpr float kTextAir = 6;
    static sky::Rect Grown(sky::Rect r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }
    static bool Contains(sky::Rect outer, sky::Rect inner) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
               inner.y + inner.h <= outer.y + outer.h;
    }
    static bool IsUnder(sky::Node* n, sky::Node* ancestor) {
        for (; n; n = n->parent())
            if (n == ancestor) return true;
        return false;
    }
    // The canvas rectangle the text's lines cover, as Text::Draw places them.
    static sky::Rect Drawn(sky::Renderer& r, sky::Text& t, const sky::UIFrame& f) {
        sky::Rect L = f.local;
        float size = t.FittedSize(r, {L.w, L.h});
        const auto& lines = t.Lines(r, L.w, size);
        float lineH = r.MeasureText("Ag", size, t.bold).y, w = 0;
        for (const auto& l : lines)
            w = std::max(w, r.MeasureText(l, size, t.bold).x);
        float h = lineH * static_cast<float>(lines.size());
        float x = t.align == sky::HAlign::Left     ? L.x
                  : t.align == sky::HAlign::Center ? L.x + (L.w - w) * 0.5f
                                                   : L.x + L.w - w;
        float y = t.valign == sky::VAlign::Top      ? L.y + L.h - h
                  : t.valign == sky::VAlign::Middle ? L.y + (L.h - h) * 0.5f
                                                    : L.y;
        sky::Vec2 a = f.ToCanvas({x, y}), b = f.ToCanvas({x + w, y + h});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    static std::string Path(sky::Node* n) {
        std::string p;
        for (; n; n = n->parent())
            p = "/" + n->name() + p;
        return p;
    }
};

// Every view (with the missions panel of the menu) and every dialog, each shown in turn; `check`
// gives the problems of one on-screen subtree.
void LayoutFitTest::ForEveryScreen(
    const std::function<std::vector<std::string>(sky::Node*, const std::string&)>& check,
    std::vector<std::string>& problems) {
    auto add = [&](std::vector<std::string> more) {
        problems.insert(problems.end(), more.begin(), more.end());
    };
    auto Check = [&](sky::Node* root, const std::string& screen) { return check(root, screen); };
    MatchSetup::I()->isWin = false;
    MatchSetup::I()->gameMode = GameMode::ARCADE;
    InGameManager::I()->RebornCounter = 0;
    const ViewIndex views[] = {
        ViewIndex::MenuView,       ViewIndex::SelectModeView,    ViewIndex::ArcadeView,
        ViewIndex::VersusView,     ViewIndex::ShopView,          ViewIndex::CasinoView,
        ViewIndex::SettingView,    ViewIndex::CreditView,        ViewIndex::TutorialView,
        ViewIndex::RewardView,     ViewIndex::PauseView,         ViewIndex::HelpView,
        ViewIndex::AudioVideoView, ViewIndex::ControlsLayoutView};
    for (ViewIndex v : views) {
        InFrame([v] { ViewManager::SwitchView(v); }, 40);
        View* shown = ViewManager::I()->currentView;
        ASSERT_NE(shown, nullptr) << ToString(v);
        ASSERT_EQ(shown->viewID, v);
        add(Check(shown->node(), ToString(v)));
        if (v == ViewIndex::MenuView) {
            InFrame([] { sky::UI::FindButton("OnDailyMission")->Click(); }, 30);
            // The panel slides over the side buttons: what it covers is out of the player's sight.
            auto* menu = dynamic_cast<MenuView*>(shown);
            ASSERT_NE(menu, nullptr);
            add(Check(menu->OBJ_DAILY_TASK_PANEL->node(), "the missions panel"));
            InFrame([] { sky::UI::FindButton("OnDailyMission")->Click(); }, 30);
        }
    }
    sky::Time().timeScale = 1; // the pause view stops game time
    InFrame([] { ViewManager::SwitchView(ViewIndex::MenuView); }, 40);
    // The longest message a dialog shows.
    const std::string longMessage = "You won 9999999 Vesk. Watch a video to double it to 19999998 Vesk?";
    for (int d = 0; d <= 23; ++d) {
        auto index = static_cast<DialogIndex>(d);
        if (RegisteredDialogName(index).empty()) continue;
        DialogParamsPtr params;
        if (index == DialogIndex::MessageDialog) params = std::make_shared<MessageDialogParams>(longMessage);
        if (index == DialogIndex::YesNoDialog) {
            auto p = std::make_shared<YesNoDialogParams>();
            p->msg = "Are you sure you want to buy " + ConfigTables::configFighter->records[0].name + "?";
            params = p;
        }
        if (index == DialogIndex::MessageWithOptionDialog) {
            auto p = std::make_shared<MessageWithOptionDialogParams>();
            p->msg = longMessage;
            p->option = "Watch";
            p->defaultOption = "Claim";
            params = p;
        }
        InFrame([index, params] { DialogManager::Show(index, params); }, 2);
        BaseDialog* shown = DialogManager::CurrentDialog();
        ASSERT_NE(shown, nullptr) << ToString(index);
        add(Check(shown->node(), ToString(index)));
        InFrame([] { DialogManager::Hide(); });
    }
}

TEST_F(LayoutFitTest, EveryViewAndDialogFitsItsLongestTexts) {
    std::vector<std::string> problems;
    ForEveryScreen([this](sky::Node* root, const std::string& screen) { return Check(root, screen); },
                   problems);
    for (auto& p : problems)
        ADD_FAILURE() << p;
}

// A phone held sideways (844 x 390 CSS pixels, 19.5:9): everything a thumb presses takes presses in
// 44 pixels on each side, and no two of those areas overlap.
TEST_F(LayoutFitTest, OnAPhoneEveryButtonTakesAThumb) {
    const sky::Vec2 phone{844, 390};
    const sky::Vec2 canvas = sky::Renderer::CanvasFor(phone);
    sky::Renderer::SetCanvas(canvas);
    sky::Display::SetPointsPerUnit(phone.y / canvas.y);
    const float thumb = sky::Display::ThumbUnits();
    sky::UI::SetTouchTarget(thumb);
    std::vector<std::string> problems;
    ForEveryScreen([&](sky::Node* root, const std::string& screen) { return Thumbs(root, screen, thumb); },
                   problems);
    sky::UI::SetTouchTarget(0);
    sky::Renderer::SetCanvas({sky::Renderer::kWidth, sky::Renderer::kHeight});
    sky::Display::SetPointsPerUnit(1);
    for (auto& p : problems)
        ADD_FAILURE() << p;
}

} // namespace
