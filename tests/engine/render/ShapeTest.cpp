/*
 * Checks the generated star image pixel by pixel through its alpha, then checks that a row of
 * shapes is the single image repeated edge to edge.
 */
#include <gtest/gtest.h>

#include "engine/render/Image.h"

namespace {

float AlphaAt(const engine::Image& image, int x, int y) {
    // Alpha is the top byte of the packed pixel, so 255 gives 1.0.
    return static_cast<float>(image.At(x, y) >> 24) / 255.0f;
}

}  // namespace

TEST(Shape, StarHasFivePointsAndHollowsBetweenThem) {
    const engine::Image star = engine::Image::Shape(engine::ShapeKind::Star, 64, 64);
    EXPECT_GT(AlphaAt(star, 32, 32), 0.99f);  // the centre
    EXPECT_GT(AlphaAt(star, 32, 3), 0.5f);    // the top point (rows run downwards)
    EXPECT_LT(AlphaAt(star, 32, 62), 0.01f);  // between the two lower points
    EXPECT_LT(AlphaAt(star, 2, 2), 0.01f);    // a corner
    // Mirror-symmetric about the vertical axis.
    for (int y = 0; y < 64; y += 7) {
        for (int x = 0; x < 32; x += 5) {
            // The axis lies between columns 31 and 32, so column 5 pairs with column 58.
            EXPECT_NEAR(AlphaAt(star, x, y), AlphaAt(star, 63 - x, y), 0.02f) << x << "," << y;
        }
    }
}

TEST(Shape, ARowRepeatsTheShapeSideBySide) {
    const engine::Image one = engine::Image::Shape(engine::ShapeKind::Star, 16, 16);
    const engine::Image row = engine::Image::ShapeRow(engine::ShapeKind::Star, 5, 16);
    // Stops here on a wrong size, before the loops read pixels by it.
    ASSERT_EQ(row.width, 80);
    ASSERT_EQ(row.height, 16);
    for (int i = 0; i < 5; ++i) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) ASSERT_EQ(row.At(16 * i + x, y), one.At(x, y));
        }
    }
}
