// A keyboard shortcut drawn as a row of rounded key caps, one per key text, 4 points apart.
#pragma once

#include "TamselUI/Environment.h"

#include <QStringList>

namespace tamsel {

class KeyCap final : public KitWidget {
    Q_OBJECT
public:
    explicit KeyCap(QString text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Words get 8 points of room on each side; a single character (or nothing) none.
    static int horizontalInset(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

class KeyCaps final : public KitWidget {
    Q_OBJECT
public:
    explicit KeyCaps(QStringList keys, QWidget* parent = nullptr);

    const QStringList& keys() const { return keys_; }
    QList<KeyCap*> caps() const;

private:
    QStringList keys_;
};

}  // namespace tamsel
