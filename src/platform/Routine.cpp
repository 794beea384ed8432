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
