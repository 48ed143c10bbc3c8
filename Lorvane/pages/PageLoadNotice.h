// How a page's read is going, above or in place of the page: a busy line, the line that keeps the
// saved version with its retry link, or the failure block with its symbol, sentence and retry
// button. It shows what its load says; `retryRequested` is the page's business.
#pragma once

#include <QFont>
#include <QWidget>

#include "Lorvane/pages/PageClock.h"
#include "Lorvane/pages/PageLoadNoticeState.h"

class QAbstractButton;
class QLabel;
class QLayout;

namespace tamsel {
class SymbolView;
}

namespace lorvane {

class PageLoadNotice final : public QWidget {
    Q_OBJECT
public:
    explicit PageLoadNotice(PageClock clock, QWidget* parent = nullptr);

    void setLoad(const PageLoad& load);
    const PageLoadNoticeState& state() const { return state_; }
    QLabel* textLabel() const { return text_; }
    QAbstractButton* retryButton() const { return retry_; }

signals:
    void retryRequested();

private:
    void rebuild();
    void fitGlyph();

    PageClock clock_;
    PageLoadNoticeState state_{};
    bool built_ = false;
    QLabel* text_ = nullptr;
    QAbstractButton* retry_ = nullptr;
    QWidget* glyphSlot_ = nullptr;
    QLayout* buttonIndent_ = nullptr;
    tamsel::SymbolView* glyph_ = nullptr;
    QFont glyphFont_{};
};

}  // namespace lorvane
