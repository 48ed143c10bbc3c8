// The card above every page while Apple Music access is missing: what connecting gives, that
// Lorvane is independent of Apple, and "Connect".
#pragma once

#include <QWidget>

namespace lorvane {

class SessionButton;

class ConnectCard final : public QWidget {
    Q_OBJECT
public:
    explicit ConnectCard(QWidget* parent = nullptr);
    SessionButton* connectButton() const { return connect_; }

signals:
    void connectRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SessionButton* connect_{};
};

}  // namespace lorvane
