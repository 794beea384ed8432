#pragma once
// The colour-theme asset, loaded once from its resource path on first use and kept for the run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "presentation/UnitListColor.h"

class DataSource {
public:
    static constexpr const char* InstancePath = "Data/Data";
    std::vector<UnitListColor> listUnitColor;

    // Null when no asset is registered under InstancePath (one log line).
    static DataSource* Instance();
    // The game registers how its assets are made; a resource path names one maker.
    static void RegisterAsset(const std::string& path, std::function<DataSource()> make);
    static void ResetStatics() { s_instance.reset(); }

private:
    static inline std::unique_ptr<DataSource> s_instance;
};
