/*
 * Tests how GameString finds a text by id and language, falls back to English and copes with a
 * missing or damaged table. Most tests build a Strings fixture, which points the resource root at
 * a folder of small tables and sets the language before the component is made. Root and language
 * are shared statics, so the order of these steps matters. The last two tests read the game's own
 * table as XML instead, to check that its texts are complete and can be drawn.
 */
#include "app/GameString.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <set>
#include <string>

#include "app/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/UILabel.h"
#include "support/HeadlessGame.h"

namespace {

// Parent of the resource roots used below. It holds no table itself, which one test relies on.
const std::string kFixtures = std::string(TEKKO_TEST_FIXTURES) + "/strings";

// Kept by hand: a text added to eString is checked against the game's table only once it is listed
// here.
constexpr eString kAllStrings[] = {
    eString::EXIT_GAME,       eString::SERVICE_LOGIN,   eString::NEW_APK,
    eString::TRY_FAIL,        eString::REVIEW_TITLE,    eString::REVIEW_TEXT,
    eString::REVIEW_THANK,    eString::REVIEW_RATE_BTN, eString::ASK_BUY,
    eString::NOT_ENOUGH_GOLD, eString::BUTTON_OK,       eString::BUTTON_CANCEL,
    eString::BUTTON_EXIT,     eString::BUTTON_RETRY,
};

// A string table read in one language from one resource folder.
struct Strings {
    // Declared first, so the engine is running by the time the constructor body creates its
    // object.
    testing_support::HeadlessGame game;
    // Not owned here: the component belongs to the object made in the constructor.
    GameString* strings;

    explicit Strings(const std::string& root, const std::string& language = "English") {
        engine::Resources::Root(root);
        Global::LANG_CODE = language;
        strings = engine::NewObject("Strings").AddComponent<GameString>();
    }
};

}  // namespace

