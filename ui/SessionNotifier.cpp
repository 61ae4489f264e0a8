/*
 * Registers with the session on construction and unregisters on destruction, so the session must
 * outlive this object.
 */
#include "ui/SessionNotifier.h"

#include "engine/SizingSession.h"

namespace harvel::ui {

SessionNotifier::SessionNotifier(SizingSession& session, QObject* parent)
    : QObject(parent), session_(session) {
    session_.SetObserver(this);
}

SessionNotifier::~SessionNotifier() {
    session_.SetObserver(nullptr);
}

}  // namespace harvel::ui
