/*
 * These tests decode PNG and JPEG bytes into textures and download pictures over real sockets,
 * checking the pixels of good ones and the error text of bad ones. Decoding is a plain call from
 * bytes to a result. A download answers through a callback while frames are stepped, so the
 * fixture pairs a test world with a loopback server whose handler picks a reply from the request
 * path. Both routes answer with a PictureResult, whose picture is read only after ok() has been
 * checked.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "TestData.h"
#include "engine/Platform/LoopbackHttpServer.h"
#include "engine/Platform/Reachability.h"
#include "engine/Render/Texture.h"
#include "engine/Render/WebPicture.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
using namespace std::chrono_literals;
using Server = Testing::LoopbackHttpServer;

namespace {

// The macro has to expand to a string literal, because "/png" is joined to it by literal
// concatenation.
const std::filesystem::path kPngSuite = SHINEBOX_TESTDATA_DIR "/png";

// Binary mode keeps line-end bytes as they are. A file that cannot be opened gives an empty string
// instead of an error, so the failure shows up later, in the decode.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Builds the picture from a repeating byte pattern, so each run encodes the same input. The cast
// wraps at 256: byte 36 is 252, and byte 37 is 259 - 256 = 3.
std::string EncodeJpeg(int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<std::uint8_t>(i * 7);
    }
    std::string bytes;
    // The encoder may hand over its output in several pieces, so the callback appends to the
    // string that the context pointer carries.
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
        },
        &bytes, width, height, 3, rgb.data(), 90);
    return bytes;
}

// Every good PngSuite file decodes to the size its header gives; every corrupt one (x*.png) is
// refused with a reason. Neither may crash (the sanitizer build checks the decoder's memory use).
TEST(WebPictureDecode, PngSuiteGoodFilesDecodeAndCorruptOnesAreRefused) {
    SKIP_WITHOUT_TESTDATA("png");
    int good = 0;
    int corrupt = 0;
    // The directory order is unspecified, so each file is judged by its own name and only the
    // totals are checked at the end.
    for (const auto& entry : std::filesystem::directory_iterator(kPngSuite)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const PictureResult result = WebPicture::Decode(ReadBytes(entry.path()));
        if (name.front() == 'x') {
            ++corrupt;
            EXPECT_FALSE(result.ok());
            EXPECT_FALSE(result.error.empty());
        } else {
            ++good;
            // ASSERT leaves the test here on a failure, before the picture is dereferenced.
            ASSERT_TRUE(result.ok()) << result.error;
            const Texture& picture = *result.picture;
            EXPECT_GT(picture.width(), 0);
            // Four bytes per pixel with no row padding: 32 by 32 gives 4096. The cast comes first
            // so that the product is computed as size_t.
            EXPECT_EQ(picture.pixels().size(),
                      static_cast<std::size_t>(picture.width()) * picture.height() * 4);
            // The basic files are all 32 by 32.
            if (name.starts_with("basn")) {
                EXPECT_EQ(picture.width(), 32);
                EXPECT_EQ(picture.height(), 32);
            }
        }
    }
    // The totals keep the test from passing on an empty or partly copied folder.
    EXPECT_GE(good, 150);
    EXPECT_EQ(corrupt, 14);
}

// Row 0 of the texture is the picture's bottom row; pixels are R, G, B, A bytes.
TEST(WebPictureDecode, RowsRunBottomToTopWithRgbaBytes) {
    // A 1x2 PNG made here: top pixel opaque red, bottom pixel half-transparent blue.
    std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    std::string png;
    // The numbers are width 1, height 2 and 4 channels; the final 4 is the row stride in bytes,
    // one pixel of four bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
        },
        &png, 1, 2, 4, rgba.data(), 4);
    const PictureResult result = WebPicture::Decode(png);
    ASSERT_TRUE(result.ok()) << result.error;
    // The writer takes the top row first, so the blue pixel, second in the input, comes first
    // here. Blue stays 255 beside alpha 128: colours are not multiplied by alpha.
    const std::vector<std::uint8_t> expected = {0, 0, 255, 128, 255, 0, 0, 255};
    EXPECT_EQ(result.picture->pixels(), expected);
}

TEST(WebPictureDecode, RefusesOtherFormatsTruncatedDataAndOversizedPictures) {
    const std::string png = ReadBytes(kPngSuite / "basn6a08.png");
    const std::string jpeg = EncodeJpeg(40, 30);
    // Both pictures break this limit: the PNG is 32 by 32 and the JPEG 40 by 30.
    PictureLimits small;
    small.maxSide = 16;
    struct Case {
        const char* what;
        std::string bytes;
        PictureLimits limits;
        const char* fragment;  // nullptr: decodes
    };
    // The gif literal becomes a std::string that ends at its first zero byte, so seven bytes reach
    // the decoder. The two shortened pictures keep their leading bytes, and their errors must
    // therefore name the format, not call it unknown.
    const Case cases[] = {
        {"jpeg", jpeg, {}, nullptr},
        {"gif", "GIF89a\x01\x00\x01\x00", {}, "neither a PNG nor a JPEG"},
        {"empty", "", {}, "neither"},
        {"png cut in half", png.substr(0, png.size() / 2), {}, "PNG"},
        {"jpeg cut short", jpeg.substr(0, 40), {}, "JPEG"},
        {"png too large", png, small, "more than 16"},
        {"jpeg too large", jpeg, small, "more than 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureResult result = WebPicture::Decode(c.bytes, c.limits);
        // The JPEG is the one case without a fragment, which is why its size can be written out
        // here. Another decoding case would need sizes of its own.
        if (!c.fragment) {
            ASSERT_TRUE(result.ok()) << result.error;
            EXPECT_EQ(result.picture->width(), 40);
            EXPECT_EQ(result.picture->height(), 30);
        } else {
            EXPECT_FALSE(result.ok());
            EXPECT_NE(result.error.find(c.fragment), std::string::npos) << result.error;
        }
    }
}

// googletest builds a new fixture for each test, so the world, its log and the server's request
// count start afresh.
class WebPictureDownloadTest : public ::testing::Test {
protected:
    // Downloads go over real sockets: step frames with short real pauses, up to a wall-clock
    // bound, until the result arrives on the main thread.
    std::optional<PictureResult> Download(const std::string& address, PictureLimits limits = {},
                                          std::chrono::milliseconds bound = 5000ms) {
        std::optional<PictureResult> result;
        std::thread::id deliveredOn;
        WebPicture::Download(
            address,
            [&](PictureResult r) {
                deliveredOn = std::this_thread::get_id();
                result = std::move(r);
            },
            limits);
        // Even an answer known at once, such as a refused address, has to wait for a later step,
        // so callers never see their callback run inside the call.
        EXPECT_FALSE(result) << "delivered inside the call";
        const auto end = std::chrono::steady_clock::now() + bound;
        // Each pass steps one frame and then sleeps for 1 ms. When the bound passes without an
        // answer, the optional stays empty and the caller's ASSERT reports it.
        while (!result && std::chrono::steady_clock::now() < end) {
            test.Step();
            std::this_thread::sleep_for(1ms);
        }
        if (result) {
            EXPECT_EQ(deliveredOn, std::this_thread::get_id());
        }
        return result;
    }

    Testing::TestWorld test;
    // Declared before the server, whose handler reads it: members are built in this order and
    // destroyed in reverse.
    std::string png = ReadBytes(kPngSuite / "basn3p08.png");
    Server server{[this](const Server::Request& request) {
        Server::Response response;
        response.contentType = "image/png";
        const std::string& path = request.path;
        if (path == "/good.png") {
            response.body = png;
        } else if (path == "/corrupt.png") {
            response.body = ReadBytes(kPngSuite / "xcsn0g01.png");
        } else if (path == "/big.png") {
            response.body = png;
            response.sendContentLength = false;  // the limit must hold while streaming too
        } else if (path == "/slow.png") {
            response.body = png;
            // The picture is larger than 200 bytes, so 16 bytes every 50 ms take about 600 ms,
            // twice the 300 ms timeout used with this path.
            response.trickleBytes = 16;
            response.trickleDelay = 50ms;
        } else if (path.starts_with("/hop")) {
            // /hopN redirects to /hop(N-1); /hop0 to the picture.
            const int n = std::stoi(path.substr(4));
            response.status = 302;
            // The location is a bare path, to be resolved against the server's address. "/hop2"
            // takes three redirects (hop1, hop0, good.png) and must work; "/hop5" takes six and
            // must be refused.
            response.location = n == 0 ? "/good.png" : "/hop" + std::to_string(n - 1);
        } else if (path == "/to-file") {
            response.status = 302;
            // A file address is accepted when asked for directly, but a redirect from http to one
            // must fail.
            response.location = "file://" + (kPngSuite / "basn3p08.png").string();
        } else {
            response.status = 404;
        }
        return response;
    }};
};

TEST_F(WebPictureDownloadTest, GoodPicturesArriveOnTheMainThreadFromHttpAndFiles) {
    for (const std::string& address : {server.Url("/good.png"), server.Url("/hop2"),
                                       "file://" + (kPngSuite / "basn3p08.png").string(),
                                       (kPngSuite / "basn3p08.png").string()}) {
        SCOPED_TRACE(address);
        const auto result = Download(address);
        ASSERT_TRUE(result);
        ASSERT_TRUE(result->ok()) << result->error;
        // The result carries the address that was asked for, so for "/hop2" it is not the
        // redirect's final target.
        EXPECT_EQ(result->address, address);
        EXPECT_EQ(result->picture->width(), 32);
    }
}

TEST_F(WebPictureDownloadTest, FailuresArriveAsErrorsWithinTheirBounds) {
    PictureLimits tight;
    tight.timeout = 300ms;
    PictureLimits tiny;
    tiny.maxBytes = 200;
    struct Case {
        std::string address;
        PictureLimits limits;
        const char* fragment;
    };
    // "/big.png" announces no length, so its limit can be enforced only by counting the bytes
    // received. "onnect" leaves out the first letter to match either capitalisation.
    const Case cases[] = {
        {server.Url("/corrupt.png"), {}, "checksum"},
        {server.Url("/missing.png"), {}, "404"},
        {server.Url("/big.png"), tiny, "larger than 200 bytes"},
        {server.Url("/good.png"), tiny, "larger than 200 bytes"},
        {server.Url("/slow.png"), tight, "timed out"},
        {server.Url("/hop5"), {}, "redirects"},
        {server.Url("/to-file"), {}, "file"},
        {Server::DeadUrl("/x.png"), {}, "onnect"},
        {"ftp://127.0.0.1/x.png", {}, "only http, https and file"},
        {"/no/such/picture.png", {}, "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto started = std::chrono::steady_clock::now();
        const auto result = Download(c.address, c.limits);
        ASSERT_TRUE(result) << "no answer within the bound";
        EXPECT_FALSE(result->ok());
        EXPECT_NE(result->error.find(c.fragment), std::string::npos) << result->error;
        // Tighter than the 5 s that Download waits, so an answer that comes between 3 and 5 s
        // still fails.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    }
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "Picture download of"));
}

TEST_F(WebPictureDownloadTest, OfflineFailsNetworkAddressesAtOnce) {
    // The switch is static and outlives this test. Both downloads finish and it is set back before
    // the first ASSERT can leave the function.
    Reachability::SetOffline(true);
    const auto result = Download(server.Url("/good.png"));
    const auto file = Download((kPngSuite / "basn3p08.png").string());
    Reachability::SetOffline(false);
    ASSERT_TRUE(result && file);
    EXPECT_EQ(result->error, "offline");
    EXPECT_TRUE(file->ok());
    // No request reached the server, so the address was refused before any connection carried one.
    EXPECT_EQ(server.requestCount(), 0);
}

// The world goes while a slow download runs: the download is abandoned promptly, and its
// callback never runs.
TEST(WebPictureDownload, AWorldEndingMidDownloadAbandonsIt) {
    const std::string png = ReadBytes(kPngSuite / "basn3p08.png");
    Server server([&](const Server::Request&) {
        Server::Response response;
        response.body = png;
        // At 8 bytes every 100 ms, a picture of more than 200 bytes needs about 2.5 s. The 2 s
        // bound below therefore cannot be met by a download that simply ran to its end.
        response.trickleBytes = 8;
        response.trickleDelay = 100ms;
        return response;
    });
    bool called = false;
    const auto started = std::chrono::steady_clock::now();
    {
        Testing::TestWorld test;
        WebPicture::Download(server.Url("/slow.png"), [&](PictureResult) { called = true; });
        test.Step();
        // Waits until the server has the request, so that the world ends during the transfer and
        // not before it. If none arrives, this loop uses up the 2 s and the last check fails.
        while (server.requestCount() == 0 && std::chrono::steady_clock::now() - started < 2s) {
            std::this_thread::sleep_for(1ms);
        }
    }
    // Read after the closing brace has destroyed the world, so a callback run by its teardown
    // would be caught too.
    EXPECT_FALSE(called);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

}  // namespace
