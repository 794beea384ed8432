// Picture downloads: PNG and JPEG from a loopback server, what is refused before decoding, and the disk
// cache that brings pictures back on a later run without the network.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "ServicesTestUtil.h"
#include "support/LoopbackHttpServer.h"
#include "platform/Application.h"
#include "platform/Graphics.h"
#include "platform/ImageDecoder.h"
#include "platform/ImageDownload.h"
#include "platform/Log.h"
#include "platform/sdl/JpegCodec.h"
#include "platform/sdl/PngCodec.h"

namespace fs = std::filesystem;

namespace {
// A flat picture whose four channels all hold shade, so a test knows the colour of each pixel. A
// failed encode marks the test failed but still returns the bytes in out.
std::string Jpeg(int w, int h, uint8_t shade) {
    std::vector<uint8_t> rgba((size_t)w * h * 4, shade), out;
    std::string error;
    EXPECT_TRUE(JpegCodec::Encode(w, h, rgba.data(), 90, out, error)) << error;
    return std::string(out.begin(), out.end());
}

std::string Png(int w, int h, uint8_t shade) {
    std::vector<uint8_t> rgba((size_t)w * h * 4, shade);
    // The codec writes to a path, so the bytes go through a temporary file. The process id in its
    // name keeps test processes running side by side from overwriting each other's picture.
    auto path = fs::temp_directory_path() / ("pic-" + std::to_string(::getpid()) + ".png");
    std::string error;
    EXPECT_TRUE(PngCodec::Write(path.string(), w, h, rgba.data(), error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return bytes;
}

// The JPEG's frame header made to declare w x h.
std::string DeclareJpeg(std::string jpeg, int w, int h) {
    // Walks the segments after the two-byte start marker. A segment is 0xFF, a marker byte and a
    // big-endian length that counts itself but not the marker, hence the step of 2 + len. The
    // bound keeps the write at i + 8 inside the text.
    for (size_t i = 2; i + 9 < jpeg.size();) {
        uint8_t m = (uint8_t)jpeg[i + 1];
        size_t len = ((uint8_t)jpeg[i + 2] << 8) | (uint8_t)jpeg[i + 3];
        if (m == 0xC0 || m == 0xC2) {
            // Behind the marker, the length and one precision byte come height, then width, each
            // big-endian: 20000 is written as 0x4E, 0x20.
            jpeg[i + 5] = (char)(h >> 8), jpeg[i + 6] = (char)h, jpeg[i + 7] = (char)(w >> 8), jpeg[i + 8] = (char)w;
            return jpeg;
        }
        i += 2 + len;
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

struct Result {
    bool done = false;
    Sprite* sprite = nullptr;
    std::string why;
};

// The server is declared after the mutex and the map its handler uses, so it is destroyed before
// them; the game goes first of all.
class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<LoopbackHttpServer>([this](const LoopbackHttpServer::Request& r) {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = files.find(r.path);
            if (it == files.end()) return LoopbackHttpServer::Response::Status(404);
            // The neutral content type means a picture has to be recognised by its bytes.
            auto resp = LoopbackHttpServer::Response::Json(it->second);
            resp.contentType = "application/octet-stream";
            return resp;
        });
        game = std::make_unique<TestGame>();
        // Set once the game exists, and again after each Restart. A test with its own clock has to
        // set that again too.
        ImageDecoder::Set(&ImageCodecs::Decode);
    }
    void Serve(const std::string& path, std::string bytes) {
        std::lock_guard<std::mutex> lock(mutex);
        files[path] = std::move(bytes);
    }
    void Unserve(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        files.erase(path);
    }
    Result Get(const std::string& path) {
        // The callback shares ownership of the result, so an answer arriving after the wait has
        // given up still writes to live memory. On such a timeout the caller gets done false and
        // no sprite.
        auto r = std::make_shared<Result>();
        ImageDownload::Fetch(server->Url(path), [r](Sprite* s, const std::string& why) {
            r->done = true;
            r->sprite = s;
            r->why = why;
        });
        EXPECT_TRUE(ServicesTest::StepUntilReal(*game, [&] { return r->done; })) << path;
        return *r;
    }
    void Restart() {
        game->Restart();
        ImageDecoder::Set(&ImageCodecs::Decode);
    }
    std::mutex mutex;
    std::map<std::string, std::string> files;
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<TestGame> game;
};
}  // namespace

TEST_F(Pictures, PngAndJpegDecodeAndWhatCannotBeShownIsRefusedWithAReason) {
    Serve("/a.png", Png(40, 20, 200));
    Serve("/b.jpg", Jpeg(30, 50, 90));
    Result a = Get("/a.png"), b = Get("/b.jpg");
    ASSERT_TRUE(a.sprite) << a.why;
    ASSERT_TRUE(b.sprite) << b.why;
    EXPECT_EQ(a.sprite->texture->width, 40);
    EXPECT_EQ(b.sprite->texture->width, 30);
    EXPECT_EQ(b.sprite->texture->height, 50);
    // JPEG is lossy, so a shade from 86 to 94 passes.
    EXPECT_NEAR(b.sprite->texture->GetPixel(10, 10).r, 90, 4);

    std::string huge = Png(8, 8, 1);
    // Padded to 3145728 bytes behind a valid PNG start, so only the size of the file can be the
    // reason for refusing it.
    huge.resize(3u << 20, 'x');
    std::string tallPng = Png(8, 8, 1);
    // Width and height follow the 8-byte signature and the chunk's length and type, at 16 and 20,
    // big-endian: 0, 0, 0x4E, 0x20. The chunk's checksum stays as it was; the expected reason is
    // still the size, not a decoding error.
    for (int at : {16, 20}) tallPng[at] = 0, tallPng[at + 1] = 0, tallPng[at + 2] = (char)(20000 >> 8), tallPng[at + 3] = (char)(20000 & 0xff);
    // The start marker survives in these 40 bytes, the picture data does not.
    std::string cut = Jpeg(16, 16, 5).substr(0, 40);
    struct Case { const char* path; std::string bytes; const char* reason; };
    // The reason is matched as a part of the message. 1025x4 is only 4100 pixels, so that row
    // shows a limit on a side and not just on the area.
    const Case cases[] = {
        {"/huge.png", huge, "larger than"},
        {"/tall.png", tallPng, "20000x20000 pixels refused"},
        {"/tall.jpg", DeclareJpeg(Jpeg(16, 16, 5), 20000, 20000), "20000x20000 pixels refused"},
        {"/wide.jpg", DeclareJpeg(Jpeg(16, 16, 5), 1025, 4), "1025x4 pixels refused"},
        {"/text.png", "<html>not a picture</html>", "not a PNG or JPEG"},
        {"/cut.jpg", cut, "JPEG"},
        {"/missing.png", "", "404"},
    };
    for (const Case& c : cases) {
        if (std::string(c.path) != "/missing.png") Serve(c.path, c.bytes);
        Result r = Get(c.path);
        EXPECT_EQ(r.sprite, nullptr) << c.path;
        EXPECT_NE(r.why.find(c.reason), std::string::npos) << c.path << ": " << r.why;
        EXPECT_FALSE(fs::exists(ImageDownload::CachePath(server->Url(c.path)))) << c.path;  // nothing kept
    }
}

TEST_F(Pictures, ALaterRunShowsThePicturesFromDiskAndAnOldCopyStillShowsOffline) {
    int64_t now = 1'800'000'000;
    // Captures now by reference, so adding to now later moves the clock the downloads read.
    auto clock = [&now] { return now; };
    ImageDownload::SetClock(clock);
    Serve("/a.png", Png(12, 12, 7));
    Serve("/b.jpg", Jpeg(24, 24, 7));
    ASSERT_TRUE(Get("/a.png").sprite);
    ASSERT_TRUE(Get("/b.jpg").sprite);
    // Asked again in the same run: no second transfer.
    size_t requests = server->RequestCount();
    ASSERT_TRUE(Get("/a.png").sprite);
    EXPECT_EQ(server->RequestCount(), requests);

    // The next run, offline: the copies on disk, without asking.
    Unserve("/a.png");
    Unserve("/b.jpg");
    Restart();
    ImageDownload::SetClock(clock);
    Result a = Get("/a.png"), b = Get("/b.jpg");
    ASSERT_TRUE(a.sprite) << a.why;
    ASSERT_TRUE(b.sprite) << b.why;
    EXPECT_EQ(b.sprite->texture->width, 24);
    EXPECT_EQ(server->RequestCount(), requests);

    // Two days on the copy is asked for again; the server fails, the old copy is still shown.
    now += 2 * ImageDownload::kFreshSeconds;
    Restart();
    ImageDownload::SetClock(clock);
    // Cleared so that the line looked for below can only come from this fetch.
    Log::ClearRecent();
    a = Get("/a.png");
    ASSERT_TRUE(a.sprite) << a.why;
    EXPECT_EQ(a.sprite->texture->width, 12);
    EXPECT_GT(server->RequestCount(), requests);
    EXPECT_TRUE(Log::Contains("copy kept from an earlier run"));

    // A new picture at the address replaces the copy.
    Serve("/a.png", Png(20, 20, 7));
    Restart();
    ImageDownload::SetClock(clock);
    // The clock has not moved since the failed request. Width 20 instead of 12 thus also shows
    // that a failure does not renew the age of the old copy.
    ASSERT_EQ(Get("/a.png").sprite->texture->width, 20);
    Restart();
    ImageDownload::SetClock(clock);
    Unserve("/a.png");
    ASSERT_EQ(Get("/a.png").sprite->texture->width, 20);

    // A damaged copy is dropped and fetched again (here: nothing to fetch, so no picture).
    std::string path = ImageDownload::CachePath(server->Url("/b.jpg"));
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << "NUBRAPIC1\n" << now << "\n" << server->Url("/b.jpg") << "\nxx"; }
    Restart();
    ImageDownload::SetClock(clock);
    Result damaged = Get("/b.jpg");
    EXPECT_EQ(damaged.sprite, nullptr);
    EXPECT_NE(damaged.why.find("404"), std::string::npos) << damaged.why;
}

TEST_F(Pictures, TheCacheKeepsTheMostRecentlyUsedWithinItsBoundsAndOneTransferPerAddress) {
    // One gibibyte is far more than these pictures need, so only the limit of 3 files decides what
    // goes: p0 and p1 are dropped, p2 to p4 stay.
    ImageDownload::SetCacheLimits(1u << 30, 3);
    for (int i = 0; i < 5; ++i) {
        Serve("/p" + std::to_string(i) + ".png", Png(8, 8, (uint8_t)i));
        ASSERT_TRUE(Get("/p" + std::to_string(i) + ".png").sprite);
    }
    size_t files = 0;
    for (auto& e : fs::directory_iterator(ImageDownload::CacheDir())) files += e.path().extension() == ".pic";
    EXPECT_EQ(files, 3u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(fs::exists(ImageDownload::CachePath(server->Url("/p" + std::to_string(i) + ".png"))), i >= 2) << i;

    // Two asks while the first is on the way share one transfer.
    Serve("/twice.png", Png(8, 8, 9));
    size_t before = server->RequestCount();
    int answers = 0;
    // No frame is stepped between the two calls. Each callback must still fire, so answers reaches
    // 2 with a single request.
    for (int k = 0; k < 2; ++k)
        ImageDownload::Fetch(server->Url("/twice.png"), [&](Sprite* s, const std::string&) { answers += s != nullptr; });
    ASSERT_TRUE(ServicesTest::StepUntilReal(*game, [&] { return answers == 2; }));
    EXPECT_EQ(server->RequestCount(), before + 1);
}

// The cache folder holds only the copies the cache wrote: a write cut short, stray files and folders,
// links (not what they point to) go at the next start, and every file counts against the bounds.
TEST_F(Pictures, LeftoversInTheCacheFolderGoAtStartAndEveryFileCounts) {
    Serve("/a.png", Png(8, 8, 1));
    Serve("/b.png", Png(8, 8, 2));
    ASSERT_TRUE(Get("/a.png").sprite);
    ASSERT_TRUE(Get("/b.png").sprite);
    const fs::path dir = ImageDownload::CacheDir();
    const fs::path outside = fs::path(game->dataDir()) / "keep.txt";
    { std::ofstream(outside) << "not the cache's"; }
    const std::string kept = fs::path(ImageDownload::CachePath(server->Url("/a.png"))).filename().string();
    { std::ofstream(dir / (kept + ".tmp-Xy12ab"), std::ios::binary) << std::string(2u << 20, 'x'); }
    { std::ofstream(dir / "notes.txt") << "?"; }
    fs::create_directories(dir / "sub" / "deeper");
    { std::ofstream(dir / "sub" / "deeper" / "f.pic") << "?"; }
    fs::create_symlink(outside, dir / "0123456789abcdef.pic");
    { std::ofstream(dir / "0123456789ABCDEF.pic") << "?"; }

    Restart();
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{kept, fs::path(ImageDownload::CachePath(server->Url("/b.png"))).filename().string()}));
    EXPECT_TRUE(fs::exists(outside)) << "a link goes, not what it points to";
    Unserve("/a.png");
    ASSERT_TRUE(Get("/a.png").sprite) << "the copies themselves are kept";

