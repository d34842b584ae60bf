// For components that finish their own setup once the template they came from is whole:
// every object, component and reference of the tree exists, and nothing has woken up yet.
#pragma once

namespace engine {

class TemplateBuildHook {
  public:
    virtual ~TemplateBuildHook() = default;
    virtual void OnTemplateBuilt() = 0;
};

}  // namespace engine
