/*
 * Checks the GameUtil helpers for searching and relayering object trees, measuring angles and
 * testing whether a camera sees a point. Tests that create objects first make a HeadlessGame,
 * which has to outlive them; the angle test works on plain vectors and needs none.
 */
#include <gtest/gtest.h>

#include "app/GameUtil.h"
#include "engine/render/Camera.h"
#include "support/HeadlessGame.h"

TEST(GameUtil, SearchHierarchyIsDepthFirstPreOrder) {
    testing_support::HeadlessGame game;
    engine::GameObject& root = engine::NewObject("Root");
    engine::GameObject& a = engine::NewObject("A", &root);
    engine::GameObject& deep = engine::NewObject("Target", &engine::NewObject("A1", &a));
    engine::NewObject("Target", &root);  // a shallower match later in order
    EXPECT_EQ(GameUtil::SearchHierarchy(&root, "Target"), &deep);
    EXPECT_EQ(GameUtil::SearchHierarchy(&root, "Root"), &root);
    // Names are compared with case, and both a failed search and a null root give null.
    EXPECT_EQ(GameUtil::SearchHierarchy(&root, "target"), nullptr);
    EXPECT_EQ(GameUtil::SearchHierarchy(nullptr, "Root"), nullptr);
}

TEST(GameUtil, ContAngleTurnsAllTheWayRound) {
    using engine::Vector3;
    // The angle grows from +x towards -z, so +z is 270 and not 90. The last case is a hair off the
    // start and must give 0, not nearly 360.
    struct Case {
        Vector3 fwd, target;
        float expected;
    };
    // Vectors in the x-z plane turn about the world up axis.
    const Case cases[] = {
        {{1, 0, 0}, {1, 0, 0}, 0.0f},     {{1, 0, 0}, {0, 0, -1}, 90.0f},
        {{1, 0, 0}, {-1, 0, 0}, 180.0f},  {{1, 0, 0}, {0, 0, 1}, 270.0f},
        {{1, 0, 0}, {1, 0, 1e-7f}, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(GameUtil::ContAngle(c.fwd, c.target), c.expected, 1e-3f);
    }
    // The sign is that of the cross product of the first two vectors along the third: x cross y is
    // +z, and parallel vectors give 0.
    EXPECT_EQ(GameUtil::AngleDir({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1.0f);
    EXPECT_EQ(GameUtil::AngleDir({1, 0, 0}, {0, -1, 0}, {0, 0, 1}), -1.0f);
    EXPECT_EQ(GameUtil::AngleDir({1, 0, 0}, {2, 0, 0}, {0, 0, 1}), 0.0f);
}

TEST(GameUtil, ChangeLayersRecursively) {
    testing_support::HeadlessGame game;
    engine::GameObject& root = engine::NewObject("Root");
    engine::GameObject& leaf = engine::NewObject("Leaf", &engine::NewObject("Mid", &root));
    GameUtil::ChangeLayersRecursively(root, "UI");
    EXPECT_EQ(leaf.Layer(), 5);
    GameUtil::ChangeLayersRecursively(root, "NoSuchLayer");
    // An unknown layer name leaves the tree on the layer it had.
    EXPECT_EQ(leaf.Layer(), 5);
    GameUtil::ChangeLayersRecursively(root, 4);
    EXPECT_EQ(root.Layer(), 4);
    EXPECT_EQ(leaf.Layer(), 4);
}

TEST(GameUtil, InfiniteCameraCanSeePoint) {
    testing_support::HeadlessGame game;
    engine::GameObject& eye = engine::NewObject("Camera");
    eye.transform().LocalPosition({0, 0, -10});
    auto* camera = eye.AddComponent<engine::Camera>();
    camera->OrthographicSize(5);
    // A size of 5 is half the view's height; at 16:9 the half width is 5 * 16 / 9 = 8.89, between
    // 8.8 and 8.9. The bottom edge counts as seen, the top does not. The last two points lie 0.2
    // and 1005 in front of the eye, outside the depth range.
    const std::pair<engine::Vector3, bool> cases[] = {
        {{0, 0, 0}, true},     {{8.8f, 4.9f, 0}, true}, {{8.9f, 0, 0}, false},
        {{0, 5.0f, 0}, false}, {{0, -5.0f, 0}, true},   {{0, 0, -9.8f}, false},
        {{0, 0, 995}, false},
    };
    for (const auto& [point, seen] : cases) {
        EXPECT_EQ(GameUtil::InfiniteCameraCanSeePoint(*camera, point), seen)
            << point.x << "," << point.y << "," << point.z;
    }
}
