#pragma once
// The demo catalogue of other games served from 127.0.0.1: its remote-configuration document at
// configUrl() and its pictures, encoded as the catalogue says (PNG or JPEG).
#include <memory>
#include <string>

#include "support/LoopbackHttpServer.h"

class DemoCatalogueServer {
public:
    DemoCatalogueServer();
    std::string configUrl() const { return server_->Url("/config.json"); }
    LoopbackHttpServer& server() { return *server_; }
    // Number of picture requests so far.
    size_t pictureRequests() const;

private:
    std::unique_ptr<LoopbackHttpServer> server_;
};
