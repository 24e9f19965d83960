// Holds the background writer inside its next fsync until released, so a test can see what the
// frame thread does while the disk is slow. Only the first fsync waits; the later ones pass.
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/Files.h"

class HeldWriter {
public:
    HeldWriter() {
        sky::Files::SetBeforeSyncHook([this] {
            std::unique_lock lock(m_);
            if (released_) return;
            held_ = true;
            cv_.notify_all();
            // Never forever: a frame thread that waits for the disk shows as a failure, not a hang.
            cv_.wait_for(lock, std::chrono::seconds(60), [this] { return released_; });
            held_ = false;
        });
    }
    ~HeldWriter() {
        Release();
        if (releaser_.joinable()) releaser_.join();
        sky::Files::AwaitAllWrites();
        sky::Files::SetBeforeSyncHook(nullptr);
    }
    // True once the worker is inside the fsync and still held there.
    bool WaitUntilHeld() {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, std::chrono::seconds(60), [this] { return held_ || released_; }) && held_;
    }
    bool Held() {
        std::lock_guard lock(m_);
        return held_;
    }
    void Release() {
        std::lock_guard lock(m_);
        released_ = true;
        cv_.notify_all();
    }
    // Releases from another thread a moment from now, while this one goes on (and may wait).
    void ReleaseSoon() {
        releaser_ = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            Release();
        });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool held_ = false, released_ = false;
    std::thread releaser_;
};
