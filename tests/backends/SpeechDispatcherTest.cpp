// The desktop's voice when speech-dispatcher cannot be reached: speaking hands the line over and
// returns, and the voice then says why it cannot speak (the library is missing, or the service does
// not answer) instead of failing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Backend.h"

namespace {

TEST(SpeechDispatcherTest, AnUnreachableServiceMakesTheVoiceUnavailable) {
    // An address that cannot answer; with an address given, the client starts no service of its own.
    const char* was = ::getenv("SPEECHD_ADDRESS");
    std::string before = was ? was : "";
    ::setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/skyclash-test/speechd.sock", 1);
    auto voice = sky::OpenSpeechDispatcher();
    EXPECT_FALSE(voice->Unavailable()) << "opened before the first line";
    voice->Say("Main menu", true);
    voice->Say("Arcade, button", false);
    std::optional<std::string> why;
    for (int i = 0; i < 500 && !why; ++i) { // at most 5 s
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        why = voice->Unavailable();
    }
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find("speech"), std::string::npos) << *why;
    voice->Say("Settings", true); // dropped: nothing waits on a voice that cannot speak
    voice.reset();
    if (was)
        ::setenv("SPEECHD_ADDRESS", before.c_str(), 1);
    else
        ::unsetenv("SPEECHD_ADDRESS");
}

} // namespace
