// The preferences view: panes, notices, the consent alert and the reset sheet.
#include "Lorvane/preferences/PreferencesView.h"

#include "Lorvane/access/Library.h"
#include "Lorvane/preferences/DataPane.h"
#include "Lorvane/preferences/GeneralPane.h"
#include "Lorvane/preferences/MusicPane.h"
#include "Lorvane/preferences/PreferencesHost.h"
#include "Lorvane/preferences/PreferencesNavigation.h"
#include "Lorvane/preferences/ResetDataSheet.h"
#include "Lorvane/preferences/StoragePane.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/taste/Taste.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionAccentPalette.h"
#include "Lorvane/views/SessionAlert.h"
#include "Lorvane/views/SessionTheme.h"
#include "TamselUI/InlineNotice.h"
#include "TamselUI/KitPushButton.h"
#include "TamselUI/PreferencesChrome.h"
#include "TamselUI/PreferencesPaneLayout.h"
#include "TamselUI/PreferencesRows.h"

#include <QEvent>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace lorvane {

// Builds the preferences window's content and keeps it in step with the models. The models'
// signals only schedule a refresh; refresh() then passes the new state to the layout, the notices,
// the refused-setting alert, the pane on show and the reset sheet, and fits the size last. The
// selected pane is held by the navigation object, which the layout reads and writes through a
// binding, and buildPane() makes the widgets for an id. Panes ask for the consent alert and the
// reset sheet through callbacks; both dialogs are built at first use and then kept.
tamsel::TamselBrand PreferencesView::brand(AppBackground background) {
    return tamsel::TamselBrand{QStringLiteral("Lorvane"), QColor(244, 119, 53), tamsel::TamselBrand::Connection::online,
                               SessionAccentPalette{background}.color(), std::nullopt};
}

PreferencesView::PreferencesView(PreferencesParts parts, std::optional<PreferencesPaneID> pane, QWidget* parent)
    : QWidget(parent), parts_(parts), refresh_(this, [this] { refresh(); }),
      background_(parts.userData.settings().background), refused_(new RefusedSettingAlert(parts.host, *this)) {
    // Set before the layout exists and before paneChanged is connected, so the first pane built is
    // already the one asked for.
    if (pane) parts_.navigation.setPane(*pane);
    tamsel::EnvironmentHost::install(this, tamsel::Environment{.colorScheme = tamsel::ColorScheme::dark,
                                                               .brand = brand(background_)});
    std::vector<tamsel::PreferencesPane> panes;
    for (PreferencesPaneID id : allPreferencesPanes) panes.push_back({rawValue(id), title(id), symbol(id)});
    // The binding reads the navigation each time, so this view holds no second copy of the
    // selection that could disagree with it.
    layout_ = new tamsel::PreferencesPaneLayout(
        brand(background_), std::move(panes),
        tamsel::Binding<QString>{[this] { return rawValue(parts_.navigation.pane()); },
                                 [this](const QString& id) {
                                     // An id that names no pane is dropped and the selection stays
                                     // as it was.
                                     if (auto chosen = preferencesPaneID(id)) parts_.navigation.setPane(*chosen);
                                 }},
        [this](const QString& id) { return buildPane(id); });
    chrome_ = new tamsel::PreferencesChrome(brand(background_), tamsel::PreferencesPaneLayout::width, layout_);
    // The view has no layout of its own, so the chrome is made a plain child here and
    // resizeEvent() has to place it.
    chrome_->setParent(this);
    SessionTheme::apply(this, background_);

    // Refreshing straight from a signal would be risky: if the host reports a change during a
    // click on Dismiss, refreshNotices() would delete the notice while its own button is still
    // emitting clicked. Scheduling lets the handler return first.
    const auto schedule = [this] { refresh_.schedule(); };
    connect(&parts_.host, &PreferencesHost::changed, this, schedule);
    connect(&parts_.userData, &UserData::settingsChanged, this, schedule);
    connect(&parts_.userData, &UserData::settingsEnvelopeChanged, this, schedule);
    connect(&parts_.userData, &UserData::settingsLoadedChanged, this, schedule);
    connect(&parts_.userData, &UserData::snapshotChanged, this, schedule);
    connect(&parts_.userData, &UserData::cloudStateChanged, this, schedule);
    connect(&parts_.library, &Library::importStatusChanged, this, schedule);
    connect(&parts_.library, &Library::isSyncingChanged, this, schedule);
    connect(&parts_.taste, &Taste::isSendingRatingsChanged, this, schedule);
    connect(&parts_.navigation, &PreferencesNavigation::paneChanged, this, schedule);
    fitHeight();
}

// The base class handles the event first and its answer is returned unchanged; the two checks
// after it only add work. A layout request from the content would otherwise go unanswered here, as
// the view has no layout.
bool PreferencesView::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest) fitHeight();
    // The panes write dates and counts in the locale they inherit; a window that places the view
    // in another locale gets its texts again.
    if (event->type() == QEvent::LocaleChange) refresh_.schedule();
    return handled;
}

