// Camera limit lines and their anchors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creature/CameraLimit.h"
#include "creature/CameraPoint.h"
#include "creature/CreatureComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateLoader.h"
#include "support/HeadlessGame.h"

using engine::Vector3;

namespace {

// Gives each test a headless game of its own, which is up before the test body makes its first
// object.
class CameraLimitTest : public ::testing::Test {
  protected:
    CameraLimit& Limit(const std::string& name) {
        return *engine::NewObject(name).AddComponent<CameraLimit>();
    }
    // Puts the anchor's object under the line's object, but it is curve() that joins it to the
    // line. The lines stay at the origin here, so an anchor's local position is also its world
    // position.
    CameraPoint& Anchor(CameraLimit& limit, Vector3 at) {
        engine::GameObject& object = engine::NewObject("Anchor", &limit.gameObject());
        object.transform().LocalPosition(at);
        auto* point = object.AddComponent<CameraPoint>();
        point->curve(&limit);
        return *point;
    }
    // Walks the line by index through pointCount and Item, so a comparison with the result checks
    // the order as well as the members.
    static std::vector<CameraPoint*> Anchors(const CameraLimit& limit) {
        std::vector<CameraPoint*> anchors;
        for (int i = 0; i < limit.pointCount(); ++i) anchors.push_back(limit.Item(i));
        return anchors;
    }

    testing_support::HeadlessGame m_game;
};

}  // namespace

TEST_F(CameraLimitTest, AnchorsJoinInOrderAndMoveBetweenLines) {
    CameraLimit& top = Limit("Top");
    CameraLimit& bottom = Limit("Bottom");
    EXPECT_EQ(top.pointCount(), 0);
    CameraPoint& a = Anchor(top, {0, 10, 0});
    CameraPoint& b = Anchor(top, {20, 12, 0});
    CameraPoint& c = Anchor(bottom, {0, -3, 0});
    EXPECT_EQ(Anchors(top), (std::vector<CameraPoint*>{&a, &b}));
    // An index past the end or below zero gives null, and a point of another line has the index
    // -1.
    EXPECT_EQ(top.Item(2), nullptr);
    EXPECT_EQ(top.Item(-1), nullptr);
    EXPECT_EQ(top.GetPointIndex(&b), 1);
    EXPECT_EQ(top.GetPointIndex(&c), -1);

    // Re-assigned, an anchor leaves its old line and joins the end of the new one.
    const auto kept = top.GetAnchorPoints();
    // Only the line changes: the anchor's object is still a child of Top, so the parent does not
    // decide which line an anchor belongs to.
    a.curve(&bottom);
    EXPECT_EQ(Anchors(top), (std::vector<CameraPoint*>{&b}));
    EXPECT_EQ(Anchors(bottom), (std::vector<CameraPoint*>{&c, &a}));
    EXPECT_EQ(a.curve(), &bottom);
    EXPECT_EQ(kept.size(), 2u);  // the copy taken before is the caller's

    // A destroyed anchor leaves its line.
    m_game.Engine().Destroy(&c.gameObject());
    // A frame runs before the line is read, so that the destruction has taken effect. The
    // reference c is not used after this.
    m_game.RunFrames(1);
    EXPECT_EQ(Anchors(bottom), (std::vector<CameraPoint*>{&a}));
}

