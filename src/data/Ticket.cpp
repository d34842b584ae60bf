/*
 * Draws a small bar with the ticket count and the time to the next refill, and keeps it current.
 * Build creates the labels and hands them to the component, whose coroutine rewrites both about
 * once a second from DataManager.
 */
#include "data/Ticket.h"

#include <fmt/format.h>

#include "data/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/UILabel.h"
#include "ui/LobbyStyle.h"
#include "ui/UIBuilder.h"

Ticket* Ticket::Build(engine::GameObject& parent) {
    engine::Engine::BuildScope scope(parent.GetEngine());
    UIBuilder::Shape(parent, "sprBack", engine::ShapeKind::RoundedBox, {24, 0}, {222, 56},
                     UIBuilder::kBar, 0);
    LobbyStyle::TicketIcon(parent, "sprIcon", {-62, 0}, 40, 2);
    auto* ticket = parent.AddComponent<Ticket>();
    engine::UILabel* count = UIBuilder::Label(parent, "labeKeyCount", {-30, 0}, "", 28);
    count->Bold(true);
    count->Alignment(engine::UITextAlignment::Left);
    // With the pivot on the left edge, a longer count grows rightwards, away from the icon.
    count->Pivot({0.0f, 0.5f});
    ticket->labeKeyCount = count;
    ticket->labeRemainTime =
        UIBuilder::Label(parent, "labeRemainTime", {84, 0}, "", 24, UIBuilder::kGold);
    return ticket;
}

// -1 means no countdown. Minutes don't roll into hours: 125 gives "02:05", 3600 gives "60:00".
std::string Ticket::RemainText(int nSeconds) {
    if (nSeconds == -1) return "max";
    return fmt::format("{0:02}:{1:02}", nSeconds / 60, nSeconds % 60);
}

void Ticket::Awake() {
    StartCoroutine(coCountDown());
}

void Ticket::OnDisable() {
    StopAllCoroutines();
}

engine::Coroutine Ticket::coCountDown() {
    while (true) {
        DataManager* data = DataManager::instance();
        // Read before the refill below: a ticket refilled now shows a second later.
        if (labeKeyCount) labeKeyCount->Text("x" + std::to_string(data->TICKET()));
        // Called even without a label, because this call also does the refill.
        const int nSeconds = data->GetTicketTime2Refill();
        if (labeRemainTime) labeRemainTime->Text(RemainText(nSeconds));
        co_await engine::WaitForSeconds{1.0f};
    }
}
