#pragma once

#include <functional>

namespace store {
class TRegistry;
}

// What the dialogs need of the main window: its registry object, to write
// through, and its loading of the stored values, to refresh what they show.
class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;
    // Runs `job` on the registry on the store's own thread and returns once
    // it has run, throwing again what it threw; meanwhile the windows
    // repaint and the player's input waits.
    virtual void UseRegistry(const std::function<void(store::TRegistry&)>& job) = 0;
    virtual void RetrieveValues() = 0;
};
