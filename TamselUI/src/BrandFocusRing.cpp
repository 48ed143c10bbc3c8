// Focus ring overlay and the keyboard-use monitor.
#include "TamselUI/BrandFocusRing.h"

#include "TamselUI/Palette.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>

#include <utility>

namespace tamsel {

namespace {

constexpr const char* ownFocusProperty = "tamselShowsOwnFocus";
constexpr const char* ringShapeProperty = "tamselFocusRingShape";
constexpr const char* ringRadiusProperty = "tamselFocusRingRadius";

// What a control that shows its focus on items of its own says of itself, kept with it until its
// ring is made.
class OwnFocusProbe final : public QObject {
public:
    static constexpr const char* name = "tamselOwnFocusProbe";

    OwnFocusProbe(QWidget* control, std::function<bool()> showsItNow)
        : QObject(control), showsItNow(std::move(showsItNow)) {
        setObjectName(QLatin1String(name));
    }

    // Found by its name: it is no Q_OBJECT, which a cast by type would need.
    static const OwnFocusProbe* of(const QWidget& control) {
        return static_cast<const OwnFocusProbe*>(
            control.findChild<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly));
    }

    std::function<bool()> showsItNow;
};

}  // namespace

BrandFocusRing::BrandFocusRing(QWidget* control, RingShape shape, double cornerRadius,
                               std::function<bool()> showsOwn)
    : KitWidget(control->parentWidget()), control_(control), shape_(shape),
      cornerRadius_(cornerRadius), showsOwn_(std::move(showsOwn)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // A decoration, not a control: the name Qt's accessible faces leave out of a widget's children
    // keeps it out of a reader's tree, so the object at the control's middle is the control.
    setObjectName(QStringLiteral("qt_rubberband"));
    control->installEventFilter(this);
    // A view paints its items on its viewport: a paint there may be its item leaving the view.
    if (showsOwn_) {
        if (auto* view = qobject_cast<QAbstractScrollArea*>(control)) view->viewport()->installEventFilter(this);
    }
    control->setProperty(ownFocusProperty, true);
    // The ring may stand in an ancestor that outlives the control: it goes with the control.
    connect(control, &QObject::destroyed, this, [this] { deleteLater(); });
    follow();
    watchAncestors();
}

bool BrandFocusRing::isOn() const {
    return control_ != nullptr && control_->hasFocus() && control_->isVisible() &&
           environment().keyboardUsed && !controlShowsOwn();
}

bool BrandFocusRing::controlShowsOwn() const { return showsOwn_ && showsOwn_(); }

QRectF BrandFocusRing::ringRect() const {
    if (control_ == nullptr) {
        return {};
    }
    return QRectF(control_->geometry()).adjusted(-outset, -outset, outset, outset);
}

QPainterPath BrandFocusRing::outline(const QRectF& rect, RingShape shape, double cornerRadius) {
    QPainterPath path;
    const double radius =
        shape == RingShape::capsule ? std::min(rect.width(), rect.height()) / 2 : cornerRadius;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void BrandFocusRing::environmentChanged() { follow(); }

void BrandFocusRing::follow() {
    if (control_ == nullptr || control_->parentWidget() == nullptr) {
        hide();
        return;
    }
    // One pixel of room around the outline for the stroke.
    QRect area = ringRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    // A parent as tight as the control would cut the ring off: it is drawn in the nearest
    // ancestor with room for it. It leaves the view of a scroll area only around a control the
    // view shows whole; around one scrolled partly out of view it is cut as the control is.
    QWidget* host = control_->parentWidget();
    QRect shown = control_->geometry();
    while (!host->rect().contains(area) && !host->isWindow() && host->parentWidget() != nullptr) {
        if (qobject_cast<QAbstractScrollArea*>(host->parentWidget()) != nullptr && !host->rect().contains(shown)) break;
        area.translate(host->pos());
        shown.translate(host->pos());
        host = host->parentWidget();
    }
    if (parentWidget() != host) {
        setParent(host);
        watchAncestors();
    }
    setGeometry(area);
    setVisible(isOn());
    if (isVisible()) {
        raise();
    }
}

void BrandFocusRing::watchAncestors() {
    for (const QPointer<QWidget>& ancestor : ancestors_) {
        if (ancestor != nullptr) ancestor->removeEventFilter(this);
    }
    ancestors_.clear();
    // The widgets between the control and the ring's parent move the control without telling it.
    for (QWidget* ancestor = control_->parentWidget(); ancestor != nullptr && ancestor != parentWidget();
         ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        ancestors_.emplace_back(ancestor);
    }
}

bool BrandFocusRing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        // Only a change of whether the control shows its focus itself: a ring raised at every paint
        // would paint the control again.
        if (showsOwn_ && isOn() != isVisible()) follow();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide: follow(); break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (watched == control_) follow();
        break;
    case QEvent::ParentChange:
        if (watched == control_) {
            watchAncestors();
            follow();
        }
        break;
    default: break;
    }
    return KitWidget::eventFilter(watched, event);
}

