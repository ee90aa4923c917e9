#include <qvplatform/poll_loop.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <deque>
#include <map>
#include <poll.h>
#include <tuple>
#include <vector>

namespace qv::loop {
namespace {

using Call = std::shared_ptr<const std::function<void()>>;

constexpr int64_t kNsPerMs = 1'000'000;

int64_t nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

Call callOf(std::function<void()> call) {
    return std::make_shared<const std::function<void()>>(std::move(call));
}

} // namespace

// Everything the loop holds, shared with nobody: its handles keep only a weak reference, so that they
// find it gone once the loop is destroyed. A call back is held by a copy of its pointer while it runs:
// its handle may be destroyed from inside it.
struct PollLoop::State {
    struct WatchEntry {
        int fd;
        bool enabled;
        Call call;
    };
    struct TimerEntry {
        Repeat repeat;
        Call call;
        bool active = false;
        int64_t dueNs = 0;
        int64_t intervalNs = 0;
        uint64_t start = 0; // which start it is: timers due together fire in the order they were started
    };
    struct PostedCall {
        uint64_t poster;
        uint64_t order;
        Call call;
    };

    std::map<uint64_t, WatchEntry> watches;
    std::map<uint64_t, TimerEntry> timers;
    std::map<uint64_t, Call> hooks;
    std::deque<PostedCall> posted;
    uint64_t nextId = 1;

    uint64_t newId() { return nextId++; }

    void processEvents(unsigned flags) {
        const bool ranPosted = runPosted();
        bool sleeps = (flags & kWaitForMore) != 0 && !ranPosted && posted.empty();
        if (sleeps) {
            runHooks();
            sleeps = posted.empty(); // a hook posted what it wants done before the sleep
        }
        pollWatches(sleeps ? timeToNextTimer() : 0);
        runDueTimers();
    }

    // Runs the calls posted before this turn; true when there were any.
    bool runPosted() {
        if (posted.empty()) {
            return false;
        }
        const uint64_t end = nextId;
        while (!posted.empty() && posted.front().order < end) {
            const Call call = std::move(posted.front().call);
            posted.pop_front();
            (*call)();
        }
        return true;
    }

    void runHooks() {
        std::vector<uint64_t> ids;
        for (const auto& [id, hook] : hooks) {
            ids.push_back(id);
        }
        for (const uint64_t id : ids) {
            if (const auto found = hooks.find(id); found != hooks.end()) {
                const Call call = found->second;
                (*call)();
            }
        }
    }

    // Nanoseconds until the first active timer is due (0 when it is), -1 when none is active.
    int64_t timeToNextTimer() const {
        int64_t first = -1;
        for (const auto& [id, timer] : timers) {
            if (timer.active && (first < 0 || timer.dueNs < first)) {
                first = timer.dueNs;
            }
        }
        return first < 0 ? -1 : std::max<int64_t>(0, first - nowNs());
    }