    // Written during a run, a stray file counts against the bound at the next write and goes.
    const uint64_t copy = fs::file_size(dir / kept);
    ImageDownload::SetCacheLimits(3 * copy, 10);
    { std::ofstream(dir / "stray.bin", std::ios::binary) << std::string(4 * copy, 'x'); }
    Serve("/c.png", Png(8, 8, 3));
    ASSERT_TRUE(Get("/c.png").sprite);
    uint64_t total = 0;
    for (auto& e : fs::directory_iterator(dir)) total += e.is_regular_file() ? e.file_size() : 0;
    EXPECT_LE(total, 3 * copy);
    EXPECT_FALSE(fs::exists(dir / "stray.bin"));
}

// A picture refused for what it is (not a picture, too large, not decodable) is kept nowhere and not
// fetched again, this run or the next, until a day has gone; one the network failed is asked again at
// the next start. A copy from an earlier run is still shown when the address's new bytes are refused.
TEST_F(Pictures, ARefusedPictureIsNotFetchedAgainUntilADayHasGone) {
    int64_t now = 1'800'000'000;
    auto clock = [&now] { return now; };
    ImageDownload::SetClock(clock);
    std::string huge = Png(8, 8, 1);
    huge.resize(3u << 20, 'x');
    const std::map<std::string, std::string> bad = {
        {"/text.png", "<html>not a picture</html>"}, {"/huge.png", huge}, {"/cut.png", Png(8, 8, 1).substr(0, 60)}};
    for (const auto& [path, bytes] : bad) Serve(path, bytes);
    auto requestsFor = [&](const std::string& path) {
        size_t n = 0;
        for (const auto& r : server->Requests()) n += r.path == path;
        return n;
    };
    auto askAll = [&] {
        for (const auto& [path, bytes] : bad) {
            Result r = Get(path);
            EXPECT_EQ(r.sprite, nullptr) << path;
            EXPECT_FALSE(r.why.empty()) << path;
        }
        EXPECT_EQ(Get("/missing.png").sprite, nullptr);
    };
    askAll();
    askAll();  // the same run: not fetched again
    for (const auto& [path, bytes] : bad) {
        EXPECT_EQ(requestsFor(path), 1u) << path;
        EXPECT_FALSE(fs::exists(ImageDownload::CachePath(server->Url(path)))) << path;
    }
    Restart();
    ImageDownload::SetClock(clock);
    now += ImageDownload::kRetryRefusedSeconds - 60;
    askAll();
    for (const auto& [path, bytes] : bad) EXPECT_EQ(requestsFor(path), 1u) << "next run, within the day: " << path;
    EXPECT_EQ(requestsFor("/missing.png"), 3u) << "a network failure is asked again by every run (and ask)";

    // A day on, asked again; now the address serves a picture, which is shown and kept.
    Serve("/text.png", Png(9, 9, 4));
    now += 120;
    Restart();
    ImageDownload::SetClock(clock);
    Result fixed = Get("/text.png");
    ASSERT_TRUE(fixed.sprite) << fixed.why;
    EXPECT_EQ(requestsFor("/text.png"), 2u);
    EXPECT_TRUE(fs::exists(ImageDownload::CachePath(server->Url("/text.png"))));

    // Its copy grows old and the address turns bad: the copy is shown, and not asked again for a day.
    Serve("/text.png", "still not a picture");
    now += 2 * ImageDownload::kFreshSeconds;
    for (int run = 0; run < 2; ++run) {
        Restart();
        ImageDownload::SetClock(clock);
        Result old = Get("/text.png");
        ASSERT_TRUE(old.sprite) << old.why;
        EXPECT_EQ(old.sprite->texture->width, 9);
    }
    EXPECT_EQ(requestsFor("/text.png"), 3u);
}

