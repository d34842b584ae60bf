/*
 * Builds a drop-down from a caption button and a hidden column of item buttons, then runs it by
 * messages. The buttons send their clicks to the popup's own object, where Awake registers the
 * handlers, and an item's click carries its index. That index picks the caption and goes on to the
 * receiver, so the order of the items given to Build decides what the receiver gets.
 */
#include "ui/admin/PopupList.h"

#include <any>

#include "engine/core/Engine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "ui/UIBuilder.h"

using engine::GameObject;
using engine::Vector2;

namespace {

constexpr Vector2 kItemSize{200, 52};
// Item i sits at -58 * (i + 1), so the first is at -58 and the second at -116, with 6 units left
// between buttons 52 high.
constexpr float kItemGap = 58.0f;
// Over the buttons the open list covers.
constexpr int kListDepth = 12;

}  // namespace

PopupList* PopupList::Build(GameObject& parent, const std::string& name, Vector2 at,
                            const std::vector<std::string>& items, GameObject& receiver,
                            const std::string& method) {
    engine::Engine::BuildScope scope(parent.GetEngine());
    GameObject& root = UIBuilder::Node(name, parent, at);
    auto* popup = root.AddComponent<PopupList>();
    popup->m_items = items;
    popup->m_receiver = &receiver;
    popup->m_method = method;
    UIBuilder::Button(root, "btnOpen", {}, kItemSize, UIBuilder::kBlue, " ", &root, "OnClickOpen",
                      {}, {.nFontSize = 24});
    popup->m_caption = root.Find("btnOpen/Caption")->GetComponent<engine::UILabel>();

    GameObject& list = UIBuilder::Node("objList", root);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        UIBuilder::Button(list, "btnItem" + std::to_string(i),
                          {0, -kItemGap * static_cast<float>(i + 1)}, kItemSize, UIBuilder::kInk,
                          items[i], &root, "OnClickItem", i,
                          {.nFontSize = 24, .nDepth = kListDepth});
    }
    popup->m_list = &list;
    list.SetActive(false);
    return popup;
}

void PopupList::Awake() {
    RegisterMessage("OnClickOpen", [this] { OnClickOpen(); });
    RegisterMessage("OnClickItem",
                    [this](const std::any& a) { OnClickItem(std::any_cast<int>(a)); });
}

// An index outside the list is ignored, and the earlier choice and caption stay. Until a first
// valid call the selection is -1.
void PopupList::Select(int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_items.size())) return;
    m_nSelected = nIndex;
    if (m_caption) m_caption->Text(m_items[nIndex]);
}

bool PopupList::IsOpen() const {
    return m_list && m_list->ActiveSelf();
}

void PopupList::OnClickOpen() {
    if (m_list) m_list->SetActive(!m_list->ActiveSelf());
}

// The choice is stored before the message goes out, so a receiver that asks Selected gets the new
// index. Picking the current item again sends the message too.
void PopupList::OnClickItem(int nIndex) {
    if (m_list) m_list->SetActive(false);
    Select(nIndex);
    if (m_receiver) m_receiver->SendMessage(m_method, nIndex);
}
