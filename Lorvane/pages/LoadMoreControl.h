// "Load more" under a paged list: the button that asks for the next rows, busy while they are
// read, and after a failed read the reason above it with the button titled to try again.
#pragma once

#include "Lorvane/pages/PageClock.h"

#include <QWidget>

#include <optional>

#include "Lorvane/pages/LoadMoreState.h"

class QLabel;

namespace lorvane {

class SessionButton;

class LoadMoreControl final : public QWidget {
    Q_OBJECT
public:
    LoadMoreControl(QString label, std::optional<QString> subject, Qt::Alignment alignment, PageClock clock,
                    QWidget* parent = nullptr);

    void setLoad(const PageLoad& load);
    const LoadMoreState& state() const { return state_; }
    SessionButton* button() const { return button_; }
    QLabel* message() const { return message_; }

signals:
    void requested();

private:
    QString label_{};
    std::optional<QString> subject_{};
    LoadMoreState state_{};
    bool applied_ = false;
    QWidget* messageBox_{};
    QLabel* message_{};
    SessionButton* button_{};
    QWidget* indicator_{};
};

}  // namespace lorvane
