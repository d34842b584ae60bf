// The game's matchmaking client against a service that answers in ways tekko-server never
// does: whatever comes back, the call fails and the game goes on.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/MatchmakerClient.h"
#include "support/ChildProcess.h"

namespace {

// Each answer gets its own local HTTP service, engine and client, so nothing carries over from one
// case to the next. The list covers error fields of the wrong type, a match list that is no list,
// an id that is text, a body that is not JSON and one that is not an object.
TEST(MatchmakerAnswers, AStrangeAnswerFailsTheCallAndNothingElse) {
    const std::vector<std::pair<int, std::string>> answers = {
        {400, R"({"error": 5})"},
        {500, R"({"error": {"why": "nested"}})"},
        {200, R"({"matches": "not a list"})"},
        {200, R"({"matches": [{"id": "x"}]})"},
        {404, "not json"},
        {200, "[1, 2]"},
    };
    for (const auto& [status, body] : answers) {
        httplib::Server service;
        service.Get("/matches", [&](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, "application/json");
        });
        // Binding on this thread makes the port known before the client starts.
        const int port = service.bind_to_any_port("127.0.0.1");
        std::thread serving([&] { service.listen_after_bind(); });

        engine::Engine engine;
        engine::MatchmakerClient client;
        engine.AddSystem(client);
        client.Start({"127.0.0.1", port});
        bool bDone = false;
        // Starts as true, so only a callback that reports failure can pass the check.
        bool bSuccess = true;
        client.ListMatches(0, 3, "TekkoV6L1", [&](bool bOk, const auto&) {
            bDone = true;
            bSuccess = bOk;
        });
        EXPECT_TRUE(testing_support::Eventually(
            [&] {
                engine.RunFrames(1);
                return bDone;
            },
            5.0))
            << body;
        EXPECT_FALSE(bSuccess) << body;
        // The client is stopped while the service still runs. stop() then lets listen_after_bind()
        // return, without which join() would wait forever.
        client.Stop();
        engine.RemoveSystem(client);
        service.stop();
        serving.join();
    }
}

}  // namespace
