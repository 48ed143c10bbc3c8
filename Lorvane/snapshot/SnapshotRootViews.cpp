// Building a scene's root view, and the universe scene's layers.
#include "Lorvane/snapshot/SnapshotRootViews.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStackedLayout>

namespace lorvane {

namespace {

// Black at 60% over the main window, the sheet centred on it at its own size, on sRGB (28, 29, 32)
// in a rounded rectangle of radius 16.
class UniverseScene final : public QWidget {
public:
    UniverseScene(std::unique_ptr<QWidget> window, std::unique_ptr<QWidget> sheet) {
        // The main window behind the sheet fills the frame, as it does in its own scenes.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        auto* layers = new QStackedLayout(this);
        layers->setStackingMode(QStackedLayout::StackAll);
        layers->addWidget(window.release());
        auto* dim = new Dim(sheet.release());
        layers->addWidget(dim);
        layers->setCurrentWidget(dim);
    }

private:
    class Dim final : public QWidget {
    public:
        explicit Dim(QWidget* sheet) : sheet_(sheet) {
            sheet_->setParent(this);
            sheet_->setAutoFillBackground(false);
        }

    protected:
        void resizeEvent(QResizeEvent*) override {
            const QSize size = sheet_->sizeHint().boundedTo(this->size());
            sheet_->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
            // The sheet's own views fill square: its corners are cut to the card's, which is
            // drawn smooth under them.
            QPainterPath corners;
            corners.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
            sheet_->setMask(QRegion(corners.toFillPolygon().toPolygon()));
        }
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillRect(rect(), QColor(0, 0, 0, 153));
            QPainterPath card;
            card.addRoundedRect(QRectF(sheet_->geometry()), radius, radius);
            painter.fillPath(card, QColor(28, 29, 32));
        }

    private:
        static constexpr double radius = 16;
        QWidget* sheet_;
    };
};

}  // namespace

const SnapshotRootViews::Build& SnapshotRootViews::builder(SnapshotRootView::Kind kind) const {
    switch (kind) {
    case SnapshotRootView::Kind::connectionDetails: return connectionDetails;
    case SnapshotRootView::Kind::universe: return universeSheet;
    case SnapshotRootView::Kind::songPicker: return songPicker;
    case SnapshotRootView::Kind::nameSheet: return nameSheet;
    case SnapshotRootView::Kind::preferences: return preferences;
    case SnapshotRootView::Kind::mainWindow: break;
    }
    static const Build none;
    return none;
}

std::unique_ptr<QWidget> SnapshotRootViews::build(const SnapshotRootView& view) const {
    const Build& screen = builder(view.kind);
    if (!screen) return mainWindow();
    if (view.kind == SnapshotRootView::Kind::universe) return std::make_unique<UniverseScene>(mainWindow(), screen(view));
    return screen(view);
}

}  // namespace lorvane
