/*
 * Checks the seeded random stream, resource lookup under a root directory, the step from locale to
 * language name, and vector stepping. The random stream and the resource root are shared state
 * reached through static calls, so the tests set both themselves: the random ones seed before they
 * compare, and the resource ones save the root, point it at a scratch directory and put the old
 * one back at the end. The remaining tests compare plain inputs with outputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"

// With 200 draws from only four values, 3 to 6, both ends are all but sure to turn up, and the
// fixed seed makes the outcome repeat from run to run.
TEST(Random, SeededStreamRepeatsAndStaysInRange) {
    engine::Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) first.push_back(engine::Random::Range(3, 7));
    engine::Random::Seed(42);
    std::vector<int> second;
    for (int i = 0; i < 200; ++i) second.push_back(engine::Random::Range(3, 7));
    EXPECT_EQ(first, second);
    EXPECT_EQ(*std::min_element(first.begin(), first.end()), 3);
    EXPECT_EQ(*std::max_element(first.begin(), first.end()), 6);  // max is excluded
    // An empty range gives back its lower bound.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    // Unlike the integer range, this one may include its upper end, so 1.0 passes.
    for (int i = 0; i < 1000; ++i) {
        const float v = engine::Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, ShuffleIsAPermutationDrawnFromTheFront) {
    std::vector<int> items = {0, 1, 2, 3, 4, 5, 6, 7};
    engine::Random::Seed(7);
    engine::Random::Shuffle(items);
    // The same draws by hand: position i swaps with Range(i, n).
    std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7};
    engine::Random::Seed(7);
    // Stops at i = 6, as position 7 could only swap with itself: Range(7, 8) leaves nothing but 7.
    for (int i = 0; i < 7; ++i) std::swap(expected[i], expected[engine::Random::Range(i, 8)]);
    EXPECT_EQ(items, expected);
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(Resources, LoadsByPathWithoutExtensionAndStaysInsideTheRoot) {
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "res-test";
    std::filesystem::create_directories(root / "Table");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load.
    std::ofstream(root / "Table" / "tb_x.xml") << "<root/>";
    const std::string saved = engine::Resources::Root();
    engine::Resources::Root(root.string());

    EXPECT_EQ(engine::Resources::LoadText("Table/tb_x"), "<root/>");
    engine::LogCapture log;
    EXPECT_FALSE(engine::Resources::LoadText("Table/tb_missing"));
    // This leads back to the file loaded above, so a refusal cannot be put down to a missing file.
    EXPECT_FALSE(engine::Resources::LoadText("../res-test/Table/tb_x"));
    EXPECT_FALSE(engine::Resources::LoadText("/etc/passwd"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);

    engine::Resources::Root(saved);
    std::filesystem::remove_all(root);
}

// Tables, templates and every other resource are read only from inside the root, whatever
// a link says, and only up to a size.
TEST(Resources, RefusesLinksOutOfTheRootAndFilesTooLarge) {
    namespace fs = std::filesystem;
    const fs::path base = fs::path(::testing::TempDir()) / "res-links";
    // Clears what a broken-off run left behind, as create_symlink throws when the link already
    // exists.
    fs::remove_all(base);
    const fs::path root = base / "resources";
    fs::create_directories(root / "Table");
    std::ofstream(base / "outside.xml") << "<secret/>";
    std::ofstream(root / "Table" / "inside.xml") << "<root/>";
    fs::create_symlink(base / "outside.xml", root / "Table" / "linked_out.xml");
    fs::create_symlink(root / "Table" / "inside.xml", root / "Table" / "linked_in.xml");
    // Links to the root's own parent, so "Up/outside" leaves the root without any ".." in the
    // path.
    fs::create_directory_symlink(base, root / "Up");
    // One byte over the limit, the smallest size that is refused.
    std::ofstream(root / "Table" / "large.xml")
        << std::string(engine::Resources::kMaxFileBytes + 1, ' ');
    const std::string saved = engine::Resources::Root();
    engine::Resources::Root(root.string());

    struct Case {
        const char* path;
        const char* text;     // nullptr: refused
        const char* problem;  // the reason ReadText gives
        bool found;           // by FullPath, which does not read
    };
    const Case cases[] = {
        {"Table/linked_in", "<root/>", "", true},
        {"Table/linked_out", nullptr, "lies outside the resources", false},
        {"Up/outside", nullptr, "lies outside the resources", false},
        {"Table/large", nullptr, "is larger than 4 MiB", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const engine::Resources::Text read = engine::Resources::ReadText(c.path);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(engine::Resources::FullPath(c.path).has_value(), c.found);
        // Opened after ReadText and FullPath, so the one error counted belongs to LoadText.
        engine::LogCapture log;
        const std::optional<std::string> text = engine::Resources::LoadText(c.path);
        if (c.text == nullptr) {
            EXPECT_FALSE(text);
            ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
            EXPECT_TRUE(log.Contains(std::string("# resource ") + c.path + " : " + c.problem))
                << log.Lines()[0].text;
        } else {
            EXPECT_EQ(text, c.text);
        }
    }

    engine::Resources::Root(saved);
    fs::remove_all(base);
}

// The region and encoding may be absent, as in "de"; "C" counts as English.
TEST(Device, LanguageFromLocale) {
    const std::pair<const char*, const char*> cases[] = {
        {"ko_KR.UTF-8", "Korean"}, {"ja_JP", "Japanese"}, {"de", "German"},
        {"fr_CA.UTF-8", "French"}, {"en_US", "English"},  {"C.UTF-8", "English"},
        {"es_ES", "Spanish"},      {"xx_YY", "Unknown"},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(engine::LanguageFromLocale(locale), language) << locale;
    }
}

TEST(Math, MoveTowardsStepsAtMostTheGivenDistanceAndNeverPasses) {
    using engine::Vector2;
    using engine::Vector3;
    // The distance is 5, so a step of 1 covers a fifth of {3, 4}.
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 1.0f), (Vector2{0.6f, 0.8f}));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 5.0f), (Vector2{3, 4}));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 9.0f), (Vector2{3, 4}));
    // Start and target coincide, where dividing by the distance would mean 0 / 0.
    EXPECT_EQ(Vector2::MoveTowards({1, 1}, {1, 1}, 0.0f), (Vector2{1, 1}));
    const Vector3 v = Vector3::MoveTowards({0, 0, 0}, {0, 0, 2}, 0.5f);
    EXPECT_FLOAT_EQ(v.z, 0.5f);
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 2}, 3.0f), (Vector3{0, 0, 2}));
}
