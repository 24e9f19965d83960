// ONLINE as two players use it: one game makes a room on one lobby process, the other types the
// code on its JOIN ROOM screen and joins through another process, both games connect and go into
// the same online fight; after a knock-out both ask for a rematch and fight again.
#include "LobbyCluster.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace nettest;

namespace {

std::vector<std::string> Game(const std::string& home, const std::string& script, const std::string& events,
                              const std::string& frames) {
    return {std::string(SKYCLASH_BINARY_DIR) + "/skyclash",
            "--headless",
            "--home",
            home,
            "--frames",
            frames,
            "--script",
            script,
            "--events",
            events};
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fixture script of one side's fighter, its frames made relative to each online fight's start
// (the "fight" event), so it plays again in a rematch.
std::string FightScript(const char* side) {
    std::istringstream lines(
        ReadAll(std::string(SKYCLASH_TEST_FIXTURES) + "/netplay/" + side + ".script.jsonl"));
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        const int64_t frame = j["frame"].get<int64_t>();
        j.erase("frame");
        j["on"] = "net:fight";
        j["delay"] = std::max<int64_t>(1, frame - 40);
        out += j.dump() + "\n";
    }
    return out;
}

// The line of the first event matching `what`.
std::string LineWith(const std::string& events, const std::string& what) {
    size_t at = events.find(what);
    if (at == std::string::npos) return "";
    size_t start = events.rfind('\n', at), end = events.find('\n', at);
    return events.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

// Two games on two lobby processes: the host makes a room from the ONLINE screen, the guest types
// the first half of its code in small letters and picks the rest on the on-screen keys. `host` and
// `guest` are the script lines each plays besides.
struct Meeting {
    std::unique_ptr<Process> host, guest;
};

Meeting Meet(LobbyCluster& c, const std::vector<std::string>& urls, const std::string& hostLines,
             const std::string& guestLines, const std::string& frames) {
    auto path = [&](const std::string& n) { return c.PathOf(n); };
    for (const char* side : {"host", "guest"}) {
        fs::create_directories(path(side));
        Write(path(side) + "/settings.json",
              "{\"lobbyUrl\": \"" + urls[std::string(side) == "host" ? 0 : 1] + "\"}");
        Write(path(side) + "/prefs.json",
              "{\"GuidedFightDone\": 1}"); // straight to the menu, not the first fight
    }
    // The menu's adverts question first, then ONLINE.
    const std::string start = "{\"on\": \"view:MenuView\", \"delay\": 20, \"click\": \"OnAccept\"}\n"
                              "{\"on\": \"view:MenuView\", \"delay\": 40, \"click\": \"OnOnline\"}\n";
    Write(path("host.jsonl"),
          start + "{\"on\": \"view:OnlineView\", \"delay\": 10, \"click\": \"OnCreate\"}\n" + hostLines);
    Meeting m;
    m.host = std::make_unique<Process>(Game(path("host"), path("host.jsonl"), path("host.events"), frames),
                                       path("host.log"));
    std::string code;
    for (int i = 0; i < 1500 && code.empty(); ++i) {
        code = JsonField(ReadAll(path("host.events")), "\"event\":\"room\"", "code");
        if (code.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (code.size() != 6) return m;
    std::string script = start + "{\"on\": \"view:OnlineView\", \"delay\": 10, \"click\": \"OnJoin\"}\n"
                                 "{\"on\": \"view:OnlineView\", \"delay\": 20, \"text\": \"";
    for (char ch : code.substr(0, 3))
        script += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    script += "\"}\n";
    for (int i = 3; i < 6; ++i)
        script += "{\"on\": \"view:OnlineView\", \"delay\": " + std::to_string(22 + i) +
                  ", \"click\": \"Key" + code[static_cast<size_t>(i)] + "\"}\n";
    script += "{\"on\": \"view:OnlineView\", \"delay\": 40, \"click\": \"OnJoinGo\"}\n" + guestLines;
    Write(path("guest.jsonl"), script);
    m.guest = std::make_unique<Process>(
        Game(path("guest"), path("guest.jsonl"), path("guest.events"), frames), path("guest.log"));
    return m;
}

} // namespace

TEST_F(LobbyCluster, OneGameMakesARoomTheOtherTypesItsCodeAndTheyConnect) {
    // The guest leaves the fight first: the host is told, and its run says so in its status.
    Meeting m = Meet(*this, urls_, "{\"on\": \"net:fight\", \"delay\": 400, \"quit\": true}\n",
                     "{\"on\": \"net:fight\", \"delay\": 60, \"quit\": true}\n", "20000");
    ASSERT_TRUE(m.guest) << m.host->Output();
    ASSERT_EQ(m.guest->Wait(90000), 0) << m.guest->Output();
    ASSERT_EQ(m.host->Wait(60000), 6) << m.host->Output();
    std::string h = ReadAll(Path("host.events")), g = ReadAll(Path("guest.events"));
    for (const std::string* side : {&h, &g}) {
        EXPECT_NE(side->find("\"event\":\"connect\""), std::string::npos) << *side;
        EXPECT_EQ(side->find("\"event\":\"failed\""), std::string::npos) << *side;
        // Into the same battle: the host's fighter against the guest's, player 1 and player 2.
        EXPECT_NE(side->find("\"request\":\"player=0,npc=0,map=0,mode=VERSUS"), std::string::npos) << *side;
    }
    EXPECT_NE(LineWith(h, "\"event\":\"fight\"").find("\"player\":1"), std::string::npos) << h;
    EXPECT_NE(LineWith(g, "\"event\":\"fight\"").find("\"player\":2"), std::string::npos) << g;
    EXPECT_NE(h.find("The other player left the fight."), std::string::npos) << h;
}

// A whole match from the screens: a fight to the knock-out (each side's script plays its own
// fighter), the result, back on the online screen both press REMATCH, and the second fight
// begins on both sides. Both sides agree on how the first one ended.
TEST_F(LobbyCluster, AfterAKnockOutBothAskForARematchAndFightAgain) {
    auto after = [](int quitDelay) {
        return "{\"on\": \"view:RewardView\", \"delay\": 30, \"click\": \"OnMainMenu\"}\n"
               "{\"on\": \"view:OnlineView\", \"delay\": 30, \"click\": \"OnRematch\"}\n"
               "{\"on\": \"rematch\", \"delay\": " +
               std::to_string(quitDelay) + ", \"quit\": true}\n";
    };
    // The host leaves the second fight first; the guest may be told before it quits too (status 6).
    Meeting m =
        Meet(*this, urls_, FightScript("host") + after(90), FightScript("guest") + after(400), "40000");
    ASSERT_TRUE(m.guest) << m.host->Output();
    const int guestStatus = m.guest->Wait(240000);
    EXPECT_TRUE(guestStatus == 0 || guestStatus == 6) << m.guest->Output();
    EXPECT_EQ(m.host->Wait(60000), 0) << m.host->Output();
    std::string h = ReadAll(Path("host.events")), g = ReadAll(Path("guest.events"));
    const std::string endH = LineWith(h, "\"event\":\"end\""), endG = LineWith(g, "\"event\":\"end\"");
    ASSERT_FALSE(endH.empty()) << h.substr(h.size() > 3000 ? h.size() - 3000 : 0);
    ASSERT_FALSE(endG.empty()) << g.substr(g.size() > 3000 ? g.size() - 3000 : 0);
    for (const char* key : {"stateHash", "endFrame", "winner"})
        EXPECT_EQ(JsonField(endH, "\"event\":\"end\"", key), JsonField(endG, "\"event\":\"end\"", key))
            << key;
    for (const std::string* side : {&h, &g}) {
        EXPECT_NE(side->find("\"result\""), std::string::npos) << "no result screen";
        EXPECT_NE(side->find("\"view\":\"OnlineView\""), side->rfind("\"view\":\"OnlineView\""))
            << "not back online";
        EXPECT_NE(side->find("\"type\":\"rematch\""), std::string::npos) << "no rematch";
        // The second fight's first frame, after the rematch.
        EXPECT_NE(side->find("\"event\":\"fight\"", side->find("\"type\":\"rematch\"")), std::string::npos);
        EXPECT_EQ(side->find("\"type\":\"currency\""), std::string::npos) << "an online fight paid";
    }
}
