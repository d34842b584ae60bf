/*
 * Plays through the lobby's review prompt: choosing stars, sending the rating, and what follows
 * from it. ReviewGame brings the lobby up in a state where the prompt appears, and the tests then
 * read the logged events, the opened store pages and the scene's UI input. Ratings below five lead
 * to a thank-you panel, five to the store page, and both paths must switch the UI input back on.
 */
#include <gtest/gtest.h>

#include "app/Define.h"
#include "app/GameString.h"
#include "engine/ui/UISprite.h"
#include "platform/LocalDeviceFacts.h"
#include "ui/LobbyFixture.h"
#include "ui/Review.h"

using ui_test::LobbyGame;
using ui_test::Shown;
using ui_test::TextOf;

namespace {

// A lobby entered on its Level panel with a stored level of 16, which brings the prompt up. The
// review pointer is looked up after the base has built the lobby, and stays null if there is no
// prompt.
struct ReviewGame : LobbyGame {
    explicit ReviewGame(const std::string& language = "English")
        : LobbyGame({.language = language, .returnTo = eLobbyPanel::Level, .store = [] {
                         PrefsManager::DB_LEVEL(16);
                     }}) {
        review = engine::Engine::Current().FindObjectOfType<Review>();
        game.RunFrames(1);
    }

    void Star(int n) { Click(*review->objRating->Find("Star_" + std::to_string(n))); }
    void Rate() { Click(*review->objRating->Find("btnRate")); }
    // The cast to a reference throws std::bad_cast if the device is not the local one, so a wrong
    // setup cannot pass as an empty list.
    const std::vector<std::string>& StorePages() {
        return dynamic_cast<platform::LocalDeviceFacts&>(platform::PlatformServices::Get().Device())
            .OpenedPages();
    }
    // The scene's UI input, as the prompt found it.
    engine::GameObject* SceneEvents() {
        engine::GameObject* events = review->objEventSystem.Get();
        EXPECT_NE(events, nullptr);
        return events != nullptr ? events : &review->gameObject();
    }

    Review* review = nullptr;
};

}  // namespace

TEST(Review, RatingBelowFiveThanksAndStaysInTheGame) {
    ReviewGame g;
    ASSERT_NE(g.review, nullptr);
    ASSERT_TRUE(Shown(g.review));
    // The lobby's own UI is off while the prompt is up.
    EXPECT_EQ(g.SceneEvents()->Name(), "EventSystem");
    EXPECT_FALSE(g.SceneEvents()->ActiveSelf());

    // Rating without a star must log nothing and leave the prompt open.
    g.Rate();  // no star chosen yet
    EXPECT_TRUE(g.Events("Review", "Star").empty());
    EXPECT_TRUE(Shown(g.review->objRating.Get()));

    g.Star(4);
    // The fill is the chosen star over five: 4 / 5 = 0.8, then 3 / 5 = 0.6 once a lower star
    // replaces it.
    EXPECT_FLOAT_EQ(g.review->sprFill->FillAmount(), 0.8f);
    g.Star(3);
    EXPECT_FLOAT_EQ(g.review->sprFill->FillAmount(), 0.6f);
    g.Rate();
    // One event with the last choice; the earlier 4 must not be logged.
    EXPECT_EQ(g.Events("Review", "Star"), std::vector<std::int64_t>{3});
    EXPECT_TRUE(g.StorePages().empty());
    EXPECT_FALSE(Shown(g.review->objRating.Get()));
    ASSERT_TRUE(Shown(g.review->objNoGood.Get()));

    g.Click(*g.review->objNoGood->Find("btnOk"));
    EXPECT_FALSE(Shown(g.review));
    EXPECT_TRUE(g.SceneEvents()->ActiveSelf());
}

TEST(Review, FiveStarsOpenTheStorePage) {
    ReviewGame g;
    g.Star(5);
    g.Rate();
    EXPECT_EQ(g.Events("Review", "Star"), std::vector<std::int64_t>{5});
    ASSERT_EQ(g.StorePages().size(), 1u);
    EXPECT_NE(g.StorePages()[0].find(Define::MyURL), std::string::npos);
    EXPECT_FALSE(Shown(g.review));
    EXPECT_TRUE(g.SceneEvents()->ActiveSelf());
}

TEST(Review, KoreanTakesTheGameStrings) {
    ReviewGame g("Korean");
    GameString& strings = *GameString::instance();
    // Compared with the string table and not with literals, so rewording a text does not break the
    // test.
    EXPECT_EQ(TextOf(g.review->labelText.Get()), strings.GetString(eString::REVIEW_TEXT));
    EXPECT_EQ(TextOf(g.review->labelRateBtn.Get()), strings.GetString(eString::REVIEW_RATE_BTN));
    g.Star(2);
    g.Rate();
    // Read after a rating of 2, which is low enough to lead to the thank-you panel.
    EXPECT_EQ(TextOf(g.review->labelNoGoodText.Get()), strings.GetString(eString::REVIEW_THANK));
    EXPECT_EQ(TextOf(g.review->labelTitle.Get()), strings.GetString(eString::REVIEW_TITLE));
}