void BrandFocusRing::paintEvent(QPaintEvent*) {
    if (!isOn()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(BrandPalette::focusRing(environment().colorScheme), 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    const QPointF origin = control_->parentWidget()->mapTo(parentWidget(), QPoint(0, 0));
    const QRectF local = ringRect().translated(origin - QPointF(pos()));
    painter.drawPath(outline(local, shape_, cornerRadius_));
}

KeyboardUseMonitor::KeyboardUseMonitor(QWidget* window, std::shared_ptr<KeyboardHandOff> handOff)
    : QObject(window), window_(window), handOff_(std::move(handOff)) {
    qApp->installEventFilter(this);
    set(false);
    // A monitor made with a window that is not yet up, or not yet active, sees that window open.
    opening_ = !window->isVisible() || !window->isActiveWindow();
}

void KeyboardUseMonitor::set(bool used) {
    session_.keyboardUsed = used;
    const auto edit = [used](Environment& values) { values.keyboardUsed = used; };
    // A flag: the window's palette stays as its own code set it.
    EnvironmentHost::changeKeepingPalette(window_, edit);
    // A view that installs values of its own holds a copy taken before the flag changed.
    for (EnvironmentHost* host : window_->findChildren<EnvironmentHost*>()) {
        auto* root = qobject_cast<QWidget*>(host->parent());
        // A sheet or alert is a window of its own below this one: it keeps its own keyboard use.
        if (root != nullptr && root != window_ && root->window() == window_ &&
            EnvironmentHost::of(root).keyboardUsed != used) {
            EnvironmentHost::changeKeepingPalette(root, edit);
        }
    }
}

bool KeyboardUseMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Show) {
        opening_ = true;
    } else if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous()) {
        // Closed with a key as its last input: the window the keys go back to shows its ring, the
        // one active already (the platform may activate it before this one hears it hid) or the
        // next one activated.
        if (session_.keyboardUsed && handOff_ != nullptr) {
            QWidget* next = QApplication::activeWindow();
            auto* monitor = next == nullptr || next == window_
                                ? nullptr
                                : next->findChild<KeyboardUseMonitor*>(QString(), Qt::FindDirectChildrenOnly);
            if (monitor != nullptr && monitor->handOff_ == handOff_) {
                monitor->set(true);
            } else {
                handOff_->pending = true;
            }
        }
    } else if (watched == window_ && event->type() == QEvent::WindowActivate) {
        // The control a window opens with shows its ring, as no pointer has chosen it; a window
        // come back to shows none until a key is pressed in it, unless the keyboard closed the
        // window before it.
        const bool handed = handOff_ != nullptr && std::exchange(handOff_->pending, false);
        set(std::exchange(opening_, false) || handed);
    } else if (event->type() == QEvent::MouseButtonPress && session_.keyboardUsed) {
        // A click chooses with the pointer: the ring of the window's opening goes.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == window_) set(false);
    } else if (event->type() == QEvent::KeyPress && !session_.keyboardUsed) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == window_ && window_->isActiveWindow()) {
            set(true);
        }
    }
    return QObject::eventFilter(watched, event);
}

WindowFocusRings::WindowFocusRings(QObject* owner) : QObject(owner) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == nullptr || !drawsRings(*now->window())) return;
        // A window focused before it first showed (made active at once) is watched from here.
        watch(*now->window());
        attach(now);
    });
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && drawsRings(*window)) watch(*window);
    }
}

WindowFocusRings::~WindowFocusRings() { qApp->removeEventFilter(this); }

bool WindowFocusRings::drawsRings(const QWidget& window) {
    // Menus, tool tips and the like hold no control a keyboard user tabs to.
    switch (window.windowType()) {
    case Qt::Widget:
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool: return true;
    default: return false;
    }
}

void WindowFocusRings::watch(QWidget& window) {
    if (window.findChild<KeyboardUseMonitor*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) return;
    new KeyboardUseMonitor(&window, handOff_);
}

bool WindowFocusRings::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && drawsRings(*widget)) watch(*widget);
    }
    return QObject::eventFilter(watched, event);
}

void WindowFocusRings::showsOwnFocus(QWidget* control) { control->setProperty(ownFocusProperty, true); }

void WindowFocusRings::showsOwnFocus(QWidget* control, std::function<bool()> showsItNow) {
    new OwnFocusProbe(control, std::move(showsItNow));
}

void WindowFocusRings::setShape(QWidget* control, RingShape shape, double cornerRadius) {
    control->setProperty(ringShapeProperty, int(shape));
    control->setProperty(ringRadiusProperty, cornerRadius);
}

BrandFocusRing* WindowFocusRings::ringOf(const QWidget* control) {
    if (control == nullptr) return nullptr;
    for (BrandFocusRing* ring : control->window()->findChildren<BrandFocusRing*>()) {
        if (ring->control() == control) return ring;
    }
    return nullptr;
}

bool WindowFocusRings::showsFocus(const QWidget* control) {
    if (control == nullptr) return false;
    if (BrandFocusRing* ring = ringOf(control)) return ring->isOn() || ring->controlShowsOwn();
    // A text field's outline and caret show where the keys go.
    return control->property(ownFocusProperty).toBool() || control->testAttribute(Qt::WA_InputMethodEnabled);
}

void WindowFocusRings::attach(QWidget* control) {
    if (control->parentWidget() == nullptr || control->focusPolicy() == Qt::NoFocus) return;
    if (const OwnFocusProbe* probe = OwnFocusProbe::of(*control)) {
        if (ringOf(control) == nullptr) new BrandFocusRing(control, RingShape::roundedRectangle, 8, probe->showsItNow);
        return;
    }
    if (control->property(ownFocusProperty).toBool() ||
        control->testAttribute(Qt::WA_InputMethodEnabled) || control->focusPolicy() == Qt::NoFocus) {
        return;
    }
    const QVariant shape = control->property(ringShapeProperty);
    if (shape.isValid()) {
        new BrandFocusRing(control, RingShape(shape.toInt()), control->property(ringRadiusProperty).toDouble());
    } else {
        new BrandFocusRing(control, RingShape::roundedRectangle, 4);
    }
}

}  // namespace tamsel
