#pragma once
// libcurl opened at run time, at the first web request rather than at start: the libraries it pulls in
// (TLS, Kerberos, LDAP and more) then stay out of every start that fetches nothing. The types come from
// <curl/curl.h>; the functions are found by name in the opened library.
#include <curl/curl.h>

#include <string>

struct CurlLibrary {
    // The library every Debian and Ubuntu release ships libcurl as (package libcurl4).
    static constexpr const char* kSoname = "libcurl.so.4";

    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_version_info) version_info = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

    // Opens the library and finds every function; null when it is missing, lacks a function or is older
    // than the options we set need (error says which, in one line). An opened library stays for the rest
    // of the process; a failed open is tried again at the next call.
    static const CurlLibrary* Open(const char* soname, std::string& error);
};
