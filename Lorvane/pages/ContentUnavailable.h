// The centred "nothing here" view: a symbol, a label, a description and at most one action.
#pragma once

#include <QWidget>

class QLabel;

namespace lorvane {

class SessionButton;

class ContentUnavailable final : public QWidget {
    Q_OBJECT
public:
    ContentUnavailable(const QString& label, const QString& symbol, const QString& description,
                       const QString& actionTitle = {}, QWidget* parent = nullptr);
    SessionButton* action() const { return action_; }
    void setDescription(const QString& description);

signals:
    void actionRequested();

private:
    SessionButton* action_ = nullptr;
    QLabel* description_ = nullptr;
};

}  // namespace lorvane
