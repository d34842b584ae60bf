#include "engine/ui/UIScrollView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UIFixture.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

using engine::Vector2;

namespace {

// A 400 x 300 view (y from -150 to 150) over rows 100 high, the first at the view's top.
struct ScrollFixture : ui_test::UIFixture {
    engine::GameObject& viewObject = Child("Scroll");
    engine::UIScrollView* view = MakeView();
    engine::GameObject& content = Child("Content", {0, 150}, &viewObject);

    explicit ScrollFixture(int rows = 10) {
        for (int i = 0; i < rows; ++i) {
            auto* row =
                Child("Row", {0, -50.0f - 100.0f * i}, &content).AddComponent<engine::UIWidget>();
            row->Size(400, 100);
            row->RaycastTarget(true);
        }
        game.RunFrames(1);
    }
    engine::UIScrollView* MakeView() {
        viewObject.AddComponent<engine::UIPanel>()->Clip(400, 300);
        return viewObject.AddComponent<engine::UIScrollView>();
    }
    float Offset() const { return view->Offset().y; }
};

}  // namespace

TEST(UIScrollView, RestrictingBringsContentBackWithinItsEnds) {
    struct Case {
        int rows;
        float offset;
        float restricted;
        bool wasOutside;
    };
    const Case cases[] = {
        {10, -120, 0, true},    // pulled down past the top
        {10, 900, 700, true},   // pushed up past the bottom (1000 of content, 300 of view)
        {10, 300, 300, false},  // within
        {2, 80, 0, true},       // shorter than the view: stays at the top
        {2, -50, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        ScrollFixture f(c.rows);
        f.view->Offset({0, c.offset});
        EXPECT_EQ(f.view->RestrictWithinBounds(true), c.wasOutside);
        EXPECT_NEAR(f.Offset(), c.restricted, 1e-3f);
    }
}

TEST(UIScrollView, PulledPastTheTopFollowsAtHalfSpeedThenSpringsBack) {
    ScrollFixture f;
    f.Press({0, 0});
    f.DragTo({0, 0}, {0, -100}, 5);
    EXPECT_TRUE(f.view->IsDragging());
    // The first 20 px within the ends, the other 80 at half speed.
    EXPECT_NEAR(f.Offset(), -60.0f, 1e-3f);
    f.Release({0, -100});

    for (int i = 0; i < 50; ++i) {
        f.game.RunFrames(1);
        EXPECT_LE(f.Offset(), 1e-3f);  // springs back without overshooting the top
    }
    EXPECT_NEAR(f.Offset(), 0.0f, 1e-3f);
}

TEST(UIScrollView, AFlingSlidesOnWithDecayingSpeedUntilTouched) {
    ScrollFixture f;
    f.Press({0, -100});
    f.DragTo({0, -100}, {0, 100}, 5);  // 40 px a frame: 2000 px/s
    f.Release({0, 100});
    const float released = f.Offset();
    const float speed = f.view->Velocity();
    EXPECT_GT(speed, 1000.0f);

    std::vector<float> speeds;
    for (int i = 0; i < 10; ++i) {
        f.game.RunFrames(1);
        speeds.push_back(f.view->Velocity());
    }
    EXPECT_GT(f.Offset(), released + 100.0f);
    for (std::size_t i = 1; i < speeds.size(); ++i) EXPECT_LT(speeds[i], speeds[i - 1]);
    // Six per second: about e^-0.12 a frame.
    EXPECT_NEAR(speeds[1] / speeds[0], std::exp(-6.0f * 0.02f), 1e-3f);

    // Touching the sliding list stops it where it is.
    f.Press({0, 0});
    const float caught = f.Offset();
    EXPECT_EQ(f.view->Velocity(), 0.0f);
    f.game.RunFrames(5);
    EXPECT_EQ(f.Offset(), caught);
    f.Release({0, 0});

    // Left alone, a fling to the end stops within the content's ends.
    f.Press({0, -100});
    f.DragTo({0, -100}, {0, 140}, 3);
    f.Release({0, 140});
    EXPECT_TRUE(f.game.RunUntil([&] { return f.view->Velocity() == 0.0f; }, 200));
    f.game.RunFrames(50);
    EXPECT_GE(f.Offset(), 0.0f);
    EXPECT_LE(f.Offset(), 700.0f);
}

TEST(UIScrollView, ItemsCountAsVisibleOnceEachTimeTheyEnterTheView) {
    ScrollFixture f(0);
    std::vector<int> shown;
    f.view->OnItemVisible.Subscribe([&](int i) { shown.push_back(i); });
    f.view->ItemLayout(100, 96);
    f.game.RunFrames(1);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));

    shown.clear();
    f.view->MoveBy({0, 50});
    f.game.RunFrames(1);
    EXPECT_EQ(shown, std::vector<int>{3});

    shown.clear();
    f.view->ScrollTo(1.0f);
    f.game.RunFrames(1);
    EXPECT_EQ(shown, (std::vector<int>{93, 94, 95}));
    EXPECT_EQ(f.view->VisibleItems(), (engine::UIItemRange{93, 95}));

    shown.clear();
    f.view->ResetPosition();
    f.game.RunFrames(1);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
}
