// Titled sections of the content pages: a header line (title, optional detail, optional
// "Show all" link) and the section's cards or songs below it; and the caption block under a card.
#pragma once

#include "Lorvane/views/SessionContentMetrics.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <optional>

namespace lorvane {

class SessionButton;

class SessionContentSectionHeader final : public QWidget {
    Q_OBJECT
public:
    SessionContentSectionHeader(const QString& title, std::optional<QString> detail,
                                std::function<void()> showAll, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    // The title shown, read by a reader and named by the "Show all" link alike.
    void setTitle(const QString& title);
    QLabel* detailLabel() const { return detail_; }
    SessionButton* showAllButton() const { return showAll_; }

    static QString showAllAccessibleName(const QString& title);

private:
    QLabel* title_;
    QLabel* detail_ = nullptr;
    SessionButton* showAll_ = nullptr;
};

class SessionContentSection : public QWidget {
    Q_OBJECT
public:
    // The section takes ownership of `content`.
    SessionContentSection(const QString& title, std::optional<QString> detail,
                          SessionContentMetrics::ContentKind kind, std::function<void()> showAll,
                          QWidget* content, QWidget* parent = nullptr);

    SessionContentSectionHeader* header() const { return header_; }
    QWidget* content() const { return content_; }

private:
    SessionContentSectionHeader* header_;
    QWidget* content_;
};

// A home page section: its "Show all" link is always there.
class SessionHomeSection final : public SessionContentSection {
    Q_OBJECT
public:
    SessionHomeSection(const QString& title, SessionContentMetrics::ContentKind kind,
                       std::function<void()> showAll, QWidget* content, QWidget* parent = nullptr);
};

// The lines under a card, at least 48 points high so captions of one row line up.
class SessionCardCaption final : public QWidget {
    Q_OBJECT
public:
    explicit SessionCardCaption(QList<QWidget*> lines, QWidget* parent = nullptr);
};

}  // namespace lorvane