void PreferencesView::fitHeight() {
    // The window's height follows the content; the view itself can be shorter, and then the pane
    // scrolls beside the list.
    // A larger type size widens the list of panes, and the window with it; a window the room
    // holds narrower lays the view out at its own width, the pane's column giving way.
    setMinimumWidth(layout_->leastWindowWidth());
    setMaximumWidth(layout_->windowWidth());
    // The width is settled before sizeHint() asks for the natural height, because text that wraps
    // needs its width before its height is known.
    fitWidth();
    const QSize natural = sizeHint();
    // fitHeight() runs after each refresh and layout request, so only a size that differs from the
    // last one announced reaches the parent. fitted_ starts as an invalid size, so the first call
    // gets through.
    if (natural != fitted_) {
        fitted_ = natural;
        updateGeometry();
    }
}

QSize PreferencesView::sizeHint() const {
    const int natural =
        tamsel::PreferencesChrome::topInset + tamsel::PreferencesChrome::bottomInset + layout_->naturalHeight();
    return {layout_->windowWidth(), natural};
}

// Without a layout, QWidget would give no minimum of its own, so the width is taken from the pane
// layout and the height from the chrome.
QSize PreferencesView::minimumSizeHint() const {
    return {layout_->leastWindowWidth(), chrome_->minimumSizeHint().height()};
}

void PreferencesView::fitWidth() {
    // Before a window gave the view its width, it is laid out at the width it wants.
    const int across = testAttribute(Qt::WA_Resized) ? width() : layout_->windowWidth();
    // The layout stands inside the chrome's margins and gets the width less those margins, while
    // the chrome itself is fixed at the full width.
    layout_->fitWidth(across - tamsel::PreferencesPaneLayout::chromeMargins);
    chrome_->setFixedWidth(across);
}

void PreferencesView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The chrome's fixed width must change before its geometry is set, since Qt clamps a geometry
    // to the fixed size. If the view went from 700 to 640 wide, a chrome still fixed at 700 would
    // stay 700 and stick out.
    fitWidth();
    chrome_->setGeometry(rect());
}

// Makes a new holder with an empty place for notices above the pane, and points pane_ and notices_
// at the new widgets. The holder is returned without a parent, so the caller must take ownership.
QWidget* PreferencesView::buildPane(const QString& id) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(32);
    auto* noticeHolder = new QWidget(holder);
    // Without a notice the holder takes no room, and no gap either: the first group stands one
    // gap under the header.
    noticeHolder->setVisible(false);
    notices_ = new QVBoxLayout(noticeHolder);
    notices_->setContentsMargins(0, 0, 0, 0);
    notices_->setSpacing(32);
    column->addWidget(noticeHolder);
    // The former notices are children of the former holder, so they are forgotten here and not
    // deleted. With the remembered texts cleared too, refreshNotices() below builds the current
    // messages again in the new holder.
    error_ = nullptr;
    status_ = nullptr;
    shownError_.reset();
    shownStatus_.reset();
    // An unknown id builds the general pane, so pane_ is set on every path.
    switch (preferencesPaneID(id).value_or(PreferencesPaneID::general)) {
    case PreferencesPaneID::general: pane_ = new GeneralPane(parts_.host, parts_.userData, holder); break;
    case PreferencesPaneID::music:
        pane_ = new MusicPane(parts_, [this](TrackAffinity affinity) { askConsent(affinity); }, holder);
        break;
    case PreferencesPaneID::data: pane_ = new DataPane(parts_, holder); break;
    case PreferencesPaneID::storage:
        pane_ = new StoragePane(parts_,
                                {[this] { return showsCacheDetails_; }, [this](bool shows) { showsCacheDetails_ = shows; },
                                 [this] { showReset(); }},
                                holder);
        break;
    }
    column->addWidget(pane_);
    // A window taller than the pane leaves the room under it; the pane keeps its own spacing.
    column->addStretch(1);
    // A message that was already there shows at once with the new pane, without waiting for the
    // next signal.
    refreshNotices();
    return holder;
}

// The cast gives null for a pane of another type and for a pane already destroyed, so at most one
// of these four accessors returns a widget. refresh() relies on this to update just the pane on
// show.
GeneralPane* PreferencesView::generalPane() const { return qobject_cast<GeneralPane*>(pane_); }
MusicPane* PreferencesView::musicPane() const { return qobject_cast<MusicPane*>(pane_); }
DataPane* PreferencesView::dataPane() const { return qobject_cast<DataPane*>(pane_); }
StoragePane* PreferencesView::storagePane() const { return qobject_cast<StoragePane*>(pane_); }

