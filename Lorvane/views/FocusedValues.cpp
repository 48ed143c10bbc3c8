// Focus-following values and commands.
#include "Lorvane/views/FocusedValues.h"

#include <QApplication>

namespace lorvane {

// Keeps entries by scope and key, and answers a question by walking from a widget up its parents
// to the first match. Values and commands share one set of keys and one way in, put; changed tells
// listeners to ask again after a focus move, a publication, a withdrawal or a scope's destruction.
FocusedValues::FocusedValues(QObject* parent) : QObject(parent) {
    QObject::connect(qApp, &QApplication::focusChanged, this, &FocusedValues::changed);
}

void FocusedValues::put(Entry entry) {
    std::erase_if(entries_, [&](const Entry& existing) {
        return existing.scope == nullptr ||
               (existing.scope == entry.scope && existing.key == entry.key);
    });
    // One destroyed connection per scope, however many keys it publishes.
    if (!watched_.contains(entry.scope.data())) {
        watched_.insert(entry.scope.data());
        QWidget* scope = entry.scope.data();
        // QPointers to the scope are already null when destroyed fires, so the raw address is
        // captured to forget it; a later widget at the same address then gets a connection of its
        // own.
        QObject::connect(scope, &QObject::destroyed, this, [this, scope] {
            watched_.remove(scope);
            std::erase_if(entries_, [](const Entry& existing) { return existing.scope == nullptr; });
            emit changed();
        });
    }
    entries_.push_back(std::move(entry));
    emit changed();
}

void FocusedValues::publish(QWidget* scope, const QString& key, QVariant value) {
    put(Entry{scope, key, std::move(value), {}});
}

void FocusedValues::publishCommand(QWidget* scope, const QString& name,
                                   std::function<void()> command) {
    put(Entry{scope, name, {}, std::move(command)});
}

void FocusedValues::withdraw(QWidget* scope, const QString& key) {
    std::erase_if(entries_, [&](const Entry& existing) {
        return existing.scope == scope && existing.key == key;
    });
    emit changed();
}

// The nearest scope wins whatever its entry holds: a command under the key hides a value further
// out, and the other way round. The result points into entries_ and holds only until that changes.
const FocusedValues::Entry* FocusedValues::nearest(const QString& key, const QWidget* from) const {
    const QWidget* start = from != nullptr ? from : QApplication::focusWidget();
    for (const QWidget* current = start; current != nullptr; current = current->parentWidget()) {
        for (const Entry& entry : entries_) {
            if (entry.scope == current && entry.key == key) {
                return &entry;
            }
        }
    }
    return nullptr;
}

std::optional<QVariant> FocusedValues::value(const QString& key, const QWidget* from) const {
    const Entry* entry = nearest(key, from);
    if (entry == nullptr || entry->command) {
        return std::nullopt;
    }
    return entry->value;
}

bool FocusedValues::canPerform(const QString& name, const QWidget* from) const {
    const Entry* entry = nearest(name, from);
    return entry != nullptr && static_cast<bool>(entry->command);
}

bool FocusedValues::perform(const QString& name, const QWidget* from) const {
    const Entry* entry = nearest(name, from);
    if (entry == nullptr || !entry->command) {
        return false;
    }
    entry->command();
    return true;
}

}  // namespace lorvane
