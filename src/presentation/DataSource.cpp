/*
 * Keeps a table of makers by resource path and builds the shared asset from it when first asked.
 */
#include "presentation/DataSource.h"

#include <map>

#include "platform/Log.h"

namespace {
// A static inside the function exists from the first call, so registering works even during static
// initialisation.
std::map<std::string, std::function<DataSource()>>& Makers() {
    static std::map<std::string, std::function<DataSource()>> m;
    return m;
}
}  // namespace

// Registering a path again replaces its maker, but an instance already built stays.
void DataSource::RegisterAsset(const std::string& path, std::function<DataSource()> make) { Makers()[path] = std::move(make); }

DataSource* DataSource::Instance() {
    if (!s_instance) {
        auto it = Makers().find(InstancePath);
        if (it == Makers().end()) {
            // The failure is not remembered: a later call looks again.
            Log::Error(std::string("no colour-theme asset at ") + InstancePath);
            return nullptr;
        }
        s_instance = std::make_unique<DataSource>(it->second());
    }
    return s_instance.get();
}
