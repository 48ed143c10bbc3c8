// The stop button, the elapsed time and the totals row of the import screens.
#include "Lorvane/pages/ImportRunPieces.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>

#include <cmath>

#include "Lorvane/pages/ImportTexts.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionStyles.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/library/LibraryImportRun.h"

namespace lorvane {

namespace {

// Builds three parts of the import screens: a stop button, a clock of the time elapsed and a set
// of totals. The elapsed time is read from the wall clock, while the waits between updates are
// slept on a separate clock. Each wait is worked out anew from the start date, so late wake-ups do
// not add up. Waiting begins when the widget is shown and is cancelled when it is hidden or
// destroyed. The totals keep the same widgets throughout and are placed by hand whenever the
// numbers or the width change.
constexpr double elapsedStep = 2.0;

}  // namespace

SessionButton* ImportStopButton::make(std::function<void()> stop, QWidget* parent) {
    SessionButton::Options options;
    options.contentInset = 12;
    auto* button = new SessionButton(lorvane::tr("Stop"), SessionButton::Style::action, options, parent);
    button->setAccessibleName(lorvane::tr("Stop import"));
    // The button is also the connection's context, so the callback lives no longer than the
    // button. It is called without a check and must not be empty.
    QObject::connect(button, &QAbstractButton::clicked, button, [stop = std::move(stop)] { stop(); });
    return button;
}

ImportElapsed::ImportElapsed(Date startedAt, const WallClock& wallClock, PageClock clock, QWidget* parent)
    : QWidget(parent), startedAt_(startedAt), wallClock_(wallClock), clock_(clock) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label_ = PageText::label({}, tamsel::TextStyle::callout, QFont::Normal, SessionColors::mutedText, this);
    layout->addWidget(label_);
    const LibraryImportRun run(startedAt_);
    // Gives the label a text before the widget is first shown. This value is not snapped to the
    // grid; start() replaces it on show.
    label_->setText(ImportTexts::elapsed(run.elapsed(wallClock_.now())));
}

ImportElapsed::~ImportElapsed() { wait_.cancel(); }

// An unchanged date returns early, so repeated updates do not restart the wait. While hidden only
// the date is stored, and showEvent() picks it up.
void ImportElapsed::setStartedAt(Date startedAt) {
    if (startedAt.timeIntervalSinceReferenceDate() == startedAt_.timeIntervalSinceReferenceDate()) return;
    startedAt_ = startedAt;
    if (isVisible()) start();
}

// A start later than the wall clock's present, as after the clock was set back, counts as 0 and
// not as a negative time.
double ImportElapsed::secondsSinceStart() const {
    return std::max(0.0, wallClock_.now().timeIntervalSince(startedAt_));
}

void ImportElapsed::tick() {
    // The value of the last grid point: the text moves every 2 seconds from the start.
    const double grid = std::floor(secondsSinceStart() / elapsedStep) * elapsedStep;
    label_->setText(ImportTexts::elapsed(std::chrono::seconds(std::int64_t(grid))));
}

void ImportElapsed::start() {
    // The old wait ends first, so two loops never update the same label.
    wait_.cancel();
    tick();
    async::ContinuousClock& clock = clock_.clock;
    wait_ = async::spawn(clock_.executor, [&clock, self = QPointer<ImportElapsed>(this)]() -> async::Task<void> {
        while (self) {
            const double since = self->secondsSinceStart();
            // Aims at the next grid point strictly after now: at 7.3 it is 8, a wait of 0.7
            // seconds, and at exactly 6 it is 8 again, so the wait is never zero.
            const double next = (std::floor(since / elapsedStep) + 1) * elapsedStep;
            try {
                co_await clock.sleep(std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::duration<double>(next - since)));
            } catch (const async::CancellationError&) {
                co_return;
            }
            // The widget may have been destroyed during the sleep; the QPointer is null then and
            // the loop ends without touching it.
            if (!self) co_return;
            self->tick();
        }
    });
}

void ImportElapsed::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    start();
}

void ImportElapsed::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    wait_.cancel();
}

ImportTotalsRow::ImportTotalsRow(const LibraryImportTotals& totals, QWidget* parent) : QWidget(parent) {
    for (int i = 0; i < 4; ++i) {
        auto* item = new QWidget(this);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        values_.push_back(PageText::label({}, tamsel::TextStyle::body, QFont::DemiBold, SessionColors::brightText, item));
        row->addWidget(values_.back());
        words_.push_back(PageText::label({}, tamsel::TextStyle::body, QFont::Normal, SessionColors::mutedText, item));
        row->addWidget(words_.back());
        items_.push_back(item);
    }
    setTotals(totals);
}

void ImportTotalsRow::setTotals(const LibraryImportTotals& totals) {
    // The order must match the items': songs, albums, artists, playlists, since the loop below
    // pairs them by index.
    const std::pair<std::int64_t, QString> counts[] = {
        {totals.songs, lorvane::countedWord(totals.songs, "Song", "Songs")},
        {totals.albums, lorvane::countedWord(totals.albums, "Album", "Albums")},
        {totals.artists, lorvane::countedWord(totals.artists, "Artist", "Artists")},
        {totals.playlists, lorvane::countedWord(totals.playlists, "Playlist", "Playlists")}};
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& [count, title] = counts[i];
        const QString number = QLocale().toString(qlonglong(count));
        values_[i]->setText(number);
        words_[i]->setText(title);
        // Read together: "2,500 Songs".
        items_[i]->setAccessibleName(number + QLatin1Char(' ') + title);
    }
    updateGeometry();
    // New numbers change the items' widths but may bring no resize event, so the items are placed
    // again right here.
    arrange(width());
}

// Four items have three gaps of 16: widths of 60, 70, 70 and 80 need 280 + 48 = 328.
int ImportTotalsRow::rowWidth() const {
    int total = 0;
    for (QWidget* item : items_) total += item->sizeHint().width();
    return total + 16 * int(items_.size() - 1);
}

// The width asked for is the row's even while stacked, so a parent with room to give can bring the
// row back. A column of items 20 high needs 4 × 20 plus three gaps of 4, which is 92.
QSize ImportTotalsRow::sizeHint() const {
    const int itemHeight = items_.front()->sizeHint().height();
    return stacked_ ? QSize(rowWidth(), itemHeight * 4 + 12) : QSize(rowWidth(), itemHeight);
}

// Answers for the width offered, not for the current arrangement, and so uses the same threshold
// as arrange().
int ImportTotalsRow::heightForWidth(int width) const {
    const int itemHeight = items_.front()->sizeHint().height();
    return width >= rowWidth() ? itemHeight : itemHeight * 4 + 12;
}

void ImportTotalsRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(width());
}

void ImportTotalsRow::arrange(int width) {
    // The first arrangement that fits: a row, else a column.
    const bool stacked = width > 0 && width < rowWidth();
    if (stacked != stacked_) {
        stacked_ = stacked;
        // Called only when the arrangement flips, so ordinary resizes do not ask the parent for
        // another layout.
        updateGeometry();
    }
    int x = 0;
    int y = 0;
    for (QWidget* item : items_) {
        const QSize size = item->sizeHint();
        item->setGeometry(x, y, size.width(), size.height());
        if (stacked_) {
            y += size.height() + 4;
        } else {
            x += size.width() + 16;
        }
    }
}

}  // namespace lorvane
