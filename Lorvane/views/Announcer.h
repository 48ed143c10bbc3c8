// Spoken announcements (import stages and the like). The platform has no announcement call, so
// the live implementation raises an accessibility alert on a widget carrying the text.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace lorvane {

class Announcer {
public:
    virtual ~Announcer() = default;
    virtual void announce(const QString& text) = 0;
};

class AccessibleAnnouncer final : public Announcer {
public:
    // Alerts are raised on `source`, whose accessible name becomes the announced text.
    explicit AccessibleAnnouncer(QWidget* source);

    void announce(const QString& text) override;

private:
    QPointer<QWidget> source_;
};

}  // namespace lorvane
