#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "support/HeadlessGame.h"

namespace {

using engine::GameObject;

// Root > Arm > Hand, with Leg a sibling of Arm and Finger below Hand; the hand's revision is
// the one watched.
struct Tree {
    GameObject& root = engine::NewObject("Root");
    GameObject& arm = engine::NewObject("Arm", &root);
    GameObject& leg = engine::NewObject("Leg", &root);
    GameObject& hand = engine::NewObject("Hand", &arm);
    GameObject& finger = engine::NewObject("Finger", &hand);
    GameObject& other = engine::NewObject("Other");
};

TEST(TransformRevision, ChangesWithEveryChangeInTheChainAndNothingElse) {
    testing_support::HeadlessGame game;
    const struct {
        const char* name;
        std::function<void(Tree&)> change;
        bool bChanges;
    } cases[] = {
        {"own position",
         [](Tree& t) {
             t.hand.transform().LocalPosition({1, 2, 3});
         },
         true},
        {"own rotation", [](Tree& t) { t.hand.transform().LocalRotation(10.0f); }, true},
        {"own scale",
         [](Tree& t) {
             t.hand.transform().LocalScale({2, 2});
         },
         true},
        {"parent turned", [](Tree& t) { t.arm.transform().LocalRotation(5.0f); }, true},
        {"root moved",
         [](Tree& t) {
             t.root.transform().Position({4, 0, 0});
         },
         true},
        {"put under another parent", [](Tree& t) { t.hand.SetParent(&t.leg); }, true},
        {"parent put under another", [](Tree& t) { t.arm.SetParent(&t.other); }, true},
        {"sibling of the parent moved",
         [](Tree& t) {
             t.leg.transform().LocalPosition({1, 0, 0});
         },
         false},
        {"child moved",
         [](Tree& t) {
             t.finger.transform().LocalPosition({1, 0, 0});
         },
         false},
        {"world place read", [](Tree& t) { (void)t.finger.transform().LocalToWorld(); }, false},
    };
    // Places kept or not must make no difference to what reaches the hand.
    for (const bool bPlaced : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            Tree tree;
            if (bPlaced) (void)tree.finger.transform().LocalToWorld();
            const std::uint64_t before = tree.hand.transform().Revision();
            c.change(tree);
            EXPECT_EQ(tree.hand.transform().Revision() != before, c.bChanges) << bPlaced;
        }
    }
}

TEST(TransformRevision, AChangeAboveReachesTheWatchedObjectAfterEarlierOnes) {
    testing_support::HeadlessGame game;
    Tree tree;
    const std::uint64_t first = tree.hand.transform().Revision();
    // Two moves before anyone looks again: the second finds the chain out of date already.
    tree.root.transform().LocalPosition({1, 0, 0});
    tree.root.transform().LocalPosition({2, 0, 0});
    const std::uint64_t second = tree.hand.transform().Revision();
    EXPECT_NE(second, first);
    EXPECT_EQ(tree.hand.transform().Revision(), second);
    // Once looked at again, the next move above is seen again.
    tree.arm.transform().LocalRotation(1.0f);
    EXPECT_NE(tree.hand.transform().Revision(), second);
}

}  // namespace
