#pragma once
// The session's observer as a Qt signal: the windows connect to changed()
// and refresh the views whose bits are set.

#include <QObject>

#include "engine/SessionObserver.h"

namespace harvel {
class SizingSession;
}

namespace harvel::ui {

class SessionNotifier : public QObject, public SessionObserver {
    Q_OBJECT
public:
    // Registers itself as the session's observer until it is destroyed.
    explicit SessionNotifier(SizingSession& session, QObject* parent = nullptr);
    ~SessionNotifier() override;

    void SessionChanged(Changes changes) override { emit changed(changes); }

signals:
    void changed(unsigned changes);

private:
    SizingSession& session_;
};

}  // namespace harvel::ui
