// Snapshot runs and their capture window.
#include "TamselUI/TamselSnapshot.h"

#include "TamselUI/Environment.h"
#include "TamselUI/RoundedFill.h"
#include "TamselUI/SystemColor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace tamsel {
namespace {

// The surface on the window background colour, in the surface's rounded shape.
class SurfaceFrame final : public QWidget {
public:
    // Takes the content over as a child and fills the frame with it at zero margins, so the
    // frame's size hint is the content's own and the rounded fill ends exactly at its edges.
    SurfaceFrame(QWidget* content, int radius) : radius_(radius) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        content->setParent(this);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        fillRounded(painter, rect(), radius_,
                    systemColor(SystemColor::windowBackground,
                                EnvironmentHost::of(this).colorScheme));
    }

private:
    int radius_;
};

}  // namespace

// Matches by prefix, so one argument starting with the text is enough, whereas value() needs the
// exact name.
bool TamselSnapshot::isActive(const QStringList& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const QString& argument) {
        return argument.startsWith(QLatin1String("--snapshot-"));
    });
}

// Uses the first exact match and returns whatever follows it, even another option. With {"app",
// "--x", "5"}, "--x" gives "5"; a name that is absent or comes last gives nullopt.
std::optional<QString> TamselSnapshot::value(const QStringList& arguments, const QString& name) {
    const qsizetype index = arguments.indexOf(name);
    if (index < 0 || index + 1 >= arguments.size()) {
        return std::nullopt;
    }
    return arguments[index + 1];
}

QString TamselSnapshot::title(const QString& name) { return name + QStringLiteral(" Snapshot"); }

// Empties the suite on each call, so pass a suite name whose stored values may be lost.
lorvane::platform::Defaults TamselSnapshot::cleanDefaults(const std::filesystem::path& preferencesFolder,
                                                          const std::string& suiteName) {
    lorvane::platform::Defaults suite(preferencesFolder, suiteName);
    suite.removeAll();
    return suite;
}

int TamselSnapshot::chosenScreen(const QList<qreal>& scaleFactors) {
    int chosen = -1;
    for (int i = 0; i < scaleFactors.size(); ++i) {
        // The strict comparison keeps the first of equal screens: {1, 2, 2} gives index 1. An
        // empty list leaves -1.
        if (chosen < 0 || scaleFactors[i] > scaleFactors[chosen]) {
            chosen = i;
        }
    }
    return chosen;
}

KeyableWindow::KeyableWindow(QWidget* surface)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), surface_(surface) {
    setAttribute(Qt::WA_TranslucentBackground);
    surface_->setParent(this);
    // Must be set before show(): the surface then goes through showing and layout, which its size
    // hints depend on, without appearing on screen.
    surface_->setAttribute(Qt::WA_DontShowOnScreen);
    surface_->show();
    if (surface_->layout() != nullptr) {
        surface_->layout()->activate();
    }
    const QSize fitting = surface_->sizeHint().expandedTo(surface_->minimumSizeHint());
    surface_->resize(fitting);
    surface_->hide();
    // Twice the surface's size, to match the scale in paintEvent: a 300 by 200 surface gets a 600
    // by 400 window.
    setFixedSize(fitting * 2);
    // The window filters its own events, so input is dropped in eventFilter before event() is
    // reached.
    installEventFilter(this);
}

bool KeyableWindow::drops(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel: return true;
    default: return false;
    }
}

bool KeyableWindow::event(QEvent* event) {
    if (drops(event->type())) {
        return true;
    }
    return QWidget::event(event);
}

bool KeyableWindow::eventFilter(QObject* watched, QEvent* event) {
    return drops(event->type()) || QWidget::eventFilter(watched, event);
}

void KeyableWindow::paintEvent(QPaintEvent*) {
    // The surface is drawn at twice its size about its top-leading corner; focus rings are the
    // kit's own and show only after keyboard use, which the window never receives.
    QPainter painter(this);
    painter.scale(2, 2);
    // The surface stays hidden and is only drawn from here. Leaving out DrawWindowBackground keeps
    // the area outside the rounded corners transparent.
    surface_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

// Keeps one window at a time. The returned window deletes itself when closed, so callers must not
// delete it or use it after that.
KeyableWindow* TamselSnapshot::show(QWidget* content, const QString& name, Surface surface) {
    auto* window = new KeyableWindow(new SurfaceFrame(content, cornerRadius(surface)));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title(name));
    if (current_ != nullptr) {
        // Has to run before current_ is overwritten, or the former window would stay open with
        // nothing here to close it.
        current_->close();
    }
    current_ = window;
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<qreal> scales;
    for (const QScreen* screen : screens) {
        scales.append(screen->devicePixelRatio());
    }
    const int chosen = chosenScreen(scales);
    // Without a screen the index is -1 and the window stays where the platform puts it.
    if (chosen >= 0) {
        const QRect visible = screens[chosen]->availableGeometry();
        window->move(visible.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace tamsel
