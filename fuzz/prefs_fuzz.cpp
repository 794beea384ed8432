// libFuzzer target: any bytes as the preferences file must open without a crash and leave a usable store.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "platform/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = (std::filesystem::temp_directory_path() /
                                    ("nubra-fuzz-prefs-" + std::to_string(::getpid()))).string();
    Log::SetEcho(false);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (FILE* f = std::fopen((dir + "/prefs.json").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    Prefs::Open(dir);
    Prefs::SetInt("probe", 1);
    if (!Prefs::Save()) __builtin_trap();
    Prefs::Open(dir);
    if (Prefs::GetInt("probe") != 1) __builtin_trap();
    Prefs::Open("");
    return 0;
}
