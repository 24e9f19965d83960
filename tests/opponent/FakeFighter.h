// A stand-in fighter for driving the AI: fixed energy, level and player position, and a record of
// every state the AI asked for.
#pragma once
#include <deque>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "opponent/AIControl.h"
#include "opponent/AIFighter.h"
#include "platform/Object.h"

class FakeFighter : public sky::Component, public AIFighter {
public:
    bool training = false;
    float ki = 50, maxKi = 100;
    bool maxLevel = false;
    bool hasOpponent = true, oppDead = false, oppMaxLevel = false;
    sky::Vec3 oppPos{500, 0, 0};
    std::set<AIState> enterable;
    std::vector<AIState> went;
    std::vector<float> blockTimes;
    sky::Vec2 moveDir{9, 9};
    int resetDash = 0, resetMove = 0;

    bool AITraining() const override { return training; }
    float AIKi() const override { return ki; }
    float AIMaxKi() const override { return maxKi; }
    bool AIIsMaxPowerLevel() const override { return maxLevel; }
    bool AIHasOpponent() const override { return hasOpponent; }
    bool AIOpponentDead() const override { return oppDead; }
    bool AIOpponentMaxPowerLevel() const override { return oppMaxLevel; }
    sky::Vec3 AIOpponentPosition() const override { return oppPos; }
    bool AICanEnter(AIState s) override { return enterable.count(s) > 0; }
    void AIGo(AIState s) override { went.push_back(s); }
    void AISetBlockTime(float t) override { blockTimes.push_back(t); }
    void AISetMoveDirection(sky::Vec2 d) override { moveDir = d; }
    void AIResetDash() override { ++resetDash; }
    void AIResetMove() override { ++resetMove; }
};

// Feeds the AI fixed draws (0..9999); running out of draws is a test failure.
struct ScriptedRolls {
    std::deque<int> values;
    int used = 0;
    int operator()() {
        ++used;
        if (values.empty()) {
            ADD_FAILURE() << "the AI drew more random values than scripted";
            return 9999;
        }
        int v = values.front();
        values.pop_front();
        return v;
    }
};
