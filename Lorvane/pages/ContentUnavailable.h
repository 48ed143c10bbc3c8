// The centred "nothing here" view: a symbol, a label, a description and at most one action.
#pragma once

#include <QWidget>

namespace lorvane {

class SessionButton;

class ContentUnavailable final : public QWidget {
    Q_OBJECT
public:
    ContentUnavailable(const QString& label, const QString& symbol, const QString& description,
                       const QString& actionTitle = {}, QWidget* parent = nullptr);
    SessionButton* action() const { return action_; }

signals:
    void actionRequested();

private:
    SessionButton* action_ = nullptr;
};

}  // namespace lorvane
