// A drop-down list: a button showing the chosen item opens the items below it; choosing one
// closes them, shows it and sends the change message to the receiver with the item's index.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

class PopupList : public engine::Component {
  public:
    static PopupList* Build(engine::GameObject& parent, const std::string& name, engine::Vector2 at,
                            const std::vector<std::string>& items, engine::GameObject& receiver,
                            const std::string& method);

    void Awake() override;

    // Shows that item as the chosen one, without a change message.
    void Select(int nIndex);
    int Selected() const { return m_nSelected; }
    bool IsOpen() const;

    void OnClickOpen();
    void OnClickItem(int nIndex);

  private:
    std::vector<std::string> m_items;
    engine::Ref<engine::UILabel> m_caption;
    engine::Ref<engine::GameObject> m_list;
    engine::Ref<engine::GameObject> m_receiver;
    std::string m_method;
    int m_nSelected = -1;
};
