#include "platform/Routine.h"

#include <exception>

#include "platform/Log.h"
#include "platform/Time.h"

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine raised: ") + e.what());
    } catch (...) {
        Log::Error("routine raised an unknown exception");
    }
    std::terminate();
}

void Routine::promise_type::ResumeContinuation(std::coroutine_handle<promise_type> h) noexcept {
    // The finished frame may be destroyed by the resumed routine: h is not touched afterwards.
    auto c = h.promise().continuation;
    if (c) c.resume();
}

// The awaiter is suspended already: the child's first step runs now, and when it finishes at once it
// resumes the awaiter from inside this call (nothing here is touched after the resume).
void Routine::StartAwaited(Handle parent, Handle child) noexcept {
    parent.promise().child = child;
    parent.promise().wait = Wait::None;
    child.promise().continuation = parent;
    child.resume();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::Frame;
    p.waitFrame = Time::frameCount();
}
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::Seconds;
    p.waitFrame = Time::frameCount();
    p.until = Time::timeD() + seconds;
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::RealSeconds;
    p.waitFrame = Time::frameCount();
    p.until = (double)Time::realtimeSinceStartup() + seconds;
}
