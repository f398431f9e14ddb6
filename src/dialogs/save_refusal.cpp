// The message box of a save that stored nothing.
#include "dialogs/save_refusal.h"

#include "platform/framework/window_system.h"

std::string SaveRefusedMessage(const SaveRefusal& refusal) {
    switch (refusal.kind) {
    case SaveRefusal::Kind::StoreRefused:
        return "The design criteria were not stored: " + refusal.reason +
               ". Press OK to try again, or Cancel to close without storing them.";
    case SaveRefusal::Kind::ChangedElsewhere:
        // The next OK stores the table shown over the other changes.
        return ChangedElsewhereMessage;
    case SaveRefusal::Kind::ObjectNotObtained:
    case SaveRefusal::Kind::None:
        break;
    }
    return std::string();
}

void ShowSaveRefused(const SaveRefusal& refusal) {
    const std::string message = SaveRefusedMessage(refusal);
    if (!message.empty()) {
        AfxMessageBox(message.c_str(), MB_OK);
    }
}
