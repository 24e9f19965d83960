// A headless engine with a full-screen canvas to build widgets on, and a temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "tests/TempHome.h"

namespace uitest {

// Builds what widget tests run on: silent WAV files, a headless engine with one canvas, and
// helpers that hang boxes and buttons under it. Le puts out the low `bytes` bytes of a value,
// lowest first, as WAV sizes need; `bytes` must not exceed 4, the width of the value. UiTest gives
// the engine a temporary data folder and resets the UI state both before and after a test, so
// widgets of one test can't reach the next. A test then builds with Box or ButtonAt and lets
// frames pass with Steps.
inline void Le(std::ofstream& o, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        o.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 16-bit mono PCM WAV of `seconds` of silence, with a LIST chunk before the data.
inline void WriteWav(const std::filesystem::path& p, float seconds, uint32_t rate = 22050) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream o(p, std::ios::binary);
    // The sample count is cut to a whole number before doubling, so no 16-bit sample is split: 0.5
    // s at 22050 Hz gives 11025 samples, 22050 bytes.
    auto data = static_cast<uint32_t>(seconds * static_cast<float>(rate)) * 2;
    o << "RIFF";
    // Counts all that follows this field: "WAVE", the fmt chunk, the LIST chunk and the data chunk
    // with their 8-byte headers. That is 48 + data, so 44148 for one second at 22050 Hz.
    Le(o, 4 + 8 + 16 + 8 + 4 + 8 + data, 4);
    o << "WAVEfmt ";
    Le(o, 16, 4);
    Le(o, 1, 2); // PCM
    Le(o, 1, 2); // mono
    Le(o, rate, 4);
    Le(o, rate * 2, 4); // byte rate
    Le(o, 2, 2);
    Le(o, 16, 2);
    o << "LIST";
    Le(o, 4, 4);
    o << "INFO";
    o << "data";
    Le(o, data, 4);
    for (uint32_t i = 0; i < data; ++i)
        o.put(0);
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp_.emplace("ui");
        dir = temp_->path();
        sky::Log::SetConsole(false);
        sky::EngineConfig cfg;
        cfg.dataDir = dir.string();
        engine = std::make_unique<sky::Engine>(cfg, sky::CreateHeadlessBackend());
        sky::UI::Reset();
        canvasNode = engine->CreateNode("Canvas");
        canvas = canvasNode->AddComponent<sky::Canvas>();
    }
    void TearDown() override {
        // The UI is reset while the engine still exists, and the engine goes before the folder it
        // was given as its data folder.
        sky::UI::Reset();
        engine.reset();
        sky::Log::SetConsole(true);
        temp_.reset();
    }
    // A child with a RectTransform: anchors both at `anchor`, the given size and position.
    sky::Node* Box(sky::Node* parent, const std::string& name, sky::Vec2 pos, sky::Vec2 size,
                   sky::Vec2 anchor = {0.5f, 0.5f}) {
        sky::Node* n = parent->CreateChild(name);
        auto* rt = n->AddComponent<sky::RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return n;
    }
    sky::Button* ButtonAt(sky::Node* parent, const std::string& name, sky::Vec2 pos, sky::Vec2 size,
                          int* clicks) {
        sky::Node* n = Box(parent, name, pos, size);
        n->AddComponent<sky::Image>();
        auto* b = n->AddComponent<sky::Button>();
        // The pointer is captured, not the count, so the caller's int must outlive the button.
        b->AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(1.0f / 30);
    }
    std::filesystem::path dir;
    // Declared before the engine, so even without TearDown members are destroyed engine first,
    // folder after.
    std::optional<TempDir> temp_;
    std::unique_ptr<sky::Engine> engine;
    sky::Node* canvasNode = nullptr;
    sky::Canvas* canvas = nullptr;
};

} // namespace uitest
