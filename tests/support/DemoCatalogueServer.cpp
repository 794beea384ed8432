/*
 * Builds the demo catalogue against a running loopback server and serves it from memory. The
 * constructor starts the server, encodes each picture to bytes, then installs a handler that looks
 * request paths up in a map. Picture requests are counted from the server's own log.
 */
#include "support/DemoCatalogueServer.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "content/DemoCatalogue.h"
#include "platform/sdl/JpegCodec.h"
#include "platform/sdl/PngCodec.h"

namespace {
// Goes through a temporary file to get the encoded bytes. The process id keeps parallel processes
// apart; the lock does the same for threads, which share the one path.
std::string PngBytes(const Texture& t) {
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    auto path = std::filesystem::temp_directory_path() / ("nubra-demo-" + std::to_string(::getpid()) + ".png");
    std::string error;
    PngCodec::Write(path.string(), t.width, t.height, reinterpret_cast<const uint8_t*>(t.pixels.data()), error);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}
}  // namespace

DemoCatalogueServer::DemoCatalogueServer() {
    // Answers 503 until the real handler is set below.
    server_ = std::make_unique<LoopbackHttpServer>(
        [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response::Status(503); });
    // The addresses name the server's own port, so the files are made once it listens.
    std::map<std::string, std::string> files;
    DemoCatalogue::Catalogue c = DemoCatalogue::Build(server_->Url(""));
    files["/config.json"] = c.config;
    for (const auto& p : c.pictures) {
        std::string bytes;
        if (p.jpeg) {
            std::vector<uint8_t> out;
            std::string error;
            JpegCodec::Encode(p.texture.width, p.texture.height, reinterpret_cast<const uint8_t*>(p.texture.pixels.data()), 90,
                              out, error);
            bytes.assign(out.begin(), out.end());
        } else {
            bytes = PngBytes(p.texture);
        }
        files[p.path] = std::move(bytes);
    }
    // The map moves into the handler, which then owns all the bytes and needs nothing from this
    // object.
    server_->SetHandler([files = std::move(files)](const LoopbackHttpServer::Request& r) {
        // The path includes any query, so "/config.json?x=1" is not found and gets 404.
        auto it = files.find(r.path);
        if (it == files.end()) return LoopbackHttpServer::Response::Status(404);
        auto resp = LoopbackHttpServer::Response::Json(it->second);
        if (r.path != "/config.json") resp.contentType = r.path.find(".jpg") != std::string::npos ? "image/jpeg" : "image/png";
        return resp;
    });
}

size_t DemoCatalogueServer::pictureRequests() const {
    size_t n = 0;
    // Counts by path alone, so a request under /img/ that got 404 counts too.
    for (const auto& r : server_->Requests()) n += r.path.rfind("/img/", 0) == 0;
    return n;
}
