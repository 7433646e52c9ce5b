// Test labels: threaded
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/backends/desktop/CurlWebClient.h"
#include "tests/game/MiniMain.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WebProgress.h"

namespace gametest {
namespace {

using testsupport::LocalHttpServer;
using Reply = LocalHttpServer::Reply;

// The mini editing screen with a real web client, probing a local server. Game time is
// stepped; the probes finish in real time, and the tests wait for them by counting the
// requests the client has finished.
class Connectivity : public ::testing::Test {
protected:
    void open(Reply firstReply = Reply::Answer, web::WebSettings settings = {}) {
        server.setReply(firstReply);
        m = std::make_unique<MiniMain>(MiniMainSetup{.beforeStart = [this, settings](MiniMain& mm) {
            web = std::make_unique<web::CurlWebClient>(*mm.engine, settings);
            mm.cc->probeUrl = server.url();
        }});
    }
    // Frames that take no game time until `count` requests have finished in all.
    void finished(std::uint64_t count) {
        ASSERT_TRUE(testsupport::framesUntil(*m->engine, *web, [&] { return web->finished() >= count; }))
            << web->finished() << " of " << count << " requests finished";
    }
    void held(int count) {
        ASSERT_TRUE(testsupport::framesUntil(*m->engine, *web, [&] { return server.held() == count; }));
    }
    void probe(std::function<void(bool)> action = [](bool) {}) {
        m->cc->startRoutine(m->cc->checkInternetConnection(std::move(action)));
    }
    bool panelShown() const { return m->netPanel->activeSelf(); }
    std::size_t adloads() const { return m->log.count("adload"); }

    LocalHttpServer server;
    std::unique_ptr<MiniMain> m;
    std::unique_ptr<web::CurlWebClient> web;  // goes before the engine
};

constexpr double kFirstPoll = 3.1;  // the poll runs 3 s after start, then every 5 s
constexpr double kPollInterval = 5.0;

TEST_F(Connectivity, APollBeforeTheFirstProbeCompletesShowsThePanelAndARetryHidesIt) {
    open(Reply::Hold);
    EXPECT_EQ(web->started(), 1u) << "start-up probes at once";
    held(1);
    server.setReply(Reply::Answer);  // the network works; only the first probe is stuck
    m->step(kFirstPoll);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(web->started(), 2u) << "the poll starts a probe";
    finished(1);
    EXPECT_TRUE(m->cc->IsNet);
    EXPECT_TRUE(panelShown()) << "a probe never hides the panel";

    m->cc->NetPanelActive();
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(adloads(), 1u);
    EXPECT_EQ(web->started(), 3u) << "a retry while connected starts one probe";
}

TEST_F(Connectivity, LosingTheConnectionShowsThePanelAtThePollAfterAFailedProbeAndGettingItBackDoesNot) {
    open();
    finished(1);
    m->step(kFirstPoll);
    finished(2);
    ASSERT_TRUE(m->cc->IsNet);
    EXPECT_FALSE(panelShown());

    server.setReply(Reply::Close);  // the connection is lost
    m->step(kPollInterval);         // this poll still sees the last good result...
    EXPECT_FALSE(panelShown());
    finished(3);  // ...and its probe fails
    EXPECT_FALSE(m->cc->IsNet);
    EXPECT_FALSE(panelShown());
    m->step(kPollInterval);
    EXPECT_TRUE(panelShown());
    finished(4);

    server.setReply(Reply::Answer);  // the connection is back
    m->step(kPollInterval);
    finished(5);
    EXPECT_TRUE(m->cc->IsNet);
    m->step(kPollInterval);
    EXPECT_TRUE(panelShown()) << "only a retry hides the panel";
    EXPECT_EQ(adloads(), 0u);
}

TEST_F(Connectivity, ARetryWhileNotConnectedStartsTwoProbesAndTheNextOneAfterASuccessHidesThePanel) {
    open(Reply::Close);
    finished(1);
    m->step(kFirstPoll);
    finished(2);
    ASSERT_TRUE(panelShown());

    server.setReply(Reply::Answer);
    m->cc->NetPanelActive();  // decided on the last result: not connected
    EXPECT_EQ(web->started(), 4u);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(adloads(), 0u);
    finished(3);
    EXPECT_TRUE(m->cc->IsNet);

    m->cc->NetPanelActive();
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(adloads(), 1u);
}

TEST_F(Connectivity, TheCallbackSeesTheResultBeforeIsNetTakesIt) {
    open();
    finished(1);
    struct Case {
        Reply reply;
        bool result;
    };
    std::uint64_t done = 1;
    for (const Case c : {Case{Reply::Close, false}, Case{Reply::Answer, true}}) {
        SCOPED_TRACE(c.result);
        server.setReply(c.reply);
        const bool before = m->cc->IsNet;
        std::optional<std::pair<bool, bool>> seen;  // the result, and IsNet at that moment
        probe([&](bool result) { seen.emplace(result, m->cc->IsNet); });
        finished(++done);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->first, c.result);
        EXPECT_EQ(seen->second, before);
        EXPECT_EQ(m->cc->IsNet, c.result);
    }
}

TEST_F(Connectivity, TheLastProbeToFinishDecides) {
    open();
    finished(1);
    server.setReply(Reply::Hold);
    probe();  // started first, finishes last: with a failure
    held(1);
    server.setReply(Reply::Answer);
    probe();
    finished(2);
    EXPECT_TRUE(m->cc->IsNet);
    server.releaseHeld();
    finished(3);
    EXPECT_FALSE(m->cc->IsNet);
}

TEST_F(Connectivity, AHeldConnectionIsEndedByThePlatformsTimeLimit) {
    web::WebSettings quick;
    quick.timeoutSeconds = 0.3;
    open(Reply::Answer, quick);
    finished(1);
    ASSERT_TRUE(m->cc->IsNet);
    server.setReply(Reply::Hold);
    probe();
    finished(2);
    EXPECT_FALSE(m->cc->IsNet);
    EXPECT_EQ(server.held(), 1) << "the server still holds it: the client gave up";
    EXPECT_EQ(web->inFlight(), 0u);
}

TEST_F(Connectivity, AnHttpsPageWithABadCertificateCountsAsNotConnected) {
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::makeCertificate("127.0.0.1", dir / "cert.pem", dir / "key.pem"));
    LocalHttpServer secure(dir / "cert.pem", dir / "key.pem");
    open();
    finished(1);
    ASSERT_TRUE(m->cc->IsNet);
    m->cc->probeUrl = secure.url();
    probe();
    finished(2);
    EXPECT_FALSE(m->cc->IsNet);
    EXPECT_EQ(secure.requests(), 0);
}

}  // namespace
}  // namespace gametest
