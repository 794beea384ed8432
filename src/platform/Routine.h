#pragma once
// Timed routines as C++20 coroutines.
//   Routine R() { ...; co_await NextFrame(); ...; co_await WaitSeconds(0.3f); ... }
//   host->StartRoutine(R());
// A created routine does nothing: its first step runs inside the StartRoutine call that starts it (or,
// for a routine awaited by another, inside the co_await). A routine may co_await another Routine: it
// resumes when that one finishes.
// A started routine belongs to a host object and stops silently (frame destroyed, nothing after the
// current wait runs) when the host is deactivated or destroyed, or on StopRoutine.
#include <coroutine>
#include <cstdint>
#include <utility>

class Routine {
public:
    enum class Wait : uint8_t { None, Frame, Seconds, RealSeconds };
    struct promise_type {
        Wait wait = Wait::None;
        int waitFrame = 0;        // frame in which the wait began (a frame wait resumes in a later frame)
        double until = 0;         // scaled or real time at which a timed wait ends
        std::coroutine_handle<promise_type> child;         // routine this one awaits, if any
        std::coroutine_handle<promise_type> continuation;  // routine awaiting this one
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            // Resumes the awaiting routine from a function defined out of line: returning its handle
            // here would make a must-tail call, which WebAssembly without tail calls cannot compile.
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept { ResumeContinuation(h); }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        static void ResumeContinuation(std::coroutine_handle<promise_type> h) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Destroy(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool done() const { return !h_ || h_.done(); }
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine: starts it (its first step runs now) and resumes the awaiter when it finishes.
    bool await_ready() const noexcept { return done(); }
    // Out of line for the same reason as FinalAwaiter::await_suspend (no must-tail call).
    void await_suspend(Handle parent) noexcept { StartAwaited(parent, h_); }
    void await_resume() noexcept {
        if (h_) {
            auto cont = h_.promise().continuation;
            if (cont) cont.promise().child = {};
        }
    }

private:
    static void StartAwaited(Handle parent, Handle child) noexcept;
    void Destroy() {
        if (h_) { h_.destroy(); h_ = {}; }
    }
    Handle h_;
};

// Awaitables (time read from the engine clock at the moment of co_await).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitSeconds {  // scaled game time
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {  // real time, unaffected by the time scale
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Names a started routine; stays harmless after the routine ends.
struct RoutineRef {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};