    void pollWatches(int64_t timeoutNs) {
        std::vector<pollfd> fds;
        std::vector<uint64_t> ids;
        for (const auto& [id, watch] : watches) {
            if (watch.enabled) {
                fds.push_back({watch.fd, POLLIN, 0});
                ids.push_back(id);
            }
        }
        const timespec timeout{static_cast<time_t>(timeoutNs / 1'000'000'000),
                               static_cast<long>(timeoutNs % 1'000'000'000)};
        // A signal cuts the sleep short (EINTR): its handler has written what the loop reads next.
        if (ppoll(fds.data(), fds.size(), timeoutNs < 0 ? nullptr : &timeout, nullptr) <= 0) {
            return;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            const auto found = watches.find(ids[i]);
            if (fds[i].revents == 0 || found == watches.end() || !found->second.enabled) {
                continue;
            }
            if ((fds[i].revents & POLLNVAL) != 0) {
                found->second.enabled = false; // a closed descriptor never becomes readable
                continue;
            }
            const Call call = found->second.call;
            (*call)();
        }
    }

    void runDueTimers() {
        const int64_t now = nowNs();
        std::vector<std::tuple<int64_t, uint64_t, uint64_t>> due; // due time, start, id
        for (const auto& [id, timer] : timers) {
            if (timer.active && timer.dueNs <= now) {
                due.emplace_back(timer.dueNs, timer.start, id);
            }
        }
        std::sort(due.begin(), due.end());
        for (const auto& [dueNs, start, id] : due) {
            const auto found = timers.find(id);
            // One that an earlier call back stopped, started again or destroyed is not due any more.
            if (found == timers.end() || !found->second.active || found->second.start != start) {
                continue;
            }
            TimerEntry& timer = found->second;
            if (timer.repeat == Repeat::Always) {
                timer.dueNs += timer.intervalNs;
                if (timer.dueNs <= now) {
                    timer.dueNs = now + timer.intervalNs; // turns that came too late are not made up
                }
            } else {
                timer.active = false;
            }
            const Call call = timer.call;
            (*call)();
        }
    }
};

namespace {

using State = PollLoop::State;

// What every handle holds: the loop's state, weakly, and its own id there.
template <typename Base> class PollHandle : public Base {
public:
    explicit PollHandle(const std::shared_ptr<State>& state) : m_state(state), m_id(state->newId()) {}
    bool alive() const override { return !m_state.expired(); }

protected:
    std::weak_ptr<State> m_state;
    const uint64_t m_id;
};

// A handle with an entry in one of the loop's tables, which goes with it.
template <typename Base, auto table> class PollEntry : public PollHandle<Base> {
public:
    template <typename Entry> PollEntry(const std::shared_ptr<State>& state, Entry entry) : PollHandle<Base>(state) {
        ((*state).*table).emplace(this->m_id, std::move(entry));
    }
    ~PollEntry() override {
        if (const auto state = this->m_state.lock()) {
            ((*state).*table).erase(this->m_id);
        }
    }

protected:
    // The entry; nullptr once the loop has gone.
    auto* entry() const {
        const auto state = this->m_state.lock();
        return state ? &((*state).*table).at(this->m_id) : nullptr;
    }
};

class PollWatch final : public PollEntry<Watch, &State::watches> {
public:
    PollWatch(const std::shared_ptr<State>& state, int fd, Call call)
        : PollEntry(state, State::WatchEntry{fd, true, std::move(call)}) {}
    void setEnabled(bool enabled) override {
        if (auto* watch = entry()) {
            watch->enabled = enabled;
        }
    }
    bool enabled() const override {
        const auto* watch = entry();
        return watch && watch->enabled;
    }
};

class PollTimer final : public PollEntry<Timer, &State::timers> {
public:
    PollTimer(const std::shared_ptr<State>& state, Repeat repeat, Call call)
        : PollEntry(state, State::TimerEntry{repeat, std::move(call)}) {}
    void start(int milliseconds) override {
        if (const auto state = m_state.lock()) {
            State::TimerEntry& timer = state->timers.at(m_id);
            timer.active = true;
            timer.intervalNs = std::max(0, milliseconds) * kNsPerMs;
            timer.dueNs = nowNs() + timer.intervalNs;
            timer.start = state->newId();
        }
    }
    void stop() override {
        if (auto* timer = entry()) {
            timer->active = false;
        }
    }
    bool active() const override {
        const auto* timer = entry();
        return timer && timer->active;
    }
};

using PollHook = PollEntry<Handle, &State::hooks>;

class PollPoster final : public PollHandle<Poster> {
public:
    using PollHandle::PollHandle;
    ~PollPoster() override {
        if (const auto state = m_state.lock()) {
            std::erase_if(state->posted, [this](const State::PostedCall& call) { return call.poster == m_id; });
        }
    }
    void post(std::function<void()> call) override {
        if (const auto state = m_state.lock()) {
            state->posted.push_back({m_id, state->newId(), callOf(std::move(call))});
        }
    }
};

class PollNestedRun final : public NestedRun {
public:
    explicit PollNestedRun(const std::shared_ptr<State>& state) : m_state(state) {}
    void exec(unsigned flags) override {
        m_quit = false;
        while (!m_quit) {
            const auto state = m_state.lock();
            if (!state) {
                return;
            }
            state->processEvents(flags | kWaitForMore);
        }
    }
    void quit() override { m_quit = true; }

private:
    std::weak_ptr<State> m_state;
    bool m_quit = false;
};

} // namespace

PollLoop::PollLoop() : m_state(std::make_shared<State>()) {}

PollLoop::~PollLoop() = default;

std::unique_ptr<Watch> PollLoop::watchReadable(int fd, std::function<void()> onReadable) {
    return std::make_unique<PollWatch>(m_state, fd, callOf(std::move(onReadable)));
}

std::unique_ptr<Timer> PollLoop::makeTimer(Repeat repeat, Precision, std::function<void()> onTimeout) {
    return std::make_unique<PollTimer>(m_state, repeat, callOf(std::move(onTimeout)));
}

std::unique_ptr<Poster> PollLoop::makePoster() {
    return std::make_unique<PollPoster>(m_state);
}

std::unique_ptr<Handle> PollLoop::beforeWaiting(std::function<void()> hook) {
    return std::make_unique<PollHook>(m_state, callOf(std::move(hook)));
}

std::unique_ptr<NestedRun> PollLoop::makeNestedRun() {
    return std::make_unique<PollNestedRun>(m_state);
}

void PollLoop::processEvents(unsigned flags) {
    m_state->processEvents(flags);
}

} // namespace qv::loop
