/*
 * Checks how events and named messages reach their handlers. An event calls its handlers in the
 * order they subscribed, and the list may change in the middle of a raise. A Subscription object
 * ties a handler to a scope, while messages find a component's handler by its name at the moment
 * they are sent, without waiting for a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "support/HeadlessGame.h"

TEST(Event, RaisesInOrderAndEmptyEventDoesNothing) {
    engine::Event<int> ActionValue;
    ActionValue(1);  // no handler: nothing happens
    std::vector<int> seen;
    const auto a = ActionValue.Subscribe([&](int v) { seen.push_back(v); });
    ActionValue.Subscribe([&](int v) { seen.push_back(v * 10); });
    ActionValue(2);
    ActionValue.Unsubscribe(a);
    ActionValue(3);
    EXPECT_EQ(seen, (std::vector<int>{2, 20, 30}));
}

TEST(Event, HandlersMayChangeSubscriptionsWhileRaised) {
    engine::Event<> ActionPing;
    int nFirst = 0, nSecond = 0, nLate = 0;
    // Declared ahead of the first handler, which captures it by reference, because the real id is
    // known only after the second Subscribe.
    engine::SubscriptionId second = 0;
    ActionPing.Subscribe([&] {
        ++nFirst;
        ActionPing.Unsubscribe(second);          // removed before its turn: skipped
        ActionPing.Subscribe([&] { ++nLate; });  // added: from the next raise on
    });
    second = ActionPing.Subscribe([&] { ++nSecond; });
    ActionPing();
    EXPECT_EQ(nFirst, 1);
    EXPECT_EQ(nSecond, 0);
    EXPECT_EQ(nLate, 0);
    // The first handler runs again, removes an id that is already gone and adds another late
    // handler. Only the late handler from the first raise counts now, hence 1 and not 2.
    ActionPing();
    EXPECT_EQ(nLate, 1);
}

TEST(Event, SubscriptionEndsWithItsOwner) {
    engine::Event<> ActionPing;
    int n = 0;
    {
        engine::Subscription token(ActionPing, [&] { ++n; });
        ActionPing();
    }
    ActionPing();
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(ActionPing.Empty());
}

TEST(Messages, CallsHandlerByNameAndIgnoresUnknownNames) {
    testing_support::HeadlessGame game;
    struct Target : engine::Component {
        int nOk = 0;
        int nValue = 0;
        Target() {
            RegisterMessage("OnMsgOk", [this] { ++nOk; });
            // The cast needs the exact type that was sent: the 7 below arrives as an int, and
            // another type would make any_cast throw.
            RegisterMessage("OnMsgValue",
                            [this](const std::any& v) { nValue = std::any_cast<int>(v); });
        }
    };
    engine::GameObject& object = engine::NewObject("Target");
    auto* target = object.AddComponent<Target>();
    object.SendMessage("OnMsgOk");
    object.SendMessage("OnMsgValue", 7);
    object.SendMessage("OnMsgMissing");
    EXPECT_EQ(target->nOk, 1);
    EXPECT_EQ(target->nValue, 7);
}
