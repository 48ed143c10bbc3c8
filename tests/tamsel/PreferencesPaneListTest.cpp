// The preferences pane list at every type size: rows 40 high that grow with a taller line, symbols
// that grow with their titles, and titles that shrink as far as 80% before an ellipsis cuts them.
#include <gtest/gtest.h>

#include "tamsel/KitTestSupport.h"

#include "TamselUI/PreferencesPaneLayout.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/TamselFont.h"
#include "TamselUI/TextStyle.h"

#include <QFontMetrics>
#include <QLabel>

#include <cmath>

namespace tamsel {
namespace preferences_pane_list_test {
namespace {

using lorvane::test::geometryIn;
using lorvane::test::layOut;
using test::Hosted;
using test::sampleBrand;

TEST(PreferencesPaneList, RowsGrowWithTheirTextAndCutNoLineThrough) {
    struct Case {
        double typeScale;
        bool forty;
    };
    for (const Case c : {Case{1.0, true}, Case{accessibilityTypeScale, false}, Case{53.0 / 17.0, false}}) {
        Hosted hosted;
        QString selected = QStringLiteral("general");
        auto* layout = hosted.add(new PreferencesPaneLayout(
            sampleBrand(),
            {{QStringLiteral("general"), QStringLiteral("General"), QStringLiteral("gearshape")},
             {QStringLiteral("music"), QStringLiteral("Apple Music"), QStringLiteral("music.note")},
             {QStringLiteral("data"), QStringLiteral("Data"), QStringLiteral("externaldrive")}},
            Binding<QString>{[&] { return selected; }, [&](const QString& id) { selected = id; }},
            [](const QString&) { return new QWidget; }));
        // The kit's type size, as the system setting gives it.
        EnvironmentHost::change(&hosted.host, [&](Environment& values) { values.typeScale = c.typeScale; });
        layOut(hosted.host, QSize(PreferencesPaneLayout::width, 900));
        for (const PreferencesPaneRow* row : layout->rows()) {
            const std::string name = row->pane().title.toStdString() + " at " + std::to_string(c.typeScale);
            const QLabel& title = *row->titleLabel();
            const QFontMetrics metrics(title.font());
            const QRect text = geometryIn(title, *row);
            if (c.forty) {
                EXPECT_EQ(row->height(), PreferencesPaneRow::baseHeight) << name;
            }
            EXPECT_GE(row->height(), PreferencesPaneRow::baseHeight) << name;
            // The whole line inside the row, and the row's whole width for it.
            EXPECT_GE(text.height(), metrics.height()) << name;
            EXPECT_GE(text.top(), 0) << name;
            EXPECT_LE(text.bottom(), row->height() - 1) << name;
            EXPECT_LE(metrics.horizontalAdvance(title.text()), text.width()) << name;
            const int full = brandFont(row->isSelected() ? TamselFont::textSemibold : TamselFont::text, c.typeScale).pixelSize();
            EXPECT_GE(title.font().pixelSize(), std::ceil(full * 0.8)) << name;
            if (title.text() != row->pane().title) {
                EXPECT_TRUE(title.text().endsWith(QStringLiteral("…"))) << name;
                EXPECT_EQ(title.font().pixelSize(), int(std::ceil(full * 0.8))) << name << ": cut only at its smallest";
            }
            EXPECT_EQ(row->accessibleName(), row->pane().title) << name;
            // The symbol keeps the title's size, whatever the type size: never a small mark
            // beside large text.
            const QRect symbol = geometryIn(*row->symbolView(), *row);
            EXPECT_GE(symbol.width(), title.font().pixelSize()) << name;
            EXPECT_GE(symbol.height(), title.font().pixelSize()) << name;
            EXPECT_LE(symbol.right(), text.left()) << name;
        }
    }
}

}  // namespace
}  // namespace preferences_pane_list_test
}  // namespace tamsel
