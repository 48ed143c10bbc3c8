// Values and commands that follow keyboard focus: a view publishes them for as long as focus is
// inside it (a window publishes its window-wide actions on itself), and menus ask for the one
// nearest the focused widget. One registry belongs to the application object; `changed` fires on
// every focus move so menus re-evaluate.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace lorvane {

class FocusedValues final : public QObject {
    Q_OBJECT
public:
    explicit FocusedValues(QObject* parent = nullptr);

    // Publishes a value under a key while focus is inside `scope`; a later publication by the
    // same scope replaces it. The entry goes when the scope is destroyed.
    void publish(QWidget* scope, const QString& key, QVariant value);
    void withdraw(QWidget* scope, const QString& key);
    void publishCommand(QWidget* scope, const QString& name, std::function<void()> command);

    // The value nearest `from` (the focused widget when null), walking up the parent chain.
    std::optional<QVariant> value(const QString& key, const QWidget* from = nullptr) const;
    bool canPerform(const QString& name, const QWidget* from = nullptr) const;
    // Runs the nearest command of that name; false when there is none.
    bool perform(const QString& name, const QWidget* from = nullptr) const;

signals:
    void changed();

private:
    struct Entry {
        QPointer<QWidget> scope;
        QString key;
        QVariant value;
        std::function<void()> command;
    };

    const Entry* nearest(const QString& key, const QWidget* from) const;
    void put(Entry entry);

    std::vector<Entry> entries_;
    QSet<const QWidget*> watched_;
};

}  // namespace lorvane
