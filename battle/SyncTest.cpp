#include "battle/SyncTest.h"

#include "battle/BattleFight.h"

std::string SyncMismatch::Describe() const {
    return "frame " + std::to_string(frame) + ": " + (part.empty() ? std::string("the hash") : part) +
           " differs after a rollback (byte " + std::to_string(byte) + " of the part)";
}

namespace {
// How far the engine's clock is moved for the second run: far from any frame the first run saw.
constexpr int64_t kEngineFramesAway = 1'000'003;

sky::TimeState Shifted(sky::TimeState t) {
    t.frameCount += kEngineFramesAway;
    t.time += double(kEngineFramesAway) / 30.0;
    t.unscaledTime += double(kEngineFramesAway) / 30.0;
    return t;
}
} // namespace

std::optional<SyncMismatch> SyncTest::Advance(const std::function<void()>& live) {
    auto* fight = dynamic_cast<BattleFight*>(Fight::Current());
    if (!fight) {
        decided_.clear();
        live();
        return std::nullopt;
    }
    // The second run happens at another engine frame and game time, as a state restored in
    // another process (online play) would: whatever in the fight counts the engine's clock
    // instead of the fight's shows as a difference. Afterwards the game's clock goes on from the
    // first run's, so scripts and presentation, which run by engine frames, see each frame once.
    const sky::TimeState clock0 = sky::Time();
    sky::TimeState clockNext = clock0;
    fight->Save(start_);
    if (first_.size() < size_t(n_)) first_.resize(size_t(n_));

    int ran = 0;
    for (; ran < n_; ++ran) {
        if (size_t(ran) < decided_.size()) {
            fight->Step(decided_[size_t(ran)]);
        } else {
            live();
            if (Fight::Current() != fight) break; // the battle scene went: nothing to rewind
            decided_.push_back(fight->lastInput);
        }
        if (Fight::Current() != fight) break;
        fight->Save(first_[size_t(ran)]);
        if (ran == 0) clockNext = sky::Time();
    }
    if (ran == 0 || Fight::Current() != fight) {
        decided_.clear();
        return std::nullopt;
    }

    ++rollbacks_;
    sky::Time() = Shifted(clock0);
    if (!fight->Restore(start_)) {
        // The fight refuses a state of other fighters: a survival opponent came in during the
        // window (a new fighter, not the one saved). The check goes on from here.
        ++refused_;
        decided_.clear();
        return std::nullopt;
    }
    for (int k = 0; k < ran; ++k) {
        againRunning_ = true;
        fight->Step(decided_[size_t(k)]);
        againRunning_ = false;
        fight->Save(again_);
        ++checked_;
        if (again_.Hash() != first_[size_t(k)].Hash()) {
            SyncMismatch m{again_.frame - 1, {}, 0};
            m.part = FightState::FirstDifference(first_[size_t(k)], again_, &m.byte);
            return m;
        }
        if (k == 0) next_ = again_;
    }
    // On from the frame after the start.
    sky::Time() = clockNext;
    fight->Restore(next_);
    decided_.erase(decided_.begin());
    return std::nullopt;
}
