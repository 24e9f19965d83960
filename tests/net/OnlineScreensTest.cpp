// ONLINE as two players use it: one game makes a room on one lobby process, the other types the
// code on its JOIN ROOM screen and joins through another process, both games connect and go into
// the same online fight.
#include "LobbyCluster.h"

#include <gtest/gtest.h>

using namespace nettest;

namespace {

std::vector<std::string> Game(const std::string& home, const std::string& script, const std::string& events) {
    return {std::string(SKYCLASH_BINARY_DIR) + "/skyclash",
            "--headless",
            "--home",
            home,
            "--frames",
            "20000",
            "--script",
            script,
            "--events",
            events};
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

} // namespace

TEST_F(LobbyCluster, OneGameMakesARoomTheOtherTypesItsCodeAndTheyConnect) {
    for (const char* side : {"host", "guest"}) {
        fs::create_directories(Path(side));
        Write(Path(side) + "/settings.json",
              "{\"lobbyUrl\": \"" + urls_[std::string(side) == "host" ? 0 : 1] + "\"}");
        Write(Path(side) + "/prefs.json",
              "{\"GuidedFightDone\": 1}"); // straight to the menu, not the first fight
    }
    // The menu's adverts question first, then ONLINE.
    const std::string start = "{\"on\": \"view:MenuView\", \"delay\": 20, \"click\": \"OnAccept\"}\n"
                              "{\"on\": \"view:MenuView\", \"delay\": 40, \"click\": \"OnOnline\"}\n";
    Write(Path("host.jsonl"), start +
                                  "{\"on\": \"view:OnlineView\", \"delay\": 10, \"click\": \"OnCreate\"}\n"
                                  "{\"on\": \"net:fight\", \"delay\": 400, \"quit\": true}\n");
    Process host(Game(Path("host"), Path("host.jsonl"), Path("host.events")), Path("host.log"));
    ASSERT_TRUE(host.Started());
    std::string code;
    for (int i = 0; i < 1500 && code.empty(); ++i) {
        std::ifstream in(Path("host.events"));
        std::stringstream s;
        s << in.rdbuf();
        code = JsonField(s.str(), "\"event\":\"room\"", "code");
        if (code.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(code.size(), 6u) << host.Output();
    // The guest types the first half in small letters and picks the rest on the on-screen keys.
    std::string script = start + "{\"on\": \"view:OnlineView\", \"delay\": 10, \"click\": \"OnJoin\"}\n"
                                 "{\"on\": \"view:OnlineView\", \"delay\": 20, \"text\": \"";
    for (char c : code.substr(0, 3))
        script += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    script += "\"}\n";
    for (int i = 3; i < 6; ++i)
        script += "{\"on\": \"view:OnlineView\", \"delay\": " + std::to_string(22 + i) +
                  ", \"click\": \"Key" + code[static_cast<size_t>(i)] + "\"}\n";
    script += "{\"on\": \"view:OnlineView\", \"delay\": 40, \"click\": \"OnJoinGo\"}\n"
              "{\"on\": \"net:fight\", \"delay\": 60, \"quit\": true}\n";
    Write(Path("guest.jsonl"), script);
    Process guest(Game(Path("guest"), Path("guest.jsonl"), Path("guest.events")), Path("guest.log"));
    ASSERT_EQ(guest.Wait(90000), 0) << guest.Output();
    // The guest left the fight first: the host is told, and its run says so in its status.
    ASSERT_EQ(host.Wait(60000), 6) << host.Output();
    auto events = [&](const char* side) {
        std::ifstream in(Path(std::string(side) + ".events"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    std::string h = events("host"), g = events("guest");
    for (const std::string* side : {&h, &g}) {
        EXPECT_NE(side->find("\"event\":\"connect\""), std::string::npos) << *side;
        EXPECT_EQ(side->find("\"event\":\"failed\""), std::string::npos) << *side;
        // Into the same battle: the host's fighter against the guest's, player 1 and player 2.
        EXPECT_NE(side->find("\"request\":\"player=0,npc=0,map=0,mode=VERSUS"), std::string::npos) << *side;
    }
    // The fight's first frame, each on its own side.
    auto fightLine = [](const std::string& events) {
        size_t at = events.find("\"event\":\"fight\"");
        if (at == std::string::npos) return std::string();
        size_t start = events.rfind('\n', at), end = events.find('\n', at);
        return events.substr(start == std::string::npos ? 0 : start + 1, end - start);
    };
    EXPECT_NE(fightLine(h).find("\"player\":1"), std::string::npos) << h;
    EXPECT_NE(fightLine(g).find("\"player\":2"), std::string::npos) << g;
    EXPECT_NE(h.find("The other player left the fight."), std::string::npos) << h;
}
