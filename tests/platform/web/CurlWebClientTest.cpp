// Test labels: threaded
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/backends/desktop/CurlWebClient.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WebProgress.h"

namespace {

using testsupport::LocalHttpServer;
using Reply = LocalHttpServer::Reply;

class Web : public ::testing::Test {
protected:
    // The old client is destroyed before the new one is built. Assigning alone would construct the
    // replacement while its predecessor still existed on the same engine, and destroy the old one
    // last.
    void makeClient(web::WebSettings settings = {}) {
        client.reset();
        client = std::make_unique<web::CurlWebClient>(eng, std::move(settings));
    }
    // Frames until the request has finished.
    void finish(const web::WebRequest& request) {
        ASSERT_TRUE(testsupport::framesUntil(eng, *client, [&] { return request.isDone(); })) << request.url();
    }

    engine::Log log{false};
    engine::ComponentRegistry reg;
    engine::Engine eng{log, reg, "."};
    // Declared after the engine it refers to, so it is destroyed first. Tests that need other
    // settings replace it through makeClient().
    std::unique_ptr<web::CurlWebClient> client = std::make_unique<web::CurlWebClient>(eng);
};

// The request is taken by value, so the coroutine keeps its own handle while suspended. The result
// is a reference and must outlive the routine. It stays empty until the routine resumes, which
// tells "not resumed yet" apart from "resumed without an error".
engine::Routine awaitRequest(web::WebRequest request, std::optional<bool>& resumedWithError) {
    co_await request;
    resumedWithError = request.hasError();
}

TEST_F(Web, AResponseOfAnyStatusIsNoErrorAndEveryFailureIs) {
    LocalHttpServer server;
    struct Case {
        const char* name;
        Reply reply;
        // What the server is told to answer; compared with the request's status only where no
        // error is expected.
        int status;
        std::string url;  // empty: the server's
        bool error;
    };
    const Case cases[] = {
        {"ok", Reply::Answer, 200, "", false},
        {"not found", Reply::Answer, 404, "", false},
        {"server error", Reply::Answer, 500, "", false},
        {"closed without a response", Reply::Close, 200, "", true},
        {"refused", Reply::Answer, 200, "http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/", true},
        {"not a web address", Reply::Answer, 200, "file:///etc/hostname", true},
        {"no address", Reply::Answer, 200, "-", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(c.reply);
        server.setStatus(c.status);
        // The table needs two kinds of empty address: "" stands for the running server's page, and
        // "-" is turned into a truly empty address for the client.
        const std::string url = c.url == "-" ? "" : c.url.empty() ? server.url("/page") : c.url;
        web::WebRequest request = client->get(url);
        finish(request);
        EXPECT_EQ(request.hasError(), c.error) << request.error();
        if (!c.error) {
            EXPECT_EQ(request.status(), c.status);
            EXPECT_EQ(request.text(), "ok\n");
        } else {
            // A failed request leaves no partial text behind.
            EXPECT_EQ(request.text(), "");
        }
    }
    // Failed requests, even those that never reached a server, must leave the in-flight count like
    // the answered ones.
    EXPECT_EQ(client->inFlight(), 0u);
    EXPECT_EQ(client->started(), client->finished());
}

TEST_F(Web, ARoutineResumesOnlyOnceItsRequestHasFinished) {
    LocalHttpServer server;
    server.setReply(Reply::Hold);
    web::WebRequest request = client->get(server.url());
    std::optional<bool> resumedWithError;
    eng.routines().start(nullptr, awaitRequest(request, resumedWithError));
    // Waiting until the server holds the request makes sure the frames below run while it is truly
    // pending, not before it was sent.
    ASSERT_TRUE(testsupport::framesUntil(eng, *client, [&] { return server.held() == 1; }));
    for (int i = 0; i < 120; ++i) eng.frame(1.0 / 60);  // two seconds of game time, the request still held
    EXPECT_FALSE(request.isDone());
    EXPECT_FALSE(resumedWithError.has_value());

    server.releaseHeld();
    // Waits for the routine's own result, not for the request, because being resumed is what is
    // tested here. The released request ends with an error, so a failure has to wake the routine
    // too.
    ASSERT_TRUE(testsupport::framesUntil(eng, *client, [&] { return resumedWithError.has_value(); }));
    EXPECT_TRUE(request.isDone());
    EXPECT_TRUE(*resumedWithError);
}

TEST_F(Web, AHeldRequestEndsWithAnErrorAtTheTimeLimit) {
    EXPECT_EQ(client->settings().timeoutSeconds, 30);
    web::WebSettings quick;
    // The default of 30 seconds, checked above, would make the test wait that long.
    quick.timeoutSeconds = 0.3;
    makeClient(quick);
    LocalHttpServer server;
    server.setReply(Reply::Hold);
    web::WebRequest request = client->get(server.url());
    finish(request);
    EXPECT_TRUE(request.hasError());
    EXPECT_NE(request.error().find("timed out"), std::string::npos) << request.error();
    EXPECT_EQ(server.held(), 1) << "the client gave up, not the server";
    EXPECT_EQ(client->inFlight(), 0u);
}

TEST_F(Web, AResponseLargerThanTheLimitEndsWithAnError) {
    LocalHttpServer server;  // its body is "ok\n"
    // The body is three bytes long, so a limit of 3 is met exactly and passes, while 2 is one byte
    // short. The text is then empty, not cut to "ok".
    for (std::size_t limit : {3u, 2u}) {
        SCOPED_TRACE(limit);
        web::WebSettings small;
        small.maxBodyBytes = limit;
        makeClient(small);
        web::WebRequest request = client->get(server.url());
        finish(request);
        EXPECT_EQ(request.hasError(), limit < 3) << request.error();
        EXPECT_EQ(request.text(), limit < 3 ? "" : "ok\n");
    }
}

TEST_F(Web, HttpsChecksTheCertificateAndTheHostItWasIssuedFor) {
    // Holds the certificates and keys for as long as the servers in the loop need them.
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::makeCertificate("127.0.0.1", dir / "local.pem", dir / "local.key"));
    // A name under .invalid is reserved never to resolve, so this certificate cannot match the
    // local address.
    ASSERT_TRUE(testsupport::makeCertificate("elsewhere.invalid", dir / "other.pem", dir / "other.key"));
    struct Case {
        const char* name;
        std::string certificate, key;
        std::string trusted;  // the client's certificate store; empty: the system's
        bool error;
    };
    // Each failing row breaks one check alone: the first certificate names the right host but is
    // not in the store, the last is in the store but names another host. The middle row passes
    // both and shows that the setup itself works.
    const Case cases[] = {
        {"self-signed, not trusted", dir / "local.pem", dir / "local.key", "", true},
        {"trusted", dir / "local.pem", dir / "local.key", dir / "local.pem", false},
        {"trusted, issued for another host", dir / "other.pem", dir / "other.key", dir / "other.pem", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server(c.certificate, c.key);
        web::WebSettings trusting;
        trusting.caFile = c.trusted;
        makeClient(trusting);
        web::WebRequest request = client->get(server.url());
        finish(request);
        EXPECT_EQ(request.hasError(), c.error) << request.error();
        // The checks belong to the TLS handshake, which comes before any HTTP request is sent, so
        // a refused server counts none.
        EXPECT_EQ(server.requests(), c.error ? 0 : 1) << "no request goes to a server that fails the checks";
    }
}

TEST_F(Web, ClosingTheClientEndsItsUnfinishedRequests) {
    LocalHttpServer server;
    server.setReply(Reply::Hold);
    web::WebRequest request = client->get(server.url());
    // The request has to be under way at the server, so that closing the client interrupts real
    // work.
    ASSERT_TRUE(testsupport::framesUntil(eng, *client, [&] { return server.held() == 1; }));
    EXPECT_EQ(eng.service<web::WebClient>(), client.get());
    // No frame runs between this and the checks, so the client's destruction itself has to end the
    // request and withdraw the service. The handle held by the test stays usable after the client
    // is gone.
    client.reset();
    EXPECT_TRUE(request.hasError());
    EXPECT_EQ(eng.service<web::WebClient>(), nullptr);
    eng.frame(1.0 / 60);  // and the engine goes on without it
}

}  // namespace
