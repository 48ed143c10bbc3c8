// A host widget with an installed environment, for the kit's interface tests.
#pragma once

#include "support/WidgetRender.h"

#include "TamselUI/Environment.h"

#include <QVBoxLayout>

namespace tamsel::test {

// Gives a kit widget under test a parent with an installed Environment, so it finds the chosen
// colour scheme, and a zero-margin layout that lets it fill the host.
struct Hosted {
    QWidget host;
    explicit Hosted(ColorScheme scheme = ColorScheme::light) {
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        EnvironmentHost::install(&host, Environment{.colorScheme = scheme});
    }
    template <typename T>
    T* add(T* widget) {
        // The layout makes host the widget's parent, so the returned pointer must not be used
        // after this Hosted is gone.
        host.layout()->addWidget(widget);
        return widget;
    }
};

inline TamselBrand sampleBrand(TamselBrand::Connection connection = TamselBrand::Connection::online) {
    return TamselBrand{QStringLiteral("Lorvane"), QColor(0xF4, 0x77, 0x35), connection,
                       QColor(0xFF, 0x90, 0x50), std::nullopt};
}

}  // namespace tamsel::test
