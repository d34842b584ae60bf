// Setting what a play scene's widgets show through the weak references it holds to them: a
// widget that is gone (or was never made) is simply left alone.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

inline void SetShown(const engine::Ref<engine::GameObject>& object, bool bShown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(bShown);
}

template <class W>
void SetShown(const engine::Ref<W>& widget, bool bShown) {
    if (W* w = widget.Get()) w->gameObject().SetActive(bShown);
}

inline void SetText(const engine::Ref<engine::UILabel>& label, const std::string& text) {
    if (engine::UILabel* l = label.Get()) l->Text(text);
}

inline void SetText(const engine::Ref<engine::UILabel>& label, const std::string& text,
                    const engine::Color& color) {
    if (engine::UILabel* l = label.Get()) {
        l->Text(text);
        l->Color(color);
    }
}

inline void SetFill(const engine::Ref<engine::UISprite>& sprite, float fAmount) {
    if (engine::UISprite* s = sprite.Get()) s->FillAmount(fAmount);
}
