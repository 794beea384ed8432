/*
 * Loads libcurl with dlopen and hands out a table of its functions, one per library name for the
 * whole process. Open fills the table by symbol name, then checks the version, and stores it only
 * when both succeed; the lock covers the whole sequence, so two callers cannot load the same name
 * twice.
 */
#include "platform/sdk/CurlLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace {
// CURLOPT_PROTOCOLS_STR and CURLOPT_REDIR_PROTOCOLS_STR came with 7.85.0.
constexpr unsigned kOldestVersion = 0x075500;

// Fn is deduced from the field, so the pointer gets the signature curl.h declares. Only the first
// missing name is kept for the message.
template <typename Fn>
bool Find(void* handle, const char* name, Fn& out, std::string& missing) {
    out = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!out && missing.empty()) missing = name;
    return out != nullptr;
}
}  // namespace

const CurlLibrary* CurlLibrary::Open(const char* soname, std::string& error) {
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<CurlLibrary>> opened;  // never closed: curl keeps global state
    std::lock_guard<std::mutex> hold(lock);
    // A hit leaves error untouched. The returned pointer stays valid as the map grows, since the
    // map owns the table through a pointer.
    auto it = opened.find(soname);
    if (it != opened.end()) return it->second.get();

    // RTLD_LOCAL: its symbols stay out of the lookup of everything else in the process.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = std::string(soname) + " could not be opened (" + (why ? why : "not found") +
                "); install libcurl (Debian and Ubuntu: the libcurl4 package)";
        return nullptr;
    }
    auto lib = std::make_unique<CurlLibrary>();
    std::string missing;
    Find(handle, "curl_global_init", lib->global_init, missing);
    Find(handle, "curl_global_cleanup", lib->global_cleanup, missing);
    Find(handle, "curl_version_info", lib->version_info, missing);
    Find(handle, "curl_easy_init", lib->easy_init, missing);
    Find(handle, "curl_easy_cleanup", lib->easy_cleanup, missing);
    Find(handle, "curl_easy_setopt", lib->easy_setopt, missing);
    Find(handle, "curl_easy_getinfo", lib->easy_getinfo, missing);
    Find(handle, "curl_easy_strerror", lib->easy_strerror, missing);
    Find(handle, "curl_multi_init", lib->multi_init, missing);
    Find(handle, "curl_multi_cleanup", lib->multi_cleanup, missing);
    Find(handle, "curl_multi_add_handle", lib->multi_add_handle, missing);
    Find(handle, "curl_multi_remove_handle", lib->multi_remove_handle, missing);
    Find(handle, "curl_multi_perform", lib->multi_perform, missing);
    Find(handle, "curl_multi_info_read", lib->multi_info_read, missing);
    Find(handle, "curl_slist_append", lib->slist_append, missing);
    Find(handle, "curl_slist_free_all", lib->slist_free_all, missing);
    // Checked before the version, which is read through one of these pointers.
    if (!missing.empty()) {
        error = std::string(soname) + " has no " + missing + "; it is not the libcurl this game needs";
        dlclose(handle);
        return nullptr;
    }
    const curl_version_info_data* v = lib->version_info(CURLVERSION_NOW);
    // The number packs one byte per part: 7.85.0 is 7, 0x55 and 0, so 0x075500, and plain
    // comparison orders versions.
    if (!v || v->version_num < kOldestVersion) {
        error = std::string(soname) + " is libcurl " + (v && v->version ? v->version : "of an unknown version") +
                "; 7.85.0 or later is needed";
        dlclose(handle);
        return nullptr;
    }
    // The handle itself is not kept, as nothing closes the library after this point.
    return (opened[soname] = std::move(lib)).get();
}
