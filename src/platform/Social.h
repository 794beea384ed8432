#pragma once
// The social SDK: started once, reports that the application was activated.
#include <functional>

class Social {
public:
    virtual ~Social() = default;
    virtual bool IsInitialized() const = 0;
    // Starts the SDK; onInit runs on the main thread when the start has finished (either way).
    // onVisibility is told when the SDK's own UI would hide the game (ours has none).
    virtual void Init(std::function<void()> onInit, std::function<void(bool shown)> onVisibility) = 0;
    virtual void ActivateApp() = 0;
};