namespace {
// A decoder that holds until released (or five seconds pass), noting the thread it ran on.
std::mutex g_holdMutex;
std::condition_variable g_holdWake;
bool g_held = false, g_release = false;
std::thread::id g_decodedOn;
bool HeldDecode(const std::vector<uint8_t>& bytes, Texture& out, std::string& error) {
    std::unique_lock<std::mutex> lock(g_holdMutex);
    g_held = true;
    g_decodedOn = std::this_thread::get_id();
    g_holdWake.notify_all();
    g_holdWake.wait_for(lock, std::chrono::seconds(5), [] { return g_release; });
    return ImageCodecs::Decode(bytes, out, error);
}
}  // namespace

// No frame waits on a picture: while one is decoded the frames go on, the host is told to keep them
// coming, and the picture arrives in a later frame.
TEST_F(Pictures, FramesGoOnWhileAPictureIsDecoded) {
    ImageDecoder::Set(&HeldDecode);
    Serve("/slow.png", Png(16, 16, 3));
    auto r = std::make_shared<Result>();
    ImageDownload::Fetch(server->Url("/slow.png"), [r](Sprite* s, const std::string& why) {
        r->done = true;
        r->sprite = s;
        r->why = why;
    });
    ASSERT_TRUE(ServicesTest::StepUntilReal(*game, [] {
        std::lock_guard<std::mutex> lock(g_holdMutex);
        return g_held;
    }, 10));
    for (int i = 0; i < 30; ++i) game->Step();
    EXPECT_FALSE(r->done);
    EXPECT_EQ(ImageDownload::Decoding(), 1u);
    EXPECT_TRUE(Services::Busy());
    {
        std::lock_guard<std::mutex> lock(g_holdMutex);
        g_release = true;
    }
    g_holdWake.notify_all();
    ASSERT_TRUE(ServicesTest::StepUntilReal(*game, [&] { return r->done; }));
    ASSERT_TRUE(r->sprite) << r->why;
    EXPECT_EQ(r->sprite->texture->width, 16);
    EXPECT_NE(g_decodedOn, std::this_thread::get_id()) << "decoded on the frame thread";
    EXPECT_EQ(ImageDownload::Decoding(), 0u);
}

