/*
 * Takes two matchmaker clients, a host and a guest, through creating, listing, joining, leaving,
 * hiding and destroying a match on a real local service. Both are systems of one engine and get
 * their answers while it runs frames, so a test sends a request with a callback made by Into and
 * then runs frames until the Received it fills is done. Taking a client out of the engine stops
 * its frames, which shows that an answer is held back until the client has one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/MatchmakerClient.h"
#include "support/ChildProcess.h"
#include "support/TekkoServer.h"

namespace {

using engine::MatchInfo;
using engine::MatchListing;
using engine::MatchmakerClient;
using engine::MatchmakerEndpoint;

constexpr const char* kRoom = "TekkoV6L1";

// A callback's answer, and whether it came on the thread that runs the frames.
template <class T>
struct Received {
    bool bDone = false;
    bool bSuccess = false;
    bool bOnMainThread = false;
    T value{};
};

// A host and a guest, each with its own client, against one tekko-server of the test's own
// whose matches expire after a second.
class MatchmakerClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Ready());
        m_engine.AddSystem(m_host);
        m_engine.AddSystem(m_guest);
        m_host.Start(Endpoint(), std::chrono::milliseconds(200));
        m_guest.Start(Endpoint());
    }

    MatchmakerEndpoint Endpoint() const { return {"127.0.0.1", m_server.Port()}; }

    // Runs frames until the answer has come.
    template <class T>
    bool FramesUntil(const Received<T>& received) {
        // Each poll runs a frame before it looks, since answers are handed over only in frames.
        return testing_support::Eventually(
            [&] {
                m_engine.RunFrames(1);
                return received.bDone;
            },
            5.0);
    }

    template <class T>
    auto Into(Received<T>& received) {
        // The thread id is taken here, on the test's thread, and compared when the callback runs,
        // so a call from a worker thread leaves bOnMainThread false. The Received is held by
        // reference and has to outlive the request.
        return [&received, main = std::this_thread::get_id()](bool bSuccess, const T& value) {
            received = {true, bSuccess, std::this_thread::get_id() == main, value};
        };
    }
    // Preferred over the template for Received<bool>, because these callbacks carry success alone;
    // value is then just true.
    auto Into(Received<bool>& received) {
        return [&received, main = std::this_thread::get_id()](bool bSuccess) {
            received = {true, bSuccess, std::this_thread::get_id() == main, true};
        };
    }

    // Runs frames for the guest alone until the condition holds.
    void WithoutHostFrames(const std::function<bool()>& condition) {
        // The condition has to run the frames itself, as List does. The host goes back in even
        // when the condition never held, because EXPECT_TRUE does not leave the function.
        m_engine.RemoveSystem(m_host);
        EXPECT_TRUE(testing_support::Eventually(condition, 5.0));
        m_engine.AddSystem(m_host);
    }

    std::vector<MatchListing> List(MatchmakerClient& client) {
        Received<std::vector<MatchListing>> listed;
        client.ListMatches(0, 3, kRoom, Into(listed));
        EXPECT_TRUE(FramesUntil(listed));
        // An empty list can mean no match or a failed call; this check makes the second fail the
        // test, so callers can rely on empty().
        EXPECT_TRUE(listed.bSuccess);
        return listed.value;
    }

    // Declared first and so destroyed last: the service is still there while the engine and the
    // clients go down.
    testing_support::TekkoServer m_server{{"--expire-seconds", "1", "--threads", "2"}};
    // The clients outlive the engine, which still calls on its systems as it goes.
    MatchmakerClient m_host;
    MatchmakerClient m_guest;
    engine::Engine m_engine;
};

TEST_F(MatchmakerClientTest, HostCreatesGuestFindsAndJoinsAnswersComeOnTheMainThreadInFrames) {
    Received<MatchInfo> created;
    m_host.CreateMatch(kRoom, 2, true, "10.0.0.7", 7777, Into(created));
    // An answer waits for a frame of its client, however long ago the service gave it.
    WithoutHostFrames([&] { return !List(m_guest).empty(); });
    EXPECT_FALSE(created.bDone);
    ASSERT_TRUE(FramesUntil(created));
    EXPECT_TRUE(created.bSuccess);
    EXPECT_TRUE(created.bOnMainThread);
    EXPECT_NE(created.value.networkId, 0u);
    EXPECT_TRUE(created.value.isHost);
    ASSERT_TRUE(m_host.CurrentMatch());

    // The host's client refreshes its match on its own, well past the service's expiry.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    // The loop lasts 1500 ms against an expiry of 1000 ms, so a match that was not refreshed would
    // be missing from the guest's list below.
    testing_support::Eventually(
        [&] {
            m_engine.RunFrames(1);
            return std::chrono::steady_clock::now() > until;
        },
        5.0);
    const std::vector<MatchListing> listed = List(m_guest);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].networkId, created.value.networkId);
    EXPECT_EQ(listed[0].currentSize, 1);

    Received<MatchInfo> joined;
    m_guest.JoinMatch(listed[0].networkId, Into(joined));
    ASSERT_TRUE(FramesUntil(joined));
    EXPECT_TRUE(joined.bSuccess && joined.bOnMainThread);
    EXPECT_EQ(joined.value.networkId, created.value.networkId);
    // Both are in the same match, but each peer has a node id of its own.
    EXPECT_NE(joined.value.nodeId, created.value.nodeId);
    // The guest never saw this address: it is what the host gave to CreateMatch, passed on by the
    // service.
    EXPECT_EQ(joined.value.hostAddress, "10.0.0.7");
    EXPECT_EQ(joined.value.hostPort, 7777);

    Received<bool> dropped;
    m_guest.DropConnection(Into(dropped));
    ASSERT_TRUE(FramesUntil(dropped));
    EXPECT_TRUE(dropped.bSuccess);
    EXPECT_FALSE(m_guest.CurrentMatch());
    // The guest's leaving does not end the match, which the host still holds.
    EXPECT_EQ(List(m_guest).size(), 1u);

    Received<bool> hidden;
    m_host.SetMatchListed(false, Into(hidden));
    ASSERT_TRUE(FramesUntil(hidden));
    EXPECT_TRUE(hidden.bSuccess);
    // Hidden is not destroyed: the match is gone from the list, yet the DestroyMatch below still
    // succeeds.
    EXPECT_TRUE(List(m_guest).empty());

    Received<bool> destroyed;
    m_host.DestroyMatch(Into(destroyed));
    ASSERT_TRUE(FramesUntil(destroyed));
    EXPECT_TRUE(destroyed.bSuccess);
    EXPECT_FALSE(m_host.CurrentMatch());
}

TEST_F(MatchmakerClientTest, RefusalsAndFailuresAnswerFalse) {
    Received<MatchInfo> joined;
    // The service belongs to this test and no match has been made on it, so the id is unknown
    // there.
    m_guest.JoinMatch(12345, Into(joined));
    ASSERT_TRUE(FramesUntil(joined));
    EXPECT_FALSE(joined.bSuccess);

    // Without a match there is nothing to drop or destroy; the answer still waits for a frame.
    Received<bool> destroyed;
    m_guest.DestroyMatch(Into(destroyed));
    EXPECT_FALSE(destroyed.bDone);
    ASSERT_TRUE(FramesUntil(destroyed));
    EXPECT_FALSE(destroyed.bSuccess);

    Received<MatchInfo> tooBig;
    // Apart from the size this is the request the other tests make with 2, so it is the 99 that
    // gets refused.
    m_host.CreateMatch(kRoom, 99, true, "10.0.0.7", 7777, Into(tooBig));
    ASSERT_TRUE(FramesUntil(tooBig));
    EXPECT_FALSE(tooBig.bSuccess);
    EXPECT_FALSE(m_host.CurrentMatch());

    MatchmakerClient nowhere;
    m_engine.AddSystem(nowhere);
    // Nothing listens on this port, so the connection itself fails; the callback must still come,
    // with false.
    nowhere.Start({"127.0.0.1", testing_support::FreeLoopbackPort()});
    Received<std::vector<MatchListing>> listed;
    nowhere.ListMatches(0, 3, kRoom, Into(listed));
    EXPECT_TRUE(FramesUntil(listed));
    EXPECT_FALSE(listed.bSuccess);
    // This client is a local and is destroyed before the fixture's engine, so it must leave the
    // engine first.
    m_engine.RemoveSystem(nowhere);
}

TEST_F(MatchmakerClientTest, StopTakesBackTheCallbacksNotYetDelivered) {
    Received<MatchInfo> created;
    m_host.CreateMatch(kRoom, 2, true, "10.0.0.7", 7777, Into(created));
    // Once the guest lists the match, the service has carried out the request while the host has
    // had no frame to deliver the answer. That is the callback Stop has to take back.
    WithoutHostFrames([&] { return !List(m_guest).empty(); });
    m_host.Stop();
    m_engine.RunFrames(3);
    EXPECT_FALSE(created.bDone);
    EXPECT_FALSE(m_host.CurrentMatch());

    Received<std::vector<MatchListing>> listed;
    m_host.ListMatches(0, 3, kRoom, Into(listed));
    ASSERT_TRUE(FramesUntil(listed));
    EXPECT_FALSE(listed.bSuccess) << "a stopped client sends nothing";
}

}  // namespace
