// A component that writes every hook it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

class Recorder : public engine::Component {
  public:
    explicit Recorder(std::vector<std::string>& journal, std::string tag = "")
        : m_journal(journal), m_tag(std::move(tag)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    // With the tag "child" the hook Update is written as "child.Update", and without a tag just as
    // "Update".
    void Note(const char* hook) { m_journal.push_back(m_tag.empty() ? hook : m_tag + "." + hook); }

    // Not owned. Components may still write OnDisable and OnDestroy while the game shuts down, so
    // tests declare the journal before the game to make it outlive them.
    std::vector<std::string>& m_journal;
    std::string m_tag;
};