void PreferencesView::refreshNotices() {
    if (notices_ == nullptr) return;
    const std::optional<std::string> error = parts_.host.errorMessage();
    const std::optional<std::string> status = parts_.host.statusMessage();
    // Unchanged messages leave the notices alone, so an unrelated refresh does not take the focus
    // from the Dismiss button. The pointers are compared as well as the texts: a notice that was
    // destroyed elsewhere reads as null and is built again.
    if (error == shownError_ && status == shownStatus_ && (error_ != nullptr) == error.has_value() &&
        (status_ != nullptr) == status.has_value()) {
        return;
    }
    shownError_ = error;
    shownStatus_ = status;
    // Both go even if one message changed, because addWidget() appends: a new error arriving while
    // a status is shown would otherwise land below it. Deleting is harmless when there is no
    // notice, as the pointer is then null.
    delete error_;
    delete status_;
    if (error) {
        auto* dismiss = tamsel::makePreferencesButton(tr("Dismiss"));
        // The click only clears the host's message; the notice itself goes at the next refresh
        // that finds no error.
        connect(dismiss, &QAbstractButton::clicked, this, [this] { parts_.host.clearErrorMessage(); });
        error_ = new tamsel::InlineNotice(tamsel::NoticeKind::warning, QString::fromStdString(*error), dismiss);
        notices_->addWidget(error_);
    }
    if (status) {
        status_ = new tamsel::InlineNotice(tamsel::NoticeKind::info, QString::fromStdString(*status));
        notices_->addWidget(status_);
    }
    notices_->parentWidget()->setVisible(error || status);
}

void PreferencesView::refresh() {
    const AppBackground background = parts_.userData.settings().background;
    // The accent depends on the background alone, so the brand and theme are applied again only
    // when that changed. The environment keeps its other values, the dark scheme among them.
    if (background != background_) {
        background_ = background;
        layout_->setBrand(brand(background));
        chrome_->setBrand(brand(background));
        tamsel::EnvironmentHost::change(this, [&](tamsel::Environment& values) { values.brand = brand(background); });
        SessionTheme::apply(this, background);
    }
    // The layout goes first: if it calls buildPane() for a new selection, the notices and the pane
    // refreshed below are already the new ones.
    layout_->refresh();
    refreshNotices();
    refused_->refresh();
    if (auto* general = generalPane()) general->refresh();
    if (auto* music = musicPane()) music->refresh();
    if (auto* data = dataPane()) data->refresh();
    if (auto* storage = storagePane()) storage->refresh();
    if (sheet_ != nullptr) sheet_->refresh();
    fitHeight();
}

// Turns nothing on by itself; it records which rating is meant and opens the alert. The alert's
// text suits both ratings, so one alert serves likes and dislikes, and enabling_ alone tells them
// apart.
void PreferencesView::askConsent(TrackAffinity affinity) {
    enabling_ = affinity;
    if (consent_ == nullptr) {
        consent_ = new QMessageBox(window());
        SessionAlert::style(*consent_);
        consent_->setWindowTitle(tr("Enable Apple Music rating changes?"));
        consent_->setText(tr("Enable Apple Music rating changes?"));
        consent_->setInformativeText(tr("Future changes of this rating in Lorvane will change your Apple Music "
                                        "account, including removing a rating. Existing local ratings will not be "
                                        "uploaded. You can disable this at any time; changes already sent cannot "
                                        "be recalled."));
        QPushButton* cancel = SessionAlert::addButton(*consent_, tr("Cancel"), QMessageBox::RejectRole, this, {});
        QPushButton* enable = SessionAlert::addButton(*consent_, tr("Enable future changes"),
                                                      QMessageBox::AcceptRole, this, [this] { enableFutureChanges(); });
        consent_->setDefaultButton(enable);
        consent_->setEscapeButton(cancel);
        // However the alert goes away (either answer, Escape, closing), the request ends with it.
        connect(consent_, &QDialog::finished, this, [this] { enabling_.reset(); });
    }
    // A dialog opens with the keys where they were when it closed: after a Cancel by the keyboard
    // that would be Cancel, and Return would cancel again.
    consent_->defaultButton()->setFocus(Qt::OtherFocusReason);
    consent_->open();
}

void PreferencesView::enableFutureChanges() {
    // The alert's finished signal clears enabling_, so this must run before it; with no request
    // pending, nothing is changed.
    if (!enabling_) return;
    // The settings are copied when the user answers, not when the alert opened, so a change made
    // in between is kept. For a like only syncLikes is turned on and syncDislikes stays as it was.
    AppSettings settings = parts_.userData.settings();
    (*enabling_ == TrackAffinity::liked ? settings.syncLikes : settings.syncDislikes) = true;
    parts_.host.changeSettings(settings);
}

void PreferencesView::showReset() {
    showsReset_ = true;
    if (sheet_ == nullptr) {
        // The sheet asks for the two busy flags anew through functions, but syncs() is read once,
        // when the sheet is built.
        sheet_ = new ResetDataSheet({[this] { return parts_.host.isMaintainingData(); },
                                     [this] { return parts_.library.isSyncing(); },
                                     [this](const std::string& typed) { return parts_.host.resetAllData(typed); },
                                     parts_.host.syncs()},
                                    window());
        connect(sheet_, &QDialog::finished, this, [this] { showsReset_ = false; });
    }
    // A kept sheet may have been closed for a while, so the delete button's state is read again
    // before it opens.
    sheet_->refresh();
    sheet_->open();
}

}  // namespace lorvane