// A backend whose decoder answers in a later frame (the browser's) gets the same pictures and refusals.
TEST_F(Pictures, ADecoderThatAnswersLaterGivesTheSamePictures) {
    // With the immediate decoder removed, the one that answers later has to do the work.
    ImageDecoder::Set(nullptr);
    ImageDecoder::SetAsync([](std::vector<uint8_t> bytes, ImageDecoder::AsyncDone done) {
        MainThread::Post([bytes = std::move(bytes), done] {
            Texture t;
            std::string error;
            bool ok = ImageCodecs::Decode(bytes, t, error);
            done(ok, t, error);
        });
    });
    Serve("/later.jpg", Jpeg(33, 17, 120));
    // The signature and header chunk fill the first 33 bytes and stay whole, so the declared 8x8
    // passes and the fault only shows in the decoder.
    Serve("/broken.png", Png(8, 8, 1).substr(0, 60));
    Result good = Get("/later.jpg"), bad = Get("/broken.png");
    ASSERT_TRUE(good.sprite) << good.why;
    EXPECT_EQ(good.sprite->texture->width, 33);
    EXPECT_EQ(bad.sprite, nullptr);
    EXPECT_NE(bad.why.find("could not be decoded"), std::string::npos) << bad.why;
    // SetUp sets only the immediate decoder, so this one would otherwise carry over into the next
    // test.
    ImageDecoder::SetAsync(nullptr);
}
