// Narration: the player's switch gates every line, each line reaches the voice and the event stream
// in order with its interrupt flag, and a device without a voice is reported once while the lines
// still reach the stream.
#include "audio/Narrator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/AccessOptions.h"
#include "platform/Backend.h"
#include "platform/Events.h"
#include "platform/Prefs.h"
#include "tests/platform/UiFixture.h"

namespace {

class NarratorTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        sky::Prefs::Open((dir / "prefs.json").string());
        AccessOptions::Reload();
        Narrator::Reset();
        listener_ = sky::Events::AddListener([this](const nlohmann::json& e) {
            std::string type = e.value("type", "");
            if (type == "speak")
                said.push_back(e["text"].get<std::string>() +
                               (e["interrupt"].get<bool>() ? "" : " (queued)"));
            if (type == "speak_unavailable") ++unavailable;
        });
    }
    void TearDown() override {
        sky::Events::RemoveListener(listener_);
        AccessOptions::Current() = AccessOptions{};
        sky::Prefs::Close();
        UiTest::TearDown();
    }
    const std::vector<sky::SpeechOutput::Line>& Voice() { return engine->backend()->speech().history(); }

    std::vector<std::string> said;
    int unavailable = 0;

private:
    int listener_ = 0;
};

TEST_F(NarratorTest, TheSwitchGatesLinesAndEachLineReachesVoiceAndStreamInOrder) {
    Narrator::Say("Main menu");
    EXPECT_TRUE(said.empty());
    EXPECT_TRUE(Voice().empty());

    // The first start's offer is spoken with narration off.
    Narrator::SayAlways("Press Enter for spoken menus");
    AccessOptions::Current().narration = true;
    Narrator::Say("Settings");
    Narrator::Say("Exit the game?", Narrator::Priority::Queue);
    Narrator::Say(""); // nothing to say is not a line

    EXPECT_EQ(said, (std::vector<std::string>{"Press Enter for spoken menus", "Settings",
                                              "Exit the game? (queued)"}));
    ASSERT_EQ(Voice().size(), 3u);
    EXPECT_EQ(Voice()[1].text, "Settings");
    EXPECT_TRUE(Voice()[1].interrupt);
    EXPECT_FALSE(Voice()[2].interrupt);
    EXPECT_EQ(unavailable, 0);
}

TEST_F(NarratorTest, TheSwitchIsStoredUnderItsKeyAndReadBack) {
    AccessOptions o = AccessOptions::Current();
    o.narration = true;
    o.colourMode = 2;
    o.Save();
    EXPECT_EQ(sky::Prefs::GetInt("Narration"), 1);
    EXPECT_EQ(sky::Prefs::GetInt("ColourMode"), 2);
    // A mode number this version does not have reads as normal colours.
    sky::Prefs::SetInt("ColourMode", 7);
    AccessOptions::Reload();
    EXPECT_TRUE(Narrator::On());
    EXPECT_EQ(AccessOptions::Current().colourMode, 0);
}

// A backend without a voice: the game runs on, the lines are still events, and the lack is said
// once however many lines follow.
TEST_F(NarratorTest, AMissingVoiceIsReportedOnceAndTheLinesStillReachTheStream) {
    class Mute : public sky::Backend {
    public:
        explicit Mute(std::unique_ptr<sky::Backend> inner) : inner_(std::move(inner)) {}
        sky::RenderTarget& render() override { return inner_->render(); }
        sky::InputSource& input() override { return inner_->input(); }
        sky::AudioBackend& audio() override { return inner_->audio(); }
        sky::HapticsBackend& haptics() override { return inner_->haptics(); }
        sky::DeviceActions& device() override { return inner_->device(); }
        sky::ClockSource& clock() override { return inner_->clock(); }
        sky::AdvertPresentation& adverts() override { return inner_->adverts(); }

    private:
        std::unique_ptr<sky::Backend> inner_;
    };
    engine.reset();
    sky::EngineConfig cfg;
    cfg.dataDir = dir.string();
    engine = std::make_unique<sky::Engine>(cfg, std::make_unique<Mute>(sky::CreateHeadlessBackend()));

    AccessOptions::Current().narration = true;
    for (const char* line : {"Main menu", "Arcade, button", "Versus, button"})
        Narrator::Say(line);
    EXPECT_EQ(said.size(), 3u);
    EXPECT_EQ(unavailable, 1);
    EXPECT_TRUE(Narrator::Unavailable().has_value());
}

} // namespace
