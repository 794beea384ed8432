#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>
#include "platform/Statics.h"
// Screen size, application services and the main-thread queue.
class Screen {
public:
    static int width() { return s_w; }
    static int height() { return s_h; }
    static float dpi() { return s_dpi; }
    static void Set(int w, int h, float dpi = 160) { s_w = w; s_h = h; s_dpi = dpi; }
    // Pixels at the bottom kept clear for a banner: cameras and canvases lay the game out above them.
    static int bottomInset() { return s_inset < s_h ? s_inset : 0; }
    static void SetBottomInset(int px) { s_inset = px > 0 ? px : 0; }
    static int safeHeight() { return s_h - bottomInset(); }
    static void ResetStatics() { s_inset = 0; }  // the size is the backend's to set, every frame
    NUBRA_STATIC_RESET(ResetStatics)

private:
    static inline int s_w = 540, s_h = 960, s_inset = 0;
    static inline float s_dpi = 160;
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    static inline int targetFrameRate = 60;
    static inline std::string identifier = "com.nubra.puzzle";
    static inline NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    static const std::string& persistentDataPath() { return s_dataPath; }
    static void SetPersistentDataPath(const std::string& p) { s_dataPath = p; }
    static void Quit() { s_quit = true; }
    static bool quitRequested() { return s_quit; }
    static void ResetQuit() { s_quit = false; }
    static void ResetStatics() {  // the data path and the opener are the host's to set
        s_quit = false;
        s_opened.clear();
        s_shared.clear();
    }
    NUBRA_STATIC_RESET(ResetStatics)
    // Opens an address in the browser: only https addresses with a host (no user name or password) and
    // file:// addresses of the game's own files (GameFiles), never through a shell. Printable ASCII
    // only, and none of the characters a shell gives meaning to: a desktop's opener may hand the
    // address to one. Anything else, bidi and control characters included, is refused.
    // Returns false (and logs) for anything else. Tests may replace the opener.
    static bool OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<bool(const std::string&)> opener) { s_opener = std::move(opener); }
    static bool IsOpenableUrl(const std::string& url);
    static const std::vector<std::string>& OpenedUrls() { return s_opened; }
    // Hands a short text to the backend's sharing (clipboard or share sheet); every text is recorded.
    static bool ShareText(const std::string& text) {
        s_shared.push_back(text);
        return s_sharer ? s_sharer(text) : true;
    }
    static void SetSharer(std::function<bool(const std::string&)> sharer) { s_sharer = std::move(sharer); }
    static const std::vector<std::string>& SharedTexts() { return s_shared; }

private:
    static inline std::string s_dataPath;
    static inline bool s_quit = false;
    static inline std::function<bool(const std::string&)> s_opener;
    static inline std::vector<std::string> s_opened;
    static inline std::function<bool(const std::string&)> s_sharer;
    static inline std::vector<std::string> s_shared;
};

// Work posted from any thread, run on the main thread in phase 3 of the next frame.
class MainThread {
public:
    static void Post(std::function<void()> fn);
    static void Drain();
    static bool Pending();  // something is posted and not yet run

private:
    static inline std::mutex s_mutex;
    static inline std::vector<std::function<void()>> s_queue;
};
