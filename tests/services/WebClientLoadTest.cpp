// The desktop web client opens libcurl at its first http or https request: a start that fetches
// nothing loads none of it, and a missing library fails requests with a reason instead of the start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServicesTestUtil.h"
#include "platform/Log.h"
#include "platform/sdk/CurlHttpClient.h"
#include "support/LoopbackHttpServer.h"

using namespace ServicesTest;

namespace {
// The dynamic loader's own record of every library a run of the game opened (LD_DEBUG goes to stderr).
std::string LibrariesOpened(const std::vector<std::string>& args, const std::string& dir) {
    // Arguments after args are the files for stdout and stderr and the extra environment. The
    // loader's record lands in err.txt mixed with whatever the game itself writes to stderr, so
    // callers search it for library names.
    ChildProcess c(args, dir + "/out.txt", dir + "/err.txt", {"LD_DEBUG=files"});
    // Passes on an exit status of zero or above; callers that need a successful run check what it
    // printed.
    EXPECT_GE(c.Wait(), 0) << ReadAll(dir + "/err.txt");
    return ReadAll(dir + "/err.txt");
}
}  // namespace

TEST(WebClient, LibcurlIsOpenedAtTheFirstWebRequestNotAtStart) {
    std::string dir = FreshDir("curl-load");
    LoopbackHttpServer server([](const auto&) { return LoopbackHttpServer::Response::Json(Doc({{"score_line_1", "12"}})); });
    {
        std::string log = LibrariesOpened({"--headless", "--frames", "30", "--data-dir", dir + "/a"}, dir);
        // Guards the check below: an empty record would also lack libcurl, so the absence means
        // something only once a library known to be loaded is found.
        ASSERT_NE(log.find("libSDL2"), std::string::npos) << "the loader's record is not there to read";
        EXPECT_EQ(log.find("libcurl"), std::string::npos) << "a start with no address to fetch opened libcurl";
    }
    {
        // The stream is a temporary, closed at the end of this statement, so the document is
        // complete on disk before the child starts.
        std::ofstream(dir + "/doc.json") << Doc({{"score_line_1", "12"}});
        std::string log = LibrariesOpened(
            {"--print-config", "--remote-config", "file://" + dir + "/doc.json", "--data-dir", dir + "/b"}, dir);
        // "(fetched)" shows that the value came from the document. Without this, a run that
        // skipped the fetch would also pass the check on libcurl.
        EXPECT_NE(ReadAll(dir + "/out.txt").find("score_line_1 = 12  (fetched)"), std::string::npos);
        EXPECT_EQ(log.find("libcurl"), std::string::npos) << "a file document needs no transfer library";
    }
    {
        // The server lives in the test's process and has to outlast the child's run. It serves the
        // same document as the file case, so only the scheme differs.
        std::string log = LibrariesOpened({"--print-config", "--remote-config", server.Url("/"), "--data-dir", dir + "/c"}, dir);
        EXPECT_NE(ReadAll(dir + "/out.txt").find("score_line_1 = 12  (fetched)"), std::string::npos);
        EXPECT_NE(log.find("libcurl.so.4"), std::string::npos) << "an http fetch went through without libcurl?";
    }
    std::filesystem::remove_all(dir);
}

TEST(WebClient, AMissingLibcurlFailsWebRequestsWithItsNameAndLeavesFilesReadable) {
    // The log checks at the end must find lines written by this test, not by an earlier one in the
    // same process.
    Log::ClearRecent();
    std::string dir = FreshDir("curl-missing");
    std::ofstream(dir + "/doc.json") << "{}";
    CurlHttpClient client(0, "libnubra-no-such-curl.so.4");
    EXPECT_TRUE(client.Available()) << "nothing is known to be missing before the first request";
    std::vector<HttpResponse> got;
    // Holds got by reference and appends in order of completion, so got[0] is the web request's
    // result and got[1] the file's.
    auto keep = [&](const HttpResponse& r) { got.push_back(r); };
    HttpRequest web;
    web.url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/";
    client.Start(web, keep);
    HttpRequest file;
    file.url = "file://" + dir + "/doc.json";
    file.allowFile = true;
    client.Start(file, keep);
    // The results are read only after the main thread's queue has run. The size is asserted next
    // because got[0] and got[1] are indexed without a check.
    MainThread::Drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].error, HttpResponse::Error::Unavailable);
    EXPECT_TRUE(got[1].ok()) << got[1].reason;
    EXPECT_EQ(got[1].body, "{}");
    // Available() was true before the first web request, so the failed opening is what changed it.
    // The file request succeeded on the same client after that failure.
    EXPECT_FALSE(client.Available());
    EXPECT_TRUE(Log::Contains("libnubra-no-such-curl.so.4 could not be opened"));
    EXPECT_TRUE(Log::Contains("libcurl4 package"));
    EXPECT_FALSE(client.RetryInit()) << "still missing";
    std::filesystem::remove_all(dir);
}
