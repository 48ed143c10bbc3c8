// The import bar's row and its actions.
#include "Lorvane/screens/ImportBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "Lorvane/pages/ImportArt.h"
#include "Lorvane/pages/ImportRunPieces.h"
#include "Lorvane/pages/ImportTexts.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionStyles.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/library/LibraryImportPresentation.h"

namespace lorvane {

// Draws a fixed-height row with small art, one line on the running import, and the buttons to view
// or stop it. The library's status signal and each resize lead to the same refresh, which rewrites
// the line and decides whether "View" shows. "View" changes the navigation to home and starts the
// home load without waiting for it.
ImportBar::ImportBar(Parts parts, QWidget* parent) : QWidget(parent), parts_(parts) {
    setAccessibleName(lorvane::tr("Import"));
    auto* row = new QHBoxLayout(this);
    // The hairline on top, then the 48-point row.
    row->setContentsMargins(24, 1, 24, 0);
    row->setSpacing(16);
    auto* hero = new ImportMiniHero(ImportArtState::running, QSize(44, 28), this);
    row->addWidget(hero);
    text_ = PageText::label({}, tamsel::TextStyle::body, QFont::Normal, SessionColors::brightText, this);
    // The label's own text must not ask for width: it takes what the row leaves, and the line is
    // then cut to that.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(text_, 1);
    SessionButton::Options options;
    options.contentInset = 12;
    view_ = new SessionButton(lorvane::tr("View"), SessionButton::Style::action, options, this);
    view_->setAccessibleName(lorvane::tr("View import progress"));
    connect(view_, &QAbstractButton::clicked, this, &ImportBar::view);
    row->addWidget(view_);
    Library& library = parts_.library;
    stop_ = ImportStopButton::make([&library] { library.cancelSyncTask(); }, this);
    row->addWidget(stop_);
    // 48 for the row and 1 for the hairline makes 49.
    setFixedHeight(rowHeight + 1);
    connect(&parts_.library, &Library::importStatusChanged, this, &ImportBar::refresh);
    refresh();
}

void ImportBar::refresh() {
    const LibraryImportStatus& status = parts_.library.importStatus();
    // Without a text for the run the line is empty, not left over from before.
    const QString line = ImportTexts::barText(status.run()).value_or(QString());
    // One line, cut at its end with an ellipsis when the bar is too narrow.
    text_->setText(text_->fontMetrics().elidedText(line, Qt::ElideRight, text_->width() > 0 ? text_->width() : 1 << 20));
    text_->setToolTip(line);
    text_->setAccessibleName(line);
    const auto card = LibraryImportPresentation::card(status, parts_.library.hasImportedLibrary(),
                                                      parts_.userData.settingsEnvelope().importWelcomeDismissed);
    // "View" leads to home's import card, so it hides when the status yields no card.
    view_->setVisible(card.has_value());
}

void ImportBar::view() {
    Navigation& navigation = parts_.navigation;
    // Comes first, while the page being left is still the current one; the calls after it change
    // where the user is.
    navigation.remember(true);
    navigation.leaveSearch();
    navigation.showBrowse(std::nullopt, BrowseCategory::all);
    async::spawn(parts_.executor, navigation.loadHome());
}

void ImportBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The cut depends on the label's width, so the line is elided again from its full text.
    refresh();
}

void ImportBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(10, 10, 12, 235));
    painter.fillRect(QRect(0, 0, width(), 1), QColor(SessionColors::separatorGrey));
}

}  // namespace lorvane