TEST(GameString, TextsByLanguageFallBackToEnglish) {
    struct Case {
        const char* language;
        eString id;
        const char* text;
    };
    const Case cases[] = {
        {"English", eString::EXIT_GAME, "First line\nsecond line"},
        {"Korean", eString::EXIT_GAME, "첫 줄\n둘째 줄"},
        {"German", eString::EXIT_GAME, "Erste Zeile\nzweite Zeile"},
        {"Japanese", eString::EXIT_GAME, "First line\nsecond line"},  // no Japanese text
        {"German", eString::BUTTON_OK, "OK"},                         // nested rows count too
        {"French", eString::BUTTON_CANCEL, ""},                       // a row without texts
        {"English", eString::BUTTON_EXIT, ""},                        // not an "Object"
        {"English", eString::ASK_BUY, ""},                            // not in the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(static_cast<int>(c.id)));
        // A new game and component for each case, so that no text read for the previous language
        // can answer this one.
        Strings s(kFixtures + "/basic", c.language);
        engine::LogCapture log;
        EXPECT_EQ(s.strings->GetString(c.id), c.text);
        // An absent row or text is an ordinary empty result and must not be logged as an error.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
}

TEST(GameString, ALineBreakInTheTablePrintsTwoLines) {
    Strings s(kFixtures + "/basic");
    auto* twoLines = engine::NewObject("Two").AddComponent<engine::UILabel>();
    twoLines->Text(s.strings->GetString(eString::EXIT_GAME));
    auto* oneLine = engine::NewObject("One").AddComponent<engine::UILabel>();
    oneLine->Text("First line");
    // Accepts 1.75 to 2.25 times the height of one line. That leaves room for line spacing, yet a
    // text whose break was not decoded, one line high, still fails.
    EXPECT_NEAR(twoLines->PrintedSize().y, 2.0f * oneLine->PrintedSize().y,
                0.25f * oneLine->PrintedSize().y);
}

TEST(GameString, DecodesEveryBackslashNAndNothingElse) {
    // In these literals a doubled backslash is one character, so the input holds a backslash
    // followed by n, as the table does.
    EXPECT_EQ(GameString::DecodeLineBreaks("a\\nb\\n\\nc"), "a\nb\n\nc");
    EXPECT_EQ(GameString::DecodeLineBreaks("C:\\temp\\"), "C:\\temp\\");
    // Two backslashes and an n: the first backslash stays and the second pairs with the n to form
    // the break.
    EXPECT_EQ(GameString::DecodeLineBreaks("\\\\n"), "\\\n");
}

TEST(GameString, MissingTableGivesEmptyTextsAndIsTriedAgain) {
    Strings s(kFixtures);  // no Table folder here
    engine::LogCapture log;
    EXPECT_EQ(s.strings->GetString(eString::EXIT_GAME), "");
    EXPECT_TRUE(log.Contains("Load Fail : Table/tb_gamestring"));
    // A failed load leaves the component uninitialized, which is what lets the next GetString try
    // again.
    EXPECT_FALSE(s.strings->IsInitialized());

    // Only the root changes; the same component then finds the table without being rebuilt.
    engine::Resources::Root(kFixtures + "/basic");
    EXPECT_EQ(s.strings->GetString(eString::BUTTON_OK), "OK");
    EXPECT_TRUE(s.strings->IsInitialized());
}

TEST(GameString, BadRowsAreSkippedWithTheirReason) {
    Strings s(kFixtures + "/malformed");
    engine::LogCapture log;
    // Damage costs only the rows concerned: the good rows of a table that breaks off mid-row still
    // give their texts.
    EXPECT_EQ(s.strings->GetString(eString::EXIT_GAME), "Kept");
    EXPECT_EQ(s.strings->GetString(eString::BUTTON_OK), "Also kept");
    EXPECT_EQ(s.strings->GetString(eString::SERVICE_LOGIN), "");
    EXPECT_EQ(s.strings->GetString(eString::BUTTON_CANCEL), "");  // cut off mid-row
    for (const char* reason : {
             "malformed XML",
             "row 2 : \"nID\" is missing",
             "row 3 : \"nID\" is not a whole number: \"abc\"",
             "row 4 : nID 100 is given twice",
             "row 5 : \"szMessage_English\" is given twice",
         }) {
        EXPECT_TRUE(log.Contains(reason)) << reason;
    }
}

TEST(GameString, TheGameTableHasEveryTextInEveryLanguage) {
    testing_support::HeadlessGame game;
    const auto text = engine::Resources::LoadText(GameString::TABLE_PATH);
    ASSERT_TRUE(text);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text->c_str()));
    // Looks at the XML directly, because GetString would hide a missing translation behind the
    // English text.
    for (eString id : kAllStrings) {
        const int nId = static_cast<int>(id);
        const pugi::xml_node row = doc.child("Table").find_child_by_attribute(
            "Object", "nID", std::to_string(nId).c_str());
        ASSERT_TRUE(row) << nId;
        for (const std::string& language : Global::LANGUAGE_CODES) {
            // pugixml gives an empty string for an attribute that does not exist, so absent and
            // empty translations both fail here.
            EXPECT_STRNE(row.attribute(("szMessage_" + language).c_str()).as_string(), "")
                << nId << " " << language;
        }
    }

    engine::LogCapture log;
    Global::LANG_CODE = "French";
    auto* strings = engine::NewObject("Strings").AddComponent<GameString>();
    EXPECT_EQ(strings->GetString(eString::BUTTON_RETRY), "Réessayer");
    // Stricter than counting errors: loading the table must not log a line of any level.
    EXPECT_EQ(log.Lines().size(), 0u);
}

// Every text of the game's table, in every language, prints in the faces the labels use, in
// both weights: no character falls back to the empty missing-glyph box.
TEST(GameString, EveryTextOfTheGameTableHasItsGlyphs) {
    testing_support::HeadlessGame game;
    engine::TextRenderer& renderer = engine::RenderWorld::Get().Text();
    ASSERT_TRUE(renderer.Available());
    const auto table = engine::Resources::LoadText(GameString::TABLE_PATH);
    ASSERT_TRUE(table);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(table->c_str()));
    std::set<std::string> languages;
    for (const pugi::xml_node row : doc.child("Table").children("Object")) {
        for (const pugi::xml_attribute attribute : row.attributes()) {
            const std::string name = attribute.name();
            // Skips nID and other attributes that hold no text to print.
            if (!name.starts_with("szMessage_")) continue;
            languages.insert(name);
            // Decoded first, as for a label; otherwise the backslash and the n would be looked up
            // as characters.
            const std::string text = GameString::DecodeLineBreaks(attribute.as_string());
            for (const bool bold : {false, true}) {
                const std::vector<char32_t> missing = renderer.MissingGlyphs(text, bold);
                // The streamed part is evaluated only when the expectation fails, so front() is
                // never called on an empty list.
                EXPECT_TRUE(missing.empty())
                    << row.attribute("nID").as_int() << " " << name << (bold ? " bold" : "")
                    << " lacks U+" << std::hex << static_cast<std::uint32_t>(missing.front());
            }
        }
    }
    // The names come from the table itself, so a language that no row mentions, or an extra one,
    // changes the count.
    EXPECT_EQ(languages.size(), Global::LANGUAGE_CODES.size());
}
