#include "base/worker_thread.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "base/report_log.h"

struct cThread::Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool suspended = false;
    bool finished = true;
    int frames = 0;  // open FrameScopes of the worker
    int parked = 0;  // the worker waits in the gate or in a BlockedScope

    // Called with the lock held on the worker: waits while the gate is closed.
    void ParkWhileSuspended(std::unique_lock<std::mutex>& lock) {
        if (!suspended) return;
        ++parked;
        changed.notify_all();
        changed.wait(lock, [&] { return !suspended; });
        --parked;
    }
    bool Quiet() const { return finished || frames == 0 || parked > 0; }
};

namespace {

thread_local cThread::Gate* t_gate = nullptr;

void EndProcessForStuckThread(const cThread&) {
    std::_Exit(0);
}

std::atomic<StuckThreadHandler> g_stuckHandler{&EndProcessForStuckThread};

}  // namespace

StuckThreadHandler SetStuckThreadHandler(StuckThreadHandler handler) {
    return g_stuckHandler.exchange(handler ? handler : &EndProcessForStuckThread);
}

cThread::cThread(const char* name, uint32_t stopDeadlineMs)
    : m_szName(name), m_nStopDeadlineMs(stopDeadlineMs), m_gate(std::make_shared<Gate>()) {}

cThread::~cThread() {
    Exit();
}

bool cThread::Start(Procedure procedure, void* argument) {
    if (!procedure) return false;
    return Start(std::function<void()>([procedure, argument] { procedure(argument); }));
}

bool cThread::Start(std::function<void()> procedure) {
    if (!procedure) return false;
    if (m_hThread) {
        if (!m_hThread->Finished()) return false;
        m_hThread->Join();
        m_hThread.reset();
    }
    {
        std::lock_guard lock(m_gate->mutex);
        m_gate->finished = false;
        m_gate->frames = 0;
        m_gate->parked = 0;
    }
    auto thread = std::make_unique<platform::Thread>();
    std::shared_ptr<Gate> gate = m_gate;
    const bool started =
        thread->Start([gate, procedure = std::move(procedure)](platform::StopToken) {
            t_gate = gate.get();
            procedure();
            t_gate = nullptr;
            std::lock_guard lock(gate->mutex);
            gate->finished = true;
            gate->changed.notify_all();
        });
    if (!started) {
        std::lock_guard lock(m_gate->mutex);
        m_gate->finished = true;
        return false;
    }
    m_hThread = std::move(thread);
    return true;
}

void cThread::Wait() {
    if (!m_hThread) return;
    if (m_hThread->IsCurrentThread()) return;
    {
        // A worker waiting for another (the game thread for its modal loop) counts as parked.
        BlockedScope waiting;
        m_hThread->Join();
    }
    m_hThread.reset();
}

bool cThread::Suspend() {
    if (!m_hThread) return true;
    std::unique_lock lock(m_gate->mutex);
    m_gate->suspended = true;
    if (m_hThread->IsCurrentThread()) return true;
    const bool quiet = m_gate->changed.wait_for(lock, std::chrono::milliseconds(m_nStopDeadlineMs),
                                                [&] { return m_gate->Quiet(); });
    lock.unlock();
    if (!quiet) WriteReport("Thread %s did not pause within %u ms", m_szName, m_nStopDeadlineMs);
    return quiet;
}

bool cThread::Resume() {
    std::lock_guard lock(m_gate->mutex);
    m_gate->suspended = false;
    m_gate->changed.notify_all();
    return true;
}

void cThread::Exit() {
    if (!m_hThread) return;
    // Asked to stop before it is let go: a worker held at a frame's start leaves without
    // running that frame.
    m_hThread->RequestStop();
    Resume();
    WriteGameLog("Exit A");
    WriteGameLog("Exit B");
    WriteGameLog("Exit C");
    if (m_hThread->IsCurrentThread()) return;  // a worker cannot wait for itself
    if (!m_hThread->JoinFor(m_nStopDeadlineMs)) {
        WriteReport("Thread %s did not stop within %u ms", m_szName, m_nStopDeadlineMs);
        g_stuckHandler.load()(*this);
        // The handler came back (tests): leave the thread to itself; its state stays alive.
        m_hThread->Detach();
    }
    WriteGameLog("Exit D");
    m_hThread.reset();
    WriteGameLog("Exit E");
}

bool cThread::QuitRequested() {
    return platform::CurrentStopToken().StopRequested();
}

bool cThread::SleepOrQuit(uint32_t ms) {
    return platform::CurrentStopToken().SleepFor(ms);
}

cThread::FrameScope::FrameScope() {
    Gate* gate = t_gate;
    if (!gate) return;
    std::unique_lock lock(gate->mutex);
    ++gate->frames;
    gate->ParkWhileSuspended(lock);
}

cThread::FrameScope::~FrameScope() {
    Gate* gate = t_gate;
    if (!gate) return;
    std::lock_guard lock(gate->mutex);
    --gate->frames;
    gate->changed.notify_all();
}

cThread::BlockedScope::BlockedScope() {
    Gate* gate = t_gate;
    if (!gate) return;
    std::lock_guard lock(gate->mutex);
    ++gate->parked;
    gate->changed.notify_all();
}

cThread::BlockedScope::~BlockedScope() {
    Gate* gate = t_gate;
    if (!gate) return;
    std::unique_lock lock(gate->mutex);
    --gate->parked;
    gate->ParkWhileSuspended(lock);
}

cThread thGame("thGame");
cThread thPause("thPause");
cThread thRanking("thRanking");
cThread thLoadStage("thLoadStage", 5000);

void SuspendWorkerThreads() {
    thGame.Suspend();
    thPause.Suspend();
    thRanking.Suspend();
    thLoadStage.Suspend();
}

void ResumeWorkerThreads() {
    thGame.Resume();
    thPause.Resume();
    thRanking.Resume();
    thLoadStage.Resume();
}
