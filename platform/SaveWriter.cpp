// The background writer behind Files::WriteInBackground: one worker thread, started on first use,
// takes queued save jobs in order and does the slow part of each (backup rotation, write, fsync,
// rename, fsync of the folder). The frame thread only queues bytes it has already serialised,
// waits where it reads a file with a write pending, and runs the callbacks of finished jobs.
//
// The worker never logs or emits events itself: what it found travels in the job's result and is
// reported by the callback on the frame thread, where the log's sinks and the event stream live.
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/FilesInternal.h"

namespace sky::Files {
namespace {

// The browser build is made without threads: its writes happen where they are asked for.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kInline = true;
#else
constexpr bool kInline = false;
#endif

struct Job {
    std::string path, backup; // normalised
    std::string bytes;
    std::vector<WriteDone> done;
};

struct Finished {
    std::vector<WriteDone> done;
    WriteResult result;
    std::string path;
    bool changedHealth = false; // the file started failing, or came back from failing
};

struct Writer {
    explicit Writer(pid_t p) : pid(p) {}
    const pid_t pid; // the process this writer belongs to
    std::mutex m;
    std::condition_variable queued;  // the worker: a job is waiting
    std::condition_variable settled; // the waiters: a job is over
    std::deque<Job> queue;           // not started yet
    bool busy = false;               // the worker is on the job of runningPath
    std::string runningPath, runningBackup;
    bool worker = false;
    std::vector<Finished> finished;            // callbacks not run yet
    std::map<std::string, std::string> failed; // files whose newest finished write failed: why
    WriteHealthListener health;
    int failuresSinceFlush = 0;
    std::function<void()> beforeSync;
};

// Cheap checks for the frame loop and for reads, which mostly find nothing to do: jobs queued or
// running, and finished jobs whose callbacks have not run. Changed under the writer's lock.
std::atomic<int> g_unsettled{0};
std::atomic<bool> g_anyFinished{false};

// The writer of this process. A process made by fork() has none of its parent's threads, so a
// writer inherited from the parent (its queue is the parent's business, its mutex may have been
// held by a thread that is not here) is left alone and a new one made, with its own worker.
Writer& W() {
    static Writer* current = nullptr;
    static std::vector<Writer*> leftBehind; // kept reachable: they are never freed
    pid_t pid = ::getpid();
    if (!current) {
        current = new Writer(pid);
        // Whatever is still queued when the program ends is written first.
        std::atexit([] { AwaitAllWrites(); });
    } else if (current->pid != pid) {
        leftBehind.push_back(current);
        current = new Writer(pid);
        g_unsettled = 0;
        g_anyFinished = false;
    }
    return *current;
}

std::string Key(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

WriteResult Run(const Job& job, const std::function<void()>& beforeSync) {
    WriteResult r;
    // The rename replaces the old backup in one step, and only when there is a current file to
    // keep: a good backup is never removed without a newer copy taking its place.
    if (!job.backup.empty() && detail::FileExistsNow(job.path))
        detail::RenameFileNow(job.path, job.backup, &r.backupError);
    r.ok = detail::WriteFileAtomicNow(job.path, job.bytes, &r.error, beforeSync);
    return r;
}

// Under the lock: the job is over.
void Record(Writer& w, Job& job, WriteResult result) {
    bool wasFailing = w.failed.count(job.path) > 0;
    if (result.ok) {
        w.failed.erase(job.path);
    } else {
        w.failed[job.path] = result.error;
        ++w.failuresSinceFlush;
    }
    bool changed = wasFailing == result.ok;
    w.finished.push_back({std::move(job.done), std::move(result), job.path, changed});
    g_anyFinished = true;
    --g_unsettled;
}

void Work(Writer* w) {
    std::unique_lock lock(w->m);
    for (;;) {
        w->queued.wait(lock, [w] { return !w->queue.empty(); });
        Job job = std::move(w->queue.front());
        w->queue.pop_front();
        w->busy = true;
        w->runningPath = job.path;
        w->runningBackup = job.backup;
        std::function<void()> hook = w->beforeSync;
        lock.unlock();
        WriteResult result = Run(job, hook);
        lock.lock();
        w->busy = false;
        Record(*w, job, std::move(result));
        w->settled.notify_all();
    }
}

bool Touches(const Writer& w, const std::string& key) {
    if (w.busy && (w.runningPath == key || w.runningBackup == key)) return true;
    for (const Job& j : w.queue)
        if (j.path == key || j.backup == key) return true;
    return false;
}

} // namespace

void WriteInBackground(const std::string& path, std::string bytes, WriteDone done,
                       const std::string& backupPath) {
    Writer& w = W();
    Job job{Key(path), backupPath.empty() ? std::string() : Key(backupPath), std::move(bytes), {}};
    if (done) job.done.push_back(std::move(done));
    std::lock_guard lock(w.m);
    if (kInline) {
        ++g_unsettled;
        WriteResult result = Run(job, w.beforeSync);
        Record(w, job, std::move(result));
        return;
    }
    for (Job& queued : w.queue)
        if (queued.path == job.path) {
            queued.bytes = std::move(job.bytes);
            if (!job.backup.empty()) queued.backup = job.backup;
            for (auto& d : job.done)
                queued.done.push_back(std::move(d));
            return;
        }
    if (!w.worker) {
        try {
            std::thread(Work, &w).detach();
            w.worker = true;
        } catch (const std::system_error&) {
            // No thread to be had (a process at its limit): this save is written here, and the
            // next one tries again.
            ++g_unsettled;
            WriteResult result = Run(job, w.beforeSync);
            Record(w, job, std::move(result));
            return;
        }
    }
    w.queue.push_back(std::move(job));
    ++g_unsettled;
    w.queued.notify_one();
}

void AwaitWrites(const std::string& path) {
    if (g_unsettled == 0) return;
    Writer& w = W();
    std::unique_lock lock(w.m);
    if (!w.busy && w.queue.empty()) return;
    std::string key = Key(path);
    w.settled.wait(lock, [&] { return !Touches(w, key); });
}

void AwaitAllWrites() {
    if (g_unsettled == 0) return;
    Writer& w = W();
    std::unique_lock lock(w.m);
    w.settled.wait(lock, [&] { return !w.busy && w.queue.empty(); });
}

bool LastWriteFailed(const std::string& path) {
    Writer& w = W();
    std::lock_guard lock(w.m);
    return w.failed.count(Key(path)) > 0;
}

bool Flush() {
    AwaitAllWrites();
    CollectFinishedWrites();
    Writer& w = W();
    std::lock_guard lock(w.m);
    bool ok = w.failuresSinceFlush == 0;
    w.failuresSinceFlush = 0;
    return ok;
}

void CollectFinishedWrites() {
    if (!g_anyFinished) return;
    Writer& w = W();
    std::vector<Finished> finished;
    {
        std::lock_guard lock(w.m);
        g_anyFinished = false;
        if (w.finished.empty()) return;
        finished.swap(w.finished);
    }
    WriteHealthListener health;
    {
        std::lock_guard lock(w.m);
        health = w.health;
    }
    // Without the lock: a callback may save again.
    for (const Finished& f : finished) {
        if (f.changedHealth && health) health(f.path, !f.result.ok, f.result.error);
        for (const WriteDone& done : f.done)
            done(f.result);
    }
}

std::vector<std::pair<std::string, std::string>> FailingFiles() {
    Writer& w = W();
    std::lock_guard lock(w.m);
    return {w.failed.begin(), w.failed.end()};
}

void SetWriteHealthListener(WriteHealthListener listener) {
    Writer& w = W();
    std::lock_guard lock(w.m);
    w.health = std::move(listener);
}

void SetBeforeSyncHook(std::function<void()> hook) {
    Writer& w = W();
    std::lock_guard lock(w.m);
    w.beforeSync = std::move(hook);
}

} // namespace sky::Files
