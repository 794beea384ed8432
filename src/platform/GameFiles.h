#pragma once
// The files that ship with the game (settings, the privacy page): one folder found next to the
// executable, so an installed tree can be moved anywhere and still finds them.
//   installed:  PREFIX/bin/nubra  ->  PREFIX/share/nubra/
//   build tree: build/nubra       ->  build/data/
#include <string>

class GameFiles {
public:
    // The folder, without a trailing slash; "" when neither place exists (the reason was logged once).
    static const std::string& Dir();
    // Dir() + "/" + name; "" when there is no folder.
    static std::string Path(const std::string& name);
    // A file:// address of a file inside Dir(); "" when it does not exist there.
    static std::string Url(const std::string& name);
    // True when the file:// address names an existing regular file inside Dir() (links resolved, so
    // "..", symlinks and look-alike folders cannot leave it).
    static bool Owns(const std::string& fileUrl);
    // Tests and odd layouts point the folder elsewhere; "" finds it again from the executable.
    static void SetDir(const std::string& dir);

private:
    static inline bool s_found = false;
    static inline std::string s_dir;
};