TEST_F(CameraLimitTest, DirtyOnChangesAndOnMovedAnchors) {
    CameraLimit& limit = Limit("Top");
    EXPECT_TRUE(limit.dirty);  // set on creation
    CameraPoint& a = Anchor(limit, {1, 2, 0});
    // Taking out the only anchor leaves the flag false, though it was true on creation; adding the
    // anchor again sets it.
    limit.RemovePoint(&a);
    EXPECT_FALSE(limit.dirty);
    limit.AddPoint(&a);
    EXPECT_TRUE(limit.dirty);

    // The test clears the flag by hand before each step, so that a true flag afterwards can only
    // come from that step. Setting bClose to the value it already has must not mark the line.
    limit.dirty = false;
    limit.bClose(false);  // unchanged
    EXPECT_FALSE(limit.dirty);
    limit.bClose(true);
    EXPECT_TRUE(limit.dirty);
    EXPECT_TRUE(limit.bClose());

    // The first check records where the anchor is; a later move marks the line again.
    limit.dirty = false;
    m_game.RunFrames(1);
    EXPECT_EQ(a.lastPosition, (Vector3{1, 2, 0}));
    // Cleared again in case the first check marked the line. The next frame, with the anchor at
    // rest, must then leave the flag alone.
    limit.dirty = false;
    m_game.RunFrames(1);
    EXPECT_FALSE(limit.dirty);
    a.position({5, 2, 0});
    m_game.RunFrames(1);
    EXPECT_TRUE(limit.dirty);
    EXPECT_EQ(a.lastPosition, (Vector3{5, 2, 0}));
    EXPECT_EQ(a.localPosition(), (Vector3{5, 2, 0}));
    // While the line is marked, moves are not recorded.
    a.position({9, 9, 0});
    // The flag is still true from the move before, as nothing has cleared it, so lastPosition
    // stays at {5, 2, 0} while the anchor is already at {9, 9, 0}.
    m_game.RunFrames(1);
    EXPECT_EQ(a.lastPosition, (Vector3{5, 2, 0}));
    limit.SetDirty();
    EXPECT_TRUE(limit.dirty);
}

// An open line of n anchors draws n - 1 pieces and a closed one n: three anchors give two, then
// three.
TEST_F(CameraLimitTest, EditorDrawsEachAnchorToTheNextAndClosesWhenAsked) {
    CameraLimit& limit = Limit("Top");
    limit.drawColor = engine::Color::Rgb(0xFF0000);
    Anchor(limit, {0, 0, 0});
    // A single anchor has no next one, so nothing is drawn.
    EXPECT_TRUE(limit.EditorLines().empty());
    Anchor(limit, {10, 0, 0});
    Anchor(limit, {10, 5, 0});
    EXPECT_EQ(limit.EditorLines().size(), 2u);
    limit.bClose(true);
    const auto lines = limit.EditorLines();
    ASSERT_EQ(lines.size(), 3u);
    // The closing piece comes last and runs from the last anchor back to the first.
    EXPECT_EQ(lines[2].from, (Vector3{10, 5, 0}));
    EXPECT_EQ(lines[2].to, (Vector3{0, 0, 0}));
    EXPECT_EQ(lines[2].color, limit.drawColor);
}

TEST_F(CameraLimitTest, TemplateAnchorsFollowTheTemplatesOrder) {
    // The component types must be registered before the load, since the template names CameraPoint
    // and CameraLimit.
    RegisterCreatureComponents(m_game.Engine().Components());
    // Opened before the load, so that it catches errors from both the load and the build.
    engine::LogCapture log;
    // Anchors name their line before it appears, and are listed out of name order.
    ASSERT_TRUE(engine::TemplateLoader::Load(m_game.Engine(), "Prefabs/Band", R"(
      <Object>
        <Object name="Zed" position="0 1"><CameraPoint curve="Line"/></Object>
        <Object name="Line">
          <CameraLimit drawColor="#00FF00" bClose="true"/>
          <Object name="Alpha" position="5 2"><CameraPoint curve="Line"/></Object>
        </Object>
        <Object name="Mid" position="9 3"><CameraPoint curve="Line"/></Object>
        <Object name="Stray"><CameraPoint curve="Zed"/></Object>
      </Object>)"));
    engine::GameObject* band = m_game.Engine().Instantiate("Prefabs/Band");
    ASSERT_NE(band, nullptr);
    const auto* line = band->Find("Line")->GetComponent<CameraLimit>();
    std::vector<Vector3> positions;
    for (const auto& anchor : line->GetAnchorPoints()) positions.push_back(anchor->position());
    // The positions tell the anchors apart: Zed, Alpha, Mid, as the template lists them. By name
    // it would be Alpha, Mid, Zed, and Alpha does not come first for being the line's own child.
    EXPECT_EQ(positions, (std::vector<Vector3>{{0, 1, 0}, {5, 2, 0}, {9, 3, 0}}));
    EXPECT_TRUE(line->bClose());
    EXPECT_EQ(line->drawColor, (engine::Color{0, 1, 0, 1}));
    // The one error is Stray's, whose curve names an object that exists but has no line. Zed names
    // its line before the line appears, and that must not count as an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("curve names Zed, which has no CameraLimit"));
}
