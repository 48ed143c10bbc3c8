// The stand-in's look.
#include "Lorvane/window/StandInSlot.h"
#include "Lorvane/views/SessionStyles.h"

#include "Lorvane/views/SessionContentMetrics.h"

#include <QLabel>
#include <QVBoxLayout>

namespace lorvane {

// Fills its whole area with one centred label showing the slot's name, which also serves as the
// object name.
StandInSlot::StandInSlot(const QString& name, int fixedHeight, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    // A negative height, the default, leaves the height to the layout; 0 is a real fixed height.
    if (fixedHeight >= 0) setFixedHeight(fixedHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(name, this);
    // Keeps a name that looks like markup from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(SessionContentMetrics::captionFont());
    QPalette faint = label->palette();
    faint.setColor(QPalette::WindowText, SessionColors::withOpacity(SessionColors::mutedText, 0.45));
    label->setPalette(faint);
    layout->addWidget(label);
}

}  // namespace lorvane
