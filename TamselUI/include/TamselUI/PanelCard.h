// Padded, rounded containers for a vertical group of views: the panel card on a faint neutral
// fill, the glass card on the platform's glass material.
#pragma once

#include "TamselUI/Environment.h"

#include <QList>
#include <QVBoxLayout>

namespace tamsel {

class PanelCard : public KitWidget {
    Q_OBJECT
public:
    // The card takes ownership of the children.
    PanelCard(int spacing, QList<QWidget*> content, QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return column_; }
    virtual QColor fill() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* column_;
};

class GlassCard final : public PanelCard {
    Q_OBJECT
public:
    GlassCard(int spacing, QList<QWidget*> content, QWidget* parent = nullptr);

    QColor fill() const override;
};

}  // namespace tamsel
