#pragma once

namespace store {
class TRegistry;
}

// What the dialogs need of the main window: its registry object, to write
// through, and its loading of the stored values, to refresh what they show.
class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;
    virtual store::TRegistry& GetRegistry() = 0;
    virtual void RetrieveValues() = 0;
};
